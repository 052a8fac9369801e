#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <unicode/ucnv.h>

#include "Support/EncodingInfo.h"
#include "Support/ICUUtils.h"
#include "Support/orvex_wstring.h"
#include "StringsTestSupport.h"

using namespace Orvex::Support;

namespace {

bool IsVendorEncoding(int in_encoding)
{
    return 119 <= in_encoding && in_encoding <= 139;
}

}

// Every row: its name maps back to its number, and the installed conversion library can open it
// (except the vendor rows, which have no converter data here).
TEST(EncodingCatalogue, EveryRowRoundTripsAndOpens)
{
    for (int e = 0; e <= ENC_MAX; ++e)
    {
        const EncodingType enc = static_cast<EncodingType>(e);
        const char* name = EncodingInfo::GetEncodingName(enc);
        ASSERT_STREQ(name, ICUUtils::s_encodings[e]);
        EXPECT_EQ(e, ICUUtils::GetEncodingEnum(name)) << name;

        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(name, &status);
        const bool opened = converter && U_SUCCESS(status);
        ucnv_close(converter);
        EXPECT_EQ(!IsVendorEncoding(e), opened) << name;
    }
}

// Rows marked ASCII-compatible encode letters, digits and space as the same single bytes.
TEST(EncodingCatalogue, AsciiCompatibleRowsKeepAsciiBytes)
{
    const std::string ascii = "AZaz09 Mixed Text 123";
    const orvex_wstring text(ascii.data(), static_cast<int>(ascii.size()), ENC_US_ASCII);
    for (int e = 0; e <= ENC_MAX; ++e)
    {
        if (Impl::s_isAsciiCompatible[e])
        {
            EXPECT_EQ(ascii, text.GetAsAnsiString(static_cast<EncodingType>(e))) << ICUUtils::s_encodings[e];
        }
    }
}

TEST(EncodingCatalogue, NamesAndSizes)
{
    EXPECT_STREQ("UTF-8", EncodingInfo::GetEncodingName(ENC_UTF8));
    EXPECT_STREQ("CESU-8", EncodingInfo::GetEncodingName(ENC_MAX));
    EXPECT_STREQ("ISO_2022,locale=ja,version=1", ICUUtils::GetEncoding(ENC_ISO_2022_JP_1));
    EXPECT_TRUE(FailsAssertion([] { EncodingInfo::GetEncodingName(static_cast<EncodingType>(141)); }, "ENC_MAX >= in_encType"));
    EXPECT_TRUE(FailsAssertion([] { ICUUtils::GetEncoding(ENC_INVALID); }, "0 <= in_encType"));

    struct Row { int m_enc; int m_unitBytes; int m_maxUnits; int m_maxBytes; };
    const Row rows[] = {
        { 0, 1, 4, 4 }, { 1, 2, 2, 4 }, { 2, 2, 2, 4 }, { 3, 4, 1, 4 }, { 4, 4, 1, 4 },
        { 17, 1, 6, 6 }, { 22, 1, 8, 8 }, { 140, 1, 6, 6 }, { 500, 1, 2, 2 }, { -1, 1, 2, 2 } };
    for (const Row& row : rows)
    {
        const EncodingType enc = static_cast<EncodingType>(row.m_enc);
        EXPECT_EQ(row.m_unitBytes, EncodingInfo::GetNumBytesInCodeUnit(enc)) << row.m_enc;
        EXPECT_EQ(row.m_maxUnits, EncodingInfo::GetMaxCodeUnitsInCodePoint(enc)) << row.m_enc;
        EXPECT_EQ(row.m_maxBytes, EncodingInfo::GetMaxBytesInCodePoint(enc)) << row.m_enc;
    }
}

TEST(EncodingCatalogue, MaxBytesAfterConversion)
{
    const std::uint64_t max = ~static_cast<std::uint64_t>(0);
    struct Row { std::uint64_t m_length; int m_source; int m_target; std::uint64_t m_expected; };
    const Row rows[] = {
        { 10, 7, 6, 10 },                        // US-ASCII into an ASCII-compatible target
        { 10, 7, 41, 10 },                       // IBM037 is not, and takes one byte per code point
        { 10, 7, 0, 10 },
        { 10, 1, 0, 20 },                        // UTF-16 spends at least 2 bytes per code point
        { 8, 3, 1, 8 },
        { 3, 1, 5, 2 },                          // 1.5 taken up
        { 5, 0, 0, 5 },                          // same encoding
        { 7, 0, 17, 42 },
        { static_cast<std::uint64_t>(1) << 63, 0, 1, max },
        { max, 5, 0, max } };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.m_expected, EncodingInfo::DoGetMaxBytesAfterConversion(row.m_length,
            static_cast<EncodingType>(row.m_source), static_cast<EncodingType>(row.m_target)))
            << row.m_length << " " << row.m_source << " -> " << row.m_target;
    }
    EXPECT_EQ(20u, EncodingInfo::GetMaxBytesAfterConversion(10, ENC_UTF16_LE, ENC_UTF8));
    EXPECT_EQ(20u, EncodingInfo::GetMaxBytesAfterConversion(10u, ENC_UTF16_LE, ENC_UTF8));
    EXPECT_TRUE(RaisesSupportError([] { EncodingInfo::GetMaxBytesAfterConversion(-1, ENC_UTF8, ENC_UTF16_LE); },
        "NumberCastError"));
    const std::vector<std::string> cast =
        RaisedParameters([] { EncodingInfo::GetMaxBytesAfterConversion(-1, ENC_UTF8, ENC_UTF16_LE); });
    ASSERT_EQ(7u, cast.size());
    EXPECT_EQ("-1", cast[0]);
    EXPECT_EQ("i", cast[1]);
    EXPECT_EQ("trying to assign a negative number to an unsigned type.", cast[3]);
    EXPECT_EQ(40u, EncodingInfo::DoGetMaxCodeUnitsAfterConversion(10, ENC_UTF8));
    EXPECT_EQ(max, EncodingInfo::DoGetMaxCodeUnitsAfterConversion(max / 2, ENC_UTF8));
}

// Expectations of the alias fallback come from the installed conversion library's alias lists.
TEST(EncodingCatalogue, NameLookup)
{
    struct Row { const char* m_name; int m_expected; };
    const Row rows[] = {
        { "utf-8", 0 }, { "UTF-8", 0 }, { "Utf-8", 0 }, { "shift-jis", 18 }, { "jis_encoding", 17 },
        { "tis-620", 90 }, { "LATIN1", 5 },
        { "ISO-8859-1", 5 },      // ISO-8859-1 ibm-819 IBM819 cp819 latin1 ...
        { "windows-1252", 96 },   // ibm-5348_P100-1997 ibm-5348 windows-1252 cp1252
        { "csShiftJIS", 37 },     // ibm-943_P15A-2003 ibm-943 Shift_JIS MS_Kanji csShiftJIS windows-31j ...
        { "ebcdic-cp-us", 41 },   // ibm-37_P100-1995 ibm-37 IBM037 ...
        { "EUC-CN", 38 } };       // ibm-1383_P110-1999 ibm-1383 GB2312 ...
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.m_expected, ICUUtils::GetEncodingEnum(row.m_name)) << row.m_name;
        EXPECT_EQ(row.m_expected, EncodingInfo::GetEncodingEnum(row.m_name)) << row.m_name;
    }
    for (const char* unknown : { "bogus-encoding", "koi8-u", "" })
    {
        EXPECT_TRUE(RaisesSupportError([unknown] { ICUUtils::GetEncodingEnum(unknown); }, "EncodingNotRecog")) << unknown;
    }
}

// Big-endian text is measured to its first zero code unit, not to its first zero byte.
TEST(EncodingCatalogue, NullTerminatedLengthAndCheck)
{
    const char16_t utf16[] = { u'a', u'b', 0 };
    const char32_t utf32[] = { U'a', 0 };
    const unsigned char utf16be[] = { 0x00, 0x61, 0x01, 0x00, 0x00, 0x00 };     // "a", U+0100
    const unsigned char utf32be[] = { 0, 0, 0, 0x61, 0, 0, 0, 0 };
    EXPECT_EQ(4, EncodingInfo::GetNullTerminatedStringLength(utf16, ENC_UTF16_LE));
    EXPECT_EQ(4, EncodingInfo::GetNullTerminatedStringLength(utf32, ENC_UTF32_LE));
    EXPECT_EQ(4, EncodingInfo::GetNullTerminatedStringLength(utf16be, ENC_UTF16_BE));
    EXPECT_EQ(4, EncodingInfo::GetNullTerminatedStringLength(utf32be, ENC_UTF32_BE));
    EXPECT_EQ(0, EncodingInfo::GetNullTerminatedStringLength("", ENC_LATIN1));
    EXPECT_EQ(3, EncodingInfo::GetNullTerminatedStringLength("abc", ENC_UTF8));

    EncodingInfo::CheckEncodingType(0);
    EncodingInfo::CheckEncodingType(140);
    EXPECT_TRUE(RaisesSupportError([] { EncodingInfo::CheckEncodingType(141); }, "EncodingNotRecog"));
    EXPECT_TRUE(RaisesSupportError([] { EncodingInfo::CheckEncodingType(-1); }, "EncodingNotRecog"));
}

// Characters are counted alike in every encoding that holds the text, the fast UTF forms and the
// conversion library's count; a lone surrogate and a stray UTF-8 continuation byte count one.
TEST(EncodingCatalogue, CodePointCounts)
{
    // Seven characters beyond the BMP and Latin-1, and five that the East Asian encodings hold.
    const std::string texts[] = { "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE4\xB8\xAD z", "a\xE4\xB8\xAD\xE6\x96\x87 z" };
    std::set<std::string> held;
    for (const std::string& utf8 : texts)
    {
        const orvex_wstring text(utf8.data(), static_cast<int>(utf8.size()), ENC_UTF8);
        for (int e = 0; e <= ENC_MAX; ++e)
        {
            const EncodingType enc = static_cast<EncodingType>(e);
            if (IsVendorEncoding(e))
            {
                continue;
            }
            std::string bytes(64, '\0');
            UErrorCode status = U_ZERO_ERROR;
            UConverter* converter = ucnv_open(ICUUtils::s_encodings[e], &status);
            const std::int32_t written = ucnv_fromUChars(converter, &bytes[0], static_cast<std::int32_t>(bytes.size()),
                reinterpret_cast<const UChar*>(text.GetConstBuffer()), text.GetLength(), &status);
            ucnv_close(converter);
            bytes.resize(U_SUCCESS(status) ? static_cast<std::size_t>(written) : 0);
            if (orvex_wstring(bytes.data(), static_cast<int>(bytes.size()), enc) != text)
            {
                continue;
            }
            held.insert(ICUUtils::s_encodings[e]);
            EXPECT_EQ(text.GetLengthInCodePoints(),
                EncodingInfo::CountCodePoints(bytes.data(), static_cast<std::int32_t>(bytes.size()), enc))
                << ICUUtils::s_encodings[e] << " " << utf8;
        }
    }
    for (const char* name : { "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "SJIS", "EUC-JP", "GB-2312" })
    {
        EXPECT_EQ(1u, held.count(name)) << name;
    }
    const unsigned char lone[] = { 0x00, 0xD8, 0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE };
    EXPECT_EQ(3, EncodingInfo::CountCodePoints(lone, sizeof(lone), ENC_UTF16_LE));
    EXPECT_EQ(4, EncodingInfo::CountCodePoints("\x80" "a\xC3\xA9\xA9", 5, ENC_UTF8));
    EXPECT_EQ(0, EncodingInfo::CountCodePoints("", 0, ENC_SJIS));
}

// Text cut after every byte: the bytes of the unfinished character at its end, in encodings of
// characters of one, two and three bytes.
TEST(EncodingInfo, CountsTheBytesOfAnUnfinishedCharacterAtTheEnd)
{
    struct Case
    {
        EncodingType m_encoding;
        const char* m_text;
        // The width of each character, in order.
        std::vector<int> m_widths;
    };
    const Case cases[] = {
        // a, two kanji, b, a hiragana, one whose trail byte is a backslash
        { ENC_SJIS, "a\x97\xF1\x96\xBC" "b\x82\xA0\x95\x5C", { 1, 2, 2, 1, 2, 2 } },
        // a, a kanji, a three-byte JIS X 0212 character, a half-width katakana
        { ENC_EUC_JP, "a\xCE\xF3\x8F\xB0\xA1\x8E\xB1", { 1, 2, 3, 2 } },
        { ENC_GBK, "a\xC1\xD0" "b\xB1\xED", { 1, 2, 1, 2 } },
        { ENC_EUC_KR, "\xB0\xA1z", { 2, 1 } },
        { ENC_LATIN1, "caf\xE9", { 1, 1, 1, 1 } },
        { ENC_UTF8, "a\xC3\xA9\xF0\x9F\x98\x80", { 1, 2, 4 } },
    };
    for (const Case& c : cases)
    {
        const std::string text(c.m_text);
        int start = 0;
        for (const int width : c.m_widths)
        {
            for (int inside = 0; inside < width; ++inside)
            {
                const int length = start + inside;
                EXPECT_EQ(inside, EncodingInfo::CountIncompleteTailBytes(text.data(), length, c.m_encoding))
                    << ICUUtils::s_encodings[c.m_encoding] << " cut after " << length << " bytes";
            }
            start += width;
        }
        ASSERT_EQ(text.size(), static_cast<std::size_t>(start)) << ICUUtils::s_encodings[c.m_encoding];
        EXPECT_EQ(0, EncodingInfo::CountIncompleteTailBytes(text.data(), start, c.m_encoding))
            << ICUUtils::s_encodings[c.m_encoding];
    }
    EXPECT_EQ(0, EncodingInfo::CountIncompleteTailBytes(nullptr, 4, ENC_SJIS));
}
