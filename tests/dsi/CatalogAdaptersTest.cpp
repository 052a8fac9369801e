// Catalog results reshaped for an OLE DB caller (API kind 3): the schema result adapters and the
// provider-types adapter, through the data engine with SQL_ATTR_METADATA_ID on.
#include "CatalogTestSupport.h"

#include "DSI/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/OLEDB/ProviderTypesResultAdapter.h"
#include "DSI/OLEDB/SchemaResultAdapters.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <gtest/gtest.h>

namespace CatalogTest {
namespace {

const char* const OLEDB_CATALOG = R"(
catalog 4 11 12 0 1 2 13 14
row me|you|alpha|s|t|SELECT|YES
row me|you|alpha|s|t|INSERT|NO
row me|you|alpha|s|t|UPDATE|NULL
end
catalog 5 0 1 2 10 26 27 15 25 58
row alpha|s|t|c1|1|YES|4|NULL|1
row alpha|s|t|c2|2|NO|4|NULL|0
row alpha|s|t|c3|3|yes|4|8|NULL
row alpha|s|t|c4|4|NULL|NULL|NULL|NULL
end
catalog 7 29 30 31 32 34 35 36 37 38 39 40 33 41 42
row a|s|t|id|a|s|u|t_id|1|1|0|pk|fk|7
row a|s|t|id|a|s|u|t_id|2|3|4|pk|fk|7
end
catalog 8 29 30 31 32 38 33
row a|s|t|id|2|pk
end
catalog 11 0 1 5 9 4
row a|s|p|2|NULL
row a|s|q|NULL|NULL
end
catalog 12 0 1 5 10 26 110 15 25 58
row a|s|p|x|1|1|4|NULL|1
row a|s|p|y|2|0|12|40|NULL
end
catalog 13 16 15 21 56 57 58 59 60 94
row CHAR|1|1|1|3|NULL|0|NULL|NULL
row VARCHAR|12|1|1|3|NULL|0|NULL|NULL
row LONGVARCHAR|-1|1|1|3|NULL|0|NULL|NULL
row UINT|4|0|0|7|1|0|0|NULL
row INT|4|2|0|2|0|1|1|NULL
row INT2|4|1|0|0|0|0|0|NULL
row DAYS|103|1|0|2|NULL|0|0|1
end
)";

// The support singletons the adapters use, for the life of a test.
struct SingletonScope
{
    SingletonScope()
    {
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        SingletonWrapperT<SqlTypeMetadataFactory>::SetInstance(new SqlTypeMetadataFactory());
        SingletonWrapperT<SqlDataFactory>::SetInstance(new SqlDataFactory());
    }
    ~SingletonScope()
    {
        SingletonWrapperT<SqlDataFactory>::DestroyInstance();
        SingletonWrapperT<SqlTypeMetadataFactory>::DestroyInstance();
        SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
    }
};

struct OLEDBCall
{
    OLEDBCall() : m_store(3, 3), m_engine(m_store.Statement(), OLEDB_CATALOG) {}

    AutoPtr<IResult> Run(DSIMetadataTableID in_kind, const std::vector<Variant>& in_args)
    {
        return m_engine.MakeNewMetadataResult(in_kind, in_args, orvex_wstring("\\"), orvex_wstring("\""), true);
    }

    // The named columns of every row.
    std::vector<std::vector<std::string>> Read(IResult& io_result, std::initializer_list<std::uint16_t> in_columns)
    {
        std::vector<std::vector<std::string>> out;
        for (const std::vector<std::string>& row : ReadAll(io_result))
        {
            std::vector<std::string> picked;
            for (std::uint16_t column : in_columns)
            {
                picked.push_back(row.at(column));
            }
            out.push_back(picked);
        }
        return out;
    }

    SingletonScope m_singletons;
    CatalogStore m_store;
    TestDataEngine m_engine;
};

typedef std::vector<std::vector<std::string>> Rows;

std::string NameAndType(IColumns& in_columns, std::uint16_t in_position)
{
    IColumn* column = in_columns.GetColumn(in_position);
    orvex_wstring name;
    column->GetName(name);
    const std::int16_t type = column->GetMetadata()->GetSqlType();
    const bool isInteger = (SQL_SMALLINT == type) || (SQL_INTEGER == type);
    return name.GetAsUTF8() + " " + std::to_string(type) + ((isInteger && column->GetMetadata()->IsUnsigned()) ? " unsigned" : "") + (DSI_NULLABLE == column->IsNullable() ? " null" : "");
}

TEST(CatalogAdapters, ColumnsRecodeTypesAndNullability)
{
    OLEDBCall call;
    AutoPtr<IResult> result = call.Run(DSI_COLUMNS_METADATA, Args({"alpha", "s", "t", nullptr}));
    ASSERT_NE(nullptr, dynamic_cast<ColumnsSchemaResultAdapter*>(result.Get()));
    IColumns& columns = *result->GetSelectColumns();
    EXPECT_EQ(29, columns.GetColumnCount());
    EXPECT_EQ("DATA_TYPE 5 unsigned", NameAndType(columns, 11));
    EXPECT_EQ("IS_NULLABLE -7", NameAndType(columns, 10));
    EXPECT_EQ("NUMERIC_PRECISION 5 unsigned null", NameAndType(columns, 15));
    EXPECT_EQ("TABLE_CATALOG -9 null", NameAndType(columns, 0));
    // DATA_TYPE asks for UNSIGNED_ATTRIBUTE too.
    result->SetDataNeeded(11, true);
    EXPECT_TRUE(result->GetDataNeeded(28));
    EXPECT_EQ((Rows{{"c1", "1", "1", "19", "NULL", "1"}, {"c2", "2", "0", "3", "NULL", "0"},
                  {"c3", "3", "0", "3", "8", "NULL"}, {"c4", "4", "NULL", "NULL", "NULL", "NULL"}}),
        call.Read(*result, {3, 6, 10, 11, 14, 28}));
    std::set<std::uint32_t> none;
    EXPECT_FALSE(result->IsBulkFetchSupported(none));
    const auto bulk = CatchError([&] { result->BulkFetch(1, {}); });
    ASSERT_FALSE(bulk.m_parameters.empty());
    EXPECT_EQ("FuncNotSupported", bulk.m_parameters[0]);
    EXPECT_EQ("CellmarkingNotSupported", CatchError([&] { result->MarkCell(0); }).m_key);
}

TEST(CatalogAdapters, KeysPrivilegesAndProcedures)
{
    OLEDBCall call;
    AutoPtr<IResult> keys = call.Run(DSI_FOREIGN_KEYS_METADATA, Args({"a", "s", "t", nullptr, nullptr, nullptr}));
    EXPECT_EQ("ORDINAL 4 unsigned", NameAndType(*keys->GetSelectColumns(), 12));
    EXPECT_EQ((Rows{{"1", "NULL", "CASCADE"}, {"2", "NO ACTION", "SET DEFAULT"}}), call.Read(*keys, {12, 13, 14}));

    // A rule name read in parts.
    keys = call.Run(DSI_FOREIGN_KEYS_METADATA, Args({"a", "s", "t", nullptr, nullptr, nullptr}));
    ASSERT_TRUE(keys->Move(DSI_DIR_NEXT, 0));
    ASSERT_TRUE(keys->Move(DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> text = call.m_store.Holder(SQL_WVARCHAR);
    EXPECT_TRUE(keys->RetrieveData(13, text.Get(), 0, 4));
    EXPECT_FALSE(keys->RetrieveData(13, text.Get(), 4, 100));
    EXPECT_EQ(" ACTION", orvex_wstring(text->GetBuffer(), static_cast<int>(text->GetLength()), ENC_UTF16_LE).GetAsUTF8());

    AutoPtr<IResult> primary = call.Run(DSI_PRIMARY_KEYS_METADATA, Args({"a", "s", "t"}));
    EXPECT_EQ((Rows{{"id", "2", "pk"}}), call.Read(*primary, {3, 6, 7}));

    AutoPtr<IResult> privileges = call.Run(DSI_TABLE_PRIVILEGES_METADATA, Args({"alpha", "s", "t"}));
    EXPECT_EQ("IS_GRANTABLE -7", NameAndType(*privileges->GetSelectColumns(), 6));
    EXPECT_EQ((Rows{{"SELECT", "1"}, {"INSERT", "0"}, {"UPDATE", "NULL"}}), call.Read(*privileges, {5, 6}));
    EXPECT_EQ(10, call.Run(DSI_COLUMN_PRIVILEGES_METADATA, Args({"a", "s", "t", nullptr}))->GetSelectColumns()->GetColumnCount());

    // The procedures keep the wrapped column list.
    AutoPtr<IResult> procedures = call.Run(DSI_PROCEDURES_METADATA, Args({"a", "s", nullptr}));
    EXPECT_EQ("PROCEDURE_TYPE 5 null", NameAndType(*procedures->GetSelectColumns(), 3));
    EXPECT_EQ((Rows{{"p", "3"}, {"q", "NULL"}}), call.Read(*procedures, {2, 3}));

    // A bit IS_NULLABLE passes as the bit it is.
    AutoPtr<IResult> parameters = call.Run(DSI_PROCEDURE_COLUMNS_METADATA, Args({"a", "s", "p", nullptr}));
    EXPECT_EQ((Rows{{"x", "1", "1", "19", "NULL"}, {"y", "2", "0", "129", "40"}}), call.Read(*parameters, {3, 7, 8, 9, 12}));

    // Kinds without an adapter come back as they are.
    EXPECT_EQ(nullptr, dynamic_cast<SchemaResultAdapter*>(call.Run(DSI_TABLES_METADATA, Args({"a", "s", "t", nullptr})).Get()));
}

TEST(CatalogAdapters, ProviderTypesOrderAndBestMatches)
{
    OLEDBCall call;
    AutoPtr<IResult> all = call.Run(DSI_TYPE_INFO_METADATA, {Variant(), Variant()});
    ASSERT_NE(nullptr, dynamic_cast<ProviderTypesResultAdapter*>(all.Get()));
    all->SetCursorType(DSI_FORWARD_ONLY);
    IColumns& columns = *all->GetSelectColumns();
    EXPECT_EQ(21, columns.GetColumnCount());
    EXPECT_EQ("DATA_TYPE 5 unsigned", NameAndType(columns, 1));
    EXPECT_EQ("SEARCHABLE 4 unsigned", NameAndType(columns, 8));
    EXPECT_EQ("IS_NULLABLE -7 null", NameAndType(columns, 6));
    std::uint64_t count = 0;
    EXPECT_TRUE(all->GetRowCount(count));
    EXPECT_EQ(7u, count);
    // By OLE DB type code, best match first; the interval row is never a best match and keeps its
    // BEST_MATCH.
    EXPECT_EQ((Rows{{"INT", "3", "NULL", "0", "3", "0", "1", "1", "1"},
                  {"INT2", "3", "1", "0", "1", "0", "0", "0", "0"},
                  {"DAYS", "3", "1", "0", "3", "NULL", "0", "0", "1"},
                  {"UINT", "19", "0", "0", "NULL", "1", "0", "0", "1"},
                  {"VARCHAR", "129", "1", "1", "4", "NULL", "0", "NULL", "1"},
                  {"CHAR", "129", "1", "1", "4", "NULL", "0", "NULL", "0"},
                  {"LONGVARCHAR", "129", "1", "1", "4", "NULL", "0", "NULL", "0"}}),
        call.Read(*all, {0, 1, 6, 7, 8, 9, 10, 11, 19}));

    struct Case
    {
        Variant m_dataType;
        Variant m_bestMatch;
        std::vector<std::string> m_names;
    };
    const Case cases[] = {
        {Variant(static_cast<unsigned short>(129)), Variant(true), {"VARCHAR"}},
        {Variant(static_cast<unsigned short>(129)), Variant(false), {"CHAR", "LONGVARCHAR"}},
        {Variant(static_cast<unsigned short>(3)), Variant(), {"INT", "INT2", "DAYS"}},
        {Variant(), Variant(false), {"INT2", "DAYS", "CHAR", "LONGVARCHAR"}},
        {Variant(static_cast<unsigned short>(7)), Variant(), {}},
    };
    for (const Case& c : cases)
    {
        AutoPtr<IResult> result = call.Run(DSI_TYPE_INFO_METADATA, {c.m_dataType, c.m_bestMatch});
        result->SetCursorType(DSI_FORWARD_ONLY);
        std::vector<std::string> names;
        for (const std::vector<std::string>& row : call.Read(*result, {0}))
        {
            names.push_back(row[0]);
        }
        EXPECT_EQ(c.m_names, names) << c.m_dataType.GetStringValue() << "/" << c.m_bestMatch.GetStringValue();
    }

    // A cell read in parts, and past its end.
    AutoPtr<IResult> one = call.Run(DSI_TYPE_INFO_METADATA, {Variant(static_cast<unsigned short>(19)), Variant()});
    one->SetCursorType(DSI_FORWARD_ONLY);
    ASSERT_TRUE(one->Move(DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> name = call.m_store.Holder(SQL_WVARCHAR);
    EXPECT_TRUE(one->RetrieveData(0, name.Get(), 0, 2));
    EXPECT_EQ(2u, name->GetLength());
    EXPECT_FALSE(one->RetrieveData(0, name.Get(), 2, 100));
    EXPECT_EQ(6u, name->GetLength());
    EXPECT_FALSE(one->RetrieveData(0, name.Get(), 100, 100));
    EXPECT_EQ(0u, name->GetLength());
    EXPECT_FALSE(one->Move(DSI_DIR_NEXT, 0));
    EXPECT_TRUE(DSICoreTest::EndsWith(CatchAssertion([&] { one->Move(DSI_DIR_PRIOR, 0); }), "DSI_DIR_NEXT == in_direction"));
    EXPECT_TRUE(DSICoreTest::EndsWith(CatchAssertion([&] { one->MarkCell(0); }), "Should never be called!"));
    // The cursor starts over.
    one->SetCursorType(DSI_FORWARD_ONLY);
    EXPECT_TRUE(one->Move(DSI_DIR_NEXT, 0));
    one->CloseCursor();
    EXPECT_FALSE(one->Move(DSI_DIR_NEXT, 0));
}

TEST(CatalogAdapters, ColumnListWrapper)
{
    OLEDBCall call;
    AutoPtr<IResult> result = call.Run(DSI_COLUMNS_METADATA, Args({"alpha", "s", "t", nullptr}));
    ColumnsMetadataAdapter wrapper(result->GetSelectColumns());
    IColumn* original = result->GetSelectColumns()->GetColumn(3);
    EXPECT_EQ(original, wrapper.GetColumn(3));
    wrapper.AddMappedColumn(3, AutoPtr<IColumn>(new DSIResultSetColumn(
        call.m_store.Connection()->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_INTEGER),
        AutoPtr<DSIColumnMetadata>(new DSIColumnMetadata()))));
    EXPECT_NE(original, wrapper.GetColumn(3));
    EXPECT_EQ(result->GetSelectColumns()->GetColumnCount(), wrapper.GetColumnCount());
    EXPECT_TRUE(DSICoreTest::EndsWith(CatchAssertion([&] { wrapper.LogColumns(nullptr); }), "in_log"));
}

} // namespace
} // namespace CatalogTest
