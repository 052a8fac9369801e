#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "TypedDataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace Orvex::Support;
using TypedDataTest::Utf8;

namespace
{
    typedef bool (SqlDataTypeUtilities::*SqlPredicate)(std::int16_t) const;
    typedef bool (SqlCDataTypeUtilities::*CPredicate)(std::int16_t) const;

    template <class P>
    struct PredicateRow
    {
        const char* name;
        P predicate;
        std::set<int> trueFor;
    };

    const std::vector<PredicateRow<SqlPredicate>> s_sqlPredicates = {
        {"IsCharacterType", &SqlDataTypeUtilities::IsCharacterType, {1, 12, -1}},
        {"IsWideCharacterType", &SqlDataTypeUtilities::IsWideCharacterType, {-8, -9, -10}},
        {"IsAnyCharacterType", &SqlDataTypeUtilities::IsAnyCharacterType, {1, 12, -1, -8, -9, -10}},
        {"IsBinaryType", &SqlDataTypeUtilities::IsBinaryType, {-2, -3, -4}},
        {"IsCharacterOrBinaryType", &SqlDataTypeUtilities::IsCharacterOrBinaryType, {1, 12, -1, -8, -9, -10, -2, -3, -4}},
        {"IsLOBType", &SqlDataTypeUtilities::IsLOBType, {-1, -10, -4}},
        {"IsExactNumericType", &SqlDataTypeUtilities::IsExactNumericType, {2, 3}},
        {"IsApproximateNumericType", &SqlDataTypeUtilities::IsApproximateNumericType, {6, 7, 8}},
        {"IsIntegerType", &SqlDataTypeUtilities::IsIntegerType, {4, 5, -6, -5}},
        {"IsNumericType", &SqlDataTypeUtilities::IsNumericType, {2, 3, 6, 7, 8, 4, 5, -6, -5}},
        {"IsTimeType", &SqlDataTypeUtilities::IsTimeType, {10, 11, 92, 93}},
        {"IsDatetimeType", &SqlDataTypeUtilities::IsDatetimeType, {9, 10, 11, 91, 92, 93}},
        {"IsIntervalType", &SqlDataTypeUtilities::IsIntervalType,
         {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113}},
        {"IsGUIDType", &SqlDataTypeUtilities::IsGUIDType, {-11}},
        {"IsSupportedCustomType", &SqlDataTypeUtilities::IsSupportedCustomType, {}},
        // SQL_BIT is not among them.
        {"IsSupportedType", &SqlDataTypeUtilities::IsSupportedType,
         {1, 12, -1, -8, -9, -10, -2, -3, -4, 2, 3, 6, 7, 8, 4, 5, -6, -5, 9, 10, 11, 91, 92, 93, 101, 102, 103, 104,
          105, 106, 107, 108, 109, 110, 111, 112, 113, -11}},
    };

    const std::vector<PredicateRow<CPredicate>> s_cPredicates = {
        {"IsCharacterOrBinaryType", &SqlCDataTypeUtilities::IsCharacterOrBinaryType, {1, -8, -2}},
        {"IsExactNumericType", &SqlCDataTypeUtilities::IsExactNumericType, {2}},
        {"IsApproximateNumericType", &SqlCDataTypeUtilities::IsApproximateNumericType, {7, 8}},
        {"IsIntegerType", &SqlCDataTypeUtilities::IsIntegerType, {-6, -26, -28, 5, -15, -17, 4, -16, -18, -25, -27}},
        {"IsUnsigned", &SqlCDataTypeUtilities::IsUnsigned, {-28, -27, -18, -17}},
        {"IsTimeType", &SqlCDataTypeUtilities::IsTimeType, {10, 11, 92, 93}},
        {"IsDatetimeType", &SqlCDataTypeUtilities::IsDatetimeType, {9, 10, 11, 91, 92, 93}},
        {"IsIntervalType", &SqlCDataTypeUtilities::IsIntervalType,
         {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113}},
        {"IsSupportedCustomType", &SqlCDataTypeUtilities::IsSupportedCustomType, {}},
    };

    // Every code that RequiresPrecision answers false for.
    const std::set<int> s_noPrecision = {-28, -27, -26, -25, -18, -17, -16, -15, -8, -6, -2, 1, 4, 5, 9, 91, 99};

    // A driver that adds a character type: the composite answers follow.
    class ExtendedUtilities : public SqlDataTypeUtilities
    {
    public:
        bool IsCharacterType(std::int16_t in_sqlType) const override
        {
            return (-370 == in_sqlType) || SqlDataTypeUtilities::IsCharacterType(in_sqlType);
        }
    };
}

TEST(SqlDataTypeUtilitiesTable, Predicates)
{
    SqlDataTypeUtilities utils;
    for (const auto& row : s_sqlPredicates)
    {
        SCOPED_TRACE(row.name);
        for (int code = -400; code <= 400; ++code)
        {
            EXPECT_EQ(row.trueFor.count(code) > 0, (utils.*row.predicate)(static_cast<std::int16_t>(code))) << code;
        }
    }
    ExtendedUtilities extended;
    EXPECT_TRUE(extended.IsAnyCharacterType(-370));
    EXPECT_TRUE(extended.IsCharacterOrBinaryType(-370));
    EXPECT_TRUE(extended.IsSupportedType(-370));
}

TEST(SqlDataTypeUtilitiesTable, NamesAndCodes)
{
    SqlDataTypeUtilities utils;
    // name, code
    const std::vector<std::pair<const char*, int>> names = {
        {"SQL_BIGINT", -5}, {"SQL_BINARY", -2}, {"SQL_BIT", -7}, {"SQL_CHAR", 1}, {"SQL_DATE", 9},
        {"SQL_DECIMAL", 3}, {"SQL_DOUBLE", 8}, {"SQL_FLOAT", 6}, {"SQL_GUID", -11}, {"SQL_INTEGER", 4},
        {"SQL_INTERVAL_DAY", 103}, {"SQL_INTERVAL_DAY_TO_HOUR", 108}, {"SQL_INTERVAL_DAY_TO_MINUTE", 109},
        {"SQL_INTERVAL_DAY_TO_SECOND", 110}, {"SQL_INTERVAL_HOUR", 104}, {"SQL_INTERVAL_HOUR_TO_MINUTE", 111},
        {"SQL_INTERVAL_HOUR_TO_SECOND", 112}, {"SQL_INTERVAL_MINUTE", 105}, {"SQL_INTERVAL_MINUTE_TO_SECOND", 113},
        {"SQL_INTERVAL_MONTH", 102}, {"SQL_INTERVAL_SECOND", 106}, {"SQL_INTERVAL_YEAR", 101},
        {"SQL_INTERVAL_YEAR_TO_MONTH", 107}, {"SQL_LONGVARBINARY", -4}, {"SQL_LONGVARCHAR", -1},
        {"SQL_NUMERIC", 2}, {"SQL_REAL", 7}, {"SQL_SMALLINT", 5}, {"SQL_TIME", 10}, {"SQL_TIMESTAMP", 11},
        {"SQL_TINYINT", -6}, {"SQL_TYPE_DATE", 91}, {"SQL_TYPE_TIME", 92}, {"SQL_TYPE_TIMESTAMP", 93},
        {"SQL_VARBINARY", -3}, {"SQL_VARCHAR", 12}, {"SQL_WCHAR", -8}, {"SQL_WLONGVARCHAR", -10},
        {"SQL_WVARCHAR", -9}};
    ASSERT_EQ(39u, names.size());
    std::set<int> named;
    for (const auto& entry : names)
    {
        SCOPED_TRACE(entry.first);
        EXPECT_EQ(entry.second, utils.GetTypeForSqlTypeString(orvex_wstring(entry.first)));
        EXPECT_EQ(entry.first, Utf8(utils.GetStringForSqlType(static_cast<std::int16_t>(entry.second))));
        named.insert(entry.second);
    }
    for (int code = -30; code <= 120; ++code)
    {
        if (0 == named.count(code))
        {
            EXPECT_EQ("UNKNOWN", Utf8(utils.GetStringForSqlType(static_cast<std::int16_t>(code)))) << code;
        }
    }
    EXPECT_EQ(4, utils.GetTypeForSqlTypeString(orvex_wstring("  SQL_INTEGER \t")));
    EXPECT_EQ(0, utils.GetTypeForSqlTypeString(orvex_wstring("INTEGER")));
    EXPECT_EQ(0, utils.GetTypeForSqlTypeString(orvex_wstring("sql_integer")));

    EXPECT_EQ("TDW_SQL_INTERVAL_MINUTE", Utf8(utils.GetStringForTDWType(TDW_SQL_INTERVAL_MINUTE)));
    EXPECT_EQ("TDW_SQL_CHAR", Utf8(utils.GetStringForTDWType(TDW_SQL_CHAR)));
    EXPECT_EQ("TDW_SQL_GUID", Utf8(utils.GetStringForTDWType(TDW_SQL_GUID)));
    EXPECT_EQ("TDW_SQL_CUSTOM", Utf8(utils.GetStringForTDWType(TDW_SQL_CUSTOM)));
    EXPECT_EQ("TDW_SQL_NOTYPE", Utf8(utils.GetStringForTDWType(TDW_SQL_NOTYPE)));
    EXPECT_EQ("TDW_SQL_NOTYPE", Utf8(utils.GetStringForTDWType(TDW_C_SSHORT)));
}

TEST(SqlDataTypeUtilitiesTable, SizesAndCodes)
{
    SqlDataTypeUtilities utils;
    // code, column size (signed, unsigned), OLE DB type (signed, unsigned), verbose type, interval code
    const std::vector<std::vector<int>> rows = {
        {1, 0, 0, 129, 129, 1, 0},       {12, 0, 0, 129, 129, 12, 0},     {-1, 0, 0, 129, 129, -1, 0},
        {-8, 0, 0, 130, 130, -8, 0},     {-9, 0, 0, 130, 130, -9, 0},     {-10, 0, 0, 130, 130, -10, 0},
        {-2, 0, 0, 128, 128, -2, 0},     {-3, 0, 0, 128, 128, -3, 0},     {-4, 0, 0, 128, 128, -4, 0},
        {2, 0, 0, 131, 131, 2, 0},       {3, 0, 0, 14, 14, 3, 0},         {4, 10, 10, 3, 19, 4, 0},
        {5, 5, 5, 2, 18, 5, 0},          {-6, 3, 3, 16, 17, -6, 0},       {-5, 19, 20, 20, 21, -5, 0},
        {6, 0, 0, 4, 4, 6, 0},           {7, 7, 7, 4, 4, 7, 0},           {8, 15, 15, 5, 5, 8, 0},
        {9, 10, 10, 133, 133, 9, 1},     {91, 10, 10, 133, 133, 9, 1},    {10, 0, 0, 134, 134, 9, 2},
        {92, 0, 0, 134, 134, 9, 2},      {11, 0, 0, 135, 135, 9, 3},      {93, 0, 0, 135, 135, 9, 3},
        {101, 2, 2, 3, 3, 10, 1},        {102, 2, 2, 3, 3, 10, 2},        {103, 2, 2, 3, 3, 10, 3},
        {104, 2, 2, 3, 3, 10, 4},        {105, 2, 2, 3, 3, 10, 5},        {106, 9, 9, 129, 129, 10, 6},
        {107, 5, 5, 129, 129, 10, 7},    {108, 5, 5, 129, 129, 10, 8},    {109, 8, 8, 129, 129, 10, 9},
        {110, 18, 18, 129, 129, 10, 10}, {111, 5, 5, 129, 129, 10, 11},   {112, 15, 15, 129, 129, 10, 12},
        {113, 12, 12, 129, 129, 10, 13}, {-11, 36, 36, 72, 72, -11, 0},   {-7, 1, 1, 11, 11, -7, 0},
        {0, 0, 0, 0, 0, 0, 0},           {114, 0, 0, 0, 0, 114, 0},       {100, 0, 0, 0, 0, 100, 0}};
    for (const std::vector<int>& r : rows)
    {
        SCOPED_TRACE(r[0]);
        const std::int16_t code = static_cast<std::int16_t>(r[0]);
        EXPECT_EQ(r[1], utils.GetColumnSizeForSqlType(code, false));
        EXPECT_EQ(r[2], utils.GetColumnSizeForSqlType(code, true));
        EXPECT_EQ(r[3], utils.GetDBTYPEForSQLType(code, true));
        EXPECT_EQ(r[4], utils.GetDBTYPEForSQLType(code, false));
        EXPECT_EQ(r[5], utils.GetVerboseTypeFromConciseType(code));
        EXPECT_EQ(r[6], utils.GetIntervalCodeFromConciseType(code));
    }
    EXPECT_FALSE(utils.IsSupportedCustomMetadataField(4, 1));
    EXPECT_EQ(4, utils.GetCustomMetadataFieldType(1));
}

TEST(SqlDataTypeUtilitiesTable, TDWTypeBySignedness)
{
    SqlDataTypeUtilities utils;
    EXPECT_EQ(TDW_SQL_STINYINT, utils.GetTDWTypeForSQLType(-6, true));
    EXPECT_EQ(TDW_SQL_UTINYINT, utils.GetTDWTypeForSQLType(-6, false));
    EXPECT_EQ(TDW_SQL_SSMALLINT, utils.GetTDWTypeForSQLType(5, true));
    EXPECT_EQ(TDW_SQL_USMALLINT, utils.GetTDWTypeForSQLType(5, false));
    EXPECT_EQ(TDW_SQL_SINTEGER, utils.GetTDWTypeForSQLType(4, true));
    EXPECT_EQ(TDW_SQL_UINTEGER, utils.GetTDWTypeForSQLType(4, false));
    EXPECT_EQ(TDW_SQL_SBIGINT, utils.GetTDWTypeForSQLType(-5, true));
    EXPECT_EQ(TDW_SQL_UBIGINT, utils.GetTDWTypeForSQLType(-5, false));
    EXPECT_EQ(TDW_SQL_TYPE_TIME, utils.GetTDWTypeForSQLType(10, false));
    EXPECT_EQ(TDW_SQL_INTERVAL_SECOND, utils.GetTDWTypeForSQLType(106, true));
    EXPECT_EQ(TDW_SQL_NOTYPE, utils.GetTDWTypeForSQLType(-26, true));
    EXPECT_EQ(TDW_SQL_NOTYPE, utils.GetTDWTypeForSQLType(500, true));
}

TEST(SqlCDataTypeUtilitiesTable, PredicatesNamesAndPrecision)
{
    SqlCDataTypeUtilities utils;
    for (const auto& row : s_cPredicates)
    {
        SCOPED_TRACE(row.name);
        for (int code = -400; code <= 400; ++code)
        {
            EXPECT_EQ(row.trueFor.count(code) > 0, (utils.*row.predicate)(static_cast<std::int16_t>(code))) << code;
        }
    }
    for (int code = -400; code <= 400; ++code)
    {
        EXPECT_EQ(0 == s_noPrecision.count(code), utils.RequiresPrecision(static_cast<std::int16_t>(code))) << code;
    }

    const std::vector<std::pair<int, const char*>> names = {
        {1, "SQL_C_CHAR"}, {2, "SQL_C_NUMERIC"}, {4, "SQL_C_LONG"}, {5, "SQL_C_SHORT"}, {7, "SQL_C_FLOAT"},
        {8, "SQL_C_DOUBLE"}, {9, "SQL_C_DATE"}, {10, "SQL_C_TIME"}, {11, "SQL_C_TIMESTAMP"},
        {91, "SQL_C_TYPE_DATE"}, {92, "SQL_C_TYPE_TIME"}, {93, "SQL_C_TYPE_TIMESTAMP"},
        {101, "SQL_C_INTERVAL_YEAR"}, {102, "SQL_C_INTERVAL_MONTH"}, {103, "SQL_C_INTERVAL_DAY"},
        {104, "SQL_C_INTERVAL_HOUR"}, {105, "SQL_C_INTERVAL_MINUTE"}, {106, "SQL_C_INTERVAL_SECOND"},
        {107, "SQL_C_INTERVAL_YEAR_TO_MONTH"}, {108, "SQL_C_INTERVAL_DAY_TO_HOUR"},
        {109, "SQL_C_INTERVAL_DAY_TO_MINUTE"}, {110, "SQL_C_INTERVAL_DAY_TO_SECOND"},
        {111, "SQL_C_INTERVAL_HOUR_TO_MINUTE"}, {112, "SQL_C_INTERVAL_HOUR_TO_SECOND"},
        {113, "SQL_C_INTERVAL_MINUTE_TO_SECOND"}, {-28, "SQL_C_UTINYINT"}, {-27, "SQL_C_UBIGINT"},
        {-26, "SQL_C_STINYINT"}, {-25, "SQL_C_SBIGINT"}, {-18, "SQL_C_ULONG"}, {-17, "SQL_C_USHORT"},
        {-16, "SQL_C_SLONG"}, {-15, "SQL_C_SSHORT"}, {-8, "SQL_C_WCHAR"}, {-7, "SQL_C_BIT"},
        {-6, "SQL_C_TINYINT"}, {-2, "SQL_C_BINARY"}, {-11, "-11"}, {99, "99"}, {16384, "16384"}, {3, "3"}};
    for (const auto& entry : names)
    {
        EXPECT_EQ(entry.second, Utf8(utils.GetStringForCType(static_cast<std::int16_t>(entry.first))));
    }
    EXPECT_FALSE(utils.IsSupportedCustomMetadataField(1, 1));
    EXPECT_EQ(4, utils.GetCustomMetadataFieldType(1));
}

TEST(SqlCDataTypeUtilitiesTable, ChangeSignedness)
{
    SqlCDataTypeUtilities utils;
    SqlDataTypeUtilities sqlUtils;
    SqlTypeMetadataFactory factory(&sqlUtils, ENC_UTF8, ENC_UTF16_LE);
    // C code, SQL code, result, unsigned afterwards (from a start of "untouched" = 2)
    const int UNTOUCHED = 2;
    const std::vector<std::vector<int>> rows = {
        {-28, 5, 1, 1},  {-27, 4, 1, 1},  {-18, -6, 1, 1}, {-17, 12, 1, 1},
        {-26, 4, 1, 0},  {-15, -6, 0, UNTOUCHED}, {-15, 4, 1, 0},
        {-16, 4, 1, 0},  {-16, -5, 1, 0}, {-16, 5, 0, UNTOUCHED},
        {-25, -5, 1, 0}, {-25, 4, 0, UNTOUCHED},
        {-6, 5, 1, 0},   {5, -6, 0, 0},   {5, 4, 1, 0},
        {4, 5, 0, 0},    {4, -5, 1, 0},   {8, 4, 0, UNTOUCHED}, {1, 4, 0, UNTOUCHED}};
    for (const std::vector<int>& r : rows)
    {
        SCOPED_TRACE(r[0]);
        SCOPED_TRACE(r[1]);
        SqlCTypeMetadata c(static_cast<std::int16_t>(r[0]));
        AutoPtr<SqlTypeMetadata> sql = factory.CreateNewSqlTypeMetadata(static_cast<std::int16_t>(r[1]));
        bool isUnsigned = false;
        bool untouched = true;
        // Run twice from both starting values to see whether the flag was written.
        for (bool start : {false, true})
        {
            isUnsigned = start;
            EXPECT_EQ(1 == r[2], utils.ChangeSignedness(c, *sql, isUnsigned));
            untouched = untouched && (isUnsigned == start);
        }
        if (UNTOUCHED == r[3])
        {
            EXPECT_TRUE(untouched);
        }
        else
        {
            EXPECT_FALSE(untouched);
            EXPECT_EQ(1 == r[3], isUnsigned);
        }
    }
}
