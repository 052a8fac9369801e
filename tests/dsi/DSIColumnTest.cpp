#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIColumn.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIColumnsView.h"
#include "DSI/DSICustomMetadataColumn.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"

#include "../support/LoggingTestSupport.h"
#include "DSIResultsTestSupport.h"
#include "testdatastore/ScriptedResults.h"

#include <gtest/gtest.h>

#include <regex>

#include <sql.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using OrvexTest::Thrown;

namespace {

// A collation that compares alike with nothing but itself.
class OwnCollation : public DSIBinaryCollation
{
public:
    bool IsEqual(const ICollation& in_other) const override { return this == &in_other; }
    const TDWGuid& GetTypeID() const override { return m_typeID; }

private:
    const TDWGuid m_typeID{ "6B3B1E70-0000-4000-8000-000000000001", true };
};

// Metadata of a derived class that keeps the base's type code.
class DerivedMetadata : public DSIColumnMetadata
{
public:
    int m_extra = 5;
};

class ColumnFixture : public ::testing::Test
{
protected:
    AutoPtr<IColumn> Column(const char* in_name, std::int16_t in_sqlType = SQL_INTEGER)
    {
        AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
        metadata->m_name = orvex_wstring(in_name);
        return AutoPtr<IColumn>(new DSIResultSetColumn(m_types.Make(in_sqlType), std::move(metadata)));
    }

    static std::string Name(const IColumn* in_column)
    {
        orvex_wstring name;
        in_column->GetName(name);
        return name.GetAsUTF8();
    }

    OrvexTest::TypeFactory m_types;
};

} // namespace

TEST(DSIColumnMetadataDefaults, NewMetadataStartsFromTheDefaults)
{
    DSIColumnMetadata metadata;
    EXPECT_TRUE(metadata.m_label.IsNull());
    EXPECT_TRUE(metadata.m_baseColumnName.IsNull());
    EXPECT_TRUE(metadata.m_baseTableName.IsNull());
    for (const orvex_wstring* name : {&metadata.m_name, &metadata.m_tableName, &metadata.m_schemaName,
             &metadata.m_catalogName})
    {
        EXPECT_FALSE(name->IsNull());
        EXPECT_TRUE(name->IsEmpty());
    }
    EXPECT_EQ(DSI_NULLABLE_UNKNOWN, metadata.m_nullable);
    EXPECT_EQ(DSI_PRED_SEARCHABLE, metadata.m_searchable);
    EXPECT_EQ(DSI_READONLY, metadata.m_updatable);
    EXPECT_EQ(2, metadata.m_collatingCoercibility);
    EXPECT_FALSE(metadata.m_autoUnique);
    EXPECT_TRUE(metadata.m_caseSensitive);
    EXPECT_TRUE(metadata.m_unnamed);
    EXPECT_TRUE(metadata.m_sortable);
    EXPECT_EQ(0u, metadata.GetType());
    ASSERT_FALSE(metadata.m_collation.IsNull());
    EXPECT_EQ("BINARY", metadata.m_collation->GetCollationName().GetAsUTF8());
    EXPECT_EQ(DSIColumnMetadata::GetDefaultCollation().Get(), metadata.m_collation.Get());
}

TEST(DSIColumnMetadataDefaults, DefaultCollationReachesOnlyLaterMetadata)
{
    const SharedPtr<ICollation> original = DSIColumnMetadata::GetDefaultCollation();
    const SharedPtr<ICollation> own(new OwnCollation());
    DSIColumnMetadata before;
    DSIColumnMetadata::SetDefaultCollation(own);
    DSIColumnMetadata after;
    DSIColumnMetadata explicitOne(original);
    DSIColumnMetadata::SetDefaultCollation(original);

    EXPECT_EQ(original.Get(), before.m_collation.Get());
    EXPECT_EQ(own.Get(), after.m_collation.Get());
    EXPECT_EQ(original.Get(), explicitOne.m_collation.Get());
}

TEST(DSIColumnMetadataEquality, CloneOfDerivedIsBaseAndEqual)
{
    DerivedMetadata derived;
    derived.m_name = orvex_wstring("n");
    derived.m_baseColumnName = orvex_wstring("");
    derived.m_sortable = false;
    AutoPtr<DSIColumnMetadata> clone(derived.Clone());
    EXPECT_EQ(nullptr, dynamic_cast<DerivedMetadata*>(clone.Get()));
    EXPECT_EQ(derived.m_collation.Get(), clone->m_collation.Get());
    EXPECT_TRUE(*clone == derived);
    EXPECT_TRUE(derived == *clone);
}

TEST(DSIColumnMetadataEquality, EachDifferenceCounts)
{
    struct Case
    {
        const char* m_what;
        std::function<void(DSIColumnMetadata&)> m_change;
    } cases[] = {
        {"sortable only", [](DSIColumnMetadata& m) { m.m_sortable = false; }},
        {"null versus empty label", [](DSIColumnMetadata& m) { m.m_label = orvex_wstring(""); }},
        {"base table name", [](DSIColumnMetadata& m) { m.m_baseTableName = orvex_wstring("t"); }},
        {"name case", [](DSIColumnMetadata& m) { m.m_name = orvex_wstring("X"); }},
        {"nullable", [](DSIColumnMetadata& m) { m.m_nullable = DSI_NO_NULLS; }},
        {"coercibility", [](DSIColumnMetadata& m) { m.m_collatingCoercibility = 3; }},
        {"collation", [](DSIColumnMetadata& m) { m.m_collation = SharedPtr<ICollation>(new OwnCollation()); }},
    };
    for (const Case& c : cases)
    {
        DSIColumnMetadata a;
        DSIColumnMetadata b;
        a.m_name = orvex_wstring("x");
        b.m_name = orvex_wstring("x");
        ASSERT_TRUE(a == b);
        c.m_change(b);
        EXPECT_FALSE(a == b) << c.m_what;
    }
}

TEST(DSIColumnMetadataEquality, TypeOutsideTheReservedRangeIsAnAssertion)
{
    class OutsideType : public DSIColumnMetadata
    {
    public:
        std::uint32_t GetType() const override { return ORVEX_RESERVED_TYPE_UPPER + 1; }
    };
    class OtherType : public DSIColumnMetadata
    {
    public:
        std::uint32_t GetType() const override { return 7; }
    };
    DSIColumnMetadata base;
    OutsideType outside;
    EXPECT_EQ("assert: GetType() >= 0 && GetType() <= ORVEX_RESERVED_TYPE_UPPER && in_metadata.GetType() >= 0 && "
              "in_metadata.GetType() <= ORVEX_RESERVED_TYPE_UPPER",
        Thrown([&] { (void)(base == outside); }));
    EXPECT_FALSE(base == OtherType());
}

TEST_F(ColumnFixture, ColumnAnswersFromItsMetadataWithBaseNameFallbacks)
{
    AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
    metadata->m_name = orvex_wstring("amount");
    metadata->m_tableName = orvex_wstring("orders");
    metadata->m_nullable = DSI_NO_NULLS;
    metadata->m_searchable = DSI_PRED_BASIC;
    metadata->m_updatable = DSI_WRITE;
    DSIColumn column(m_types.Make(SQL_INTEGER), std::move(metadata));

    EXPECT_EQ("amount", column.GetBaseName().GetAsUTF8());
    EXPECT_EQ("orders", column.GetBaseTableName().GetAsUTF8());
    orvex_wstring label(orvex_wstring("stale"));
    column.GetLabel(label);
    EXPECT_TRUE(label.IsNull());
    EXPECT_EQ(DSI_NO_NULLS, column.IsNullable());
    EXPECT_EQ(DSI_PRED_BASIC, column.GetSearchable());
    EXPECT_EQ(DSI_WRITE, column.GetUpdatable());
    EXPECT_EQ(SQL_INTEGER, column.GetMetadata()->GetSqlType());
    EXPECT_EQ(column.GetColumnMetadata()->m_collation.Get(), column.GetCollation().Get());

    column.GetColumnMetadata()->m_baseColumnName = orvex_wstring("");
    column.GetColumnMetadata()->m_baseTableName = orvex_wstring("base_orders");
    EXPECT_FALSE(column.GetBaseName().IsNull());
    EXPECT_TRUE(column.GetBaseName().IsEmpty());
    EXPECT_EQ("base_orders", column.GetBaseTableName().GetAsUTF8());
}

TEST_F(ColumnFixture, ColumnWithoutCollationIsRefused)
{
    AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
    metadata->m_collation.Reset();
    const std::string thrown = Thrown([&] { DSIColumn column(m_types.Make(SQL_INTEGER), std::move(metadata)); });
    EXPECT_EQ(0u, thrown.find("InvalidArgument(DSIColumn.cpp,")) << thrown;
    EXPECT_NE(std::string::npos, thrown.find("[HY000,3]")) << thrown;
    EXPECT_NE("", Thrown([&] { DSICustomMetadataColumn column(m_types.Make(SQL_INTEGER), nullptr, 4); }));
}

TEST_F(ColumnFixture, LogColumnWritesNameAndTypeAtTrace)
{
    AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
    metadata->m_name = orvex_wstring("X");
    AutoPtr<SqlTypeMetadata> type = m_types.Make(SQL_INTEGER);
    type->SetTypeName(orvex_wstring("INTEGER"));
    DSIColumn column(std::move(type), std::move(metadata));

    LoggingTest::RecordingLogger trace(LOG_TRACE);
    column.LogColumn(&trace);
    EXPECT_EQ((std::vector<std::string>{"LogFunctionEntrance Orvex::DSI::DSIColumn::LogColumn",
                  "LogTrace Orvex::DSI::DSIColumn::LogColumn \tName: X",
                  "LogTrace Orvex::DSI::DSIColumn::LogColumn \tType: INTEGER"}),
        trace.m_records);

    LoggingTest::RecordingLogger info(LOG_INFO);
    column.LogColumn(&info);
    EXPECT_TRUE(info.m_records.empty());
    EXPECT_EQ("assert: in_log", Thrown([&] { column.LogColumn(nullptr); }));
}

TEST_F(ColumnFixture, ResultSetColumnsLookUpByPositionAndName)
{
    DSIResultSetColumns columns(true);
    columns.AddColumn(Column("A"));
    columns.AddColumn(Column("B"));
    columns.InsertColumn(Column("A").Release(), 7);

    EXPECT_EQ(3, columns.GetColumnCount());
    EXPECT_EQ(columns.GetColumn(std::uint16_t(0)), columns.GetColumn(orvex_wstring("A")));
    EXPECT_EQ(0, columns.GetColumnIndex(std::string("A")));
    EXPECT_EQ(1, columns.GetColumnIndex(orvex_wstring("B")));
    EXPECT_EQ("InvalidColumnName(a) [HY000,2]", Thrown([&] { columns.GetColumn(orvex_wstring("a")); }));
    EXPECT_EQ("InvalidColumnNum(3) [HY000,2]", Thrown([&] { columns.GetColumn(std::uint16_t(3)); }));

    AutoPtr<IColumn> removed = columns.RemoveColumn(orvex_wstring("B"));
    EXPECT_EQ("B", Name(removed.Get()));
    ASSERT_EQ(2, columns.GetColumnCount());
    EXPECT_EQ("A", Name(columns.GetColumn(std::uint16_t(1))));

    columns.InsertColumn(removed.Release(), 0);
    EXPECT_EQ(0, columns.GetColumnIndex(orvex_wstring("B")));

    DSIResultSetColumns empty(true);
    EXPECT_EQ("InvalidColumnName(B) [HY000,2]", Thrown([&] { empty.GetColumnIndex(std::string("B")); }));
    EXPECT_EQ("assert: in_newColumn", Thrown([&] { empty.AddColumn(static_cast<IColumn*>(nullptr)); }));

    DSIResultSetColumns borrowing(false);
    EXPECT_EQ("assert: m_ownsColumns", Thrown([&] { borrowing.AddColumn(Column("C")); }));
}

TEST_F(ColumnFixture, ResultSetColumnsLogEveryColumnAfterTheEntrance)
{
    DSIResultSetColumns columns(true);
    columns.AddColumn(Column("a"));
    columns.AddColumn(Column("b"));
    LoggingTest::RecordingLogger log(LOG_TRACE);
    columns.LogColumns(&log);
    ASSERT_EQ(7u, log.m_records.size());
    EXPECT_EQ("LogFunctionEntrance Orvex::DSI::DSIResultSetColumns::LogColumns", log.m_records[0]);
    EXPECT_EQ("LogTrace Orvex::DSI::DSIColumn::LogColumn \tName: a", log.m_records[2]);
    EXPECT_EQ("LogTrace Orvex::DSI::DSIColumn::LogColumn \tName: b", log.m_records[5]);
}

TEST_F(ColumnFixture, ViewMapsPositionsAndRefusesBadMappings)
{
    DSIResultSetColumns columns(true);
    for (const char* name : {"a", "b", "c"})
    {
        columns.AddColumn(Column(name));
    }

    DSIColumnsView view({2, 0}, columns);
    EXPECT_EQ(2, view.GetColumnCount());
    EXPECT_EQ("c", Name(view.GetColumn(0)));
    EXPECT_EQ("a", Name(view.GetColumn(1)));
    EXPECT_EQ(2, view.GetMappedIndex(0));
    // The invalid-argument error names the file and the line that raised it, as its text expects.
    const std::regex invalidArgument("InvalidArgument\\(DSIColumnsView\\.cpp,[0-9]+\\) \\[HY000,3\\]");
    EXPECT_TRUE(std::regex_match(Thrown([&] { view.GetMappedIndex(2); }), invalidArgument));
    EXPECT_EQ("assert: in_columnNum < m_mapping.size()", Thrown([&] { view.GetColumn(2); }));

    LoggingTest::RecordingLogger log(LOG_TRACE);
    DSIColumnsView copy(view);
    copy.LogColumns(&log);
    ASSERT_EQ(6u, log.m_records.size());
    EXPECT_EQ("LogTrace Orvex::DSI::DSIColumn::LogColumn \tName: c", log.m_records[1]);
    EXPECT_EQ("LogTrace Orvex::DSI::DSIColumn::LogColumn \tName: a", log.m_records[4]);

    EXPECT_TRUE(std::regex_match(Thrown([&] { DSIColumnsView bad({3}, columns); }), invalidArgument));
    EXPECT_TRUE(std::regex_match(
        Thrown([&] { DSIColumnsView tooMany(std::vector<std::uint16_t>(65535, 0), columns); }), invalidArgument));
    EXPECT_EQ("", Thrown([&] { DSIColumnsView most(std::vector<std::uint16_t>(65534, 1), columns); }));
    EXPECT_TRUE(std::regex_match(Thrown([&] { DSIColumnsView none({}, AutoPtr<IColumns>()); }), invalidArgument));
}

TEST_F(ColumnFixture, OwningViewDestroysItsList)
{
    AutoPtr<DSIResultSetColumns> owned(new DSIResultSetColumns(true));
    owned->AddColumn(Column("only"));
    DSIColumnsView view({0, 0}, AutoPtr<IColumns>(owned.Release()));
    EXPECT_EQ("only", Name(view.GetColumn(1)));
}
