// Character parameters to SQL values through their functors: copies and re-encoding into the
// character types, and the parser-backed targets with the parameter rules (22001, 22008, 22003).
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlCharFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlCharToIntervalFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlDiffEncodingFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlIdentEncodingFunctor.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include "CToSqlFunctorTestSupport.h"

using namespace Orvex::Support;
using namespace std::string_literals;
using CToSqlFunctorTest::Outcome;

namespace
{
    // Reads a copy of the value from the target's own buffer. T must be the type that the functor
    // wrote there. Tests reuse targets, so the result belongs to the latest conversion that wrote
    // to the buffer.
    template <typename T>
    T ValueOf(ConversionTest::SqlValue& in_value)
    {
        return *reinterpret_cast<const T*>(in_value.data->GetBuffer());
    }

    // UTF-16LE code units of ASCII text.
    std::string Wide(const std::string& in_text)
    {
        std::string out;
        for (char c : in_text)
        {
            // The low byte comes first, so "ab" becomes 61 00 62 00. This holds for ASCII only: a
            // byte of a multi-byte UTF-8 character would turn into a code unit of its own.
            out += c;
            out += '\0';
        }
        return out;
    }

    // Adds nothing to the shared fixture but gives these tests a suite name of their own.
    class CToSqlCharFunctor : public CToSqlFunctorTest::Fixture
    {
    };

    TEST_F(CToSqlCharFunctor, Integers)
    {
        AutoPtr<SqlCTypeMetadata> c = MakeC(SQL_C_CHAR);
        // A value of 0 means that the target is not checked. "12.5" reports 22001 for the lost
        // fraction, yet 12 is still written. Surrounding blanks are ignored, and "-2147483649" is
        // one below the 32-bit minimum.
        const struct
        {
            const char* text;
            std::int32_t value;
            const char* outcome;
        } cases[] = {
            {"12.5", 12, "22001"},
            {" 12 ", 12, ""},
            {"-2147483649", 0, "22003 TOO_SMALL"},
            {"x", 0, "22018"},
        };
        for (const auto& k : cases)
        {
            ConversionTest::SqlValue target = MakeSql(SQL_INTEGER);
            const Outcome out = Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_SINTEGER>>(k.text, target, *c);
            EXPECT_EQ(k.outcome, out.outcome) << k.text;
            // The length is the fixed size of the integer even when the conversion fails.
            EXPECT_EQ(4, out.length) << k.text;
            if (0 != k.value)
            {
                EXPECT_EQ(k.value, ValueOf<std::int32_t>(target)) << k.text;
            }
        }
        // 255 is the top of the unsigned range, so the target must be marked unsigned to match the
        // UTINYINT functor.
        ConversionTest::SqlValue tiny = MakeSql(SQL_TINYINT, true);
        EXPECT_EQ("", (Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_UTINYINT>>("255", tiny, *c).outcome));
        EXPECT_EQ(255, ValueOf<std::uint8_t>(tiny));
        ConversionTest::SqlValue big = MakeSql(SQL_BIGINT);
        AutoPtr<SqlCTypeMetadata> w = MakeC(SQL_C_WCHAR);
        // The wide source takes its text as UTF-16 bytes. The number needs more than 32 bits, so a
        // detour through a narrower integer would show.
        EXPECT_EQ("", (Run<CToSqlFunctor<TDW_C_WCHAR, TDW_SQL_SBIGINT>>(Wide("-9000000000"), big, *w).outcome));
        EXPECT_EQ(-9000000000LL, ValueOf<std::int64_t>(big));
    }

    TEST_F(CToSqlCharFunctor, ExactNumbers)
    {
        AutoPtr<SqlCTypeMetadata> c = MakeC(SQL_C_CHAR);
        // A null value means that only the outcome and length are checked. Digits beyond the scale
        // are an error unless they are zeros: at scale 2, "12.345" fails and "12.340" becomes
        // 12.34. The sign picks TOO_LARGE or TOO_SMALL. Precision binds NUMERIC but not DECIMAL:
        // "123456" with precision 3 fails for the first and is stored whole by the second.
        const struct
        {
            std::int16_t sqlType;
            std::int16_t precision;
            std::int16_t scale;
            const char* text;
            const char* value;
            const char* outcome;
        } cases[] = {
            {SQL_NUMERIC, 10, 2, "12.345", nullptr, "22003 TOO_LARGE"},
            {SQL_DECIMAL, 10, 2, "12.345", nullptr, "22003 TOO_LARGE"},
            {SQL_NUMERIC, 10, 2, "-12.345", nullptr, "22003 TOO_SMALL"},
            {SQL_NUMERIC, 10, 2, "12.340", "12.34", ""},
            {SQL_NUMERIC, 10, 2, "7", "7.00", ""},
            {SQL_DECIMAL, 3, 0, "123456", "123456", ""},
            {SQL_NUMERIC, 3, 0, "123456", nullptr, "22003 TOO_LARGE"},
            {SQL_NUMERIC, 5, 2, "-999.99", "-999.99", ""},
            {SQL_NUMERIC, 5, 2, "abc", nullptr, "22018"},
            {SQL_DECIMAL, 5, 2, "inf", nullptr, "22003 TOO_LARGE"},
        };
        for (const auto& k : cases)
        {
            ConversionTest::SqlValue target = MakeSql(k.sqlType);
            target.metadata->SetPrecision(k.precision);
            target.metadata->SetScale(k.scale);
            // The SQL type is a template argument fixed at compile time, so the table's run-time
            // type has to select between two instantiations.
            const Outcome out = (SQL_NUMERIC == k.sqlType)
                ? Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_NUMERIC>>(k.text, target, *c)
                : Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_DECIMAL>>(k.text, target, *c);
            EXPECT_EQ(k.outcome, out.outcome) << k.text;
            EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWExactNumericType)), out.length) << k.text;
            if (nullptr != k.value)
            {
                const TDWExactNumericType value = ValueOf<TDWExactNumericType>(target);
                EXPECT_EQ(TDWExactNumericType(std::string(k.value), true), value) << k.text;
                // The result carries the column's scale, not that of the text: "7" into scale 2
                // must report a scale of 2.
                EXPECT_EQ(k.scale, value.GetScale()) << k.text;
            }
        }
    }

    TEST_F(CToSqlCharFunctor, DateTimesBitFloatGuid)
    {
        AutoPtr<SqlCTypeMetadata> c = MakeC(SQL_C_CHAR);
        ConversionTest::SqlValue date = MakeSql(SQL_TYPE_DATE);
        // The time part is not zero and a date cannot hold it, hence 22008. The date itself is
        // still written.
        Outcome out = Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_TYPE_DATE>>("2024-01-31 12:00:00", date, *c);
        EXPECT_EQ("22008", out.outcome);
        EXPECT_EQ(TDWDate(2024, 1, 31), ValueOf<TDWDate>(date));
        // Text in another date layout is not recognized at all, which is 22018 and not 22008.
        EXPECT_EQ("22018", (Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_TYPE_DATE>>("31/01/2024", date, *c).outcome));

        ConversionTest::SqlValue time = MakeSql(SQL_TYPE_TIME);
        // Precision is the number of fraction digits the column keeps. With 0, the half second has
        // no place and gives 22008; with 3, the same fraction written as .500 fits. It is set
        // before each Run, which gets it through the metadata.
        time.metadata->SetPrecision(0);
        EXPECT_EQ("22008", (Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_TYPE_TIME>>("12:00:00.5", time, *c).outcome));
        time.metadata->SetPrecision(3);
        out = Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_TYPE_TIME>>("{t '12:00:00.500'}", time, *c);
        EXPECT_EQ("", out.outcome);
        // The fraction is held in billionths of a second, so .500 becomes 500000000. The braces
        // and the t marker of the escape form are stripped by the parser.
        EXPECT_EQ(TDWTime(12, 0, 0, 500000000), ValueOf<TDWTime>(time));
        EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWTime)), out.length);

        ConversionTest::SqlValue stamp = MakeSql(SQL_TYPE_TIMESTAMP);
        stamp.metadata->SetPrecision(6);
        out = Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_TYPE_TIMESTAMP>>("2024-03-05 07:08:09.123456", stamp, *c);
        EXPECT_EQ("", out.outcome);
        // Six fraction digits fill precision 6 exactly and scale up to 123456000. The seventh
        // digit in the next conversion is nonzero and gives 22008.
        EXPECT_EQ(TDWTimestamp(2024, 3, 5, 7, 8, 9, 123456000), ValueOf<TDWTimestamp>(stamp));
        EXPECT_EQ("22008",
            (Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_TYPE_TIMESTAMP>>("2024-03-05 07:08:09.1234567", stamp, *c).outcome));

        ConversionTest::SqlValue bit = MakeSql(SQL_BIT);
        out = Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_BIT>>("1.5", bit, *c);
        // A lost fraction is only the warning 01S07 for a BIT target, whereas the integer targets
        // report 22001 for it.
        EXPECT_EQ("01S07 ROUNDED_DOWN", out.outcome);
        EXPECT_EQ(1, out.length);
        EXPECT_EQ(1, ValueOf<std::uint8_t>(bit));

        ConversionTest::SqlValue real = MakeSql(SQL_REAL);
        out = Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_REAL>>("0.25", real, *c);
        EXPECT_EQ(4, out.length);
        // 0.25 is a power of two and exact in a float, so plain equality is reliable here.
        EXPECT_EQ(0.25f, ValueOf<float>(real));
        ConversionTest::SqlValue dbl = MakeSql(SQL_DOUBLE);
        // The magnitude is beyond the range of a double, and the minus sign makes it TOO_SMALL
        // instead of TOO_LARGE.
        EXPECT_EQ("22003 TOO_SMALL", (Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_DOUBLE>>("-1e400", dbl, *c).outcome));

        ConversionTest::SqlValue guid = MakeSql(SQL_GUID);
        // The escape form and lowercase digits are both accepted.
        out = Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_GUID>>("{guid '12345678-9abc-def0-0123-456789abcdef'}", guid, *c);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWGuid)), out.length);
        EXPECT_TRUE(ValueOf<TDWGuid>(guid).IsValid());
        EXPECT_EQ(0x12345678u, ValueOf<TDWGuid>(guid).Data1);
        // Text too short for a GUID gives 22003 INVALID, not the 22018 that other targets use for
        // unreadable text.
        EXPECT_EQ("22003 INVALID", (Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_GUID>>("12345678", guid, *c).outcome));
    }

    TEST_F(CToSqlCharFunctor, WideTextAboveLatin1)
    {
        // U+20AC cannot be narrowed: 22018 for every parser-backed target.
        AutoPtr<SqlCTypeMetadata> w = MakeC(SQL_C_WCHAR);
        // The digit 1 followed by U+20AC, low bytes first. The leading digit is valid for a
        // number, so it is the second character that causes the failure. The suffix is needed
        // because the literal contains a zero byte.
        const std::string euro = "1\0\xAC\x20"s;
        ConversionTest::SqlValue integer = MakeSql(SQL_INTEGER);
        EXPECT_EQ("22018", (Run<CToSqlFunctor<TDW_C_WCHAR, TDW_SQL_SINTEGER>>(euro, integer, *w).outcome));
        ConversionTest::SqlValue bit = MakeSql(SQL_BIT);
        EXPECT_EQ("22018", (Run<CToSqlFunctor<TDW_C_WCHAR, TDW_SQL_BIT>>(euro, bit, *w).outcome));
        ConversionTest::SqlValue numeric = MakeSql(SQL_NUMERIC);
        EXPECT_EQ("22018", (Run<CToSqlFunctor<TDW_C_WCHAR, TDW_SQL_NUMERIC>>(euro, numeric, *w).outcome));
        ConversionTest::SqlValue date = MakeSql(SQL_TYPE_DATE);
        EXPECT_EQ("22018", (Run<CToSqlFunctor<TDW_C_WCHAR, TDW_SQL_TYPE_DATE>>(euro, date, *w).outcome));
        ConversionTest::SqlValue guid = MakeSql(SQL_GUID);
        EXPECT_EQ("22018", (Run<CToSqlFunctor<TDW_C_WCHAR, TDW_SQL_GUID>>(euro, guid, *w).outcome));
        ConversionTest::SqlValue binary = MakeSql(SQL_VARBINARY);
        EXPECT_EQ("22018", (Run<CToSqlFunctor<TDW_C_WCHAR, TDW_SQL_VARBINARY>>(euro, binary, *w).outcome));
        ConversionTest::SqlValue day = MakeSql(SQL_INTERVAL_DAY);
        EXPECT_EQ("22018", (Run<CToSqlFunctor<TDW_C_WCHAR, TDW_SQL_INTERVAL_DAY>>(euro, day, *w).outcome));
        // The same text is re-encoded normally into a character column.
        ConversionTest::SqlValue text = MakeSql(SQL_VARCHAR);
        text.metadata->SetLength(10);
        const Outcome out = Run<CToSqlDiffEncodingFunctor>(euro, text, *w);
        EXPECT_EQ("", out.outcome);
        // The one-byte digit is followed by the three UTF-8 bytes of U+20AC: 4 bytes but only 2
        // characters.
        EXPECT_EQ("1\xE2\x82\xAC"s, out.bytes);
    }

    TEST_F(CToSqlCharFunctor, Binary)
    {
        AutoPtr<SqlCTypeMetadata> c = MakeC(SQL_C_CHAR);
        ConversionTest::SqlValue target = MakeSql(SQL_VARBINARY);
        // For binary targets a column size of 0 sets no cap, so the byte is still written.
        target.metadata->SetLength(0);
        Outcome out = Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_VARBINARY>>("0x1F", target, *c);
        EXPECT_EQ("", out.outcome);
        // The 0x prefix is skipped, and the two digits left make one byte.
        EXPECT_EQ("\x1F"s, out.bytes);
        // Room for half the digits, capped by the column size; the rest is cut with 01004.
        target.metadata->SetLength(2);
        // Six digits are worth 3 bytes but the column holds 2, so C3 is dropped.
        out = Run<CToSqlFunctor<TDW_C_CHAR, TDW_SQL_VARBINARY>>("A1B2C3", target, *c);
        EXPECT_EQ("01004", out.outcome);
        EXPECT_EQ(2, out.length);
        EXPECT_EQ("\xA1\xB2"s, out.bytes);
        AutoPtr<SqlCTypeMetadata> w = MakeC(SQL_C_WCHAR);
        // The functor is built by hand because UpdateMaxTargetSize has to be called on it. The
        // column size is still the 2 set above.
        CToSqlFunctor<TDW_C_WCHAR, TDW_SQL_BINARY> wide(*w, *target.metadata, nullptr);
        // 7 bytes of UTF-16 text: 3 code units, room for one byte.
        EXPECT_EQ(1, wide.UpdateMaxTargetSize(7));
        // This form of Run takes an existing functor, so the object that was just asked for its
        // size also does the conversion.
        out = Run(wide, Wide("ab"), target);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ("\xAB"s, out.bytes);
        CToSqlFunctor<TDW_C_CHAR, TDW_SQL_LONGVARBINARY> narrow(*c, *target.metadata, nullptr);
        // 7 narrow characters hold 3 full pairs of digits, which would give 3 bytes; the column
        // size of 2 then caps the result.
        EXPECT_EQ(2, narrow.UpdateMaxTargetSize(7));
    }

    TEST_F(CToSqlCharFunctor, SameEncodingCopy)
    {
        AutoPtr<SqlCTypeMetadata> c = MakeC(SQL_C_CHAR);
        ConversionTest::SqlValue target = MakeSql(SQL_VARCHAR);
        const std::uint64_t perPoint = static_cast<std::uint64_t>(EncodingInfo::GetMaxBytesInCodePoint(ENC_UTF8));
        // An octet capacity of 5: the column size times the bytes per code point.
        CToSqlIdentEncodingFunctor<1> functor(5, 0, 0, ENC_UTF8);
        // Six bytes exceed the capacity by one. The outcome is 22001, and the length reports the 5
        // bytes that fit.
        Outcome out = Run(functor, "abcdef", target);
        EXPECT_EQ("22001", out.outcome);
        EXPECT_EQ(5, out.length);
        // Exactly the capacity is not an overflow, and the functor works normally after the failed
        // value.
        out = Run(functor, "abcde", target);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ("abcde", out.bytes);
        // A column size of 0 is no limit.
        target.metadata->SetLength(0);
        CToSqlIdentEncodingFunctor<1> unlimited(*c, *target.metadata, nullptr);
        EXPECT_EQ(0u, unlimited.GetTargetOctetCapacity());
        // Long enough to show that a capacity of 0 does not end up as a small default limit.
        const std::string longText(5000, 'x');
        out = Run(unlimited, longText, target);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ(longText, out.bytes);
        // The new size must be in the metadata before the next functor is built, since the
        // capacity is worked out from it. Three characters need room for three code points of the
        // greatest length.
        target.metadata->SetLength(3);
        CToSqlIdentEncodingFunctor<1> sized(*c, *target.metadata, nullptr);
        EXPECT_EQ(3 * perPoint, sized.GetTargetOctetCapacity());
        // The wide copy is byte for byte too.
        AutoPtr<SqlCTypeMetadata> w = MakeC(SQL_C_WCHAR);
        ConversionTest::SqlValue wideTarget = MakeSql(SQL_WVARCHAR);
        wideTarget.metadata->SetLength(4);
        // The template argument is the size of a code unit in bytes: 1 for UTF-8, 2 for UTF-16.
        CToSqlIdentEncodingFunctor<2> wide(*w, *wideTarget.metadata, nullptr);
        out = Run(wide, Wide("abc"), wideTarget);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ(Wide("abc"), out.bytes);
    }

    TEST_F(CToSqlCharFunctor, Reencoding)
    {
        AutoPtr<SqlCTypeMetadata> c = MakeC(SQL_C_CHAR);
        ConversionTest::SqlValue target = MakeSql(SQL_WVARCHAR);
        target.metadata->SetLength(3);
        target.metadata->SetEncoding(ENC_UTF16_LE);
        // One functor converts all three values below, so state left over from one value would
        // show up in the next.
        CToSqlDiffEncodingFunctor functor(*c, *target.metadata, nullptr);
        // The source has 4 bytes but 3 characters, as C3 A9 is one character in UTF-8. It fills
        // the column of 3 exactly and becomes 6 bytes of UTF-16.
        Outcome out = Run(functor, "ab\xC3\xA9", target);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ("a\0b\0\xE9\0"s, out.bytes);
        EXPECT_EQ(6, out.length);
        // The kept stream converter serves the next value; a value beyond the column is 22001
        // with a produced length of 0.
        out = Run(functor, "abcdefgh", target);
        EXPECT_EQ("22001", out.outcome);
        EXPECT_EQ(0, out.length);
        // After the rejected value the functor must start afresh: nothing of "abcdefgh" may appear
        // in front of this text.
        out = Run(functor, "xyz", target);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ(Wide("xyz"), out.bytes);
    }

    // The column size counts characters, not bytes: more characters are 22001 whatever the bytes,
    // and as many in longer encodings fit.
    TEST_F(CToSqlCharFunctor, ColumnSizeCountsCharacters)
    {
        AutoPtr<SqlCTypeMetadata> c = MakeC(SQL_C_CHAR);
        AutoPtr<SqlCTypeMetadata> w = MakeC(SQL_C_WCHAR);
        // One character above U+FFFF, which takes 4 bytes in UTF-8.
        const std::string emoji = "\xF0\x9F\x98\x80";
        // The same character as a surrogate pair: two code units, low byte first, that must count
        // as one character. The suffix keeps the zero byte inside it.
        const std::string wideEmoji = "\x3D\xD8\x00\xDE"s;
        // Every case uses a column size of 3. The accepted text of C3 A9, the emoji and z is 7
        // bytes but 3 characters, while "abcd" is only 4 bytes but 4 characters and fails. Three
        // wide emoji are 6 code units and still fit, so neither bytes nor code units may be
        // counted.
        const struct
        {
            bool wideSource;
            std::int16_t sqlType;
            EncodingType sqlEncoding;
            std::string text;
            const char* outcome;
        } cases[] = {
            {false, SQL_VARCHAR, ENC_UTF8, "abcdefgh", "22001"},
            {false, SQL_VARCHAR, ENC_UTF8, "abcd", "22001"},
            {false, SQL_VARCHAR, ENC_UTF8, "abc", ""},
            {false, SQL_VARCHAR, ENC_UTF8, "\xC3\xA9" + emoji + "z", ""},
            {false, SQL_VARCHAR, ENC_UTF8, "\xC3\xA9" + emoji + "zz", "22001"},
            {true, SQL_WVARCHAR, ENC_UTF16_LE, wideEmoji + wideEmoji + wideEmoji, ""},
            {true, SQL_WVARCHAR, ENC_UTF16_LE, Wide("abcd"), "22001"},
            {false, SQL_WVARCHAR, ENC_UTF16_LE, "abcd", "22001"},
            {false, SQL_WVARCHAR, ENC_UTF16_LE, emoji + emoji + "a", ""},
            {true, SQL_VARCHAR, ENC_UTF8, wideEmoji + Wide("ab"), ""},
            {true, SQL_VARCHAR, ENC_UTF8, wideEmoji + Wide("abc"), "22001"},
        };
        for (const auto& k : cases)
        {
            ConversionTest::SqlValue target = MakeSql(k.sqlType);
            target.metadata->SetLength(3);
            target.metadata->SetEncoding(k.sqlEncoding);
            const SqlCTypeMetadata& source = k.wideSource ? *w : *c;
            // Equal encodings use the plain copy and different ones the converter. The column size
            // has to be enforced the same way on both paths.
            const bool same = source.GetEncoding() == k.sqlEncoding;
            Outcome out;
            if (same && (ENC_UTF8 == k.sqlEncoding))
            {
                out = Run<CToSqlIdentEncodingFunctor<1>>(k.text, target, source);
            }
            else if (same)
            {
                out = Run<CToSqlIdentEncodingFunctor<2>>(k.text, target, source);
            }
            else
            {
                out = Run<CToSqlDiffEncodingFunctor>(k.text, target, source);
            }
            EXPECT_EQ(k.outcome, out.outcome) << k.text << " into " << k.sqlType;
            // The text is compared only after a clean conversion, as a rejected value has no full
            // result.
            if ('\0' == k.outcome[0])
            {
                // Both sides are decoded from their own encodings first, because the same text has
                // different bytes in UTF-8 and UTF-16.
                EXPECT_EQ(orvex_wstring(k.text.data(), static_cast<int>(k.text.size()), source.GetEncoding()),
                    orvex_wstring(out.bytes.data(), static_cast<int>(out.bytes.size()), k.sqlEncoding))
                    << k.text;
            }
        }
    }

    TEST_F(CToSqlCharFunctor, Intervals)
    {
        AutoPtr<SqlCTypeMetadata> c = MakeC(SQL_C_CHAR);
        ConversionTest::SqlValue target = MakeSql(SQL_INTERVAL_DAY);
        // The leading field may have at most 2 digits. This is set before the functor is built
        // from the metadata.
        target.metadata->SetIntervalPrecision(2);
        CToSqlFunctor<TDW_C_CHAR, TDW_SQL_INTERVAL_DAY> functor(*c, *target.metadata, nullptr);
        Outcome out = Run(functor, "INTERVAL '12' DAY", target);
        EXPECT_EQ("", out.outcome);
        EXPECT_EQ(static_cast<std::int32_t>(sizeof(TDWSingleFieldInterval)), out.length);
        EXPECT_EQ(12u, ValueOf<TDWSingleFieldInterval>(target).m_value);
        // A bare number is accepted as a count of days, so this fails only because 123 has three
        // digits.
        EXPECT_EQ("22015 TOO_LARGE", Run(functor, "123", target).outcome);
        // The DAY(3) in the literal does not widen the column: its own precision of 2 still
        // decides. The minus sign turns the result into TOO_SMALL.
        EXPECT_EQ("22015 TOO_SMALL", Run(functor, "INTERVAL -'123' DAY(3)", target).outcome);
        // A literal for another interval field is rejected as unreadable and is not converted from
        // hours to days.
        EXPECT_EQ("22018", Run(functor, "INTERVAL '1' HOUR", target).outcome);
    }
}
