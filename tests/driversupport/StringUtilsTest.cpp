#include "CoreTestSupport.h"

#include "DriverSupport/GeneralUtils/DSStringUtils.h"

#include <gtest/gtest.h>

#include <limits>

using Orvex::DriverSupport::DSStringUtils;
using DsCoreTest::MemoryLogger;
using DsCoreTest::W;

namespace {

const char* const STOI_WARNING = "SessionTimeoutInMilliSeconds: stoi error.";

TEST(DSStringUtilsTest, DurationsWithUnits)
{
    struct Case
    {
        const char* m_text;
        std::int64_t m_expected;
    };
    const Case cases[] = {
        {"250", 250},          {"250ms", 250},        {"2s", 2000},          {"5m", 300000},
        {"5min", 300000},      {"2h", 7200000},       {"1d", 86400000},      {"1500us", 1},
        {"1999us", 1},         {"-1500us", -1},       {"-2s", -2000},        {"+3s", 3000},
        {"0", 0},              {"9223372036854775807ms", std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases)
    {
        MemoryLogger log;
        EXPECT_EQ(c.m_expected, DSStringUtils::ConvertTimeStringToMilliseconds(c.m_text, log)) << c.m_text;
        EXPECT_FALSE(log.Has(STOI_WARNING)) << c.m_text;
    }
}

TEST(DSStringUtilsTest, UnreadableDurationsGiveMinusOneWithTheWarning)
{
    // The last one overflows when multiplied by its unit.
    const char* const texts[] = {"5 s", " 5s", "5S", "s", "5x", "", "ms", "1.5s", "9223372036854775807d"};
    for (const char* text : texts)
    {
        MemoryLogger log;
        EXPECT_EQ(-1, DSStringUtils::ConvertTimeStringToMilliseconds(text, log)) << "[" << text << "]";
        EXPECT_EQ(1u, log.Count(std::string("WARNING SessionTimeoutInMilliSeconds: ") + STOI_WARNING)) << text;
    }
}

TEST(DSStringUtilsTest, NumbersWithMultipliers)
{
    struct Case
    {
        const char* m_text;
        bool m_ok;
        std::uint64_t m_expected;
        const char* m_warning;
    };
    const Case cases[] = {
        {"10", true, 10, nullptr},
        {"  10 K", true, 10240, nullptr},
        {"3G", true, 3221225472ULL, nullptr},
        {"2b", true, 2, nullptr},
        {"7 ", true, 7, nullptr},
        {"1.5G", true, 1, "No matching multiplier found for 1.5G, using default multiplier 1."},
        {"K", false, 0, "Malformed value string: K"},
        {"-5", false, 0, "Malformed value string: -5"},
        {"   ", false, 0, "Malformed value string: "},
        {"", false, 0, "Empty value string."},
        {"18446744073709551615", true, 18446744073709551615ULL, nullptr},
        {"18446744073709551616", false, 0, "Malformed value string: 18446744073709551616"},
        {"17179869184G", false, 0, "Value too large: 17179869184G"},
    };
    for (const Case& c : cases)
    {
        MemoryLogger log;
        std::uint64_t value = 99;
        EXPECT_EQ(c.m_ok, DSStringUtils::ParseNumericValueStrWithMiltiplier(c.m_text, 1, value, nullptr, &log))
            << c.m_text;
        EXPECT_EQ(c.m_ok ? c.m_expected : 99u, value) << c.m_text;
        if (c.m_warning)
        {
            EXPECT_EQ(1u, log.Count(std::string("WARNING ParseNumericValueStrWithMiltiplier: ") + c.m_warning))
                << log.All();
        }
        else
        {
            EXPECT_EQ(0u, log.Count("WARNING")) << log.All();
        }
    }
}

TEST(DSStringUtilsTest, OwnMultiplierMapAndNoLogger)
{
    const DSStringUtils::MultiplierMap map = {{'x', 3}};
    std::uint64_t value = 0;
    EXPECT_TRUE(DSStringUtils::ParseNumericValueStrWithMiltiplier("4x", 1, value, &map, nullptr));
    EXPECT_EQ(12u, value);
    // The default map is not consulted when a map is given.
    EXPECT_TRUE(DSStringUtils::ParseNumericValueStrWithMiltiplier("4K", 5, value, &map, nullptr));
    EXPECT_EQ(20u, value);
}

TEST(DSStringUtilsTest, MaximumFileSizes)
{
    struct Case
    {
        const char* m_text;
        std::uint32_t m_expected;
    };
    const Case cases[] = {
        {"", 7},          {"   ", 7},           {"MB", 7},           {"B", 7},          {"abc", 7},
        {"-1", 7},        {"nan", 7},          {"10", 10},          {"10B", 10},       {"10 KB", 10240},
        {"20M", 20971520}, {"3G", 3221225472U}, {"4G", 4294967295U}, {"3.5G", 4294967295U},
        {"1.5K", 1536},   {"1.5kb", 1536},     {"2 G", 2147483648U}, {"0.5", 0},       {"10M  ", 10485760},
        {"inf", 4294967295U}, {"4294967295", 4294967295U}, {"4294967296", 4294967295U},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_expected, DSStringUtils::ConvertStringToMaxFileSize(c.m_text, 7)) << "[" << c.m_text << "]";
    }
}

TEST(DSStringUtilsTest, TableTypesBecomeAnInClauseBody)
{
    struct Case
    {
        const char* m_list;
        const char* m_expected;
    };
    const Case cases[] = {
        {"TABLE", "'TABLE'"},
        {"TABLE, 'VIEW' ,", "'TABLE', 'VIEW'"},
        {"'TABLE'", "'TABLE'"},
        {" TABLE , VIEW,SYSTEM TABLE", "'TABLE', 'VIEW', 'SYSTEM TABLE'"},
        {"'", "''"},
        {"it's", "'it's'"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(W(c.m_expected), DSStringUtils::ConvertTableTypesListToInClause(W(c.m_list))) << c.m_list;
    }
    EXPECT_TRUE(DSStringUtils::ConvertTableTypesListToInClause(W("%")).IsNull());
    EXPECT_TRUE(DSStringUtils::ConvertTableTypesListToInClause(W("  ")).IsNull());
    EXPECT_TRUE(DSStringUtils::ConvertTableTypesListToInClause(Orvex::Support::orvex_wstring()).IsNull());
}

TEST(DSStringUtilsTest, Escaping)
{
    EXPECT_EQ(W("it''s"), DSStringUtils::EscapeWString(W("it's"), W("'")));
    EXPECT_EQ(W("aXYXYbXYXY"), DSStringUtils::EscapeWString(W("aXYbXY"), W("XY")));
    // Occurrences do not overlap.
    EXPECT_EQ(W("aaaa"), DSStringUtils::EscapeWString(W("aa"), W("aa")));
    EXPECT_EQ(W("abc"), DSStringUtils::EscapeWString(W("abc"), W("")));
    EXPECT_TRUE(DSStringUtils::EscapeWString(Orvex::Support::orvex_wstring(), W("'")).IsNull());
    EXPECT_EQ(W("a''b\\\\c"), DSStringUtils::EscapeCatalogQueryParam(W("a'b\\c")));
    EXPECT_EQ(W("a''b\\c%%"), DSStringUtils::EscapeCatalogQueryParam(W("a'b\\c%"), W("'%")));
}

TEST(DSStringUtilsTest, Split)
{
    struct Case
    {
        const char* m_text;
        char m_delimiter;
        bool m_keepEmpty;
        std::vector<std::string> m_expected;
    };
    const std::vector<Case> cases = {
        {"a;b;", ';', true, {"a", "b", ""}},
        {"a,,b", ',', true, {"a", "", "b"}},
        {"a,", ',', true, {"a", ""}},
        {"", ',', true, {""}},
        {"a,,b", ',', false, {"a", "b"}},
        {"a,", ',', false, {"a"}},
        {"", ',', false, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> tokens = {"kept"};
        DSStringUtils::Split(c.m_text, c.m_delimiter, tokens, c.m_keepEmpty);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.m_expected.begin(), c.m_expected.end());
        EXPECT_EQ(expected, tokens) << c.m_text;
    }
}

TEST(DSStringUtilsTest, IpAddressCharacterClass)
{
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true}, {" ::1 ", true}, {"cafe", true}, {"...", true}, {"", true},  {"   ", true},
        {"fe80::1%lo", false}, {"example.com", false}, {"10.0.0.1:x", false}, {"G", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.second, DSStringUtils::IsIpAddress(c.first)) << "[" << c.first << "]";
    }
}

TEST(DSStringUtilsTest, Utf8Prefixes)
{
    const unsigned char aAcute[] = {'a', 0xC3, 0xA9};
    EXPECT_EQ(3u, DSStringUtils::GetNumBytesToFetchFromUTF8String(aAcute, 3, 2));
    EXPECT_EQ(1u, DSStringUtils::GetNumBytesToFetchFromUTF8String(aAcute, 3, 1));
    EXPECT_EQ(3u, DSStringUtils::GetNumBytesToFetchFromUTF8String(aAcute, 3, 100));
    EXPECT_EQ(0u, DSStringUtils::GetNumBytesToFetchFromUTF8String(aAcute, 0, 2));
    EXPECT_EQ(0u, DSStringUtils::GetNumBytesToFetchFromUTF8String(aAcute, 3, 0));
    const unsigned char euroCut[] = {0xE2, 0x82};
    EXPECT_EQ(0u, DSStringUtils::GetNumBytesToFetchFromUTF8String(euroCut, 2, 5));

    // Runs of ASCII around multi-byte characters, against a character-by-character oracle.
    const std::string text = "abcdefghij\xE2\x82\xAC" "klmnopqrstuvwxyz\xF0\x9F\x98\x80" "0123456789";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::vector<std::uint32_t> boundaries = {0};
    for (std::uint32_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = bytes[i];
        if ((c & 0xC0) != 0x80 && i != 0)
        {
            boundaries.push_back(i);
        }
    }
    boundaries.push_back(static_cast<std::uint32_t>(text.size()));
    for (std::uint32_t byteCount = 0; byteCount <= text.size(); ++byteCount)
    {
        for (std::uint32_t chars = 0; chars < boundaries.size() + 2; ++chars)
        {
            std::uint32_t expected = 0;
            for (std::size_t k = 0; k < boundaries.size() && k <= chars; ++k)
            {
                if (boundaries[k] <= byteCount)
                {
                    expected = boundaries[k];
                }
            }
            EXPECT_EQ(expected, DSStringUtils::GetNumBytesToFetchFromUTF8String(bytes, byteCount, chars))
                << byteCount << " bytes, " << chars << " characters";
        }
    }
}

TEST(DSStringUtilsTest, LeadingWhiteSpaceAndSuffixes)
{
    const char text[] = " \t\n\v\f\rx ";
    const char* cursor = text;
    EXPECT_EQ(text + 6, DSStringUtils::TrimLeadingWhiteSpace(cursor, text + 7));
    EXPECT_EQ(text + 6, cursor);
    const char blanks[] = "   ";
    cursor = blanks;
    // The last character is examined too, and the cursor stops just past it.
    EXPECT_EQ(blanks + 2, DSStringUtils::TrimLeadingWhiteSpace(cursor, blanks + 1));

    EXPECT_TRUE(DSStringUtils::DoesStringEndsWith("250ms", "ms"));
    EXPECT_TRUE(DSStringUtils::DoesStringEndsWith("abc", ""));
    EXPECT_TRUE(DSStringUtils::DoesStringEndsWith("", ""));
    EXPECT_FALSE(DSStringUtils::DoesStringEndsWith("s", "ms"));
    EXPECT_FALSE(DSStringUtils::DoesStringEndsWith("5MS", "ms"));
}

} // namespace
