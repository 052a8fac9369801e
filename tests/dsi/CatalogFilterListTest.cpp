// The filters each catalog function gets for its arguments, and the restriction map made from
// them, under SQL_ATTR_METADATA_ID, the application's ODBC version and row filtering.
#include "CatalogTestSupport.h"

#include "DSI/DSIMetadataFilterFactory.h"
#include "DSI/DSIMetadataRestrictionGenerator.h"

#include <gtest/gtest.h>

namespace CatalogTest {
namespace {

struct ListCase
{
    const char* m_name;
    DSIMetadataTableID m_kind;
    std::vector<Variant> m_args;
    bool m_metadataId;
    std::int32_t m_odbcVersion;
    std::vector<std::string> m_filters;
    // With and without row filtering.
    std::string m_filteredMap;
    std::string m_unfilteredMap;
};

std::vector<Variant> With(std::vector<Variant> in_args, std::initializer_list<Variant> in_more)
{
    in_args.insert(in_args.end(), in_more.begin(), in_more.end());
    return in_args;
}

const Variant U16(unsigned short in_value)
{
    return Variant(in_value);
}

TEST(CatalogFilterList, EachKindAndRule)
{
    const std::vector<ListCase> cases = {
        {"tables", DSI_TABLES_METADATA, Args({"proj", "%", "orders", "TABLE"}), false, 3,
            {"PV 0 proj", "PV 1 %", "PV 2 orders", "VL 3 TABLE"}, "0=proj;2=orders", "0=proj;1=%;2=orders;3=TABLE"},
        {"tables, escaped schema", DSI_TABLES_METADATA, Args({"proj", "s\\_1", nullptr, nullptr}), false, 3,
            {"PV 0 proj", "PV 1 s\\_1", "PV 2 <null>", "VL 3 <null>"}, "0=proj", "0=proj;1=s\\_1"},
        {"tables, empty catalog", DSI_TABLES_METADATA, Args({"", "", "t", "%"}), true, 3,
            {"NE 0", "NE 1", "ID 2 t", "VL 3 %"}, "0=<null>;1=<null>;2=t", "0=<null>;1=<null>;2=t;3=%"},
        {"tables, ODBC 2", DSI_TABLES_METADATA, Args({"p%", "s", "t", nullptr}), false, 2,
            {"OA 0 p%", "PV 1 s", "PV 2 t", "VL 3 <null>"}, "0=p%;1=s;2=t", "0=p%;1=s;2=t"},
        {"tables, identifiers", DSI_TABLES_METADATA, Args({"\"P\"", "s  ", "t", "VIEW"}), true, 3,
            {"ID 0 P", "ID 1 s", "ID 2 t", "VL 3 VIEW"}, "0=P;1=s;2=t", "0=P;1=s;2=t;3=VIEW"},
        {"catalog list", DSI_CATALOGONLY_METADATA, Args({"%", "", "", nullptr}), false, 3, {}, "", ""},
        {"schema list", DSI_SCHEMAONLY_METADATA, Args({nullptr, "%", "", nullptr}), false, 3, {}, "0=<null>", "0=<null>"},
        {"schema list of a catalog", DSI_SCHEMAONLY_METADATA, Args({"proj", "%", "", nullptr}), false, 3, {}, "0=proj",
            "0=proj"},
        {"table types", DSI_TABLETYPEONLY_METADATA, Args({"", "", "", "%"}), false, 3, {}, "", ""},
        {"table privileges", DSI_TABLE_PRIVILEGES_METADATA, Args({"p%", "s%", "t"}), false, 3,
            {"OA 0 p%", "PV 1 s%", "PV 2 t"}, "0=p%;2=t", "0=p%;1=s%;2=t"},
        {"columns", DSI_COLUMNS_METADATA, Args({"proj", "", "t%", nullptr}), false, 3,
            {"OA 0 proj", "NE 1", "PV 2 t%", "PV 10 <null>"}, "0=proj;1=<null>", "0=proj;1=<null>;2=t%"},
        {"columns, identifiers", DSI_COLUMNS_METADATA, Args({"proj", "", "T", "C"}), true, 3,
            {"ID 0 proj", "NE 1", "ID 2 T", "ID 10 C"}, "0=proj;1=<null>;2=T;10=C", "0=proj;1=<null>;2=T;10=C"},
        {"column privileges", DSI_COLUMN_PRIVILEGES_METADATA, Args({"p", "s", "t%", "c%"}), false, 3,
            {"OA 0 p", "OA 1 s", "OA 2 t%", "PV 10 c%"}, "0=p;1=s;2=t%", "0=p;1=s;2=t%;10=c%"},
        {"foreign keys", DSI_FOREIGN_KEYS_METADATA, Args({"p", "s", "t", nullptr, "", "u"}), false, 3,
            {"OA 29 p", "OA 30 s", "OA 31 t", "OA 34 <null>", "NE 35", "OA 36 u"}, "29=p;30=s;31=t;35=<null>;36=u",
            "29=p;30=s;31=t;35=<null>;36=u"},
        {"primary keys", DSI_PRIMARY_KEYS_METADATA, Args({"p", nullptr, "t%"}), false, 3,
            {"OA 29 p", "OA 30 <null>", "OA 31 t%"}, "29=p;31=t%", "29=p;31=t%"},
        {"special columns", DSI_SPECIAL_COLUMNS_METADATA, With({U16(1)}, {Arg("p"), Arg("s"), Arg("t"), U16(0), U16(1)}),
            false, 3, {"OA 0 p", "OA 1 s", "OA 2 t", "SI 65 0"}, "0=p;1=s;2=t;65=0;67=1;68=1",
            "0=p;1=s;2=t;65=0;67=1;68=1"},
        {"statistics", DSI_STATISTICS_METADATA, With(Args({"p", "s", "t"}), {U16(0), U16(1)}), false, 3,
            {"OA 0 p", "OA 1 s", "OA 2 t"}, "0=p;1=s;2=t;69=0;70=1", "0=p;1=s;2=t;69=0;70=1"},
        {"procedures", DSI_PROCEDURES_METADATA, Args({"p", "s%", "r"}), false, 3, {"OA 0 p", "PV 1 s%", "PV 5 r"},
            "0=p;5=r", "0=p;1=s%;5=r"},
        {"procedure columns", DSI_PROCEDURE_COLUMNS_METADATA, Args({"p", "s", "r", "c_"}), false, 3,
            {"OA 0 p", "PV 1 s", "PV 5 r", "PV 10 c_"}, "0=p;1=s;5=r", "0=p;1=s;5=r;10=c_"},
        {"type info, all types", DSI_TYPE_INFO_METADATA, {Variant(static_cast<short>(0))}, false, 3, {}, "", ""},
        {"type info, one type", DSI_TYPE_INFO_METADATA, {Variant(static_cast<short>(4))}, false, 3, {"SI 15 4"}, "15=4",
            "15=4"},
        {"catalogs and schemas", DSI_CATALOGSCHEMAONLY_METADATA, Args({"p%", "s%"}), false, 3, {"OA 0 p%", "PV 1 s%"},
            "0=p%", "0=p%;1=s%"},
        {"user-defined types", DSI_UDT_METADATA, With(Args({"p", "s", "t"}), {Variant(1), Variant(2)}), false, 3,
            {"PV 113 p", "PV 114 s", "PV 115 t", "IS 119 1,2"}, "113=p;114=s;115=t;119=1,2",
            "113=p;114=s;115=t;119=1,2"},
        {"user-defined types, no list", DSI_UDT_METADATA, Args({"p", "s", "t"}), false, 2,
            {"OA 113 p", "PV 114 s", "PV 115 t", "IS 119 "}, "113=p;114=s;115=t;119=", "113=p;114=s;115=t;119="},
        {"attributes", DSI_ATTRIBUTES_METADATA, Args({"p", "s", "t", "a%"}), false, 3,
            {"PV 113 p", "PV 114 s", "PV 115 t", "PV 122 a%"}, "113=p;114=s;115=t", "113=p;114=s;115=t;122=a%"},
    };
    for (const ListCase& c : cases)
    {
        CatalogStore store(c.m_odbcVersion);
        FilterList list;
        DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(c.m_args, c.m_kind, orvex_wstring("\\"),
            orvex_wstring("\""), c.m_metadataId, 3 == c.m_odbcVersion, list.m_filters, store.Connection());
        EXPECT_EQ(c.m_filters, Describe(list.m_filters)) << c.m_name;
        for (bool filtering : {true, false})
        {
            DSIMetadataRestrictions map;
            DSIMetadataRestrictionGenerator(map, filtering).PopulateDSIInputFilterMap(c.m_kind, c.m_args, list.m_filters);
            EXPECT_EQ(filtering ? c.m_filteredMap : c.m_unfilteredMap, Describe(map)) << c.m_name << " " << filtering;
        }
    }
}

TEST(CatalogFilterList, RefusalsLeaveTheListAsItWas)
{
    CatalogStore store;
    struct Case
    {
        DSIMetadataTableID m_kind;
        std::vector<Variant> m_args;
        std::string m_key;
        std::vector<std::string> m_parameters;
    };
    const Case cases[] = {
        // Nullable is missing after the scope filter was made.
        {DSI_SPECIAL_COLUMNS_METADATA, With({U16(1)}, {Arg("p"), Arg("s"), Arg("t"), U16(0)}), "CatFnTooFewFilters", {}},
        {DSI_STATISTICS_METADATA, With(Args({"p", "s", "t"}), {U16(0)}), "CatFnTooFewFilters", {}},
        {DSI_TYPE_INFO_METADATA, {}, "CatFnTooFewFilters", {}},
        {DSI_COLUMNS_METADATA, Args({"p", "s", "t"}), "CatFnTooFewFilters", {}},
        {DSI_TABLES_METADATA, Args({"p", "s", "t", "TABLE,,"}), "InvalidFilterVal", {}},
        {static_cast<DSIMetadataTableID>(22), Args({"p"}), "InvalidMetadataTableID", {"22"}},
    };
    for (const Case& c : cases)
    {
        FilterList list;
        DSIMetadataFilter* kept = new IsNullOrEmptyMetadataFilter(store.Connection(), DSI_TABLE_CAT_COLUMN_TAG, true);
        list.m_filters.push_back(kept);
        const auto error = CatchError([&] {
            DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(c.m_args, c.m_kind, orvex_wstring("\\"),
                orvex_wstring("\""), false, true, list.m_filters, store.Connection());
        });
        EXPECT_EQ(c.m_key, error.m_key) << c.m_kind;
        EXPECT_EQ(DIAG_GENERAL_ERROR, error.m_state);
        EXPECT_EQ(2, error.m_component);
        EXPECT_EQ(c.m_parameters, error.m_parameters);
        ASSERT_EQ(1u, list.m_filters.size());
        EXPECT_EQ(kept, list.m_filters[0]);
    }
    DSIMetadataRestrictions map;
    DSIMetadataRestrictionGenerator generator(map, true);
    const auto missing = CatchError([&] { generator.Visit(static_cast<const OAMetadataFilter*>(nullptr)); });
    EXPECT_EQ("InvalidFilterInMetadataRestrictionGenerator", missing.m_key);
}

} // namespace
} // namespace CatalogTest
