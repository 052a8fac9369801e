// Catalog calls through the data-store frame: the data engine's road from arguments to a filtered
// result, the standard output columns, the rows a result keeps and the cells it answers itself.
#include "CatalogTestSupport.h"

#include "DSI/BasicFilteredMetadataResult.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIEmptyMetadataSource.h"
#include "DSI/DSIOutputMetadataColumn.h"
#include "DSI/DSIOutputMetadataColumnFactory.h"
#include "DSI/DSITableTypeOnlyMetadataSource.h"
#include "DSI/FilteredMetadataResult.h"
#include "DSI/NullColumnsMetadataResult.h"

#include <gtest/gtest.h>

namespace CatalogTest {
namespace {

// Runs catalog calls through a test data engine that serves rows from this small text script, and
// checks result, source and output column classes built by hand. A Call holds a store and an
// engine made from its statement; Run turns arguments into a result, which most row checks drain
// with ReadAll. The engine's m_restrictions and m_source show what reached the source, apart from
// what the result finally let through. In a script block the numbers after the first on the
// catalog line are column tags, in the order of the cells in its rows.
const char* const TABLES = R"(
catalog 0 0 1 2 3 4
row alpha|sales|orders|TABLE|Orders table
row alpha|sales|Orders|TABLE|NULL
row alpha|Sales|items|VIEW|NULL
row alpha|NULL|loose|TABLE|NULL
row beta|sales|orders|TABLE|NULL
end
catalog 1 0 1 2 3 4
row alpha|x|y|z|w
row beta|x|y|z|w
end
catalog 13 16 15 17
row INTEGER|4|10
row DATE|91|10
row TIMESTAMP|93|26
end
)";

struct Call
{
    // The ODBC version belongs to the store and is fixed here, so a test that needs another
    // version makes another Call.
    explicit Call(std::int32_t in_odbcVersion = 3) : m_store(in_odbcVersion), m_engine(m_store.Statement(), TABLES) {}

    // Escape and quote are one backslash and one double quote for every call; in_metadataId makes
    // the engine read text arguments as identifiers instead of patterns or exact text.
    AutoPtr<IResult> Run(DSIMetadataTableID in_kind, const std::vector<Variant>& in_args, bool in_metadataId = false)
    {
        return m_engine.MakeNewMetadataResult(in_kind, in_args, orvex_wstring("\\"), orvex_wstring("\""), in_metadataId);
    }

    std::vector<std::string> Names(IResult& in_result)
    {
        std::vector<std::string> names;
        IColumns* columns = in_result.GetSelectColumns();
        for (std::uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            orvex_wstring name;
            columns->GetColumn(i)->GetName(name);
            names.push_back(name.GetAsUTF8());
        }
        return names;
    }

    // Declared before the engine, which is built from its statement and has to be destroyed first.
    CatalogStore m_store;
    TestDataEngine m_engine;
};

typedef std::vector<std::vector<std::string>> Rows;

TEST(CatalogResults, TablesKeepTheRowsEveryFilterPasses)
{
    Call call;
    // Of the five script rows, items fails on the case of its schema, loose on its null schema and
    // the beta row on the catalog, which leaves two.
    AutoPtr<IResult> result = call.Run(DSI_TABLES_METADATA, Args({"alpha", "sales", "%", "TABLE"}));
    EXPECT_EQ((std::vector<std::string>{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE", "REMARKS"}),
        call.Names(*result));
    // The schema has no search pattern, so the source may narrow its walk with it; the NULL schema
    // after a "sales" row stays out.
    EXPECT_EQ("0=alpha;1=sales", Describe(call.m_engine.m_restrictions));
    // The 7 must survive: a filtered result cannot tell its count without reading the rows, and it
    // leaves the output alone.
    std::uint64_t count = 7;
    EXPECT_FALSE(result->GetRowCount(count));
    EXPECT_EQ(7u, count);
    EXPECT_EQ((Rows{{"alpha", "sales", "orders", "TABLE", "Orders table"}, {"alpha", "sales", "Orders", "TABLE", "NULL"}}),
        ReadAll(*result));
    EXPECT_TRUE(call.m_engine.m_source->m_filtersPassed);
    EXPECT_EQ(4u, call.m_engine.m_source->m_passedFilters.size());
    // Five rows and the move that finds the end: this source walks everything despite the
    // restrictions, and the filters do the sifting.
    EXPECT_EQ(6u, call.m_engine.m_source->m_moves);
}

TEST(CatalogResults, PatternsAndIdentifiers)
{
    Call call;
    // Matches orders and Orders in alpha and orders in beta; the null type matches all.
    EXPECT_EQ(3u, ReadAll(*call.Run(DSI_TABLES_METADATA, Args({"%", "sales", "%rders", nullptr}))).size());
    EXPECT_EQ((Rows{{"alpha", "Sales", "items", "VIEW", "NULL"}}),
        ReadAll(*call.Run(DSI_TABLES_METADATA, Args({"alpha", "S%", nullptr, nullptr}))));
    // Identifiers match without regard to case; the pattern characters are plain text.
    EXPECT_EQ(2u, ReadAll(*call.Run(DSI_TABLES_METADATA, Args({"ALPHA", "SALES", "ORDERS", nullptr}), true)).size());
    // As a pattern ord% would find orders; as an identifier it is compared with the % in it.
    EXPECT_EQ(0u, ReadAll(*call.Run(DSI_TABLES_METADATA, Args({"alpha", "sales", "ord%", nullptr}), true)).size());
    // An empty schema selects the rows without one.
    EXPECT_EQ((Rows{{"alpha", "NULL", "loose", "TABLE", "NULL"}}),
        ReadAll(*call.Run(DSI_TABLES_METADATA, Args({"alpha", "", "%", nullptr}))));
}

TEST(CatalogResults, ColumnsTheLayoutMarksNullNeverAskTheSource)
{
    Call call;
    AutoPtr<IResult> result = call.Run(DSI_CATALOGONLY_METADATA, Args({"%", "", "", nullptr}));
    // The script gives x, y, z and w for the other four columns of this kind, so one of them in
    // the output would mean that the source had been asked.
    EXPECT_EQ((Rows{{"alpha", "NULL", "NULL", "NULL", "NULL"}, {"beta", "NULL", "NULL", "NULL", "NULL"}}),
        ReadAll(*result));
    // One cell for each of the two rows, the catalog.
    EXPECT_EQ(2u, call.m_engine.m_source->m_cellsRead);
    // Without filters the source's count stands.
    AutoPtr<IResult> all = call.Run(DSI_CATALOGONLY_METADATA, Args({"%", "", "", nullptr}));
    std::uint64_t count = 0;
    EXPECT_TRUE(all->HasRowCount());
    EXPECT_TRUE(all->GetRowCount(count));
    EXPECT_EQ(2u, count);
}

TEST(CatalogResults, WithoutASourceTheResultIsEmptyWithItsLayout)
{
    Call call;
    // The script has no block for this kind, so the engine falls back to a source without rows
    // while the layout stays complete.
    AutoPtr<IResult> result = call.Run(DSI_TABLE_PRIVILEGES_METADATA, Args({"a", "b", "c"}));
    EXPECT_EQ((std::vector<std::string>{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "GRANTOR", "GRANTEE", "PRIVILEGE",
                  "IS_GRANTABLE"}),
        call.Names(*result));
    EXPECT_FALSE(result->Move(DSI_DIR_NEXT, 0));
    std::uint64_t count = 0;
    // The empty source knows no count and there is no row filtering.
    EXPECT_FALSE(result->GetRowCount(count));
    // Here the output is written although the call returns false: the value is 2^32 - 1, the
    // largest 32-bit number, in a 64-bit variable.
    EXPECT_EQ(4294967295u, count);
}

TEST(CatalogResults, TypeInfoCodesFollowTheApplicationsVersion)
{
    struct Case
    {
        std::int32_t m_odbcVersion;
        // Has to be a short, because Variant takes its type from the C++ argument; the plain 4
        // further down is an int and trips the assertion.
        short m_asked;
        std::string m_restriction;
        std::size_t m_rows;
    };
    // ODBC writes date as 9 in version 2 and 91 in version 3, timestamp as 11 and 93, and 0 asks
    // for all types. The code is put into the application's form before it restricts: 9 under
    // version 3 becomes 91 and finds DATE, while 93 under version 2 becomes 11 and finds nothing,
    // because the script holds 93.
    const Case cases[] = {{3, 9, "15=91", 1}, {3, 93, "15=93", 1}, {3, 0, "", 3}, {2, 93, "15=11", 0}, {2, 4, "15=4", 1},
        {2, 9, "15=9", 0}};
    for (const Case& c : cases)
    {
        Call call(c.m_odbcVersion);
        AutoPtr<IResult> result = call.Run(DSI_TYPE_INFO_METADATA, {Variant(c.m_asked)});
        EXPECT_EQ(c.m_restriction, Describe(call.m_engine.m_restrictions)) << c.m_asked;
        EXPECT_EQ(c.m_rows, ReadAll(*result).size()) << c.m_asked;
        EXPECT_EQ(20u, result->GetSelectColumns()->GetColumnCount());
    }
    Call call;
    EXPECT_TRUE(DSICoreTest::EndsWith(
        CatchAssertion([&] { call.Run(DSI_TYPE_INFO_METADATA, {Variant(4)}); }),
        "Variant::TYPE_INT16 == filterValue.GetValueType()"));
    // A refused call leaves nothing behind (the sanitizer build checks).
    EXPECT_EQ("CatFnTooFewFilters", CatchError([&] {
        call.Run(DSI_SPECIAL_COLUMNS_METADATA, {Variant(static_cast<unsigned short>(1)), Arg("a"), Arg("b"), Arg("c"),
                                                   Variant(static_cast<unsigned short>(0))});
    }).m_key);
}

TEST(CatalogResults, ResultOperations)
{
    Call call;
    AutoPtr<IResult> result = call.Run(DSI_TABLES_METADATA, Args({"alpha", "sales", "%", nullptr}));
    EXPECT_EQ(RESULT_SET, result->GetResultType());
    std::set<std::uint32_t> columns;
    EXPECT_FALSE(result->IsBulkFetchSupported(columns));
    // Column 5 lies past the last one, index 4, yet the flag is remembered; asking about 600,
    // which was not set, gives false.
    result->SetDataNeeded(5, true);
    EXPECT_TRUE(result->GetDataNeeded(5));
    EXPECT_FALSE(result->GetDataNeeded(4));
    EXPECT_FALSE(result->GetDataNeeded(600));
    result->SetCursorType(DSI_FORWARD_ONLY);
    const auto cursor = CatchError([&] { result->SetCursorType(static_cast<DSICursorType>(1)); });
    EXPECT_EQ("CursorTypeNotSupported", cursor.m_key);
    EXPECT_EQ(std::vector<std::string>{"1"}, cursor.m_parameters);
    EXPECT_EQ("CellmarkingNotSupported", CatchError([&] { result->MarkCell(0); }).m_key);
    EXPECT_EQ("FuncNotSupported", CatchError([&] { result->BulkFetch(1, {}); }).m_key);
    ASSERT_TRUE(result->Move(DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> cell = call.m_store.Holder(SQL_WVARCHAR);
    const auto column = CatchError([&] { result->RetrieveData(5, cell.Get(), 0, -1); });
    EXPECT_EQ("InvalidColumnNum", column.m_key);
    EXPECT_EQ(std::vector<std::string>{"5"}, column.m_parameters);
    EXPECT_EQ("InvalidColumnNum", CatchError([&] { result->GetSelectColumns()->GetColumn(5); }).m_key);
    // A value read in parts.
    EXPECT_TRUE(result->RetrieveData(0, cell.Get(), 0, 4));
    // Offsets and limits count bytes, and the return value tells whether more remains. The text
    // alpha takes 10 bytes in UTF-16: the read before took 4 and left some, this one takes the
    // other 6 and ends the value.
    EXPECT_FALSE(result->RetrieveData(0, cell.Get(), 4, 100));
    // CloseCursor starts the source again.
    result->CloseCursor();
    EXPECT_EQ(2u, ReadAll(*result).size());
}

TEST(CatalogResults, DerivedColumnsByResultClass)
{
    CatalogStore store;
    std::vector<DSIOutputMetadataColumn*> none;
    std::vector<DSIMetadataFilter*> noFilters;
    AutoPtr<SqlData> cell = store.Holder(SQL_WVARCHAR);
    const DSIMetadataRestrictions map;
    FilteredMetadataResult plain(new DSIEmptyMetadataSource(map), none, noFilters, nullptr, true);
    BasicFilteredMetadataResult basic(new DSIEmptyMetadataSource(map), none, noFilters, nullptr, true);
    NullColumnsMetadataResult nulls(new DSIEmptyMetadataSource(map), none, noFilters, nullptr);
    // Cleared first, so that the null seen afterwards must come from the call.
    cell->SetNull(false);
    EXPECT_FALSE(plain.GetDerivedMetadata(DSI_NULL_DERIVED_COLUMN, cell.Get(), 0, -1));
    EXPECT_TRUE(cell->IsNull());
    // An id that plain cannot derive trips an assertion, whereas nulls raises
    // InvalidDerivedColumnID for the same id. basic refuses even the null id, which both others
    // answer with a null cell or without an error.
    EXPECT_TRUE(DSICoreTest::EndsWith(
        CatchAssertion([&] { plain.GetDerivedMetadata(DSI_SOURCE_DERIVED_COLUMN, cell.Get(), 0, -1); }),
        "Invalid enum value 200"));
    EXPECT_EQ("CannotGetDerivedDataOnBasicResult",
        CatchError([&] { basic.GetDerivedMetadata(DSI_NULL_DERIVED_COLUMN, cell.Get(), 0, -1); }).m_key);
    EXPECT_FALSE(nulls.GetDerivedMetadata(DSI_NULL_DERIVED_COLUMN, cell.Get(), 0, -1));
    EXPECT_EQ("InvalidDerivedColumnID",
        CatchError([&] { nulls.GetDerivedMetadata(DSI_SOURCE_DERIVED_COLUMN, cell.Get(), 0, -1); }).m_key);
    EXPECT_EQ("MetadataSourceNotFound", CatchError([&] {
        FilteredMetadataResult(static_cast<DSIMetadataSource*>(nullptr), none, noFilters, nullptr, true);
    }).m_key);
    EXPECT_TRUE(DSICoreTest::EndsWith(CatchAssertion([&] { plain.GetSelectColumns()->LogColumns(nullptr); }), "in_log"));
}

TEST(CatalogResults, TableTypeOnlySource)
{
    CatalogStore store;
    // The extra parentheses matter: without them this line would declare a function, not an
    // object.
    DSITableTypeOnlyMetadataSource source((DSIMetadataRestrictions()));
    AutoPtr<SqlData> cell = store.Holder(SQL_WVARCHAR);
    std::vector<std::string> types;
    // The second pass shows that CloseCursor puts the source back before its first row; the
    // expected list therefore holds the three types twice.
    for (int pass = 0; pass < 2; ++pass)
    {
        while (source.Move(DSI_DIR_NEXT, 0))
        {
            EXPECT_FALSE(source.GetMetadata(DSI_TABLE_TYPE_COLUMN_TAG, cell.Get(), 0, -1));
            types.push_back(orvex_wstring(cell->GetBuffer(), static_cast<int>(cell->GetLength()), ENC_UTF16_LE).GetAsUTF8());
        }
        source.CloseCursor();
    }
    EXPECT_EQ((std::vector<std::string>{"TABLE", "SYSTEM TABLE", "VIEW", "TABLE", "SYSTEM TABLE", "VIEW"}), types);
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    // TABLE is five UTF-16 units of two bytes, so offset 10 is exactly its end: the read succeeds
    // with nothing left.
    EXPECT_FALSE(source.GetMetadata(DSI_TABLE_TYPE_COLUMN_TAG, cell.Get(), 10, -1));
    EXPECT_EQ(0u, cell->GetLength());
    EXPECT_EQ("InvalidColumnNum", CatchError([&] { source.GetMetadata(DSI_TABLE_NAME_COLUMN_TAG, cell.Get(), 0, -1); }).m_key);
    EXPECT_EQ("ResultSetTraverseDirNotSupported", CatchError([&] { source.Move(DSI_DIR_PRIOR, 0); }).m_key);
    // An empty type list differs from leaving the list out, which gives the three types above.
    DSITableTypeOnlyMetadataSource empty(DSIMetadataRestrictions(), {});
    EXPECT_FALSE(empty.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(DSI_NO_ROW_COUNT, empty.GetRowCount());
    EXPECT_EQ("FuncNotSupported", CatchError([&] { empty.GetCustomMetadata(0, cell.Get(), 0, -1); }).m_key);
}

// A source that describes TABLE_TYPE and a tag the layout lacks in its own way.
class OverridingSource : public DSIEmptyMetadataSource
{
public:
    explicit OverridingSource(IConnection* in_connection) :
        DSIEmptyMetadataSource(DSIMetadataRestrictions()),
        m_connection(in_connection)
    {
    }
    // The two maps work at different depths: out_types replaces the type of a column, out_columns
    // the whole description. TABLE_TYPE is in the layout used below and takes effect, GRANTOR is
    // not and has to be ignored. Both entries are moved into the maps, which own them from then
    // on.
    void GetOverriddenColumnMetadata(DSIOverriddenTypeMap& out_types, DSIOverriddenColumnMap& out_columns) const override
    {
        AutoPtr<SqlTypeMetadata> type = m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(SQL_WVARCHAR);
        type->SetLength(77);
        out_types[DSI_TABLE_TYPE_COLUMN_TAG] = std::move(type);
        AutoPtr<DSIColumnMetadata> column(new DSIColumnMetadata());
        column->m_name = orvex_wstring("OWN_NAME");
        out_columns[DSI_GRANTOR_COLUMN_TAG] = std::move(column);
    }
    IConnection* m_connection;
};

TEST(CatalogResults, OutputColumns)
{
    CatalogStore store;
    // Both limits are set before the columns are built, so that the sizes can follow them. 100
    // becomes the size of the catalog columns; 0 for the table name is not used as a size and
    // gives 1024.
    store.Connection()->SetProperty(DSI_CONN_MAX_CATALOG_NAME_LEN, AttributeData::MakeNewUInt16AttributeData(100));
    store.Connection()->SetProperty(DSI_CONN_MAX_TABLE_NAME_LEN, AttributeData::MakeNewUInt16AttributeData(0));
    struct Expected
    {
        DSIMetadataTableID m_kind;
        std::uint16_t m_position;
        const char* m_odbc3Name;
        const char* m_odbc2Name;
        std::int16_t m_sqlType;
        std::int64_t m_size;  // 0: not checked
        DSINullable m_nullable;
        bool m_isUnsigned;
    };
    // A row pins one column under both versions: the names may differ, as with COLUMN_SIZE and
    // PRECISION, while type, size and nullability stay the same.
    const Expected expected[] = {
        {DSI_TABLES_METADATA, 0, "TABLE_CAT", "TABLE_QUALIFIER", SQL_WVARCHAR, 100, DSI_NULLABLE, false},
        {DSI_TABLES_METADATA, 2, "TABLE_NAME", "TABLE_NAME", SQL_WVARCHAR, 1024, DSI_NULLABLE, false},
        {DSI_TABLES_METADATA, 4, "REMARKS", "REMARKS", SQL_WVARCHAR, 254, DSI_NULLABLE, false},
        {DSI_COLUMNS_METADATA, 6, "COLUMN_SIZE", "PRECISION", SQL_INTEGER, 0, DSI_NULLABLE, false},
        {DSI_COLUMNS_METADATA, 9, "NUM_PREC_RADIX", "RADIX", SQL_INTEGER, 0, DSI_NULLABLE, false},
        {DSI_COLUMNS_METADATA, 12, "COLUMN_DEF", "COLUMN_DEF", SQL_WVARCHAR, 4000, DSI_NULLABLE, false},
        {DSI_COLUMNS_METADATA, 18, "USER_DATA_TYPE", "USER_DATA_TYPE", SQL_SMALLINT, 0, DSI_NO_NULLS, true},
        {DSI_STATISTICS_METADATA, 7, "ORDINAL_POSITION", "SEQ_IN_INDEX", SQL_INTEGER, 0, DSI_NO_NULLS, false},
        {DSI_STATISTICS_METADATA, 9, "ASC_OR_DESC", "COLLATION", SQL_WCHAR, 1, DSI_NULLABLE, false},
        {DSI_PRIMARY_KEYS_METADATA, 0, "TABLE_CAT", "TABLE_QUALIFIER", SQL_WVARCHAR, 100, DSI_NULLABLE, false},
        {DSI_PRIMARY_KEYS_METADATA, 3, "COLUMN_NAME", "COLUMN_NAME", SQL_WVARCHAR, 1024, DSI_NO_NULLS, false},
        {DSI_FOREIGN_KEYS_METADATA, 0, "PKTABLE_CAT", "PKTABLE_QUALIFIER", SQL_WVARCHAR, 100, DSI_NULLABLE, false},
        {DSI_FOREIGN_KEYS_METADATA, 4, "FKTABLE_CAT", "FKTABLE_QUALIFIER", SQL_WVARCHAR, 100, DSI_NULLABLE, false},
        {DSI_PROCEDURES_METADATA, 0, "PROCEDURE_CAT", "PROCEDURE_QUALIFIER", SQL_WVARCHAR, 100, DSI_NULLABLE, false},
        {DSI_PROCEDURE_COLUMNS_METADATA, 19, "IS RESULT SET COLUMN", "IS RESULT SET COLUMN", SQL_SMALLINT, 0, DSI_NO_NULLS,
            true},
        {DSI_TABLE_PRIVILEGES_METADATA, 6, "IS_GRANTABLE", "IS_GRANTABLE", SQL_WVARCHAR, 3, DSI_NULLABLE, false},
        {DSI_TYPE_INFO_METADATA, 11, "AUTO_UNIQUE_VALUE", "AUTO_INCREMENT", SQL_SMALLINT, 0, DSI_NULLABLE, false},
        {DSI_TYPE_INFO_METADATA, 10, "FIXED_PREC_SCALE", "MONEY", SQL_SMALLINT, 0, DSI_NO_NULLS, false},
    };
    // Indexed by table id, with one entry for each of the ids 0 to 21. A new id needs a new entry,
    // or the loop below reads past the end.
    const std::size_t counts[] = {5, 5, 5, 5, 7, 19, 8, 14, 6, 8, 13, 8, 21, 20, 5, 6, 17, 12, 21, 4, 6, 7};
    for (int version : {3, 2})
    {
        for (std::int32_t kind = 0; kind <= DSI_MAX_METADATA_TABLE_ID; ++kind)
        {
            std::vector<DSIOutputMetadataColumn*> columns;
            DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(store.Statement(),
                static_cast<DSIMetadataTableID>(kind), false, 3 == version, columns, nullptr);
            // A wrong count does not stop the loop, hence the position check below before
            // indexing.
            EXPECT_EQ(counts[kind], columns.size()) << kind;
            for (const Expected& e : expected)
            {
                if ((e.m_kind != kind) || (e.m_position >= columns.size()))
                {
                    continue;
                }
                const DSIOutputMetadataColumn& column = *columns[e.m_position];
                orvex_wstring name;
                column.GetName(name);
                EXPECT_EQ(3 == version ? e.m_odbc3Name : e.m_odbc2Name, name.GetAsUTF8()) << kind << ":" << e.m_position;
                EXPECT_EQ(e.m_sqlType, column.GetMetadata()->GetSqlType()) << name.GetAsUTF8();
                if (!column.GetMetadata()->IsAnyCharacterType())
                {
                    EXPECT_EQ(e.m_isUnsigned, column.GetMetadata()->IsUnsigned()) << name.GetAsUTF8();
                }
                if (e.m_size)
                {
                    EXPECT_EQ(e.m_size, column.GetMetadata()->GetColumnSize()) << name.GetAsUTF8();
                }
                EXPECT_EQ(e.m_nullable, column.IsNullable()) << name.GetAsUTF8();
                EXPECT_FALSE(column.IsCaseSensitive());
                EXPECT_EQ(DSI_PRED_NONE, column.GetSearchable());
                EXPECT_FALSE(column.IsUnnamed());
            }
            // The factory hands out raw pointers, and the caller deletes them.
            for (DSIOutputMetadataColumn* column : columns)
            {
                delete column;
            }
        }
    }

    // The source's descriptions replace those of the layout's columns only.
    OverridingSource source(store.Connection());
    std::vector<DSIOutputMetadataColumn*> columns;
    DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(
        store.Statement(), DSI_TABLETYPEONLY_METADATA, false, true, columns, &source);
    ASSERT_EQ(5u, columns.size());
    // The override 77 lands on TABLE_TYPE, and its neighbour REMARKS keeps the layout's 254.
    EXPECT_EQ(77, columns[3]->GetMetadata()->GetColumnSize());
    EXPECT_EQ(254, columns[4]->GetMetadata()->GetColumnSize());
    for (DSIOutputMetadataColumn* column : columns)
    {
        orvex_wstring name;
        column->GetName(name);
        // The entry for a tag outside the layout must neither add nor rename a column.
        EXPECT_NE("OWN_NAME", name.GetAsUTF8());
        delete column;
    }
    EXPECT_EQ("InvalidMetadataTableID", CatchError([&] {
        // 22 is one past the last id. Building columns for it raises an error, while the index
        // lookup below answers -1.
        DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(
            store.Statement(), static_cast<DSIMetadataTableID>(22), false, true, columns, nullptr);
    }).m_key);
    // The primary keys layout knows its table name by the PKTABLE tag, at index 2, so the plain
    // table name tag gives -1.
    EXPECT_EQ(2, DSIOutputMetadataColumnFactory::MapColumnTagToResultIndex(DSI_PRIMARY_KEYS_METADATA, DSI_PKTABLE_NAME_COLUMN_TAG));
    EXPECT_EQ(-1, DSIOutputMetadataColumnFactory::MapColumnTagToResultIndex(DSI_PRIMARY_KEYS_METADATA, DSI_TABLE_NAME_COLUMN_TAG));
    EXPECT_EQ(-1, DSIOutputMetadataColumnFactory::MapColumnTagToResultIndex(static_cast<DSIMetadataTableID>(22), DSI_TABLE_NAME_COLUMN_TAG));
}

TEST(CatalogResults, HelperSizes)
{
    CatalogStore store;
    const DSIDataEngine::CatalogFunctionHelper helper(*store.Connection());
    EXPECT_EQ(1, helper.GetColumnSize(DSI_ASC_OR_DESC_COLUMN_TAG, DSI_STATISTICS_METADATA));
    EXPECT_EQ(3, helper.GetColumnSize(DSI_IS_GRANTABLE_COLUMN_TAG, DSI_TABLE_PRIVILEGES_METADATA));
    EXPECT_EQ(0, helper.GetColumnSize(DSI_DATA_TYPE_COLUMN_TAG, DSI_COLUMNS_METADATA));
    // These tags are refused instead of getting size 0 as the data type column does; the error
    // carries the number as text, such as 51.
    for (std::uint16_t tag : {51, 52, 67, 68, 69, 70, 74, 130})
    {
        const auto error = CatchError([&] { helper.GetColumnSize(static_cast<DSIOutputMetadataColumnTag>(tag), DSI_TABLES_METADATA); });
        EXPECT_EQ("InvalidColumnTag", error.m_key) << tag;
        EXPECT_EQ(std::vector<std::string>{std::to_string(tag)}, error.m_parameters);
    }
    // Compares pointers: the helper must return the shared default object, not an equal one.
    EXPECT_EQ(DSIColumnMetadata::GetDefaultCollation().Get(),
        helper.GetStringCollation(DSI_TABLE_NAME_COLUMN_TAG, DSI_TABLES_METADATA).Get());
}

} // namespace
} // namespace CatalogTest
