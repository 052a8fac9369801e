// The catalog sources that answer from fixed rows: the table-type vocabulary and list, and the type
// information by dialect, wide-character setting, default length, ODBC version and requested type.
#include "Source/Core/VantuSettings.h"
#include "DSI/DSIMetadataRestrictions.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VTableTypeMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VTypeInfoMetadataSource.h"
#include "Source/DataEngine/MetadataEngine/V1/VTableType.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::MetadataEngine::V1;
using Orvex::DSI::DSIMetadataRestrictions;
using Orvex::Support::orvex_wstring;

namespace {

TEST(CatalogTableTypes, NamesAndValues)
{
    const struct
    {
        VTableType m_type;
        TableTypeEnum m_value;
        const char* m_name;
    } cases[] = {
        {VTableType(std::string("MATERIALIZED_VIEW")), MATERIALIZED_VIEW, "MATERIALIZED_VIEW"},
        {VTableType(std::string("view")), UNSUPPORTED, "view"},
        {VTableType(std::string("UNSUPPORTED")), UNSUPPORTED, "UNSUPPORTED"},
        {VTableType(static_cast<TableTypeEnum>(9)), UNSUPPORTED, "UNSUPPORTED"},
        {VTableType(static_cast<TableTypeEnum>(-1)), UNSUPPORTED, "UNSUPPORTED"},
        {VTableType(SNAPSHOT), SNAPSHOT, "SNAPSHOT"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_value, c.m_type.GetValue()) << c.m_name;
        EXPECT_EQ(c.m_name, c.m_type.ToString());
    }
    VTableType type(std::string("CLONE"));
    type = std::string("CLONE");
    EXPECT_EQ("CLONE", type.GetTypeName());
    type = VIEW;
    EXPECT_EQ("VIEW", type.GetTypeName());
    EXPECT_EQ((std::set<TableTypeEnum>{TABLE, VIEW, EXTERNAL, MATERIALIZED_VIEW, SNAPSHOT}),
              VTableType::s_supportedTableTypes);
    EXPECT_EQ(6u, VTableType::s_enumToNameMap.size());
    EXPECT_EQ(UNSUPPORTED, VTableType::s_nameToEnumMap.at("UNSUPPORTED"));
}

TEST(CatalogTableTypes, ListRewindsAndRefusesOtherColumns)
{
    VTableTypeMetadataSource source{DSIMetadataRestrictions(), nullptr};
    for (int pass = 0; pass < 2; ++pass)
    {
        int rows = 0;
        while (source.Move(Orvex::DSI::DSI_DIR_NEXT, 0))
        {
            ++rows;
        }
        EXPECT_EQ(5, rows);
        EXPECT_FALSE(source.Move(Orvex::DSI::DSI_DIR_NEXT, 0));
        source.CloseCursor();
    }
    ASSERT_TRUE(source.Move(Orvex::DSI::DSI_DIR_NEXT, 0));
    try
    {
        source.GetMetadata(Orvex::DSI::DSI_TABLE_NAME_COLUMN_TAG, nullptr, 0, -1);
        ADD_FAILURE() << "no error";
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        EXPECT_EQ("InvalidColumnNum", e.GetMessageKeyOrText().GetAsUTF8());
        ASSERT_EQ(1u, e.GetMessageParams().size());
        EXPECT_EQ("2", e.GetMessageParams()[0].GetAsUTF8());
    }
}

struct TypeInfoCase
{
    std::int32_t m_dialect;
    bool m_wide;
    bool m_odbc3;
    const char* m_requested; // DATA_TYPE restriction, null: none
    std::vector<std::string> m_rows; // "name data_type column_size"
};

TEST(CatalogTypeInformation, RowsByRequestedTypeAndSettings)
{
    const TypeInfoCase cases[] = {
        {1, false, true, nullptr, {"INT64 -5 19", "BOOL -7 1", "DATE 91 10", "FLOAT64 8 53", "TIME 92 15",
                                   "TIMESTAMP 93 26", "DATETIME 93 26", "BYTES -3 70000", "STRING 12 70000",
                                   "ARRAY 12 70000", "STRUCT 12 70000", "INTERVAL 12 70000", "JSON 12 70000",
                                   "RANGE 12 70000", "TIMESTAMP_PICOS 12 32", "GEOGRAPHY 12 70000", "NUMERIC 2 38",
                                   "BIGNUMERIC 2 77"}},
        {0, false, true, "0", {"INTEGER -5 19", "BOOLEAN -7 1", "DATE 91 10", "FLOAT 8 53", "TIME 92 15",
                               "TIMESTAMP 93 26", "DATETIME 93 26", "BYTES -3 70000", "STRING 12 70000",
                               "GEOGRAPHY 12 70000", "NUMERIC 2 38", "BIGNUMERIC 2 77"}},
        {1, false, true, "4", {"INT64 -5 19"}},
        {1, false, false, "11", {"TIMESTAMP 11 26", "DATETIME 11 26"}},
        {1, true, true, "-8", {"STRING -9 70000", "ARRAY -9 70000", "STRUCT -9 70000", "INTERVAL -9 70000",
                               "JSON -9 70000", "RANGE -9 70000", "TIMESTAMP_PICOS -9 32", "GEOGRAPHY -9 70000"}},
        {0, true, true, "-8", {"STRING -9 70000", "GEOGRAPHY -9 70000"}},
        {1, false, true, "-2", {}},
    };
    for (const TypeInfoCase& c : cases)
    {
        VantuSettings settings;
        settings.m_sqlDialect = c.m_dialect;
        settings.m_useWVarChar = c.m_wide;
        settings.m_defaultStringColumnLength = 70000;
        DSIMetadataRestrictions restrictions;
        if (c.m_requested)
        {
            restrictions[Orvex::DSI::DSI_DATA_TYPE_COLUMN_TAG] = orvex_wstring(c.m_requested);
        }
        VTypeInfoMetadataSource source(restrictions, nullptr, settings, c.m_odbc3);
        std::vector<std::string> rows;
        for (const auto& row : source.GetTypeInfos())
        {
            rows.push_back(row.m_typeName.GetAsUTF8() + " " + std::to_string(row.m_dataType) + " " +
                           std::to_string(row.m_columnSize));
        }
        EXPECT_EQ(c.m_rows, rows) << (c.m_requested ? c.m_requested : "all") << " dialect " << c.m_dialect;
    }
}

} // namespace
