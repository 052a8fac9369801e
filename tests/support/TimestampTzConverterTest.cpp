// Timestamp text with an offset to UTC and back through ICU.
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/TimestampTzConverter.h"

#include <gtest/gtest.h>

using namespace Orvex::Support;

TEST(TimestampTzConverterTest, OffsetsBothWays)
{
    const TimestampTzConverter converter(orvex_wstring("yyyy-MM-dd HH:mm:ss.SSS xxx"), nullptr);
    const TDWTimestamp utc = converter.ConvertStringToUTCTimestamp(orvex_wstring("2024-01-01 01:30:00.123 +01:00"));
    // 01:30 at +01:00 is 00:30 UTC. The last field counts nanoseconds, so .123 becomes 123000000.
    EXPECT_EQ(TDWTimestamp(2024, 1, 1, 0, 30, 0, 123000000), utc);
    // 00:30 plus 5:30 gives 06:00, and the three S letters cut 123456789 down to .123.
    EXPECT_EQ("2024-01-01 06:00:00.123 +05:30",
        converter.ConvertTimestampToString(TDWTimestamp(2024, 1, 1, 0, 30, 0, 123456789), TZ_GMT_PLUS_5_30).GetAsUTF8());
    // Going back twelve hours crosses both midnight and the year boundary.
    EXPECT_EQ("2023-12-31 12:30:00.000 -12:00",
        converter.ConvertTimestampToString(TDWTimestamp(2024, 1, 1, 0, 30, 0, 0), TZ_GMT_MINUS_12_00).GetAsUTF8());
    for (Timezone bad : { TZ_UNASSIGNED_10, static_cast<Timezone>(40) })
    {
        try
        {
            converter.ConvertTimestampToString(utc, bad);
            // Records the failure without leaving the loop, so the second value is still tried.
            ADD_FAILURE() << bad;
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("InvalidTimezone", e.GetMessageKeyOrText().GetAsUTF8());
        }
    }
    const TimestampTzConverter era(orvex_wstring("G yyyy-MM-dd HH:mm:ss"), nullptr);
    // Year 1 BC is reported as -1, not as 0.
    EXPECT_EQ(-1, era.ConvertStringToUTCTimestamp(orvex_wstring("BC 0001-06-01 00:00:00")).Year);
}
