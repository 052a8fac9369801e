// Number-to-text writers: tables of exact texts and a round-trip sweep for 17 digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "orvextools/digits.h"
#include "orvextools/modp.h"
#include "orvextools/rounded_digits.h"

namespace {

std::string Dtoa3(double in_v, int in_p) {
    char buf[25];
    int n = modp_dtoa3(in_v, buf, static_cast<uint16_t>(in_p));
    EXPECT_EQ(static_cast<int>(strlen(buf)), n) << in_v;
    return buf;
}

}  // namespace

TEST(ModpIntegers, ExtremesAndZero) {
    char buf[24];
    modp_itoa10(-2147483647 - 1, buf);
    EXPECT_STREQ("-2147483648", buf);
    modp_itoa10(0, buf);
    EXPECT_STREQ("0", buf);
    modp_itoa10(2147483647, buf);
    EXPECT_STREQ("2147483647", buf);
    modp_uitoa10(4294967295u, buf);
    EXPECT_STREQ("4294967295", buf);
    modp_ulitoa10(18446744073709551615ull, buf);
    EXPECT_STREQ("18446744073709551615", buf);
    modp_litoa10(-4294967296ll, buf);
    EXPECT_STREQ("-4294967296", buf);
    modp_litoa10(std::numeric_limits<int64_t>::min(), buf);
    EXPECT_STREQ("-9223372036854775808", buf);
}

// Both integer digit writers (the vector one where SSE2 is there, and the portable one), and both
// seventeen-digit writers with the count of their trailing zeros, against
// std::to_chars: every digit count's edges and random values of every width, with the bytes
// around the digits left untouched.
TEST(DecimalDigits, WritersAgainstToChars) {
    std::vector<uint64_t> values = {0, ~0ull};
    for (uint64_t power = 1; power <= 1000000000000000000ull; power *= 10)
        for (uint64_t value : {power - 1, power, power + 1, 2 * power - 1, 9 * power}) values.push_back(value);
    std::mt19937_64 random(44);
    for (int i = 0; i < 20000; ++i) values.push_back(random() >> (random() % 64));
    // Seventeen digits with any number of trailing zeros.
    for (int i = 0; i < 2000; ++i) {
        const uint64_t unit = Orvex::DECIMAL_POWERS[i % 17];
        values.push_back((10000000000000000ull + random() % 90000000000000000ull) / unit * unit);
    }
    // Seventeen digits whose four groups of four after the first are each 0000, 0001, 1000 or 9999.
    for (uint64_t first : {1ull, 9ull})
        for (int pattern = 0; pattern < 256; ++pattern) {
            uint64_t value = first;
            for (int group = 0; group < 4; ++group)
                value = value * 10000 + std::array<uint64_t, 4>{0, 1, 1000, 9999}[(pattern >> (2 * group)) & 3];
            values.push_back(value);
        }
    for (uint64_t value : values) {
        char expected[24];
        const std::string text(expected, std::to_chars(expected, expected + sizeof(expected), value).ptr);
        const int32_t count = Orvex::DecimalDigitCount(value);
        ASSERT_EQ(static_cast<int32_t>(text.size()), count) << value;
        for (int writer = 0; writer < 2; ++writer) {
            char out[28];
            std::memset(out, '#', sizeof(out));
            if (0 == writer) Orvex::WriteDecimalValue(value, out + 4, count);
            else Orvex::WriteDecimalDigits(value, out + 4, count);
            EXPECT_EQ("####" + text + std::string(24 - text.size(), '#'), std::string(out, sizeof(out)))
                << value << " writer " << writer;
        }
        // Seventeen digits in their two blocks and the count of their trailing zeros, by each writer.
        if (17 == count) {
            const int32_t zeros = static_cast<int32_t>(text.size() - 1 - text.find_last_not_of('0'));
            for (int writer = 0; writer < 3; ++writer) {
                char low[16];
                char high[16];
                const int32_t told = (0 == writer) ? Orvex::WriteSeventeenDigitBlocks<true>(value, low, high)
                    : (1 == writer)                ? Orvex::WriteSeventeenDigitBlocks<false>(value, low, high)
                                                   : Orvex::WriteSeventeenDigitBlocksPortable(value, low, high);
                EXPECT_EQ(zeros, told) << value << " writer " << writer;
                EXPECT_EQ(text.substr(0, 16), std::string(low, 16)) << value << " writer " << writer;
                EXPECT_EQ(text.substr(1), std::string(high, 16)) << value << " writer " << writer;
            }
        }
    }
}

// The run reader ends where the first byte that is not a digit is and gives the run's value, as
// from_chars reads it, from any place of texts of every length up to 30 (digits mixed with bytes
// next to '0' and '9', high bytes and 0), each in a buffer of its own size: the reads stay in it.
TEST(DecimalDigits, RunReaderAgainstFromChars) {
    const char others[] = {'/', ':', '.', '-', 'e', '\0', '\x80', '\xff', '\xb9', '\xc6'};
    std::mt19937_64 random(45);
    for (int i = 0; i < 20000; ++i) {
        const size_t length = random() % 31;
        std::vector<char> text(length);
        for (char& c : text)
            c = (0 != random() % 6) ? static_cast<char>('0' + random() % 10) : others[random() % sizeof(others)];
        const char* const first = text.data();
        const char* const last = first + length;
        for (size_t at = 0; at <= length; ++at) {
            const char* end = first + at;
            while (end != last && *end >= '0' && *end <= '9') ++end;
            uint64_t value = 7;
            ASSERT_EQ(end, Orvex::ReadDigitRun(first, first + at, last, value)) << i << " at " << at;
            const size_t count = static_cast<size_t>(end - (first + at));
            if (count <= 18) {
                uint64_t expected = 0;
                std::from_chars(first + at, end, expected);
                EXPECT_EQ(7 * Orvex::DECIMAL_POWERS[count] + expected, value) << i << " at " << at;
            }
        }
    }
}

TEST(ModpDtoa3, Table) {
    struct Case {
        double v;
        int p;
        const char* text;
    };
    const Case cases[] = {
        {0.1, 17, "0.1"},
        {1.0 / 3, 17, "0.33333333333333332"},
        {123456789.12345679, 17, "123456789.12345679"},
        {100, 17, "100"},
        {2147483647.0, 17, "2147483647"},
        {2147483648.0, 17, "2147483648"},
        {1e-18, 17, "1.0000000000000001e-18"},
        {0.0, 17, "0"},
        {-0.0, 17, "0"},
        {1.0 / 3, 7, "0.3333333"},
        {1234567.891, 7, "1234568"},
        {1e-8, 7, "1e-08"},
        {1.0 / 3, 15, "0.333333333333333"},
        {2.5, 1, "3"},
        {99.99, 3, "100"},
        {0.95, 1, "1"},
        {-1.5, 17, "-1.5"},
        // Below 1 the precision counts significant digits.
        {0.0123456789012345678, 17, "0.012345678901234568"},
        {1.5e-3, 17, "0.0015"},
        {0.00012345678901234567, 17, "0.00012345678901234568"},
        {-0.00012345678901234567, 17, "-0.00012345678901234568"},
        {1.2345678901234567e-06, 17, "0.0000012345678901234568"},
        {1.2345678901234567e-07, 17, "1.2345678901234566e-07"},  // fixed form would not fit
        {1.2345678901234567e-10, 17, "1.2345678901234568e-10"},
        {1.5e-16, 17, "1.5e-16"},
        {1e-17, 17, "1.0000000000000001e-17"},
        {0.012345678, 9, "0.012345678"},
        {static_cast<double>(1.2345678e-8f), 9, "0.0000000123456783"},
        {0.0004, 3, "0.0004"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Dtoa3(c.v, c.p)) << c.v << " p=" << c.p;
}

TEST(ModpDtoa3, SeventeenDigitsReadBack) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> exponent(-20, 31);
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 5; ++i) {
        double v = std::ldexp(0.5 + unit(rng) / 2, exponent(rng));
        if (i & 1)
            v = -v;
        std::string text = Dtoa3(v, 17);
        double back = strtod(text.c_str(), nullptr);
        if (back != v) {
            ++failures;
            ADD_FAILURE() << text << " does not read back as " << std::hexfloat << v;
        }
    }
}

TEST(ModpDtoa, FixedPrecisionTables) {
    struct Case {
        double v;
        int p;
        const char* dtoa;
        const char* dtoa2;
    };
    const Case cases[] = {
        {0.5, 0, "5.000000e-01", "0.5"},
        {2.5, 0, "2", "2"},
        {3.5, 0, "4", "4"},
        {0.125, 2, "0.12", "0.12"},
        {0.375, 2, "0.38", "0.38"},
        {1.5, 3, "1.500", "1.5"},
        {2.0, 3, "2.000", "2"},
        {0.0, 2, "0.000000e+00", "0"},
        {-0.0, 2, "-0.000000e+00", "-0"},
        {9.9999, 3, "10.000", "10"},
        {-12.25, 1, "-12.2", "-12.2"},
        {3e9, 2, "3.000000e+09", "3e+09"},
    };
    char buf[30];
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(strlen(c.dtoa)), modp_dtoa(c.v, buf, c.p)) << c.v;
        EXPECT_STREQ(c.dtoa, buf) << c.v << " p=" << c.p;
        modp_dtoa2(c.v, buf, c.p);
        EXPECT_STREQ(c.dtoa2, buf) << c.v << " p=" << c.p;
    }
}

// Beyond the fixed form (above 2147483647, below 10^-p) the text is printf's "%.*g": values of every
// binary exponent with any bits, and values one unit of the last place either side of a decimal
// tie one digit past the precision.
TEST(ModpDtoa3, GeneralFormAgainstPrintf) {
    std::mt19937_64 rng(77);
    std::vector<double> values;
    for (int i = 0; i < 40000; ++i) {
        const uint64_t bits = rng();
        double v = 0;
        std::memcpy(&v, &bits, sizeof(v));
        if (std::isfinite(v))
            values.push_back(v);
    }
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 17);
        const uint64_t lead = 1 + rng() % 9;
        uint64_t tie = lead;
        for (int d = 1; d < digits; ++d)
            tie = tie * 10 + rng() % 10;
        const double v = static_cast<double>(tie * 10 + 5) * std::pow(10.0, static_cast<int>(rng() % 600) - 300);
        values.push_back(std::nextafter(v, 0.0));
        values.push_back(std::nextafter(v, HUGE_VAL));
        values.push_back(-v);
    }
    int checked = 0;
    for (const int p : {1, 7, 9, 15, 16, 17}) {
        for (const double v : values) {
            const double magnitude = std::fabs(v);
            if (!std::isfinite(v) || !(magnitude > 2147483647.0 || (magnitude != 0 && magnitude < std::pow(10.0, -p))))
                continue;
            char expected[48];
            std::snprintf(expected, sizeof(expected), "%.*g", p, v);
            ASSERT_EQ(std::string(expected), Dtoa3(v, p)) << std::hexfloat << v << " p=" << p;
            ++checked;
        }
    }
    EXPECT_GT(checked, 200000);
}

// The rounded digits agree with printf's "%.*e" at every precision, or are declined (where long
// double arithmetic is not the 64-bit kind, as under an emulator); a zero trims to itself.
TEST(RoundedDigits, AgreeWithPrintfOrDecline) {
    std::mt19937_64 rng(5);
    int agreed = 0;
    for (int i = 0; i < 1500; ++i) {
        const uint64_t bits = rng() & 0x7FFFFFFFFFFFFFFFull;
        double v = 0;
        std::memcpy(&v, &bits, sizeof(v));
        if (!std::isfinite(v))
            continue;
        for (int32_t p = 1; p <= 17; ++p) {
            uint64_t digits = 0;
            int32_t exponent = 0;
            if (!Orvex::RoundedDigits(v, p, digits, exponent))
                continue;
            char expected[48];
            std::snprintf(expected, sizeof(expected), "%.*e", p - 1, v);
            std::string mantissa(expected, std::strchr(expected, 'e'));
            mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
            ASSERT_EQ(mantissa, std::to_string(digits)) << std::hexfloat << v << " p=" << p;
            ASSERT_EQ(std::atoi(std::strchr(expected, 'e') + 1), exponent) << std::hexfloat << v << " p=" << p;
            ++agreed;
        }
    }
    uint64_t zero = 0;
    int32_t count = 5;
    Orvex::DropTrailingZeros(zero, count);
    EXPECT_EQ(5, count);
    RecordProperty("agreed", agreed);
}

// At 17 digits the exact-integer route writes what the general route writes, byte for byte, with
// exponents of two digits and of three, nothing past its terminator, and a text that reads
// back as the value: edge values (zeros, subnormals, the fixed form's bounds at 2147483647 and 10^-17, the
// sign's place at 10^-5 and 10^-6, 2^53 and 10^17, powers of ten and their neighbours, ties one
// digit past the seventeenth, carries into a new digit), doubles of any bits, shortest texts read
// back, short decimals as a service sends them, integers below and above 2^53, every decimal
// exponent with significands near its powers of ten and at halves, every power of two and its
// neighbours, ties at the fixed form's last digit for every count of integer digits, decimals at
// the 17th digit's rounding edge, digit counts of 1 to 17 in the exponent form, and the value
// spreads of the page benchmark and of the stand-in's seeded tables, random significands where the
// exact route's form changes: over a million values, each either sign.
TEST(ModpDtoa3, SeventeenDigitRouteAsTheGeneralRoute) {
    std::vector<double> values = {0.0, -0.0, 5e-324, -2.2250738585072009e-308, 2.2250738585072014e-308,
        2147483647.0, 2147483647.5, 2147483648.0, 2147483646.9999998, 1e-17, 9.9999999999999998e-18, 1e-5,
        0.00001234, 9.9999999999999991e-6, 1e-6, 9.9999999999999995e-7, 0.1, 0.3, 1.0 / 3, 2.0 / 3, 0.5, 1.5,
        9.9999999999999982, 99999999.999999985, 999999999999999.88, 1234567890123456.25, 1234567890123456.75,
        1e15, 1e16, 1e17, 9.9999999999999984e16, 9007199254740992.0, 9007199254740993.0, 9007199254740994.0,
        1.7976931348623157e308, 123456789.12345679, 4.35, 0.1 + 0.2, 1e-6, 1e-7, 1e-11, 1e-12,
        123456789012345.6, 1234567890123456.7, 12345678901234567.0, 0.99999999999999989, 999999999.99999988,
        9.9999999999999999e22, 1e23, 4.9406564584124654e-324, 2.2250738585072009e-308, 1e-320, 1e308};
    for (int e = -325; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        double up = p;
        double down = p;
        for (int n = 0; n < 4; ++n) {
            values.insert(values.end(), {up, down, 9.5 * up, 0.95 * down, 5 * up, 0.5 * down});
            up = std::nextafter(up, HUGE_VAL);
            down = std::nextafter(down, 0.0);
        }
    }
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), 3 * p, 1.5 * p});
    }
    // Exact ties one digit past the seventeenth: M 2^-(k+1) with M 5^k odd, M 5^k / 2 of 17 digits.
    std::mt19937_64 rng(38);
    // Ties at the fixed form's last digit: an integer part of d digits (below 2^31) and an odd
    // multiple of 2^-(f+1) for f = 17 - d fraction digits, half a unit of the last between two.
    for (int d = 1; d <= 10; ++d) {
        const int f = 17 - d;
        for (int i = 0; i < 500; ++i) {
            const uint64_t low = (d == 1) ? 1 : static_cast<uint64_t>(std::pow(10.0, d - 1));
            const uint64_t whole = std::min<uint64_t>(low + rng() % (9 * low), 2147483647u);
            const uint64_t odd = (rng() % (1ull << std::min(f + 1, 20))) | 1;
            values.push_back(static_cast<double>(whole) + std::ldexp(static_cast<double>(odd), -(f + 1)));
        }
    }
    // Decimals whose 18th digit is 4, 5 or 6, alone (a decimal half) or with more after it, at any
    // decimal exponent: the doubles nearest them lie at the 17th digit's rounding edge.
    for (int i = 0; i < 90000; ++i) {
        char text[48];
        const unsigned long long head = 10000000000000000ull + rng() % 90000000000000000ull;
        const int edge = 4 + static_cast<int>(rng() % 3);
        const int exponent = -340 + static_cast<int>(rng() % 630);
        if (rng() & 1)
            std::snprintf(text, sizeof(text), "%llu%de%d", head, edge, exponent);
        else
            std::snprintf(text, sizeof(text), "%llu%d%03ue%d", head, edge, static_cast<unsigned>(rng() % 1000),
                exponent - 3);
        values.push_back(std::strtod(text, nullptr));
    }
    // Exponent forms of 1 to 17 digits at every decimal exponent of the exponent form.
    for (int i = 0; i < 20000; ++i) {
        char text[40];
        const int digits = 1 + static_cast<int>(rng() % 17);
        const int exponent = (rng() & 1) ? -324 + static_cast<int>(rng() % 318) : 17 + static_cast<int>(rng() % 292);
        std::snprintf(text, sizeof(text), "%.*fe%d", digits - 1, 1 + static_cast<double>(rng() % 900000000) / 1e8,
            exponent);
        values.push_back(std::strtod(text, nullptr));
    }
    // Random significands at every binary exponent whose decimal estimate lies where the exact
    // route's form changes: decimal exponents of about 13 to 18 (fixed form to exponent form) and
    // -10 to -4 (the exponent form, the general route and the fixed route, by sign).
    for (int e = -30; e <= 63; e = (e == -13) ? 43 : e + 1) {
        for (int i = 0; i < 1500; ++i)
            values.push_back(std::ldexp(static_cast<double>((rng() >> 11) | (1ull << 52)), e - 52));
    }
    for (int k = 1; k <= 7; ++k) {
        uint64_t power = 1;
        for (int i = 0; i < k; ++i)
            power *= 5;
        for (int i = 0; i < 2000; ++i) {
            const uint64_t m = (2 * (10000000000000000ull + rng() % 90000000000000000ull) / power) | 1;
            if (m < (1ull << 53))
                values.push_back(std::ldexp(static_cast<double>(m), -(k + 1)));
        }
    }
    for (int i = 0; i < 120000; ++i) {
        const uint64_t bits = rng();
        double v = 0;
        std::memcpy(&v, &bits, sizeof(v));
        if (!std::isfinite(v))
            continue;
        values.push_back(v);
        char text[32];
        std::snprintf(text, sizeof(text), "%.17g", v);
        std::snprintf(text, sizeof(text), "%.*g", 1 + static_cast<int>(rng() % 17), std::strtod(text, nullptr));
        values.push_back(std::strtod(text, nullptr));
        // A decimal of up to eight digits with up to twelve after the point.
        values.push_back(static_cast<double>(rng() % 100000000) / std::pow(10.0, static_cast<int>(rng() % 13)));
        // Any bits in the fixed form's range and around it.
        values.push_back(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 100) - 120));
        // Any significand at any binary exponent, subnormals among them.
        values.push_back(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 2150) - 1126));
        // Integers to 2^53 and past it to 10^17, and halves.
        values.push_back(static_cast<double>(rng() % 100000000000000000ull));
        values.push_back(static_cast<double>(rng() >> (11 + rng() % 50)) + 0.5);
        // The page benchmark's values and the stand-in's seeded ones.
        const uint64_t h = rng();
        values.push_back((static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5) * 1e10);
        values.push_back((static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5) * std::pow(10.0, static_cast<int>(h & 63) - 32));
    }
    char fast[32];
    char general[25];
    char wide[32];
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        for (const double signed_v : {v, -v}) {
            std::memset(fast, 0x5A, sizeof(fast));
            const int n = modp_dtoa3(signed_v, fast, 17);
            ASSERT_EQ(modp_dtoa3_general(signed_v, general, 17), n) << std::hexfloat << signed_v;
            ASSERT_STREQ(general, fast) << std::hexfloat << signed_v;
            for (std::size_t b = static_cast<std::size_t>(n) + 1; b < sizeof(fast); ++b)
                ASSERT_EQ(0x5A, fast[b]) << std::hexfloat << signed_v;
            ASSERT_EQ(signed_v, std::strtod(fast, nullptr)) << fast;
            std::string widened = general;
            const std::size_t mark = widened.find('e');
            if (mark != std::string::npos && widened.size() - mark == 4)
                widened.insert(mark + 2, "0");
            std::memset(wide, 0x5A, sizeof(wide));
            const int m = modp_dtoa17(signed_v, wide, 3);
            ASSERT_STREQ(widened.c_str(), wide) << std::hexfloat << signed_v;
            ASSERT_EQ(static_cast<int>(widened.size()), m);
            for (std::size_t b = widened.size() + 1; b < sizeof(wide); ++b)
                ASSERT_EQ(0x5A, wide[b]) << std::hexfloat << signed_v;
        }
    }
    for (const double special : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        std::memset(wide, 0x5A, sizeof(wide));
        EXPECT_EQ(-1, modp_dtoa17(special, wide, 3));
        EXPECT_EQ(0x5A, wide[0]);
    }
}

// Fixed-form texts with the point after every count of integer digits (1 to 17) and 1 to 17
// significant digits, of random digits and of nines that carry: as the general route writes them,
// read back as the value, nothing written past the terminator, either sign (a carry to 10^17 takes
// the exponent form).
TEST(ModpDtoa17, FixedFormAtEveryPointPlace) {
    std::mt19937_64 rng(4717);
    char text[48];
    char fast[40];
    char general[25];
    for (int whole = 1; whole <= 17; ++whole) {
        for (int count = 1; count <= 17; ++count) {
            for (int sample = 0; sample < 40; ++sample) {
                std::string digits;
                for (int i = 0; i < count; ++i)
                    digits += (sample == 0) ? '9' : static_cast<char>('0' + rng() % 10);
                digits[0] = (digits[0] == '0') ? '1' : digits[0];
                digits[count - 1] = (digits[count - 1] == '0') ? '7' : digits[count - 1];
                std::string decimal = digits.substr(0, std::min(count, whole));
                decimal += std::string(static_cast<std::size_t>(std::max(0, whole - count)), '0');
                if (count > whole)
                    decimal += "." + digits.substr(static_cast<std::size_t>(whole));
                const double value = std::strtod(decimal.c_str(), nullptr);
                for (const double v : {value, -value}) {
                    std::memset(fast, 0x5A, sizeof(fast));
                    const int n = modp_dtoa17(v, fast, 2);
                    const int m = modp_dtoa3_general(v, general, 17);
                    std::snprintf(text, sizeof(text), "%s (%s)", general, decimal.c_str());
                    ASSERT_EQ(m, n) << text;
                    ASSERT_STREQ(general, fast) << text;
                    ASSERT_EQ(v, std::strtod(fast, nullptr)) << text;
                    for (std::size_t b = static_cast<std::size_t>(n) + 1; b < sizeof(fast); ++b)
                        ASSERT_EQ(0x5A, fast[b]) << text;
                }
            }
        }
    }
}

// Below 1 the fixed form at every count of zeros after the point and of digits, and from 1 to 2^31
// the values at the ends of every binade, where half a unit of the value is the least against the
// last digit: the general route's text, read back, nothing written past the terminator.
TEST(ModpDtoa17, FixedFormBelowOneAndAtBinadeEnds) {
    std::mt19937_64 rng(5150);
    std::vector<double> values;
    for (int zeros = 0; zeros <= 5; ++zeros) {
        for (int count = 1; count <= 17; ++count) {
            for (int sample = 0; sample < 40; ++sample) {
                std::string decimal = "0." + std::string(static_cast<std::size_t>(zeros), '0');
                for (int i = 0; i < count; ++i)
                    decimal += (sample == 0) ? '9' : static_cast<char>('0' + rng() % 10);
                decimal[2 + zeros] = decimal[2 + zeros] == '0' ? '1' : decimal[2 + zeros];
                values.push_back(std::strtod(decimal.c_str(), nullptr));
            }
        }
    }
    for (int k = 0; k <= 31; ++k) {
        const double p = std::ldexp(1.0, k);
        double up = p;
        double down = p;
        for (int n = 0; n < 64; ++n) {
            values.insert(values.end(), {up, down});
            up = std::nextafter(up, HUGE_VAL);
            down = std::nextafter(down, 0.0);
        }
        for (int n = 0; n < 200; ++n)
            values.push_back(p * (1 + std::ldexp(static_cast<double>(rng() >> 11), -53)));
    }
    char fast[40];
    char general[25];
    for (const double value : values) {
        for (const double v : {value, -value}) {
            std::memset(fast, 0x5A, sizeof(fast));
            const int n = modp_dtoa17(v, fast, 2);
            const int m = modp_dtoa3_general(v, general, 17);
            ASSERT_EQ(m, n) << general;
            ASSERT_STREQ(general, fast);
            ASSERT_EQ(v, std::strtod(fast, nullptr)) << fast;
            for (std::size_t b = static_cast<std::size_t>(n) + 1; b < sizeof(fast); ++b)
                ASSERT_EQ(0x5A, fast[b]) << fast;
        }
    }
}

// The 17-digit text told from a text that reads as the value is the formatter's own, byte for byte,
// its terminator the last byte written, and a text that cannot tell writes nothing; the writer
// given the text writes the formatter's own text whatever the text, with either exponent width: edge texts,
// texts of seeded doubles as "%.17g", as the shortest that reads back and at fewer digits, with and
// without a final ".0", and seeded decimal texts of any shape. The forms a service sends are told
// far more often than not.
TEST(ModpDtoa17FromText, TheFormattersTextOrNothing) {
    std::vector<std::string> texts = {"0", "-0", "0.0", "-0.0", "0.1", "-0.1", "0.10000000000000001", "1.5", "12.0",
        "12", "-7", "1.50", "01.5", "00", ".5", "+.5", "-.5", "5.", "+1.5", " 1.5", "1.5e0", "12e2", "-12e2", "12e+2", "1200", "1200.0", "0012", "1e-05", "1E5", "5e-324",
        "2.2250738585072014e-308", "1e-17", "0.00001", "-0.00001", "0.000001", "-0.000001", "0.0000012345678901234568",
        "0.0099999999999999999", "0.012345678901234568", "2147483647", "2147483647.5", "2147483647.9999998",
        "2147483648", "2147483648.0039062", "2147483648.0039063", "-4294967295.5", "9999999999.9999999",
        "99999999999.999999", "4503599627370495.5", "4503599627370497", "9007199254740991", "9007199254740992",
        "9007199254740993", "123456789012345678", "1e+16", "3.141592653589793", "0.30000000000000004",
        "1234567890.1234567", "-1234567890.1234567", "NaN", "-Infinity", "Infinity", "1.7976931348623157e+308",
        "1.2345678901234e-1", "-1.2345678901234e-1", "0.123456789012 34", "0.1234567890123:4", "0.12345678901234567",
        "0.0001234567890123456", "0.00012345678901234567", "0.000x1234567890123456", "12345.678901234567"};
    std::mt19937_64 rng(3917);
    for (int i = 0; i < 60000; ++i) {
        const uint64_t h = rng();
        // The page benchmark's spread, then any exponent around the fixed form's range.
        const double v = (static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5) *
                         ((i & 1) ? 1e10 : std::pow(10.0, static_cast<int>(rng() % 44) - 24));
        char text[48];
        std::snprintf(text, sizeof(text), "%.17g", v);
        texts.emplace_back(text);
        *std::to_chars(text, text + sizeof(text) - 1, v).ptr = '\0';
        texts.emplace_back(text);
        if (std::strchr(text, '.') == nullptr && std::strchr(text, 'e') == nullptr)
            texts.emplace_back(std::string(text) + ".0");
        std::snprintf(text, sizeof(text), "%.*f", static_cast<int>(rng() % 12), v);
        texts.emplace_back(text);
        // Digits of any count either side of the point, leading and final zeros among them.
        std::string any = (rng() & 1) ? "-" : "";
        for (int d = static_cast<int>(rng() % 17); d >= 0; --d)
            any += static_cast<char>('0' + ((rng() % 3) ? rng() % 10 : 0));
        if (rng() % 4) {
            any += '.';
            for (int d = static_cast<int>(rng() % 23); d >= 0; --d)
                any += static_cast<char>('0' + rng() % 10);
        }
        texts.push_back(any);
    }
    int told = 0;
    int plain = 0;
    int toldPlain = 0;
    const auto writesTheFormattersText = [](double in_value, const std::string& in_text) {
        for (const int exponentDigits : {2, 3}) {
            char own[25];
            const int n = modp_dtoa17(in_value, own, exponentDigits);
            char out[40];
            std::memset(out, 0x5A, sizeof(out));
            ASSERT_EQ(n, modp_dtoa17_of_text(in_value, in_text.data(), in_text.size(), out, exponentDigits)) << in_text;
            if (n >= 0) {
                ASSERT_STREQ(own, out) << in_text;
            }
            for (std::size_t b = static_cast<std::size_t>(n < 0 ? 0 : n + 1); b < sizeof(out); ++b)
                ASSERT_EQ(0x5A, out[b]) << in_text;
            // The counted form writes the same and counts exactly the texts told.
            if (modp_dtoa17_may_tell(in_value)) {
                char fromText[40];
                const bool tells = modp_dtoa17_from_text(in_value, in_text.data(), in_text.size(), fromText) >= 0;
                unsigned counted = 7;
                std::memset(out, 0x5A, sizeof(out));
                ASSERT_EQ(n, modp_dtoa17_told_counted(in_value, in_text.data(), in_text.size(), out, exponentDigits, &counted))
                    << in_text;
                ASSERT_STREQ(own, out) << in_text;
                ASSERT_EQ(tells ? 8u : 7u, counted) << in_text;
            }
        }
    };
    for (const std::string& text : texts) {
        const double v = std::strtod(text.c_str(), nullptr);
        writesTheFormattersText(v, text);
        writesTheFormattersText(-v, text);
        char expected[25];
        const int n = modp_dtoa3(v, expected, 17);
        char out[40];
        std::memset(out, 0x5A, sizeof(out));
        const int m = modp_dtoa17_from_text(v, text.data(), text.size(), out);
        if (m < 0) {
            ASSERT_EQ(-1, m) << text;
            for (const char c : out)
                ASSERT_EQ(0x5A, c) << text;
        } else {
            ASSERT_EQ(n, m) << text;
            ASSERT_STREQ(expected, out) << text;
            for (std::size_t b = static_cast<std::size_t>(m) + 1; b < sizeof(out); ++b)
                ASSERT_EQ(0x5A, out[b]) << text;
            ++told;
        }
        // A value the inline test refuses has no text told but zero's, which modp_dtoa17 writes.
        if (!modp_dtoa17_may_tell(v) && v != 0) {
            ASSERT_EQ(-1, m) << text;
        }
        // The formatter's own text of a value from 1 to 2^53 (where the double product's digits
        // are nearly always the formatter's).
        if (std::string(expected, static_cast<std::size_t>(n)) == text && std::fabs(v) >= 1 &&
            std::fabs(v) < 9007199254740992.0) {
            ++plain;
            toldPlain += (m >= 0) ? 1 : 0;
        }
    }
    // The formatter's own texts with zeros after the point before their 17 digits are told too.
    for (const double v : {1.2345678901234567e-3, -9.8765432109876543e-4, 3.3e-5, -1.0000000000000002e-5}) {
        char own[25];
        const int n = modp_dtoa3(v, own, 17);
        char out[25];
        ASSERT_EQ(n, modp_dtoa17_from_text(v, own, static_cast<std::size_t>(n), out)) << own;
        ASSERT_STREQ(own, out);
    }
    // A byte that is not a digit is never read as one: the formatter's own text with a digit pair
    // "x0" in its last 16 bytes written "(x-1):" (which a read of ':' as 10 would take for the same
    // digits) is not told.
    int garbled = 0;
    for (int i = 0; i < 4000; ++i) {
        const double v = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 70) - 80);
        char own[25];
        const int n = modp_dtoa3(v, own, 17);
        const char* const point = std::strchr(own, '.');
        if (n < 16 || point == nullptr)
            continue;
        for (int at = n - 16; at + 1 < n; at += 2) {
            if (own + at > point && own[at] >= '1' && own[at] <= '9' && own[at + 1] == '0') {
                std::string text(own, static_cast<std::size_t>(n));
                text[static_cast<std::size_t>(at)] = static_cast<char>(own[at] - 1);
                text[static_cast<std::size_t>(at) + 1] = ':';
                char out[25];
                ASSERT_EQ(-1, modp_dtoa17_from_text(v, text.data(), text.size(), out)) << text;
                writesTheFormattersText(v, text);
                ++garbled;
            }
        }
    }
    EXPECT_GT(garbled, 1000);
    RecordProperty("told", told);
    EXPECT_GT(told, static_cast<int>(texts.size()) / 3);
    EXPECT_GT(plain, 30000);
    EXPECT_GE(toldPlain * 1000ll, plain * 999ll);
}

namespace {

// The values' run texts into buffers in an order of their own, for exponents of 2 and 3 digits:
// each text, length and the bytes after its terminator as modp_dtoa17 writes that value alone.
void ExpectEachTextAsAlone(const std::vector<double>& in_values, std::mt19937_64& io_rng) {
    const int BUF = 32;
    const uint32_t count = static_cast<uint32_t>(in_values.size());
    std::vector<uint32_t> slot(count);
    for (uint32_t i = 0; i < count; ++i)
        slot[i] = i;
    std::shuffle(slot.begin(), slot.end(), io_rng);
    std::vector<char> space(static_cast<std::size_t>(count) * BUF, 0x5A);
    std::vector<char*> outs(count);
    for (uint32_t i = 0; i < count; ++i)
        outs[i] = space.data() + static_cast<std::size_t>(slot[i]) * BUF;
    for (const int exponentDigits : {2, 3}) {
        std::fill(space.begin(), space.end(), 0x5A);
        std::vector<int> lengths(count, -7);
        EXPECT_LE(modp_dtoa17_run(in_values.data(), count, outs.data(), lengths.data(), exponentDigits), count);
        for (uint32_t i = 0; i < count; ++i) {
            char alone[BUF];
            std::memset(alone, 0x5A, sizeof(alone));
            const int length = modp_dtoa17(in_values[i], alone, exponentDigits);
            if (length != lengths[i] || 0 != std::memcmp(alone, outs[i], BUF)) {
                ADD_FAILURE() << std::hexfloat << in_values[i] << " " << alone << " (" << length << ") against "
                              << std::string(outs[i], BUF) << " (" << lengths[i] << ")";
                return;
            }
        }
    }
}

}  // namespace

// A run of values mixing either zero, NaN and the infinities, both signs and every form (the fixed
// form below 1 and above, the exact digits' fixed form, the exponent form, the form told late near
// 10^16 and 10^17, subnormals and the ends of the range), of 1 to 300 values (past the run's blocks
// of 128): each text as modp_dtoa17 writes that value alone.
TEST(ModpDtoa17Run, EachTextAsTheSingleValueWriter) {
    std::vector<double> table = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::nan(""), 1e-6, 9.9999999999999995e-7, 1e-5,
        0.00001234, 0.1, 0.3, 1.0 / 3, 0.5, 1.0, 1.5, 9.9999999999999982, 123456789.12345679, 2147483646.9999998,
        2147483647.0, 2147483648.0, 999999999999999.88, 1234567890123456.25, 9007199254740993.0, 1e16,
        9.9999999999999984e16, 1e17, 12345678901234567.0, 1e23, 1e-17, 1e-7, 1e-300, 5e-324, 2.2250738585072014e-308,
        1.7976931348623157e308};
    std::mt19937_64 rng(1717);
    for (int i = 0; i < 400; ++i) {
        table.push_back(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 130));
        table.push_back(static_cast<double>(rng() % 100000) / 1000.0);
    }
    const std::size_t base = table.size();
    for (std::size_t i = 0; i < base; ++i)
        table.push_back(-table[i]);
    for (const uint32_t count : {1u, 2u, 7u, 127u, 128u, 129u, 300u}) {
        for (int round = 0; round < 8; ++round) {
            std::vector<double> values(count);
            for (uint32_t i = 0; i < count; ++i)
                values[i] = table[rng() % table.size()];
            ExpectEachTextAsAlone(values, rng);
            if (HasFailure())
                return;
        }
    }
}

// Big runs of random bit patterns over the whole range (NaNs with payloads and subnormals among
// them), and of random significands with the exponents around the fixed form's (10^-6 to 2^31) and
// the exact digits' fixed form (to 10^17): each text as modp_dtoa17's alone.
TEST(ModpDtoa17Run, RandomBitsAsTheSingleValueWriter) {
    std::mt19937_64 rng(0x17D70A);
    const auto valueOf = [](uint64_t in_bits) {
        double value = 0;
        std::memcpy(&value, &in_bits, sizeof(value));
        return value;
    };
    for (int stream = 0; stream < 2; ++stream) {
        for (const uint32_t count : {1000u, 4099u, 65536u}) {
            std::vector<double> values(count);
            for (double& value : values) {
                const uint64_t bits = rng();
                value = (0 == stream) ? valueOf(bits)
                                      : valueOf((bits & 0x800FFFFFFFFFFFFFull) | ((990 + rng() % 100) << 52));
            }
            ExpectEachTextAsAlone(values, rng);
            if (HasFailure())
                return;
        }
    }
}

// Runs that mix the writer's routes in every proportion, from all of one route to an even mix: the
// fixed form either side of 1 and at its ends, the exact digits' fixed form (2^31 to 10^16), the
// exponent form, decimals one past the 17th digit at a rounding edge (near a tie, where the exact
// digits may decline), subnormals, zeros, NaN and the infinities. Each text as modp_dtoa17's alone,
// and each finite value's text reads back as it by strtod (either zero's as 0).
TEST(ModpDtoa17Run, RoutesMixedInEveryProportion) {
    std::mt19937_64 rng(0xB47C4);
    const auto draw = [&rng](int in_route) -> double {
        const double sign = (rng() & 1) ? -1.0 : 1.0;
        const double unit = static_cast<double>(rng() >> 11) / 9007199254740992.0;
        switch (in_route) {
        case 0:
            return sign * (1 + unit * std::pow(2.0, static_cast<int>(rng() % 31)));
        case 1:
            return sign * unit * std::pow(10.0, -static_cast<int>(rng() % 6));
        case 2:
            return sign * std::ldexp(1 + unit, 31 + static_cast<int>(rng() % 23));
        case 3:
            return sign * (0.5 + unit) * std::pow(10.0, static_cast<int>(rng() % 600) - 300);
        case 4: {
            char text[48];
            const unsigned long long head = 10000000000000000ull + rng() % 90000000000000000ull;
            std::snprintf(text, sizeof(text), "%llu%de%d", head, 4 + static_cast<int>(rng() % 3),
                -330 + static_cast<int>(rng() % 640));
            return sign * std::strtod(text, nullptr);
        }
        case 5: {
            static const double ends[] = {1e-6, 9.9999999999999995e-7, 1e-5, 9.9999999999999991e-6, 1.0,
                0.99999999999999989, 2147483647.0, 2147483647.5, 2147483648.0, 1e16, 9.9999999999999984e16, 1e17,
                9007199254740992.0, 0.0, 1e-310, 5e-324, HUGE_VAL, std::nan("")};
            return sign * ends[rng() % (sizeof(ends) / sizeof(ends[0]))];
        }
        default:
            return sign * std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 2150) - 1126);
        }
    };
    const int ROUTES = 7;
    // Mixes 0 to 6 draw from one route alone, 7 to 13 from one route three times in four, the
    // last from all alike.
    for (int mix = 0; mix < 2 * ROUTES + 1; ++mix) {
        std::vector<double> values(static_cast<std::size_t>(1000 + rng() % 40000));
        for (double& value : values) {
            const int any = static_cast<int>(rng() % ROUTES);
            const int route = mix < ROUTES ? mix : (mix < 2 * ROUTES && rng() % 4 != 0 ? mix - ROUTES : any);
            value = draw(route);
        }
        ExpectEachTextAsAlone(values, rng);
        if (HasFailure())
            return;
        std::vector<char> space(values.size() * 32);
        std::vector<char*> outs(values.size());
        std::vector<int> lengths(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            outs[i] = space.data() + 32 * i;
        modp_dtoa17_run(values.data(), static_cast<uint32_t>(values.size()), outs.data(), lengths.data(), 3);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!std::isfinite(values[i]))
                continue;
            ASSERT_EQ(static_cast<int>(std::strlen(outs[i])), lengths[i]) << std::hexfloat << values[i];
            // Either zero is written "0".
            ASSERT_EQ(values[i], std::strtod(outs[i], nullptr)) << std::hexfloat << values[i] << " " << outs[i];
        }
    }
}
