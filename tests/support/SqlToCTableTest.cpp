// The SQL-to-C pairs: the family table against the supported cells written out row by row, and
// the converter factory's table against the families built.
#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFamily.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlToCConverterCells.h"

#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include "ConversionTestSupport.h"
#include "SqlToCTestSupport.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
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

    const TDWTypePairSet families = SqlToCFamilyCells(SqlToCFamily::NONE);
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
    EXPECT_EQ(12u, SqlToCFamilyCells(SqlToCFamily::CHAR_TO_CHAR).Count());
    // The sixteen identity copies and the 98 refusals of a number into a multi-field interval.
    EXPECT_EQ(16u, SqlToCFamilyCells(SqlToCFamily::IDENTITY).Count());
    EXPECT_EQ(98u, SqlToCFamilyCells(SqlToCFamily::NUMBER_TO_MULTI_INTERVAL).Count());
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
        EXPECT_EQ(size.second, SqlToCFamilyCells(size.first).Count()) << static_cast<int>(size.first);
        total += size.second;
    }
    EXPECT_EQ(890u, total);
}

class SqlToCFactoryTable : public SqlToCTest::SqlToCFixture
{
};

// The factory's table holds a builder in exactly the 890 cells of the rows above, each building a
// converter for its own pair.
TEST_F(SqlToCFactoryTable, HoldsEveryCellOfTheRows)
{
    const SqlToCConverterTable& table = m_factory.GetSqlToCTable();
    const std::map<TDWType, Types> rows = Rows();
    std::size_t built = 0;
    for (int sql = 0; sql < TDW_TYPE_COUNT; ++sql)
    {
        const auto row = rows.find(static_cast<TDWType>(sql));
        for (int c = 0; c < TDW_TYPE_COUNT; ++c)
        {
            const bool listed = (rows.end() != row) &&
                (row->second.end() != std::find(row->second.begin(), row->second.end(), static_cast<TDWType>(c)));
            EXPECT_EQ(listed, nullptr != table[sql][c]) << sql << ", " << c;
            built += (nullptr != table[sql][c]) ? 1 : 0;
        }
    }
    EXPECT_EQ(890u, built);
    EXPECT_EQ(890u, SqlToCConverterCells::CELLS.Count());
}

// Every pair of a SQL type and a C type outside the rows is refused, naming both types.
TEST_F(SqlToCFactoryTable, RefusesEveryOtherPairNamingBothTypes)
{
    // Spelled out for a few pairs.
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
        {SQL_INTERVAL_DAY, SQL_C_DOUBLE, "SQL_INTERVAL_DAY", "SQL_C_DOUBLE"},
        {SQL_INTERVAL_YEAR, SQL_C_INTERVAL_DAY, "SQL_INTERVAL_YEAR", "SQL_C_INTERVAL_DAY"},
    };
    for (const Refused& pair : refused)
    {
        ConversionTest::SqlValue source = MakeSql(pair.sql);
        SqlCData target(m_cMetadataFactory, pair.c);
        EXPECT_TRUE(TypedDataTest::Raises<InvalidTypeConversionException>(
            [&] { m_factory.CreateNewSqlToCConverter(*source.data, target, &m_listener); },
            "DataConvAlgorithmNotSupported", {pair.sqlName, pair.cName}))
            << pair.sqlName << " " << pair.cName;
    }

    // Every other pair of the 40 SQL types and the 35 C types.
    const std::map<TDWType, Types> rows = Rows();
    const TypeConversionInfo& info = m_factory.GetTypeConversionInfo();
    std::size_t count = 0;
    for (int s = TDW_SQL_CHAR; s <= TDW_SQL_GUID; ++s)
    {
        const TDWType sql = static_cast<TDWType>(s);
        const Types& row = rows.at(sql);
        bool isUnsigned = false;
        const std::int16_t code = SqlToCTest::SqlCodeOf(sql, isUnsigned);
        ConversionTest::SqlValue source = MakeSql(code, isUnsigned);
        ASSERT_EQ(sql, source.metadata->GetTDWType());
        for (int t = TDW_C_CHAR; t <= TDW_C_GUID; ++t)
        {
            const TDWType c = static_cast<TDWType>(t);
            if (row.end() != std::find(row.begin(), row.end(), c))
            {
                continue;
            }
            ++count;
            SqlCData target(m_cMetadataFactory, SqlToCTest::CCodeOf(c));
            target.GetMetadata()->SetTDWType(c);
            const std::string sqlName = info.GetNameStringForTypeMetadata(source.metadata.Get()).GetAsUTF8();
            const std::string cName = info.GetNameStringForTypeMetadata(target.GetMetadata()).GetAsUTF8();
            EXPECT_EQ(0u, sqlName.find("SQL_")) << sqlName;
            EXPECT_EQ(0u, cName.find("SQL_C_")) << cName;
            EXPECT_TRUE(TypedDataTest::Raises<InvalidTypeConversionException>(
                [&] { m_factory.CreateNewSqlToCConverter(*source.data, target, &m_listener); },
                "DataConvAlgorithmNotSupported", {sqlName, cName}))
                << sqlName << " " << cName;
        }
    }
    EXPECT_EQ(40u * 35u - 890u, count);
}
