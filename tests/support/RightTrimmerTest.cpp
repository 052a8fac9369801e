/*
 * Checks the removal of trailing blanks from encoded bytes by the two kinds of trimmer that the
 * factory chooses between by encoding. One kind answers with the caller's pointer and a shorter
 * length; the other goes through wide text and answers with a pointer into its own buffer, which
 * its next call overwrites. Lengths are in bytes throughout.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConvertersTestSupport.h"
#include "Support/CopyingRightTrimmer.h"
#include "Support/RightTrimmer.h"
#include "Support/WideStringConverter.h"

using namespace Orvex::Support;
using namespace ConvTest;

namespace {

class RightTrimmerTest : public ::testing::Test
{
protected:
    // The trimmed length, checking that an in-place trimmer answers with the caller's pointer.
    uint32_t Trim(EncodingType in_encoding, const std::string& in_bytes)
    {
        // The trimmer is released on return, which is fine for an in-place result because it
        // points into the caller's bytes.
        AutoPtr<RightTrimmer> trimmer = RightTrimmer::CreateRightTrimmer(in_encoding, m_converter);
        const unsigned char* data = reinterpret_cast<const unsigned char*>(in_bytes.data());
        const RightTrimmer::TrimResult result = trimmer->RightTrim(data, static_cast<uint32_t>(in_bytes.size()));
        EXPECT_EQ(data, result.first) << "encoding " << in_encoding;
        return result.second;
    }

    // Being a fixture member, it outlives the trimmers that the tests create from it.
    WideStringConverter m_converter;
};

TEST_F(RightTrimmerTest, InPlaceByUnit)
{
    struct Case
    {
        EncodingType m_encoding;
        // Values with zero bytes are built with an explicit length, since a plain literal would
        // end at the first zero.
        std::string m_bytes;
        uint32_t m_length;
    };
    // Space and tab are cut, while a newline and a no-break space stay. Wide encodings are
    // compared by whole unit: the bytes 09 00 are a tab in little-endian but 0900 in big-endian,
    // so that row keeps all 4 bytes. An incomplete unit at the end is dropped: 3 bytes of UTF-16
    // give 2, and 3 bytes of UTF-32 give 0.
    const Case cases[] = {
        { ENC_UTF8, "ab \t ", 2 },
        { ENC_UTF8, " \t", 0 },
        { ENC_UTF8, "a\n", 2 },
        { ENC_UTF8, "a\xC2\xA0", 3 },
        { ENC_CP1258, "x  ", 1 },
        { ENC_UTF16_BE, std::string("\0a\0 ", 4), 2 },
        { ENC_UTF16_BE, std::string("\0a\t\0", 4), 4 },
        { ENC_UTF16_LE, std::string("a\0 \0", 4), 2 },
        { ENC_UTF16_LE, std::string("a\0 ", 3), 2 },
        { ENC_UTF16_LE, std::string("a\0\xA0\0", 4), 4 },
        { ENC_UTF16_LE, std::string("\0 \0 ", 4), 4 },
        { ENC_UTF32_LE, std::string("a\0\0", 3), 0 },
        { ENC_UTF32_LE, std::string("a\0\0\0\t\0\0\0", 8), 4 },
        { ENC_UTF32_BE, std::string("\0\0\0a\0\0\0 \0\0\0\t", 12), 4 },
        { ENC_UTF32_BE, std::string("\0\0 \0", 4), 4 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_length, Trim(c.m_encoding, c.m_bytes)) << "encoding " << c.m_encoding << " " << Hex(B(c.m_bytes));
    }
    AutoPtr<RightTrimmer> trimmer = RightTrimmer::CreateRightTrimmer(ENC_UTF16_LE, m_converter);
    // Null data gives null and length 0, whatever length is passed with it.
    EXPECT_EQ(RightTrimmer::TrimResult(nullptr, 0), trimmer->RightTrim(nullptr, 4));
}

TEST_F(RightTrimmerTest, KindByEncoding)
{
    const EncodingType inPlace[] = { ENC_UTF8, ENC_LATIN1, ENC_US_ASCII, ENC_ISO_8859_10, ENC_IBM00858, ENC_CP1251,
                                     ENC_UTF16_LE, ENC_UTF32_BE };
    // Using one byte per character does not settle the kind: CP1251 is trimmed in place, but
    // CP1253 is copied.
    const EncodingType copying[] = { ENC_SJIS, ENC_CP1253, ENC_WINDOWS_874, ENC_IBM037, ENC_CESU_8, ENC_ISO_2022_JP };
    for (EncodingType encoding : inPlace)
    {
        AutoPtr<RightTrimmer> trimmer = RightTrimmer::CreateRightTrimmer(encoding, m_converter);
        // The cast yields null for a trimmer that is not a CopyingRightTrimmer, which is how the
        // kind is told apart.
        EXPECT_EQ(nullptr, dynamic_cast<CopyingRightTrimmer*>(trimmer.Get())) << encoding;
    }
    for (EncodingType encoding : copying)
    {
        AutoPtr<RightTrimmer> trimmer = RightTrimmer::CreateRightTrimmer(encoding, m_converter);
        EXPECT_NE(nullptr, dynamic_cast<CopyingRightTrimmer*>(trimmer.Get())) << encoding;
    }
}

// Decoded, trimmed and encoded again into the trimmer's own buffer, which only grows.
TEST_F(RightTrimmerTest, CopyingThroughWideText)
{
    AutoPtr<RightTrimmer> trimmer = RightTrimmer::CreateRightTrimmer(ENC_SJIS, m_converter);
    // Two double-byte characters followed by space, tab and space: 7 bytes in, 4 out.
    const std::string value = "\x83\x41\x83\x43 \t ";
    const unsigned char* data = reinterpret_cast<const unsigned char*>(value.data());
    const RightTrimmer::TrimResult first = trimmer->RightTrim(data, static_cast<uint32_t>(value.size()));
    EXPECT_NE(data, first.first);
    EXPECT_EQ("83 41 83 43", Hex(Bytes(first.first, first.first + first.second)));

    const std::string shorter = "a ";
    const RightTrimmer::TrimResult second = trimmer->RightTrim(reinterpret_cast<const unsigned char*>(shorter.data()), 2);
    // The second result overwrites the first at the same address, so the first had to be read
    // before this call.
    EXPECT_EQ(first.first, second.first) << "the buffer is reused";
    EXPECT_EQ("61", Hex(Bytes(second.first, second.first + second.second)));

    const std::string onlyBlanks = "   ";
    EXPECT_EQ(0u, trimmer->RightTrim(reinterpret_cast<const unsigned char*>(onlyBlanks.data()), 3).second);
    // Empty input comes back as the caller's own pointer, even from a copying trimmer.
    EXPECT_EQ(RightTrimmer::TrimResult(data, 0), trimmer->RightTrim(data, 0));
    EXPECT_EQ(RightTrimmer::TrimResult(nullptr, 0), trimmer->RightTrim(nullptr, 5));

    // A stateful encoding keeps its shift sequences around the trimmed text.
    AutoPtr<RightTrimmer> jis = RightTrimmer::CreateRightTrimmer(ENC_ISO_2022_JP, m_converter);
    // The blank between the two characters must survive; just the two at the end go.
    const Bytes encoded = IcuEncode(u"\u30A2 x  ", ENC_ISO_2022_JP);
    const RightTrimmer::TrimResult trimmed = jis->RightTrim(encoded.data(), static_cast<uint32_t>(encoded.size()));
    EXPECT_EQ(IcuEncode(u"\u30A2 x", ENC_ISO_2022_JP), Bytes(trimmed.first, trimmed.first + trimmed.second));
}

}
