// The SQL-to-C pairs: the family table against the supported cells written out row by row, and
// the converter factory's table against the families built.
#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFamily.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlToCConverterCells.h"

#include "ConversionTestSupport.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <initializer_list>
#include <map>
#include <vector>

using namespace Orvex::Support;

namespace
{
    typedef std::vector<TDWType> Types;

    Types Join(std::initializer_list<Types> in_parts)
    {
        Types all;
        for (const Types& part : in_parts)
        {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    const Types C_INTEGERS = {TDW_C_STINYINT, TDW_C_UTINYINT, TDW_C_TINYINT, TDW_C_SBIGINT, TDW_C_UBIGINT,
        TDW_C_SSHORT, TDW_C_USHORT, TDW_C_SHORT, TDW_C_SLONG, TDW_C_ULONG, TDW_C_LONG};
    const Types C_DAY_TIME = {TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY_TO_MINUTE,
        TDW_C_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_HOUR, TDW_C_INTERVAL_HOUR_TO_MINUTE,
        TDW_C_INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_MINUTE, TDW_C_INTERVAL_MINUTE_TO_SECOND,
        TDW_C_INTERVAL_SECOND};
    const Types C_YEAR_MONTH = {TDW_C_INTERVAL_MONTH, TDW_C_INTERVAL_YEAR, TDW_C_INTERVAL_YEAR_TO_MONTH};
    const Types C_INTERVALS = Join({C_DAY_TIME, C_YEAR_MONTH});

    // The rows of supported cells, written out from the list of what each SQL type converts to.
    std::map<TDWType, Types> Rows()
    {
        std::map<TDWType, Types> rows;
        Types all;
        for (int c = TDW_C_CHAR; c <= TDW_C_GUID; ++c)
        {
            all.push_back(static_cast<TDWType>(c));
        }
        Types allButLong;
        for (TDWType c : all)
        {
            if (TDW_C_LONG != c)
            {
                allButLong.push_back(c);
            }
        }
        const Types numberTargets = Join({{TDW_C_CHAR, TDW_C_BIT, TDW_C_WCHAR, TDW_C_BINARY, TDW_C_NUMERIC},
            C_INTEGERS, {TDW_C_FLOAT, TDW_C_DOUBLE}, C_INTERVALS});
        for (TDWType sql : {TDW_SQL_CHAR, TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR})
            rows[sql] = all;
        for (TDWType sql : {TDW_SQL_WCHAR, TDW_SQL_WVARCHAR, TDW_SQL_WLONGVARCHAR})
            rows[sql] = allButLong;
        for (TDWType sql : {TDW_SQL_BIT, TDW_SQL_NUMERIC, TDW_SQL_DECIMAL, TDW_SQL_STINYINT, TDW_SQL_UTINYINT,
                 TDW_SQL_SSMALLINT, TDW_SQL_USMALLINT, TDW_SQL_SINTEGER, TDW_SQL_UINTEGER, TDW_SQL_SBIGINT,
                 TDW_SQL_UBIGINT, TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE})
            rows[sql] = numberTargets;
        for (TDWType sql : {TDW_SQL_BINARY, TDW_SQL_VARBINARY, TDW_SQL_LONGVARBINARY})
            rows[sql] = {TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY};
        rows[TDW_SQL_TYPE_DATE] = {TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY, TDW_C_TYPE_DATE, TDW_C_TYPE_TIMESTAMP};
        rows[TDW_SQL_TYPE_TIME] = {TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY, TDW_C_TYPE_TIME, TDW_C_TYPE_TIMESTAMP};
        rows[TDW_SQL_TYPE_TIMESTAMP] = {TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY, TDW_C_TYPE_DATE, TDW_C_TYPE_TIME,
            TDW_C_TYPE_TIMESTAMP};
        for (TDWType sql : {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_MINUTE,
                 TDW_SQL_INTERVAL_SECOND})
            rows[sql] = Join({{TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY, TDW_C_NUMERIC}, C_INTEGERS, C_DAY_TIME});
        for (TDWType sql : {TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_SQL_INTERVAL_DAY_TO_MINUTE,
                 TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDW_SQL_INTERVAL_HOUR_TO_SECOND,
                 TDW_SQL_INTERVAL_MINUTE_TO_SECOND})
            rows[sql] = Join({{TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY}, C_DAY_TIME});
        for (TDWType sql : {TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR})
            rows[sql] = Join({{TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY, TDW_C_NUMERIC}, C_INTEGERS, C_YEAR_MONTH});
        rows[TDW_SQL_INTERVAL_YEAR_TO_MONTH] = Join({{TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY}, C_YEAR_MONTH});
        rows[TDW_SQL_GUID] = {TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY, TDW_C_GUID};
        return rows;
    }
}

TEST(SqlToCTable, FamiliesCoverExactlyTheSupportedCells)
{
    const std::map<TDWType, Types> rows = Rows();
    TDWTypePairSet expected;
    std::size_t count = 0;
    for (const auto& row : rows)
    {
        for (TDWType c : row.second)
        {
            expected.Add(row.first, c);
            ++count;
        }
    }
    EXPECT_EQ(40u, rows.size());
    EXPECT_EQ(890u, count);
    EXPECT_EQ(890u, expected.Count());

    const TDWTypePairSet families = SqlToCFamilyCells(SqlToCFamily::NONE, false);
    EXPECT_EQ(890u, families.Count());
    for (int sql = 0; sql < TDW_TYPE_COUNT; ++sql)
    {
        std::size_t rowCount = 0;
        for (int c = 0; c < TDW_TYPE_COUNT; ++c)
        {
            const TDWType s = static_cast<TDWType>(sql);
            const TDWType t = static_cast<TDWType>(c);
            EXPECT_EQ(expected.Contains(s, t), families.Contains(s, t)) << "cell " << sql << ", " << c;
            rowCount += families.Contains(s, t) ? 1 : 0;
        }
        const auto row = rows.find(static_cast<TDWType>(sql));
        EXPECT_EQ((rows.end() == row) ? 0u : row->second.size(), rowCount) << "row " << sql;
    }
    // Twelve character-to-character cells, 878 default cells.
    EXPECT_EQ(12u, SqlToCFamilyCells(SqlToCFamily::CHAR_TO_CHAR, false).Count());
    // The sixteen identity copies and the 98 refusals of a number into a multi-field interval.
    EXPECT_EQ(16u, SqlToCFamilyCells(SqlToCFamily::IDENTITY, false).Count());
    EXPECT_EQ(98u, SqlToCFamilyCells(SqlToCFamily::NUMBER_TO_MULTI_INTERVAL, false).Count());
}

TEST(SqlToCTable, FamilySizes)
{
    // Pairs per family, as the functor families list them.
    const std::map<SqlToCFamily, std::size_t> sizes = {
        {SqlToCFamily::BIT_TO_C, 23},
        {SqlToCFamily::BINARY_TO_TEXT, 6},
        {SqlToCFamily::VARIABLE_TO_BINARY, 9},
        {SqlToCFamily::FIXED_TO_BINARY, 30},
        {SqlToCFamily::GUID_TO_C, 3},
        {SqlToCFamily::INTEGER_TO_NUMBER, 8 * 15 - 11},
        {SqlToCFamily::INTEGER_TO_TEXT_OR_INTERVAL, 64},
        {SqlToCFamily::APPROX_TO_NUMBER, 3 * 21 - 3},
        {SqlToCFamily::APPROX_TO_TEXT, 6},
        {SqlToCFamily::INTERVAL_TO_INTERVAL, 4 * 10 + 6 * 10 + 3 * 3},
        {SqlToCFamily::INTERVAL_TO_TEXT_OR_NUMBER, 13 * 2 + 6 * 12},
        {SqlToCFamily::EXACT_TO_C, 2 * 23},
        {SqlToCFamily::CHAR_TO_NUMBER, 3 * 16 + 3 * 15},
        {SqlToCFamily::CHAR_TO_DATETIME, 6 * 3},
        {SqlToCFamily::CHAR_TO_INTERVAL, 6 * 13},
        {SqlToCFamily::DATETIME_TO_C, 3 + 4 + 5},
    };
    std::size_t total = 12 + 16 + 98;
    for (const auto& size : sizes)
    {
        EXPECT_EQ(size.second, SqlToCFamilyCells(size.first, false).Count()) << static_cast<int>(size.first);
        total += size.second;
    }
    EXPECT_EQ(890u, total);
}

class SqlToCFactoryTable : public ConversionTest::ConversionFixture
{
};

TEST_F(SqlToCFactoryTable, HoldsTheBuiltFamiliesAndRefusesTheRest)
{
    SqlConverterFactory factory;
    const SqlToCConverterTable& table = factory.GetSqlToCTable();
    const TDWTypePairSet all = SqlToCFamilyCells(SqlToCFamily::NONE, false);
    std::size_t built = 0;
    for (int sql = 0; sql < TDW_TYPE_COUNT; ++sql)
    {
        for (int c = 0; c < TDW_TYPE_COUNT; ++c)
        {
            const TDWType s = static_cast<TDWType>(sql);
            const TDWType t = static_cast<TDWType>(c);
            const bool filled = nullptr != table[sql][c];
            EXPECT_EQ(SqlToCConverterCells::CELLS.Contains(s, t), filled) << sql << ", " << c;
            EXPECT_TRUE(!filled || all.Contains(s, t)) << sql << ", " << c;
            built += filled ? 1 : 0;
        }
    }
    EXPECT_EQ(SqlToCConverterCells::CELLS.Count(), built);
    // The families needed for integer, floating-point, bit, character and binary columns.
    for (SqlToCFamily family : {SqlToCFamily::CHAR_TO_CHAR, SqlToCFamily::IDENTITY, SqlToCFamily::BIT_TO_C,
             SqlToCFamily::INTEGER_TO_NUMBER, SqlToCFamily::INTEGER_TO_TEXT_OR_INTERVAL,
             SqlToCFamily::APPROX_TO_NUMBER, SqlToCFamily::APPROX_TO_TEXT, SqlToCFamily::BINARY_TO_TEXT,
             SqlToCFamily::VARIABLE_TO_BINARY})
    {
        const TDWTypePairSet cells = SqlToCFamilyCells(family, false);
        for (int sql = TDW_SQL_CHAR; sql <= TDW_SQL_GUID; ++sql)
        {
            for (int c = TDW_C_CHAR; c <= TDW_C_GUID; ++c)
            {
                if (cells.Contains(static_cast<TDWType>(sql), static_cast<TDWType>(c)))
                {
                    EXPECT_NE(nullptr, table[sql][c]) << sql << ", " << c;
                }
            }
        }
    }

    // Unsupported pairs name both types.
    struct Refused
    {
        std::int16_t sql;
        std::int16_t c;
        const char* sqlName;
        const char* cName;
    };
    const Refused refused[] = {
        {SQL_BINARY, SQL_C_SLONG, "SQL_BINARY", "SQL_C_SLONG"},
        {SQL_GUID, SQL_C_SLONG, "SQL_GUID", "SQL_C_SLONG"},
        {SQL_TYPE_DATE, SQL_C_TYPE_TIME, "SQL_TYPE_DATE", "SQL_C_TYPE_TIME"},
        {SQL_VARBINARY, SQL_C_DOUBLE, "SQL_VARBINARY", "SQL_C_DOUBLE"},
    };
    for (const Refused& pair : refused)
    {
        ConversionTest::SqlValue source = MakeSql(pair.sql);
        SqlCData target(m_cMetadataFactory, pair.c);
        EXPECT_TRUE(TypedDataTest::Raises<InvalidTypeConversionException>(
            [&] { factory.CreateNewSqlToCConverter(*source.data, target, &m_listener); },
            "DataConvAlgorithmNotSupported", {pair.sqlName, pair.cName}))
            << pair.sqlName << " " << pair.cName;
    }
}
