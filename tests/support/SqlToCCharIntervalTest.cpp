// SQL character text read into the ODBC interval structures of the thirteen C interval types:
// folding with 01S07, the application's leading and seconds precision, literals of the kind.
#include <cstring>
#include <string>

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include "Support/IntervalParser/IntervalParserFacade.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CharToIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharTextToIntervalFunctor.h"

#include "CToSqlParserTestSupport.h"
#include "ConversionTestSupport.h"

using namespace Orvex::Support;
using namespace std::string_literals;
using CToSqlParserTest::Recorder;

namespace
{
    // The structure as "code sign: w0 w1 w2 w3 w4".
    std::string Fields(const SQL_INTERVAL_STRUCT& in_value)
    {
        // Five words from offset 8, behind type and sign, cover the larger, day-to-second half of
        // the union: day, hour, minute, second, fraction. A year-month value uses the first two,
        // so the remaining words show whether they were cleared.
        std::uint32_t words[5];
        std::memcpy(words, reinterpret_cast<const unsigned char*>(&in_value) + 8, sizeof(words));
        std::string text = std::to_string(static_cast<int>(in_value.interval_type)) + " " +
            std::to_string(in_value.interval_sign) + ":";
        for (std::uint32_t w : words)
        {
            text += " " + std::to_string(w);
        }
        return text;
    }

    struct Case
    {
        // Target type, text, seconds precision and leading precision are the conversion's inputs;
        // fields and outcome are what it must leave behind, with an empty outcome meaning that
        // nothing was posted.
        TDWType c;
        std::string text;
        std::int16_t seconds;
        std::int32_t leading;
        // "" when the structure is not checked.
        std::string fields;
        std::string outcome;
    };

    TEST(SqlToCCharInterval, Cases)
    {
        // Larger fields fold into smaller ones: 1-2 into months is 1 * 12 + 2 = 14. Smaller ones
        // are dropped towards zero, which rounds 1-2 down to 1 year and -1-2 up to -1. Overflowing
        // parts carry: 1 23:59:90 makes 90 seconds 1:30, the minutes reach 60, the hours 24, and
        // the result is 2 days and 30 seconds.
        const Case cases[] = {
            {TDW_C_INTERVAL_YEAR_TO_MONTH, "1-2", 0, 2, "7 0: 1 2 0 0 0", ""},
            {TDW_C_INTERVAL_MONTH, "1-2", 0, 2, "2 0: 0 14 0 0 0", ""},
            {TDW_C_INTERVAL_YEAR, "1-2", 0, 2, "1 0: 1 0 0 0 0", "01S07 ROUNDED_DOWN"},
            {TDW_C_INTERVAL_YEAR, "-1-2", 0, 2, "1 1: 1 0 0 0 0", "01S07 ROUNDED_UP"},
            {TDW_C_INTERVAL_YEAR_TO_MONTH, "1-12", 0, 2, "", "22018"},
            {TDW_C_INTERVAL_YEAR, "123", 0, 2, "", "22015 TOO_LARGE"},
            {TDW_C_INTERVAL_YEAR, "123-5", 0, 2, "1 0: 123 0 0 0 0", "01S07 ROUNDED_DOWN"},
            {TDW_C_INTERVAL_YEAR_TO_MONTH, "INTERVAL '1-2' YEAR TO MONTH", 0, 2, "7 0: 1 2 0 0 0", ""},
            {TDW_C_INTERVAL_MONTH, "INTERVAL '1-2' YEAR TO MONTH", 0, 2, "", "22018"},
            {TDW_C_INTERVAL_DAY_TO_SECOND, "1 02:03:04.5", 6, 2, "10 0: 1 2 3 4 500000", ""},
            {TDW_C_INTERVAL_DAY, "1 02:03:04.5", 0, 2, "3 0: 1 0 0 0 0", "01S07 ROUNDED_DOWN"},
            {TDW_C_INTERVAL_SECOND, "90", 6, 2, "6 0: 0 0 0 90 0", ""},
            {TDW_C_INTERVAL_SECOND, "1:30", 6, 2, "6 0: 0 0 0 90 0", ""},
            {TDW_C_INTERVAL_MINUTE, "1:30", 0, 2, "5 0: 0 0 90 0 0", ""},
            {TDW_C_INTERVAL_SECOND, "0.1234567", 6, 2, "6 0: 0 0 0 0 123456", "01S07 ROUNDED_DOWN"},
            {TDW_C_INTERVAL_SECOND, "-0.1234567", 6, 2, "6 1: 0 0 0 0 123456", "01S07 ROUNDED_UP"},
            {TDW_C_INTERVAL_SECOND, ".5", 6, 2, "", "22018"},
            {TDW_C_INTERVAL_DAY_TO_MINUTE, "1 25:00", 0, 2, "9 0: 2 1 0 0 0", ""},
            {TDW_C_INTERVAL_DAY_TO_SECOND, "1 23:59:90", 6, 2, "10 0: 2 0 0 30 0", ""},
            {TDW_C_INTERVAL_DAY, "123", 0, 2, "", "22015 TOO_LARGE"},
            {TDW_C_INTERVAL_DAY, "123 05", 0, 2, "3 0: 123 0 0 0 0", "01S07 ROUNDED_DOWN"},
            {TDW_C_INTERVAL_DAY, "1234567890", 0, 9, "", "22015 TOO_LARGE"},
            {TDW_C_INTERVAL_DAY, "-1234567890", 0, 9, "", "22015 TOO_SMALL"},
            {TDW_C_INTERVAL_HOUR_TO_MINUTE, "5 x", 0, 2, "", "22018"},
            {TDW_C_INTERVAL_SECOND, "1.1234567890", 6, 2, "", "22015 INVALID"},
            // Nine digits cut to the application's three count as a cut, zeros or not.
            {TDW_C_INTERVAL_SECOND, "INTERVAL '10.5' SECOND(2,9)", 3, 2, "6 0: 0 0 0 10 500", "01S07 ROUNDED_DOWN"},
            {TDW_C_INTERVAL_SECOND, "INTERVAL '10.5' SECOND(2,1)", 6, 2, "6 0: 0 0 0 10 500000", ""},
            {TDW_C_INTERVAL_SECOND, "INTERVAL '10.55' SECOND(2,1)", 6, 2, "6 0: 0 0 0 10 500000", "01S07 ROUNDED_DOWN"},
            {TDW_C_INTERVAL_HOUR, "INTERVAL '100' HOUR(2)", 0, 9, "", "22015 TOO_LARGE"},
            {TDW_C_INTERVAL_HOUR_TO_SECOND, "", 6, 2, "", "22018"},
        };
        // One parser serves all cases in turn, so state left by one literal could show in a later
        // case.
        IntervalParserFacade parser;
        for (const Case& c : cases)
        {
            SQL_INTERVAL_STRUCT value;
            // Filled with 0xEE so that a field the conversion leaves unwritten cannot pass for the
            // expected zero.
            std::memset(&value, 0xEE, sizeof(value));
            std::int32_t length = 0;
            Recorder recorder;
            CharToIntervalTypesConversion::ConvertCharToCInterval(c.c, c.text.data(),
                static_cast<std::int32_t>(c.text.size()), &value, length, c.seconds, c.leading, recorder, &parser);
            EXPECT_EQ(c.outcome, recorder.Last()) << c.text << " into " << c.c;
            // At most one post per case, so the last one is also the only one.
            EXPECT_GE(1u, recorder.m_posts.size()) << c.text;
            // 8 bytes of type and sign plus five words of 4 make 28. The length is reported for
            // refused texts as well.
            EXPECT_EQ(28, length) << c.text;
            if (!c.fields.empty())
            {
                EXPECT_EQ(c.fields, Fields(value)) << c.text << " into " << c.c;
            }
        }
    }

    TEST(SqlToCCharInterval, NoTargetAndWideText)
    {
        Recorder recorder;
        std::int32_t length = 0;
        // With neither target nor parser the range is still checked: three digits exceed the
        // leading precision of 2.
        CharToIntervalTypesConversion::ConvertCharToCInterval(
            TDW_C_INTERVAL_DAY, "123", 3, nullptr, length, 0, 2, recorder, nullptr);
        EXPECT_EQ(28, length);
        EXPECT_EQ("22015 TOO_LARGE", recorder.Last());
        SQL_INTERVAL_STRUCT value;
        // The literal is split because a zero escape directly before the digit 2 would be read as
        // one octal escape. The s suffix keeps the zero bytes, giving the four bytes of 12 in
        // UTF-16LE.
        const std::string wide = "1\0" "2\0"s;
        CharToIntervalTypesConversion::ConvertWCharToCInterval(TDW_C_INTERVAL_HOUR, wide.data(),
            static_cast<std::int32_t>(wide.size()), ENC_UTF16_LE, &value, length, 0, 2, recorder, nullptr);
        EXPECT_EQ("4 0: 0 12 0 0 0", Fields(value));
        // The digit 1 followed by U+20AC in UTF-16LE: a character no interval can contain makes
        // the text invalid rather than being skipped.
        const std::string euro = "1\0\xAC\x20"s;
        CharToIntervalTypesConversion::ConvertWCharToCInterval(TDW_C_INTERVAL_HOUR, euro.data(),
            static_cast<std::int32_t>(euro.size()), ENC_UTF16_LE, &value, length, 0, 2, recorder, nullptr);
        EXPECT_EQ("22018", recorder.Last());
    }
}
