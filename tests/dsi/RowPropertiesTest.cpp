// Row and row-block properties: cell widths by type, the plain cell layout and block sizing,
// qualified names in the overflow error, cell writes, reads in pieces, and the check of rows read
// back.
#include "DSICoreTestSupport.h"
#include "TemporaryTableTestSupport.h"

#include "DSI/TemporaryTable/RowBlockProperties.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <gtest/gtest.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using TemporaryTableTest::ColumnDef;

namespace {

class RowPropertiesTest : public ::testing::Test
{
protected:
    RowBlockProperties Make(const std::vector<ColumnDef>& in_defs, std::uint64_t in_hint, bool in_compressed,
        std::uint32_t in_lobSize = 256)
    {
        m_columns = m_types.Columns(in_defs);
        return RowBlockProperties(m_columns.Get(), nullptr, in_lobSize, in_hint, in_compressed);
    }

    TemporaryTableTest::Types m_types;
    AutoPtr<DSIResultSetColumns> m_columns;
};

} // namespace

TEST_F(RowPropertiesTest, PlainCellsAreFourAlignedAndBlocksHoldWholeRows)
{
    const std::vector<ColumnDef> defs = {{SQL_INTEGER}, {SQL_VARCHAR, 10}, {SQL_BIGINT}};
    const RowBlockProperties plain = Make(defs, 1000000, false);
    EXPECT_EQ(40u, plain.GetMaxRowSize());
    const std::uint64_t offsets[] = {0, 8, 28};
    const std::uint32_t sizes[] = {8, 18, 12};
    for (std::uint16_t c = 0; c < 3; ++c)
    {
        EXPECT_EQ(offsets[c], plain.GetColumnProperties(c).m_offset) << c;
        EXPECT_EQ(sizes[c], plain.GetColumnProperties(c).m_size) << c;
        EXPECT_EQ(1 == c, plain.GetColumnProperties(c).m_isVariableLength) << c;
    }
    EXPECT_EQ(25000u, plain.GetRowsPerBlock());
    EXPECT_EQ(1000000u, plain.GetMaxBlockSize());
    EXPECT_EQ(1000112u, plain.GetBlockMemorySize());

    const RowBlockProperties small = Make(defs, 30, false);
    EXPECT_EQ(1u, small.GetRowsPerBlock());
    EXPECT_EQ(40u, small.GetMaxBlockSize());
    const RowBlockProperties odd = Make(defs, 1000039, false);
    EXPECT_EQ(1000000u, odd.GetMaxBlockSize());

    const RowBlockProperties compressed = Make({{SQL_INTEGER}, {SQL_VARCHAR, 10}}, 123457, true);
    EXPECT_EQ(14u, compressed.GetMaxRowSize());
    EXPECT_EQ(123457u, compressed.GetMaxBlockSize());
    EXPECT_EQ(123569u, compressed.GetBlockMemorySize());
    EXPECT_EQ(0u, compressed.GetRowsPerBlock());
    EXPECT_EQ(4u, compressed.GetColumnProperties(0).m_size);
    EXPECT_EQ(0u, compressed.GetColumnProperties(1).m_offset);
}

TEST_F(RowPropertiesTest, ColumnWidthsFollowTheValueTypes)
{
    struct Case
    {
        std::int16_t m_sqlType;
        std::uint64_t m_length;
        std::uint32_t m_width;
    };
    const Case cases[] = {
        {SQL_LONGVARCHAR, 0, 300}, {SQL_WLONGVARCHAR, 0, 300}, {SQL_LONGVARBINARY, 0, 300}, {SQL_VARCHAR, 77, 77},
        {SQL_WVARCHAR, 20, 20}, {SQL_BINARY, 16, 16}, {SQL_BIGINT, 0, 8}, {SQL_DECIMAL, 0, 68}, {SQL_NUMERIC, 0, 68},
        {SQL_GUID, 0, 20}, {SQL_TIME, 0, 12}, {SQL_TYPE_TIME, 0, 12}, {SQL_INTEGER, 0, 4}, {SQL_SMALLINT, 0, 2},
        {SQL_DOUBLE, 0, 8}, {SQL_REAL, 0, 4}, {SQL_BIT, 0, 1}, {SQL_TYPE_DATE, 0, 6}, {SQL_TYPE_TIMESTAMP, 0, 16},
        {SQL_INTERVAL_DAY, 0, 8}, {SQL_INTERVAL_DAY_TO_HOUR, 0, 12}, {SQL_INTERVAL_DAY_TO_MINUTE, 0, 16},
        {SQL_INTERVAL_DAY_TO_SECOND, 0, 24}, {SQL_INTERVAL_HOUR, 0, 8}, {SQL_INTERVAL_HOUR_TO_MINUTE, 0, 12},
        {SQL_INTERVAL_HOUR_TO_SECOND, 0, 20}, {SQL_INTERVAL_MINUTE, 0, 8}, {SQL_INTERVAL_MINUTE_TO_SECOND, 0, 16},
        {SQL_INTERVAL_MONTH, 0, 8}, {SQL_INTERVAL_SECOND, 0, 12}, {SQL_INTERVAL_YEAR, 0, 8},
        {SQL_INTERVAL_YEAR_TO_MONTH, 0, 12},
    };
    for (const Case& c : cases)
    {
        AutoPtr<IColumn> column = m_types.Column({c.m_sqlType, c.m_length});
        EXPECT_EQ(c.m_width, RowProperties::GetMaxColumnWidth(column.Get(), 300)) << c.m_sqlType;
    }
    AutoPtr<IColumn> huge = m_types.Column({SQL_CHAR, 0x100000000ull});
    EXPECT_EQ("RowProperties::GetMaxColumnWidth(): Columns with an octet length greater than 2^32 - 1 are not "
              "supported.",
        DSICoreTest::CatchAssertion([&] { RowProperties::GetMaxColumnWidth(huge.Get(), 256); }));
    AutoPtr<IColumn> interval = m_types.Column({SQL_INTERVAL_DAY});
    interval->GetMetadata()->SetTDWType(TDW_SQL_SINTEGER);
    interval->GetMetadata()->SetIsIntervalType(true);
    EXPECT_TRUE(DSICoreTest::EndsWith(
        DSICoreTest::CatchAssertion([&] { RowProperties::GetMaxColumnWidth(interval.Get(), 256); }),
        "Invalid enum value " + std::to_string(TDW_SQL_SINTEGER)));
}

TEST_F(RowPropertiesTest, OverflowNamesTheQuotedColumnAndSizes)
{
    RowBlockProperties properties = Make({{SQL_INTEGER}, {SQL_VARCHAR, 10, "x\"y"}}, 4096, false);
    std::vector<unsigned char> row(properties.GetMaxRowSize(), 0xEE);
    properties.WriteData(1, "0123456789", 10, row.data());
    std::uint32_t length = 0;
    const unsigned char* value = properties.RetrieveData(1, row.data(), length);
    ASSERT_NE(nullptr, value);
    EXPECT_EQ("0123456789", std::string(reinterpret_cast<const char*>(value), length));

    const DSICoreTest::RaisedError overflow =
        DSICoreTest::CatchError([&] { properties.WriteData(1, "0123456789A", 11, row.data()); });
    EXPECT_EQ("TempTableCellOverflow", overflow.m_key);
    EXPECT_EQ(DSI_ERROR, overflow.m_component);
    EXPECT_EQ((std::vector<std::string>{"\"t\".\"x\"\"y\"", "10", "11"}), overflow.m_parameters);
    // The cell is as it was.
    value = properties.RetrieveData(1, row.data(), length);
    EXPECT_EQ("0123456789", std::string(reinterpret_cast<const char*>(value), length));

    const DSICoreTest::RaisedError fixed = DSICoreTest::CatchError([&] { properties.WriteData(0, "12345", 5, row.data()); });
    EXPECT_EQ((std::vector<std::string>{"\"t\".\"c\"", "4", "5"}), fixed.m_parameters);
    EXPECT_EQ("SwapInvalidColumnNum", DSICoreTest::CatchError([&] { properties.WriteData(2, "1", 1, row.data()); }).m_key);
    EXPECT_EQ("SwapInvalidColumnNum", DSICoreTest::CatchError([&] { properties.RetrieveData(2, row.data(), length); }).m_key);

    properties.WriteData(1, nullptr, 0, row.data());
    EXPECT_EQ(nullptr, properties.RetrieveData(1, row.data(), length));
    // A fixed-length value reads at its full width.
    properties.WriteData(0, "ab", 2, row.data());
    ASSERT_NE(nullptr, properties.RetrieveData(0, row.data(), length));
    EXPECT_EQ(4u, length);
}

TEST_F(RowPropertiesTest, QualifiedNamesSeparateEveryPartGiven)
{
    struct Case
    {
        const char* m_catalog;
        const char* m_schema;
        const char* m_expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "\"t\".\"c\""},
        {"k", nullptr, "\"k\"..\"t\".\"c\""},
        {"k", "s", "\"k\".\"s\".\"t\".\"c\""},
        {"", nullptr, "\"\"..\"t\".\"c\""},
    };
    for (const Case& c : cases)
    {
        AutoPtr<IColumn> column = m_types.Column({SQL_INTEGER});
        DSIColumnMetadata& metadata = *column->GetColumnMetadata();
        metadata.m_catalogName = c.m_catalog ? orvex_wstring(c.m_catalog) : orvex_wstring();
        metadata.m_schemaName = c.m_schema ? orvex_wstring(c.m_schema) : orvex_wstring();
        DSIResultSetColumns columns(false);
        columns.AddColumn(column.Get());
        const RowProperties properties(&columns, nullptr, 256, false);
        EXPECT_EQ(c.m_expected, properties.GetQualifiedColumnName(0).GetAsUTF8());
    }
}

TEST_F(RowPropertiesTest, ValuesAreDeliveredInPiecesFromAnOffset)
{
    const RowBlockProperties properties = Make({{SQL_VARCHAR, 200}, {SQL_INTEGER}}, 4096, false);
    const std::string value(100, 'v');
    struct Case
    {
        std::int32_t m_offset;
        std::int32_t m_maxSize;
        std::uint32_t m_delivered;
        bool m_more;
    };
    const Case cases[] = {{0, 40, 40, true}, {80, 40, 20, false}, {100, 40, 0, false}, {30, -1, 70, false}, {60, 40, 40, false}};
    AutoPtr<SqlData> holder = m_types.Holder({SQL_VARCHAR, 200});
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_more, properties.WriteSqlData(0, reinterpret_cast<const unsigned char*>(value.data()), 100,
                                holder.Get(), c.m_offset, c.m_maxSize))
            << c.m_offset;
        EXPECT_EQ(c.m_delivered, holder->GetLength()) << c.m_offset;
    }
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] {
        properties.WriteSqlData(0, reinterpret_cast<const unsigned char*>(value.data()), 100, holder.Get(), 101, 40);
    }).m_key);
    EXPECT_EQ("InvalidArgument", DSICoreTest::CatchError([&] {
        properties.WriteSqlData(0, reinterpret_cast<const unsigned char*>(value.data()), 100, holder.Get(), -1, 40);
    }).m_key);

    // A fixed-length value goes whole whatever the offset.
    const std::int32_t number = 0x01020304;
    AutoPtr<SqlData> integer = m_types.Holder({SQL_INTEGER});
    EXPECT_FALSE(properties.WriteSqlData(1, reinterpret_cast<const unsigned char*>(&number), 4, integer.Get(), 2, 1));
    EXPECT_EQ(0, std::memcmp(&number, integer->GetBuffer(), 4));

    // An attached holder points at the value itself.
    AutoPtr<SqlData> attached = m_types.Holder({SQL_VARCHAR, 200}, TDW_BUFFER_ATTACHED);
    EXPECT_TRUE(properties.WriteSqlData(0, reinterpret_cast<const unsigned char*>(value.data()), 100, attached.Get(), 10, 5));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(value.data()) + 10, attached->GetBuffer());
    EXPECT_EQ(5u, attached->GetLength());
}

TEST_F(RowPropertiesTest, RowsReadBackAreChecked)
{
    const RowBlockProperties properties = Make({{SQL_INTEGER}, {SQL_VARCHAR, 10}}, 4096, false);
    std::vector<unsigned char> row(properties.GetMaxRowSize(), 0);
    properties.WriteData(1, "0123456789", 10, row.data());
    properties.Validate(row.data());
    const std::uint32_t tooLong = 11;
    std::memcpy(row.data() + properties.GetColumnProperties(1).m_offset + 4, &tooLong, 4);
    EXPECT_EQ("InvalidTemporaryTableData", DSICoreTest::CatchError([&] { properties.Validate(row.data()); }).m_key);
    // The length is checked whatever the null indicator says.
    row[properties.GetColumnProperties(1).m_offset] = 0;
    EXPECT_EQ("InvalidTemporaryTableData", DSICoreTest::CatchError([&] { properties.Validate(row.data()); }).m_key);
    std::fill(row.begin(), row.end(), 0);
    row[0] = 2;
    EXPECT_EQ("InvalidTemporaryTableData", DSICoreTest::CatchError([&] { properties.Validate(row.data()); }).m_key);
}

TEST_F(RowPropertiesTest, CopiesOwnTheirColumnsAndKeepTheExtraColumnLast)
{
    m_columns = m_types.Columns({{SQL_INTEGER}, {SQL_VARCHAR, 10}});
    AutoPtr<IColumn> bookmark = m_types.Column({SQL_BINARY, 8, "bookmark"});
    AutoPtr<RowBlockProperties> original(new RowBlockProperties(m_columns.Get(), bookmark.Get(), 256, 1000, false));
    EXPECT_EQ(3u, original->GetColumnCount());
    EXPECT_EQ(2, original->GetExtraColumnIndex());
    EXPECT_TRUE(original->HasExtraColumn());
    EXPECT_NE(bookmark.Get(), original->GetColumns().GetColumn(2));

    RowBlockProperties copy(*original);
    RowBlockProperties assigned = Make({{SQL_DOUBLE}}, 8, true);
    assigned = *original;
    const IColumn* originalColumn = original->GetColumns().GetColumn(2);
    original.Reset();
    for (const RowBlockProperties* properties : {&copy, &assigned})
    {
        EXPECT_EQ(3u, properties->GetColumnCount());
        EXPECT_EQ(2, properties->GetExtraColumnIndex());
        EXPECT_EQ(false, properties->UsesCompression());
        EXPECT_EQ(properties->GetMaxRowSize() * properties->GetRowsPerBlock(), properties->GetMaxBlockSize());
        EXPECT_NE(originalColumn, properties->GetColumns().GetColumn(2));
        orvex_wstring name;
        properties->GetColumns().GetColumn(2)->GetName(name);
        EXPECT_EQ("bookmark", name.GetAsUTF8());
    }
    const RowBlockProperties& self = copy;
    copy = self;
    EXPECT_EQ(3u, copy.GetColumnCount());
}
