// Exact numbers as text: the shared formatter (rooms, flags, terminator, wide encodings), the
// number-to-text functors, and a seeded comparison with GMP's digits.
#include <cstdint>
#include <random>
#include <string>

#include <gmp.h>
#include <gtest/gtest.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlNumberToTextFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"

#include "CToSqlNumSrcTestSupport.h"

namespace
{
    using namespace CToSqlNumSrcTest;
    namespace NTC = Orvex::Support::NumericTypesConversion;

    // Splits a signed number into the magnitude and sign that the exact type takes. Negating in
    // unsigned arithmetic also works for the smallest long long, whose positive counterpart does
    // not fit the signed type. The scale counts the digits after the point, so 12345 with 2 is
    // 123.45 and 12 with -3 is 12000.
    TDWExactNumericType Value(long long in_value, std::int32_t in_scale)
    {
        const bool negative = in_value < 0;
        const unsigned long long magnitude =
            negative ? (0 - static_cast<unsigned long long>(in_value)) : static_cast<unsigned long long>(in_value);
        return TDWExactNumericType(magnitude, in_scale, static_cast<std::int16_t>(negative ? -1 : 1));
    }

    // The room is the length passed in, counted in bytes and including the terminator when one is
    // asked for. When ok is false, the text is not compared and the target must be untouched.
    struct FormatCase
    {
        long long value;
        std::int32_t scale;
        bool keepLeadingZero;
        bool truncateZero;
        int room;
        bool terminate;
        const char* text;
        const char* result;
        bool ok;
    };

    TEST(CToSqlNumberToTextFormat, NarrowRoomsAndFlags)
    {
        // Digits after the point may be cut with a warning, but the integral part must fit whole:
        // 123.45 gives 123.4 in a room of 5, 123 in 4 and 3, and an error in 2. The flag
        // truncateZero acts on the value zero only, so 1.50 keeps its last digit, and for zero it
        // wins over keepLeadingZero, giving a bare 0.
        const FormatCase cases[] = {
            {12345, 2, false, false, 6, false, "123.45", "", true},
            {12345, 2, false, false, 5, false, "123.4", "01004", true},
            // A cut never ends with the point.
            {12345, 2, false, false, 4, false, "123", "01004", true},
            {12345, 2, false, false, 3, false, "123", "01004", true},
            {12345, 2, false, false, 2, false, "", "22003 INVALID", false},
            {-12345, 2, false, false, 7, false, "-123.45", "", true},
            {-12345, 2, false, false, 3, false, "", "22003 INVALID", false},
            {-5, 1, false, false, 3, false, "0", "01004", true},
            {-5, 1, false, false, 4, false, "-.5", "", true},
            {-5, 1, true, false, 4, false, "-0.5", "", true},
            {55, 2, true, false, 3, false, "0.5", "01004", true},
            {55, 2, false, false, 3, false, ".55", "", true},
            {5, 2, false, false, 10, false, ".05", "", true},
            {5, 2, true, false, 10, false, "0.05", "", true},
            {-5, 2, false, false, 10, false, "-.05", "", true},
            {150, 2, false, true, 10, false, "1.50", "", true},
            {12, -3, false, false, 10, false, "12000", "", true},
            {12, -3, false, false, 4, false, "", "22003 INVALID", false},
            {0, 3, false, false, 2, false, ".0", "01004", true},
            {0, 3, true, false, 2, false, "0.", "01004", true},
            {0, 3, false, false, 1, false, "0", "01004", true},
            {0, 3, false, true, 1, false, "0", "", true},
            {0, 2, false, false, 10, false, ".00", "", true},
            {0, 2, true, false, 10, false, "0.00", "", true},
            {0, 2, true, true, 10, false, "0", "", true},
            {0, 0, false, false, 1, false, "0", "", true},
            {0, -2, false, false, 1, false, "0", "", true},
            {0, 0, false, false, 0, false, "", "22003 INVALID", false},
            // With a terminator the room holds it too.
            {12345, 2, false, false, 5, true, "123", "01004", true},
            {12345, 2, false, false, 7, true, "123.45", "", true},
            {12345, 2, false, false, 3, true, "", "22003 INVALID", false},
            {-5, 1, false, false, 4, true, "0", "01004", true},
            {0, 3, false, false, 3, true, ".0", "01004", true},
        };
        for (const FormatCase& c : cases)
        {
            const TDWExactNumericType value = Value(c.value, c.scale);
            char target[64];
            // The filler shows which bytes the formatter left alone. The array is larger than the
            // rooms in the table, so the byte just after the text can be inspected as well.
            std::memset(target, '#', sizeof(target));
            int length = c.room;
            LastPost listener;
            const bool ok = NTC::ConvertExactNumericToChar(
                &value, 0, target, length, listener, c.keepLeadingZero, c.truncateZero, c.terminate);
            SCOPED_TRACE(std::to_string(c.value) + "e-" + std::to_string(c.scale) + " room " + std::to_string(c.room));
            EXPECT_EQ(c.ok, ok);
            EXPECT_EQ(c.result, listener.m_last);
            if (ok)
            {
                EXPECT_EQ(c.text, std::string(target, static_cast<std::size_t>(length)));
                // The returned length does not count the terminator. Without one, the byte after
                // the text must still be the filler, which shows that the formatter did not write
                // there.
                EXPECT_EQ(c.terminate ? '\0' : '#', target[length]);
            }
            else
            {
                // Nothing written, the length left as it was.
                EXPECT_EQ(c.room, length);
                EXPECT_EQ('#', target[0]);
            }
        }
    }

    // With no target the formatter only reports a length. For 123.45 the narrow form answers 3,
    // the integral digits, and the wide one 12, six characters of two bytes each.
    TEST(CToSqlNumberToTextFormat, NullTargetAndWideEncodings)
    {
        const TDWExactNumericType value = Value(12345, 2);
        LastPost listener;
        int length = 20;
        // The narrow form reports the integral part's room, the wide one the whole text.
        EXPECT_TRUE(NTC::ConvertExactNumericToChar(&value, 0, nullptr, length, listener, false, false, false));
        EXPECT_EQ(3, length);
        length = 20;
        EXPECT_TRUE(NTC::ConvertExactNumericToWChar(&value, 0, nullptr, length, ENC_UTF16_LE, listener, false, false, false));
        EXPECT_EQ(12, length);
        // The same listener served both calls, so neither of them may have posted a result.
        EXPECT_EQ("", listener.m_last);

        // Rooms are in bytes and only whole units can be used. In UTF-16, 11 bytes hold five
        // units, so the text is 123.4 and one byte is left over. In UTF-32, 19 bytes hold four
        // units, but the fourth would be the point, so 123 remains. Five bytes of UTF-16 hold two
        // units, too few for the three integral digits.
        const struct
        {
            EncodingType encoding;
            int room;
            const char* text;
            int width;
            bool big;
            const char* result;
        } cases[] = {
            {ENC_UTF16_LE, 20, "123.45", 2, false, ""},
            {ENC_UTF16_BE, 11, "123.4", 2, true, "01004"},
            {ENC_UTF32_LE, 24, "123.45", 4, false, ""},
            {ENC_UTF32_BE, 19, "123", 4, true, "01004"},
            {ENC_UTF8, 6, "123.45", 1, false, ""},
            {ENC_UTF16_LE, 5, "", 2, false, "22003 INVALID"},
        };
        for (const auto& c : cases)
        {
            unsigned char target[64];
            // A nonzero filler proves that the zero bytes inside the wide characters were written
            // by the converter and were not there before.
            std::memset(target, 0xEE, sizeof(target));
            int bytes = c.room;
            LastPost post;
            NTC::ConvertExactNumericToWChar(&value, 0, target, bytes, c.encoding, post, false, false, false);
            SCOPED_TRACE(std::to_string(c.encoding) + " room " + std::to_string(c.room));
            EXPECT_EQ(c.result, post.m_last);
            // The failing row has no text, so only its posted result is checked.
            if (*c.text)
            {
                EXPECT_EQ(Widen(c.text, c.width, c.big), std::string(reinterpret_cast<char*>(target), bytes));
            }
        }
    }

    class CToSqlNumberToTextTest : public NumSrcFixture
    {
    };

    // The column size is counted in characters and the maximum target size in bytes; they share a
    // unit in this table because its targets are narrow.
    struct FunctorCase
    {
        TDWType c;
        std::string source;
        std::int16_t cScale;
        std::int64_t columnSize;
        const char* text;
        const char* result;
        std::int32_t maxTargetSize;
    };

    // Builds the bytes of a numeric struct, lowest byte of the magnitude first. Eight of the
    // sixteen bytes are filled and the rest stay zero. The scale is not stored here; it reaches
    // the functor through the description.
    std::string Num(std::uint64_t in_value, bool in_negative)
    {
        SQL_NUMERIC_STRUCT numeric;
        std::memset(&numeric, 0, sizeof(numeric));
        // In this struct 1 means positive and 0 negative, the reverse of the interval sign.
        numeric.sign = in_negative ? 0 : 1;
        for (int i = 0; i < 8; ++i)
        {
            numeric.val[i] = static_cast<SQLCHAR>(in_value >> (8 * i));
        }
        return Bytes(numeric);
    }

    TEST_F(CToSqlNumberToTextTest, NarrowTargets)
    {
        // The room asked for is the smaller of the column size and a limit set by the C type: 3
        // for an unsigned byte, 11 for a 32-bit integer with its sign, 136 for a numeric. The
        // scale of the description counts for the small integers and the numeric, so 1234 with 2
        // is 12.34 as a short, while the 32-bit integer ignores it and stays 1234. A zero with a
        // negative sign is written without the minus.
        const FunctorCase cases[] = {
            {TDW_C_SLONG, Bytes<std::int32_t>(-2147483647 - 1), 0, 11, "-2147483648", "", 11},
            {TDW_C_SLONG, Bytes<std::int32_t>(-2147483647 - 1), 0, 10, "", "22003 INVALID", 10},
            {TDW_C_UTINYINT, Bytes<std::uint8_t>(255), 0, 200, "255", "", 3},
            {TDW_C_UBIGINT, Bytes<std::uint64_t>(~0ull), 0, 200, "18446744073709551615", "", 20},
            {TDW_C_SBIGINT, Bytes<std::int64_t>(-1), 0, 200, "-1", "", 20},
            {TDW_C_SSHORT, Bytes<std::int16_t>(1234), 2, 200, "12.34", "", 6},
            {TDW_C_TINYINT, Bytes<std::int8_t>(-5), 1, 200, "-.5", "", 4},
            {TDW_C_USHORT, Bytes<std::uint16_t>(7), 3, 200, ".007", "", 5},
            {TDW_C_SLONG, Bytes<std::int32_t>(1234), 2, 200, "1234", "", 11},
            {TDW_C_NUMERIC, Num(12345, false), 2, 6, "123.45", "", 6},
            {TDW_C_NUMERIC, Num(12345, false), 2, 5, "123.4", "01004", 5},
            {TDW_C_NUMERIC, Num(12345, false), 2, 4, "123", "01004", 4},
            {TDW_C_NUMERIC, Num(12345, false), 2, 2, "", "22003 INVALID", 2},
            {TDW_C_NUMERIC, Num(12345, true), 2, 500, "-123.45", "", 136},
            {TDW_C_NUMERIC, Num(0, true), 2, 500, ".00", "", 136},
            {TDW_C_NUMERIC, Num(12, false), -3, 500, "12000", "", 136},
            {TDW_C_SLONG, Bytes<std::int32_t>(5), 0, 0, "", "22003 INVALID", 0},
        };
        for (const FunctorCase& c : cases)
        {
            Desc desc;
            desc.cScale = c.cScale;
            desc.columnSize = c.columnSize;
            Outcome out;
            // The functor is picked by template arguments, so each C type needs its own call. A
            // row with a new C type must get a case here, or the default would take its bytes for
            // a numeric struct.
            switch (c.c)
            {
                case TDW_C_SLONG: out = Run<TDW_C_SLONG, TDW_SQL_VARCHAR>(c.source, desc); break;
                case TDW_C_UTINYINT: out = Run<TDW_C_UTINYINT, TDW_SQL_CHAR>(c.source, desc); break;
                case TDW_C_UBIGINT: out = Run<TDW_C_UBIGINT, TDW_SQL_LONGVARCHAR>(c.source, desc); break;
                case TDW_C_SBIGINT: out = Run<TDW_C_SBIGINT, TDW_SQL_VARCHAR>(c.source, desc); break;
                case TDW_C_SSHORT: out = Run<TDW_C_SSHORT, TDW_SQL_VARCHAR>(c.source, desc); break;
                case TDW_C_TINYINT: out = Run<TDW_C_TINYINT, TDW_SQL_VARCHAR>(c.source, desc); break;
                case TDW_C_USHORT: out = Run<TDW_C_USHORT, TDW_SQL_CHAR>(c.source, desc); break;
                default: out = Run<TDW_C_NUMERIC, TDW_SQL_VARCHAR>(c.source, desc); break;
            }
            SCOPED_TRACE("C type " + std::to_string(c.c) + " column size " + std::to_string(c.columnSize));
            EXPECT_EQ(c.maxTargetSize, out.maxTargetSize);
            EXPECT_EQ(c.result, out.result);
            if (*c.text)
            {
                EXPECT_EQ(c.text, out.bytes);
                // With one byte per character, the produced length equals the number of
                // characters.
                EXPECT_EQ(static_cast<std::int32_t>(std::string(c.text).size()), out.length);
            }
        }
    }

    TEST_F(CToSqlNumberToTextTest, WideTargetsAndFlags)
    {
        Desc desc;
        desc.columnSize = 10;
        desc.sqlEncoding = ENC_UTF16_LE;
        Outcome out = Run<TDW_C_SBIGINT, TDW_SQL_WVARCHAR>(Bytes<std::int64_t>(5), desc);
        // The expected bytes contain zeros, so the string is built with an explicit length;
        // without it the text would end at the first zero.
        EXPECT_EQ(std::string("\x35\x00", 2), out.bytes);
        EXPECT_EQ(2, out.length);
        // Ten characters of two bytes: here the column size is the limit, not the longest text.
        EXPECT_EQ(20, out.maxTargetSize);
        desc.sqlEncoding = ENC_UTF32_BE;
        out = Run<TDW_C_SBIGINT, TDW_SQL_WCHAR>(Bytes<std::int64_t>(5), desc);
        EXPECT_EQ(std::string("\x00\x00\x00\x35", 4), out.bytes);
        EXPECT_EQ(4, out.length);
        // The longest text plus one character, in code units.
        desc.columnSize = 500;
        desc.sqlEncoding = ENC_UTF16_LE;
        // A numeric gives (136 + 1) * 2 = 274 bytes and an unsigned byte (3 + 1) * 2 = 8. The
        // extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ(274, (Run<TDW_C_NUMERIC, TDW_SQL_WLONGVARCHAR>(Num(1, false), desc).maxTargetSize));
        EXPECT_EQ(8, (Run<TDW_C_UTINYINT, TDW_SQL_WLONGVARCHAR>(Bytes<std::uint8_t>(1), desc).maxTargetSize));

        // The builder's flags source decides the two flags.
        Flags flags;
        flags.m_keepLeadingZero = true;
        Desc narrow;
        // With one digit after the point, the stored 5 stands for one half.
        narrow.cScale = 1;
        narrow.columnSize = 20;
        EXPECT_EQ("0.5", (Run<TDW_C_NUMERIC, TDW_SQL_CHAR>(Num(5, false), narrow, &flags).bytes));
        EXPECT_EQ(".5", (Run<TDW_C_NUMERIC, TDW_SQL_CHAR>(Num(5, false), narrow).bytes));
        flags.m_truncateZero = true;
        // Both flags are set by now, and for zero the truncating one decides. Without a flags
        // source, the next check gets the point and one zero.
        EXPECT_EQ("0", (Run<TDW_C_NUMERIC, TDW_SQL_CHAR>(Num(0, false), narrow, &flags).bytes));
        EXPECT_EQ(".0", (Run<TDW_C_NUMERIC, TDW_SQL_CHAR>(Num(0, false), narrow).bytes));
    }

    // The reference text from GMP's digits of the magnitude, with the point placed by hand.
    std::string Reference(const std::string& in_digits, bool in_negative, std::int32_t in_scale, bool in_keepLeadingZero)
    {
        // Zero is handled apart: it has no sign, and a positive scale gives exactly that many
        // zeros after the point. A scale of 2 makes .00, or 0.00 with the leading zero kept.
        if ("0" == in_digits)
        {
            return (in_scale > 0) ? (std::string(in_keepLeadingZero ? "0." : ".") + std::string(in_scale, '0')) : "0";
        }
        std::string text = in_digits;
        if (in_scale <= 0)
        {
            // A negative scale multiplies by a power of ten, so 12 with -3 gets three zeros and
            // becomes 12000.
            text += std::string(static_cast<std::size_t>(-in_scale), '0');
        }
        else
        {
            // Here the value is below one. The digits are padded on the left up to the scale: 5
            // with scale 2 becomes 05 and then .05. When digits and scale are equal in number, as
            // for 55 with 2, no padding is added and the text is .55.
            if (static_cast<std::int32_t>(text.size()) <= in_scale)
            {
                text = std::string(static_cast<std::size_t>(in_scale) - text.size(), '0') + text;
                text = (in_keepLeadingZero ? "0." : ".") + text;
            }
            else
            {
                // The point goes in front of the last digits counted by the scale: 12345 with 2 is
                // split at position 3, giving 123.45.
                text.insert(text.size() - static_cast<std::size_t>(in_scale), ".");
            }
        }
        return (in_negative ? "-" : "") + text;
    }

    TEST(CToSqlNumberToTextFormat, MatchesGmpDigitsOnSeededValues)
    {
        // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
        // value comes back on the next run.
        std::mt19937_64 random(20261217);
        mpz_t magnitude;
        mpz_init(magnitude);
        for (int i = 0; i < 3000; ++i)
        {
            SQL_NUMERIC_STRUCT numeric;
            std::memset(&numeric, 0, sizeof(numeric));
            // Between 0 and 16 bytes are filled, so that short magnitudes turn up as well as full
            // ones. A count of 0 leaves the value zero.
            const int bytes = static_cast<int>(random() % 17);
            for (int b = 0; b < bytes; ++b)
            {
                numeric.val[b] = static_cast<SQLCHAR>(random());
            }
            numeric.sign = (random() % 2) ? 1 : 0;
            // Gives a scale from -10 to 39. The remainder is made an int before the subtraction,
            // since the unsigned type would wrap around below 10.
            const std::int16_t scale = static_cast<std::int16_t>(static_cast<int>(random() % 50) - 10);
            const bool keep = 0 != (random() % 2);
            // Reads the sixteen bytes as single-byte words, least significant first, which matches
            // the layout of the struct.
            mpz_import(magnitude, 16, -1, 1, 0, 0, numeric.val);
            char* digits = mpz_get_str(nullptr, 10, magnitude);
            // The sign is passed on only for a nonzero magnitude, because a negative zero has no
            // minus in the expected text.
            const std::string expected = Reference(digits, (0 != mpz_sgn(magnitude)) && (1 != numeric.sign), scale, keep);
            // GMP allocated this string itself, and its default allocator is malloc, so free is
            // the matching release.
            free(digits);

            const TDWExactNumericType value(numeric, scale);
            char target[256];
            // The room is at most 79, well inside the array, so a cut or an error comes from the
            // room given and not from the buffer.
            const int room = static_cast<int>(random() % 80);
            int length = room;
            LastPost listener;
            const bool ok = NTC::ConvertExactNumericToChar(&value, 0, target, length, listener, keep, false, false);
            SCOPED_TRACE(expected + " room " + std::to_string(room));
            // When the text fits, it must come out whole and without a posted result.
            if (static_cast<int>(expected.size()) <= room)
            {
                ASSERT_TRUE(ok);
                ASSERT_EQ(expected, std::string(target, static_cast<std::size_t>(length)));
                ASSERT_EQ("", listener.m_last);
            }
            else if (ok)
            {
                // A cut keeps a prefix of the text, the integral part whole.
                const std::string written(target, static_cast<std::size_t>(length));
                ASSERT_EQ("01004", listener.m_last);
                const std::size_t point = expected.find('.');
                // Only digits after the point may be lost, so a cut is allowed just for texts that
                // have a point. A whole number that does not fit must fail instead.
                ASSERT_NE(std::string::npos, point);
                // Texts such as .05 or -.5 can shrink to a lone 0, which is not a prefix of them,
                // so the prefix check is skipped. A text that starts with 0 itself goes on to the
                // normal check.
                if (("0" == written) && (expected.size() > 1) && (expected.compare(0, 1, "0") != 0))
                {
                    // The small-number form: the single digit 0.
                    continue;
                }
                ASSERT_EQ(expected.substr(0, written.size()), written);
                // The position of the point is the number of characters before it, sign included,
                // and at least that many must remain. For a text like .05 the position is 0, so
                // the minimum is raised to one character.
                ASSERT_GE(written.size(), std::max<std::size_t>(point, 1));
            }
            else
            {
                // A refused conversion must report that the number does not fit, not a plain
                // truncation.
                ASSERT_EQ("22003 INVALID", listener.m_last);
            }
        }
        mpz_clear(magnitude);
    }
}
