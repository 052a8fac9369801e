// The SQLGetFunctions answers in their ODBC 2 and ODBC 3 forms and for single functions.
#include "Connection/ODBCFunctionsHelper.h"

#include <gtest/gtest.h>

#include <sqlext.h>
#include <set>
#include <vector>

using Orvex::ODBC::ODBCFunctionsHelper;

namespace {

// Both ends belong to the range, so Range(1, 23) holds 23 numbers; a first above the last gives an
// empty set.
std::set<int> Range(int in_first, int in_last)
{
    std::set<int> result;
    for (int i = in_first; i <= in_last; ++i)
    {
        result.insert(i);
    }
    return result;
}

// Exactly 60 numbers, which the bitmap test also counts, so a function added here needs that count
// raised as well.
const std::set<int> kODBC3 = {4, 5, 6, 7, 8, 9, 11, 12, 13, 16, 17, 18, 19, 20, 21, 40, 41, 43, 44, 45, 47, 48, 49, 52,
    53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 65, 66, 67, 70, 71, 72, 1001, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
    1010, 1011, 1012, 1014, 1016, 1017, 1018, 1019, 1020, 1021, 1022};

TEST(SupportedFunctions, AllFunctionsArrayOfODBC2)
{
    // The fill of 7 is neither SQL_TRUE nor SQL_FALSE, so an element the call leaves unwritten
    // fails the comparison below.
    std::vector<SQLUSMALLINT> array(100, 7);
    ODBCFunctionsHelper::GetFunctionsODBC2(array.data());
    std::set<int> expected = Range(1, 23);
    for (int n : Range(40, 67))
    {
        expected.insert(n);
    }
    for (int n : Range(70, 72))
    {
        expected.insert(n);
    }
    // 23 numbers from 1 to 23, 28 from 40 to 67 and 3 from 70 to 72.
    ASSERT_EQ(54u, expected.size());
    for (int n = 0; n < 100; ++n)
    {
        EXPECT_EQ(expected.count(n) ? SQL_TRUE : SQL_FALSE, array[n]) << n;
    }
    // These three fall in the gaps between the ranges: 68, 69 and 24.
    EXPECT_EQ(SQL_FALSE, array[SQL_API_SQLSETPOS]);
    EXPECT_EQ(SQL_FALSE, array[SQL_API_SQLSETSCROLLOPTIONS]);
    EXPECT_EQ(SQL_FALSE, array[SQL_API_SQLBULKOPERATIONS]);
    EXPECT_EQ(SQL_TRUE, array[SQL_API_SQLALLOCENV]);
    EXPECT_EQ(SQL_TRUE, array[SQL_API_SQLERROR]);
    EXPECT_EQ(SQL_TRUE, array[SQL_API_SQLTRANSACT]);
}

TEST(SupportedFunctions, AllFunctionsBitmapOfODBC3)
{
    // Every bit starts set, so a word that the call does not clear shows up as functions nobody
    // listed.
    std::vector<SQLUSMALLINT> bitmap(SQL_API_ODBC3_ALL_FUNCTIONS_SIZE, 0xFFFF);
    ODBCFunctionsHelper::GetFunctionsODBC3(bitmap.data());
    int set = 0;
    for (int n = 0; n < SQL_API_ODBC3_ALL_FUNCTIONS_SIZE * 16; ++n)
    {
        // The macro takes word n / 16 and bit n % 16: function 1001 is bit 9 of word 62.
        const bool on = SQL_FUNC_EXISTS(bitmap.data(), n);
        EXPECT_EQ(kODBC3.count(n) == 1, on) << n;
        set += on ? 1 : 0;
    }
    EXPECT_EQ(60, set);
    // The highest number listed, 1022, lies in word 63.
    for (int word = 64; word < SQL_API_ODBC3_ALL_FUNCTIONS_SIZE; ++word)
    {
        EXPECT_EQ(0, bitmap[word]) << word;
    }
    // Between 72 in word 4 and 1001 in word 62 no function is listed, so words 5 to 61 are zero.
    for (int word = 5; word < 62; ++word)
    {
        EXPECT_EQ(0, bitmap[word]) << word;
    }
}

TEST(SupportedFunctions, OneFunctionForEachODBCVersion)
{
    // A single query can differ from the bitmap: SQLAllocConnect, number 1, is absent from kODBC3
    // and is still answered SQL_TRUE for ODBC 3. The 5000 lies past the last bit of the bitmap.
    const struct
    {
        SQLUSMALLINT m_function;
        SQLINTEGER m_version;
        SQLUSMALLINT m_expected;
    } cases[] = {
        {SQL_API_SQLALLOCCONNECT, SQL_OV_ODBC3, SQL_TRUE},
        {SQL_API_SQLALLOCCONNECT, SQL_OV_ODBC2, SQL_TRUE},
        {SQL_API_SQLTRANSACT, SQL_OV_ODBC3_80, SQL_TRUE},
        {SQL_API_SQLPARAMOPTIONS, SQL_OV_ODBC3, SQL_TRUE},
        {SQL_API_SQLSETPOS, SQL_OV_ODBC2, SQL_FALSE},
        {SQL_API_SQLSETPOS, SQL_OV_ODBC3, SQL_FALSE},
        {SQL_API_SQLBINDPARAM, SQL_OV_ODBC3, SQL_FALSE},
        {SQL_API_SQLCANCELHANDLE, SQL_OV_ODBC3_80, SQL_TRUE},
        {SQL_API_SQLFETCHSCROLL, SQL_OV_ODBC2, SQL_TRUE},
        {5000, SQL_OV_ODBC3, SQL_FALSE},
    };
    for (const auto& c : cases)
    {
        // 77 is no valid answer, so a call that writes nothing fails.
        SQLUSMALLINT answer = 77;
        ODBCFunctionsHelper::FunctionIsSupported(c.m_function, &answer, c.m_version);
        EXPECT_EQ(c.m_expected, answer) << c.m_function << " v" << c.m_version;
    }
}

TEST(SupportedFunctions, NullArraysAreRefused)
{
    EXPECT_THROW(ODBCFunctionsHelper::GetFunctionsODBC2(nullptr), std::runtime_error);
    EXPECT_THROW(ODBCFunctionsHelper::GetFunctionsODBC3(nullptr), std::runtime_error);
}

} // namespace
