/*
 * Checks the conversions between internal type values, ODBC type codes, type names and default C
 * types against one table of expected results. The first two fixture tests walk that table: one
 * goes from value to code, name and default, the other inverts the mapped codes and probes a whole
 * range of numbers. Later tests replace the utilities with recording subclasses to see which codes
 * reach the custom-type hooks, and build metadata for names that depend on more than the type
 * value. The fixture base supplies the process-wide services; the fallback test does without the
 * fixture to show what fails when they are missing.
 */
#include "Support/InvalidArgumentException.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include "TypedDataTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Orvex::Support;
using TypedDataTest::Raises;
using TypedDataTest::Utf8;

namespace
{
    // Marks a row without a default C type. Type values start at 0, so -1 cannot be mistaken for
    // one.
    const int NONE = -1;

    // value, ODBC code returned, ODBC codes mapped to it, name in messages (nullptr: computed),
    // default C value.
    struct TypeRow
    {
        TDWType type;
        int value;
        // The code given back for this type; 0 where there is none. It need not lead back to the
        // same type: TDW_C_TINYINT returns -6, but -6 maps to TDW_C_UTINYINT.
        int returned;
        // Every code that must resolve to this type. It is empty when another type owns the code,
        // and holds two entries where a second code is a synonym, such as 91 and 9 for dates.
        std::vector<int> mapped;
        const char* name;
        int defaultC;
    };

    // One row per type value in ascending order: 0 to 38 are C types, 39 to 80 are SQL types. The
    // two directions are listed separately because they differ. The SQL interval rows, for
    // instance, return 0, while code 103 still maps to TDW_SQL_INTERVAL_DAY. A new type value
    // needs a row here and new totals in the tests below.
    const std::vector<TypeRow> s_rows = {
        {TDW_C_CHAR, 0, 1, {1}, "SQL_C_CHAR", NONE},
        {TDW_C_BIT, 1, -7, {-7}, "SQL_C_BIT", NONE},
        {TDW_C_WCHAR, 2, -8, {-8}, "SQL_C_WCHAR", NONE},
        {TDW_C_BINARY, 3, -2, {-2}, "SQL_C_BINARY", NONE},
        {TDW_C_NUMERIC, 4, 2, {2}, "SQL_C_NUMERIC", NONE},
        {TDW_C_STINYINT, 5, -26, {-26}, "SQL_C_STINYINT", NONE},
        {TDW_C_UTINYINT, 6, -28, {-28, -6}, "SQL_C_UTINYINT", NONE},
        {TDW_C_TINYINT, 7, -6, {}, "SQL_C_TINYINT", NONE},
        {TDW_C_SBIGINT, 8, -25, {-25}, "SQL_C_SBIGINT", NONE},
        {TDW_C_UBIGINT, 9, -27, {-27}, "SQL_C_UBIGINT", NONE},
        {TDW_C_SSHORT, 10, -15, {-15, 5}, "SQL_C_SSHORT", NONE},
        {TDW_C_USHORT, 11, -17, {-17}, "SQL_C_USHORT", NONE},
        {TDW_C_SHORT, 12, 5, {}, "SQL_C_SHORT", NONE},
        {TDW_C_SLONG, 13, -16, {-16, 4}, "SQL_C_SLONG", NONE},
        {TDW_C_ULONG, 14, -18, {-18}, "SQL_C_ULONG", NONE},
        {TDW_C_LONG, 15, 4, {}, "SQL_C_LONG", NONE},
        {TDW_C_FLOAT, 16, 7, {7}, "SQL_C_FLOAT", NONE},
        {TDW_C_DOUBLE, 17, 8, {8}, "SQL_C_DOUBLE", NONE},
        {TDW_C_TYPE_DATE, 18, 91, {91, 9}, "SQL_C_TYPE_DATE", NONE},
        {TDW_C_TYPE_TIME, 19, 92, {92, 10}, "SQL_C_TYPE_TIME", NONE},
        {TDW_C_TYPE_TIMESTAMP, 20, 93, {93, 11}, "SQL_C_TYPE_TIMESTAMP", NONE},
        {TDW_C_INTERVAL_DAY, 21, 103, {103}, "SQL_C_INTERVAL_DAY", NONE},
        {TDW_C_INTERVAL_DAY_TO_HOUR, 22, 108, {108}, "SQL_C_INTERVAL_DAY_TO_HOUR", NONE},
        {TDW_C_INTERVAL_DAY_TO_MINUTE, 23, 109, {109}, "SQL_C_INTERVAL_DAY_TO_MINUTE", NONE},
        {TDW_C_INTERVAL_DAY_TO_SECOND, 24, 110, {110}, "SQL_C_INTERVAL_DAY_TO_SECOND", NONE},
        {TDW_C_INTERVAL_HOUR, 25, 104, {104}, "SQL_C_INTERVAL_HOUR", NONE},
        {TDW_C_INTERVAL_HOUR_TO_MINUTE, 26, 111, {111}, "SQL_C_INTERVAL_HOUR_TO_MINUTE", NONE},
        {TDW_C_INTERVAL_HOUR_TO_SECOND, 27, 112, {112}, "SQL_C_INTERVAL_HOUR_TO_SECOND", NONE},
        {TDW_C_INTERVAL_MINUTE, 28, 105, {105}, "SQL_C_INTERVAL_MINUTE", NONE},
        {TDW_C_INTERVAL_MINUTE_TO_SECOND, 29, 113, {113}, "SQL_C_INTERVAL_MINUTE_TO_SECOND", NONE},
        {TDW_C_INTERVAL_MONTH, 30, 102, {102}, "SQL_C_INTERVAL_MONTH", NONE},
        {TDW_C_INTERVAL_SECOND, 31, 106, {106}, "SQL_C_INTERVAL_SECOND", NONE},
        {TDW_C_INTERVAL_YEAR, 32, 101, {101}, "SQL_C_INTERVAL_YEAR", NONE},
        {TDW_C_INTERVAL_YEAR_TO_MONTH, 33, 107, {107}, "SQL_C_INTERVAL_YEAR_TO_MONTH", NONE},
        {TDW_C_GUID, 34, -11, {-11}, "SQL_C_GUID", NONE},
        {TDW_C_DEFAULT, 35, 99, {99}, "SQL_C_DEFAULT", NONE},
        {TDW_C_XML, 36, 0, {}, "SQL_C_XML", NONE},
        {TDW_C_CUSTOM, 37, 0, {}, nullptr, NONE},
        {TDW_C_NOTYPE, 38, 0, {}, "UNKNOWN", NONE},
        {TDW_SQL_CHAR, 39, 1, {1}, "SQL_CHAR", 0},
        {TDW_SQL_VARCHAR, 40, 12, {12}, "SQL_VARCHAR", 0},
        {TDW_SQL_LONGVARCHAR, 41, -1, {-1}, "SQL_LONGVARCHAR", 0},
        {TDW_SQL_WCHAR, 42, -8, {-8}, "SQL_WCHAR", 2},
        {TDW_SQL_WVARCHAR, 43, -9, {-9}, "SQL_WVARCHAR", 2},
        {TDW_SQL_WLONGVARCHAR, 44, -10, {-10}, "SQL_WLONGVARCHAR", 2},
        {TDW_SQL_BIT, 45, -7, {-7}, "SQL_BIT", 1},
        {TDW_SQL_BINARY, 46, -2, {-2}, "SQL_BINARY", 3},
        {TDW_SQL_VARBINARY, 47, -3, {-3}, "SQL_VARBINARY", 3},
        {TDW_SQL_LONGVARBINARY, 48, -4, {-4}, "SQL_LONGVARBINARY", 3},
        {TDW_SQL_NUMERIC, 49, 2, {2}, "SQL_NUMERIC", 0},
        {TDW_SQL_DECIMAL, 50, 3, {3}, "SQL_DECIMAL", 0},
        {TDW_SQL_STINYINT, 51, -6, {}, "SQL_TINYINT", 5},
        {TDW_SQL_UTINYINT, 52, -6, {-6}, "SQL_TINYINT", 6},
        {TDW_SQL_SSMALLINT, 53, 5, {5}, "SQL_SMALLINT", 10},
        {TDW_SQL_USMALLINT, 54, 5, {}, "SQL_SMALLINT", 11},
        {TDW_SQL_SINTEGER, 55, 4, {4}, "SQL_INTEGER", 13},
        {TDW_SQL_UINTEGER, 56, 4, {}, "SQL_INTEGER", 14},
        {TDW_SQL_SBIGINT, 57, -5, {-5}, "SQL_BIGINT", 8},
        {TDW_SQL_UBIGINT, 58, -5, {}, "SQL_BIGINT", 9},
        {TDW_SQL_REAL, 59, 7, {7}, "SQL_REAL", 16},
        {TDW_SQL_FLOAT, 60, 6, {6}, "SQL_FLOAT", 17},
        {TDW_SQL_DOUBLE, 61, 8, {8}, "SQL_DOUBLE", 17},
        {TDW_SQL_TYPE_DATE, 62, 91, {91, 9}, "SQL_TYPE_DATE", 18},
        {TDW_SQL_TYPE_TIME, 63, 92, {92, 10}, "SQL_TYPE_TIME", 19},
        {TDW_SQL_TYPE_TIMESTAMP, 64, 93, {93, 11}, "SQL_TYPE_TIMESTAMP", 20},
        {TDW_SQL_INTERVAL_DAY, 65, 0, {103}, "SQL_INTERVAL_DAY", 21},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, 66, 0, {108}, "SQL_INTERVAL_DAY_TO_HOUR", 22},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, 67, 0, {109}, "SQL_INTERVAL_DAY_TO_MINUTE", 23},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, 68, 0, {110}, "SQL_INTERVAL_DAY_TO_SECOND", 24},
        {TDW_SQL_INTERVAL_HOUR, 69, 0, {104}, "SQL_INTERVAL_HOUR", 25},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, 70, 0, {111}, "SQL_INTERVAL_HOUR_TO_MINUTE", 26},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, 71, 0, {112}, "SQL_INTERVAL_HOUR_TO_SECOND", 27},
        {TDW_SQL_INTERVAL_MINUTE, 72, 0, {105}, "SQL_INTERVAL_MINUTE", 28},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, 73, 0, {113}, "SQL_INTERVAL_MINUTE_TO_SECOND", 29},
        {TDW_SQL_INTERVAL_MONTH, 74, 0, {102}, "SQL_INTERVAL_MONTH", 30},
        {TDW_SQL_INTERVAL_SECOND, 75, 0, {106}, "SQL_INTERVAL_SECOND", 31},
        {TDW_SQL_INTERVAL_YEAR, 76, 0, {101}, "SQL_INTERVAL_YEAR", 32},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, 77, 0, {107}, "SQL_INTERVAL_YEAR_TO_MONTH", 33},
        {TDW_SQL_GUID, 78, -11, {-11}, "SQL_GUID", 34},
        {TDW_SQL_NOTYPE, 79, 0, {}, nullptr, NONE},
        {TDW_SQL_CUSTOM, 80, 0, {}, nullptr, 3},
    };

    // Answers the custom-type questions for one code and counts them.
    class CustomSqlUtilities : public SqlDataTypeUtilities
    {
    public:
        bool IsSupportedCustomType(std::int16_t in_sqlType) const override
        {
            // Recorded before the answer, so that refused codes appear in the list too.
            m_asked.push_back(in_sqlType);
            return 5000 == in_sqlType;
        }
        orvex_wstring GetStringForSqlType(std::int16_t in_sqlType) const override
        {
            // Only the supported code gets its own name; the rest keep the base class's answer.
            return (5000 == in_sqlType) ? orvex_wstring("SQL_SPATIAL") : SqlDataTypeUtilities::GetStringForSqlType(in_sqlType);
        }
        // Mutable because the hooks are const; tests compare the exact sequence of codes.
        mutable std::vector<int> m_asked;
    };

    // C-side counterpart that accepts 16385 alone, so its neighbour 16384 shows a code that
    // reaches the hook and is refused.
    class CustomCUtilities : public SqlCDataTypeUtilities
    {
    public:
        bool IsSupportedCustomType(std::int16_t in_cType) const override
        {
            m_asked.push_back(in_cType);
            return 16385 == in_cType;
        }
        mutable std::vector<int> m_asked;
    };

    // Derives from the support class that provides the process-wide services, which the
    // default-constructed m_info falls back on.
    class TypeConversionInfoTest : public TypedDataTest::ProcessWideTypeServices
    {
    protected:
        TypeConversionInfoTest() : m_sqlFactory(ENC_UTF8, ENC_UTF16_LE) {}

        std::string NameOf(TDWType in_type)
        {
            // SQL and C types need different metadata classes, so the type value decides which one
            // is built.
            if (TypeConversionInfo::IsSqlType(in_type))
            {
                SqlTypeMetadata metadata(m_sqlFactory);
                metadata.SetTDWType(in_type);
                return Utf8(m_info.GetNameStringForTypeMetadata(&metadata));
            }
            // The code 1 is only a starting value: the expected names follow the type set on the
            // next line, as every C row passes through here with the same code.
            SqlCTypeMetadata metadata(1);
            metadata.SetTDWType(in_type);
            return Utf8(m_info.GetNameStringForTypeMetadata(&metadata));
        }

        SqlTypeMetadataFactory m_sqlFactory;
        TypeConversionInfo m_info;
    };
}

TEST_F(TypeConversionInfoTest, EveryValueHasItsCodeNameAndDefault)
{
    // Values 0 to 80 make 81 rows. Asserted first, so that a dropped row cannot quietly reduce the
    // coverage.
    ASSERT_EQ(81u, s_rows.size());
    for (const TypeRow& row : s_rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(row.value, row.type);
        // 38, TDW_C_NOTYPE, is the last C value; everything above it in the table is an SQL type.
        EXPECT_EQ(row.value > 38, TypeConversionInfo::IsSqlType(row.type));
        EXPECT_EQ(row.returned, TypeConversionInfo::GetSqlTypeForTDWType(row.type));
        // Rows with a null name depend on further metadata fields and are covered by
        // ComputedNames.
        if (nullptr != row.name)
        {
            EXPECT_EQ(row.name, NameOf(row.type));
        }
        // Asking for the default C type of something that is already a C type, or of
        // TDW_SQL_NOTYPE, raises an exception instead of returning a marker value.
        if (NONE == row.defaultC)
        {
            EXPECT_TRUE(Raises<InvalidArgumentException>(
                [&] { m_info.GetCDefaultType(row.type); },
                "InvalidArgumentParam",
                {"in_srcTDWType", "TypedDataWrapper/TypeConversionInfo", "*"}));
        }
        else
        {
            EXPECT_EQ(row.defaultC, m_info.GetCDefaultType(row.type));
        }
    }
    // One past the last value and one before the first: both give 0 and do not throw.
    EXPECT_EQ(0, TypeConversionInfo::GetSqlTypeForTDWType(static_cast<TDWType>(81)));
    EXPECT_EQ(0, TypeConversionInfo::GetSqlTypeForTDWType(static_cast<TDWType>(-1)));
}

TEST_F(TypeConversionInfoTest, CodeMapsHoldExactlyTheMappedCodes)
{
    // The table turned round, from code to type value, with one map per side because the same code
    // can mean different types: -6 is value 6 for C and 52 for SQL.
    std::map<int, int> cExpected;
    std::map<int, int> sqlExpected;
    for (const TypeRow& row : s_rows)
    {
        for (int code : row.mapped)
        {
            (row.value > 38 ? sqlExpected : cExpected)[code] = row.value;
        }
    }
    // A code listed twice on one side would overwrite its earlier entry and leave fewer than 39,
    // so the size also proves that the codes are unique.
    ASSERT_EQ(39u, cExpected.size());
    ASSERT_EQ(39u, sqlExpected.size());
    // Runs past both ends of the mapped codes, which lie between -28 and 113 for C and between -11
    // and 113 for SQL, and so covers the gaps inside them as well.
    for (int code = -40; code <= 130; ++code)
    {
        SCOPED_TRACE(code);
        const auto c = cExpected.find(code);
        const auto sql = sqlExpected.find(code);
        // A code without a mapping gives 79, TDW_SQL_NOTYPE, on the C side too, not the C value
        // 38.
        EXPECT_EQ((cExpected.end() == c) ? 79 : c->second, TypeConversionInfo::GetTDWTypeForCCode(code));
        EXPECT_EQ((sqlExpected.end() == sql) ? 79 : sql->second, TypeConversionInfo::GetTDWTypeForSqlCode(code));
        // Support is compared only within the span of the map. Codes outside it can be passed to
        // the custom hooks, which the next test covers.
        if ((code >= -11) && (code <= 113))
        {
            EXPECT_EQ(sqlExpected.end() != sql, m_info.IsSupportedSQLType(code));
        }
        if ((code >= -28) && (code <= 113))
        {
            EXPECT_EQ(cExpected.end() != c, m_info.IsSupportedCType(code));
        }
    }
    // The ODBC 2 date and time codes are synonyms of the ODBC 3 ones on both sides.
    EXPECT_EQ(TDW_SQL_TYPE_DATE, TypeConversionInfo::GetTDWTypeForSqlCode(9));
    // Two spot checks with named constants, independent of the numbers in the table.
    EXPECT_EQ(TDW_SQL_TYPE_TIMESTAMP, TypeConversionInfo::GetTDWTypeForSqlCode(11));
    EXPECT_EQ(TDW_C_TYPE_TIME, TypeConversionInfo::GetTDWTypeForCCode(10));
}

TEST_F(TypeConversionInfoTest, CodesOutsideTheMapsGoToTheCustomHooks)
{
    CustomSqlUtilities sqlUtils;
    CustomCUtilities cUtils;
    // The C utilities come first and the SQL ones second.
    TypeConversionInfo info(&cUtils, &sqlUtils, nullptr);

    // -26 is a C-only code inside the C map's range but below the SQL map's.
    EXPECT_FALSE(info.IsSupportedSQLType(-26));
    EXPECT_TRUE(info.IsSupportedSQLType(5000));
    EXPECT_FALSE(info.IsSupportedSQLType(114));
    // Each of the three codes lies outside -11 to 113, so each reached the hook exactly once and
    // in this order.
    EXPECT_EQ((std::vector<int>{-26, 5000, 114}), sqlUtils.m_asked);
    // The same code is inside the C map, which answers by itself; the empty list checked below
    // confirms that the hook was not asked.
    EXPECT_TRUE(info.IsSupportedCType(-26));

    EXPECT_FALSE(info.IsSupportedCType(-29));
    EXPECT_FALSE(info.IsSupportedCType(114));
    // Unlike the SQL side, C codes just outside the map are refused without a question to the
    // hook.
    EXPECT_TRUE(cUtils.m_asked.empty());
    EXPECT_FALSE(info.IsSupportedCType(16384));
    EXPECT_TRUE(info.IsSupportedCType(16385));
    // Both codes were passed on, so it was the hook that told them apart.
    EXPECT_EQ((std::vector<int>{16384, 16385}), cUtils.m_asked);

    // The default instance asks the process-wide utilities, which support no custom type.
    EXPECT_FALSE(TypeConversionInfo::s_instance.IsSupportedSQLType(5000));
    EXPECT_FALSE(TypeConversionInfo::s_instance.IsSupportedCType(16385));
}

TEST_F(TypeConversionInfoTest, ComputedNames)
{
    CustomSqlUtilities sqlUtils;
    TypeConversionInfo info(nullptr, &sqlUtils, nullptr);

    SqlCTypeMetadata custom(16390);
    custom.SetTDWType(TDW_C_CUSTOM);
    // A custom C type has no fixed name, so its code is written out as decimal text.
    EXPECT_EQ("16390", Utf8(info.GetNameStringForTypeMetadata(&custom)));

    SqlTypeMetadata sql(m_sqlFactory);
    sql.SetTDWType(TDW_SQL_NOTYPE);
    sql.SetTypeName(orvex_wstring("GEOGRAPHY"));
    // The type name is already set here but is ignored until a user data type is set as well; then
    // it replaces the generic name.
    EXPECT_EQ("SQL_NOTYPE", Utf8(info.GetNameStringForTypeMetadata(&sql)));
    sql.SetUserDataType(3);
    EXPECT_EQ("GEOGRAPHY", Utf8(info.GetNameStringForTypeMetadata(&sql)));

    sql.SetTDWType(TDW_SQL_CUSTOM);
    sql.SetSqlType(5000);
    // For a custom SQL type the name comes from the utilities, looked up by SQL code 5000, and no
    // longer from the stored type name.
    EXPECT_EQ("SQL_SPATIAL", Utf8(info.GetNameStringForTypeMetadata(&sql)));

    // 99 is beyond the last type value, so the lookup ends in the fallback name.
    sql.SetTDWType(static_cast<TDWType>(99));
    EXPECT_EQ("UNKNOWN", Utf8(info.GetNameStringForTypeMetadata(&sql)));
    EXPECT_THROW(info.GetNameStringForTypeMetadata(nullptr), std::runtime_error);
}

TEST(TypeConversionInfoFallback, MissingProcessWideUtilitiesFailTheAssertion)
{
    // Built without utilities and without the fixture, so a code that needs a hook has nobody to
    // ask: 500 is above the SQL map, and 16384 is one that C passes on.
    TypeConversionInfo info;
    EXPECT_THROW(info.IsSupportedSQLType(500), std::runtime_error);
    EXPECT_THROW(info.IsSupportedCType(16384), std::runtime_error);
    // Codes inside the maps need no utilities.
    EXPECT_TRUE(info.IsSupportedSQLType(12));
}

// These strings are constants that other code may compare against, so their exact spelling and
// letter case are fixed here.
TEST(TypedDataWrapperDefns, LoadTimeConstants)
{
    EXPECT_EQ("SQL_BIGINT", Utf8(TN_BIGINT));
    EXPECT_EQ("SQL_INTERVAL_MINUTE_TO_SECOND", Utf8(TN_INTERVAL_MINUTE_TO_SECOND));
    EXPECT_EQ("SQL_TYPE_TIMESTAMP", Utf8(TN_TYPE_TIMESTAMP));
    EXPECT_EQ("UNKNOWN", Utf8(TN_UNKNOWN));
    // The LTN_ names drop the SQL_ prefix and state the sign of integers: SBIGINT here against
    // SQL_BIGINT above.
    EXPECT_EQ("SBIGINT", Utf8(LTN_SBIGINT));
    EXPECT_EQ("UTINYINT", Utf8(LTN_UTINYINT));
    EXPECT_EQ("INTERVAL_DAY", Utf8(LTN_INTERVAL_DAY));
    // Infinity and NaN exist as narrow and as wide strings, and the spelling has to agree between
    // the two.
    EXPECT_EQ("INFINITY", POS_INF_STR);
    EXPECT_EQ("-INFINITY", NEG_INF_STR);
    EXPECT_EQ("NaN", NAN_STR);
    EXPECT_EQ("-INFINITY", Utf8(NEG_INF_WSTR));
    EXPECT_EQ("NaN", Utf8(NAN_WSTR));
    // Empty and null are distinct states of the wide string; this constant has to be the empty
    // one.
    EXPECT_TRUE(EMPTY_WSTR.IsEmpty() && !EMPTY_WSTR.IsNull());
    EXPECT_EQ("'", Utf8(SINGLE_QUOTE_WSTR));
    EXPECT_EQ("0x", Utf8(BINARY_LITERAL_PREFIX_WSTR));
}
