// The escape-function vocabulary: the interval map and the constants that share a text.

#include "Source/Utils/ODBCEscapeFunctions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Orvex::Support::orvex_wstring;
using namespace Orvex::ODBCEscapeFunctions;

// The map is compared entry by entry with a list in ascending key order, so a new interval has to
// go into expected at its sorted place.
TEST(ODBCEscapeFunctions, IntervalMapHoldsTheEightUnits)
{
    const std::pair<const char*, const char*> expected[] = { { "SQL_TSI_DAY", "DAY" }, { "SQL_TSI_HOUR", "HOUR" },
        { "SQL_TSI_MINUTE", "MINUTE" }, { "SQL_TSI_MONTH", "MONTH" }, { "SQL_TSI_QUARTER", "QUARTER" },
        { "SQL_TSI_SECOND", "SECOND" }, { "SQL_TSI_WEEK", "WEEK" }, { "SQL_TSI_YEAR", "YEAR" } };
    // A fatal check, because the loop below indexes expected with a counter that has no bound of
    // its own.
    ASSERT_EQ(8u, ODBC_TO_CV_INTERVAL_MAP.size());
    std::size_t i = 0;
    for (const auto& entry : ODBC_TO_CV_INTERVAL_MAP)
    {
        EXPECT_EQ(expected[i].first, entry.first.GetAsUTF8());
        EXPECT_EQ(expected[i].second, entry.second.GetAsUTF8());
        ++i;
    }
    // Calling the initializer again must build an equal map, so its result does not depend on an
    // earlier call.
    EXPECT_EQ(ODBC_TO_CV_INTERVAL_MAP, InitializeODBCIntervalToCVIntervalMap());
    // Near misses: lookup is exact, so lower case or one trailing blank is enough to find nothing.
    for (const char* missing : { "SQL_TSI_FRAC_SECOND", "SQL_TSI_DAYOFYEAR", "sql_tsi_day", "SQL_TSI_DAY " })
    {
        EXPECT_EQ(0u, ODBC_TO_CV_INTERVAL_MAP.count(orvex_wstring(missing))) << missing;
        EXPECT_THROW(ODBC_TO_CV_INTERVAL_MAP.at(orvex_wstring(missing)), std::out_of_range) << missing;
    }
}

TEST(ODBCEscapeFunctions, ConstantsHoldTheirTextsAsSeparateObjects)
{
    // The constant's name spells DAY_OF_YEAR, its text DAYOFYEAR; code that builds the text from
    // the name would not match.
    EXPECT_TRUE(ODBC_TDI_INTERVAL_SQL_TSI_DAY_OF_YEAR == orvex_wstring("SQL_TSI_DAYOFYEAR"));
    EXPECT_FALSE(ODBC_TDI_INTERVAL_SQL_TSI_DAY_OF_YEAR == orvex_wstring("SQL_TSI_DAY_OF_YEAR"));
    EXPECT_TRUE(ODBC_TDI_FN_DAY == ODBC_TDI_EXTRACT_DAY);
    EXPECT_TRUE(ODBC_TDI_EXTRACT_DAY == CV_TDI_INTERVAL_DAY);
    // Equal texts, different addresses: comparing these constants by pointer would tell them
    // apart.
    EXPECT_NE(&ODBC_TDI_FN_DAY, &ODBC_TDI_EXTRACT_DAY);
    EXPECT_NE(&ODBC_TDI_EXTRACT_DAY, &CV_TDI_INTERVAL_DAY);
    EXPECT_EQ("CONVERT", ODBC_CONVERT_FN.GetAsUTF8());
    EXPECT_EQ("CAST", CV_CONVERT_FN_CAST.GetAsUTF8());
    EXPECT_EQ("MICROSECOND", CV_TDI_INTERVAL_MICROSECOND.GetAsUTF8());
}
