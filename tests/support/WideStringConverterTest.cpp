#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "ConvertersTestSupport.h"
#include "Support/WideStringConverter.h"

using namespace Orvex::Support;
using namespace ConvTest;

namespace {

class WideStringConverterTest : public ::testing::Test
{
protected:
    std::u16string ToWide(const Bytes& in_bytes, EncodingType in_encoding)
    {
        orvex_wstring out;
        m_converter.ConvertToWString(in_bytes.data(), static_cast<int32_t>(in_bytes.size()), in_encoding, out);
        return U16(out);
    }

    // Encodes into a buffer of in_size bytes; the result holds what the call reports as written.
    Bytes FromWide(const std::u16string& in_text, EncodingType in_encoding, int32_t in_size, bool& out_truncated)
    {
        Bytes buffer(static_cast<std::size_t>(in_size) + 1, 0xEE);
        const uint32_t written = m_converter.ConvertFromWString(
            in_text.data(), static_cast<int32_t>(in_text.size()), buffer.data(), in_size, in_encoding, out_truncated);
        EXPECT_LE(written, static_cast<uint32_t>(in_size));
        EXPECT_EQ(0xEE, buffer[static_cast<std::size_t>(in_size)]) << "wrote past the buffer";
        buffer.resize(written);
        return buffer;
    }

    WideStringConverter m_converter;
};

TEST_F(WideStringConverterTest, ToWStringNullEmptyAndRoutes)
{
    orvex_wstring out(W(u"old"));
    m_converter.ConvertToWString(nullptr, 5, ENC_UTF8, out);
    EXPECT_TRUE(out.IsNull());
    m_converter.ConvertToWString("x", 0, ENC_UTF8, out);
    EXPECT_FALSE(out.IsNull());
    EXPECT_TRUE(out.IsEmpty());

    EXPECT_EQ(u"\U0001F600", ToWide(B("\xF0\x9F\x98\x80"), ENC_UTF8));
    EXPECT_EQ(u"\u00E9", ToWide(B("\xE9"), ENC_LATIN1));
    EXPECT_EQ(u"\u20AC\u0081", ToWide(B("\x80\x81"), ENC_IBM_5348));
    EXPECT_EQ(u"AB", ToWide(B(std::string("A\0B\0C", 5)), ENC_UTF16_LE)) << "an odd last byte is dropped";
    EXPECT_EQ(u"\u30A2", ToWide(B("\x83\x41"), ENC_SJIS));

    m_converter.ConvertToWString("abc\0def", ORVEX_NTS, ENC_UTF8, out);
    EXPECT_EQ(u"abc", U16(out));
    const char16_t wide[] = u"xy";
    m_converter.ConvertToWString(wide, ORVEX_NTS, ENC_UTF16_LE, out);
    EXPECT_EQ(u"xy", U16(out));
}

// The fast transcoder and the conversion library agree on valid input in both directions.
TEST_F(WideStringConverterTest, FastRouteMatchesLibraryRouteOnValidInput)
{
    std::mt19937 random(20240611);
    const EncodingType encodings[] = { ENC_UTF8, ENC_LATIN1, ENC_CP1252, ENC_IBM_5348 };
    for (EncodingType encoding : encodings)
    {
        for (int round = 0; round < 40; ++round)
        {
            std::u16string text = RandomText(random, 1 + random() % 300, encoding != ENC_UTF8, encoding == ENC_UTF8);
            if (ENC_CP1252 == encoding || ENC_IBM_5348 == encoding)
            {
                // Characters that the code page holds at 0x80-0x9F.
                static const char16_t s_extra[] = u"\u20AC\u201A\u0192\u2026\u0160\u0152\u017D\u2019\u2022\u2014\u02DC\u2122\u0178\u0081";
                for (std::size_t i = 0; i < text.size(); i += 1 + random() % 5)
                {
                    text[i] = s_extra[random() % (sizeof(s_extra) / 2 - 1)];
                }
            }
            const Bytes reference = IcuEncode(text, encoding);

            bool truncated = true;
            const int32_t bound = m_converter.GetUpperBoundLengthAsEncoding(text.data(), static_cast<int32_t>(text.size()), encoding);
            EXPECT_EQ(reference, FromWide(text, encoding, bound, truncated)) << "fast route, encoding " << encoding;
            EXPECT_FALSE(truncated);
            // A buffer of the exact length is below the bound unless the text is plain ASCII: the library route.
            EXPECT_EQ(reference, FromWide(text, encoding, static_cast<int32_t>(reference.size()), truncated));
            EXPECT_FALSE(truncated);
            EXPECT_EQ(reference.size(), m_converter.GetLengthAsEncoding(text.data(), static_cast<int32_t>(text.size()), encoding));

            EXPECT_EQ(IcuDecode(reference, encoding), ToWide(reference, encoding));
            EXPECT_EQ(text, ToWide(reference, encoding));
        }
    }
}

// The result is what the buffer holds, whichever route ran: whole characters, never the full
// length. Callers use it as bytes written.
TEST_F(WideStringConverterTest, TruncationReturnsBytesWritten)
{
    struct Case
    {
        EncodingType m_encoding;
        std::u16string m_text;
        int32_t m_size;
        const char* m_expected;
        bool m_truncated;
    };
    const Case cases[] = {
        { ENC_UTF16_LE, u"abc", 5, "61 00 62 00", true },
        { ENC_UTF16_LE, u"a\U0001F600", 5, "61 00", true },
        { ENC_UTF16_LE, u"a\U0001F600", 6, "61 00 3D D8 00 DE", false },
        { ENC_UTF8, u"abc", 3, "61 62 63", false },
        { ENC_UTF8, u"a\u00E9\u20AC", 4, "61 C3 A9", true },
        { ENC_UTF8, u"a\U0001F600b", 4, "61", true },
        { ENC_UTF8, u"a\U0001F600b", 5, "61 F0 9F 98 80", true },
        { ENC_LATIN1, u"\u00E9\u00E8\u00E7", 2, "E9 E8", true },
        { ENC_SJIS, u"a\u30A2\u30A2", 4, "61 83 41", true },
        { ENC_UTF32_LE, u"\U0001F600a", 7, "00 F6 01 00", true },
        { ENC_UTF8, u"abc", 0, "", true },
    };
    for (const Case& c : cases)
    {
        bool truncated = !c.m_truncated;
        EXPECT_EQ(c.m_expected, Hex(FromWide(c.m_text, c.m_encoding, c.m_size, truncated)))
            << "encoding " << c.m_encoding << " size " << c.m_size;
        EXPECT_EQ(c.m_truncated, truncated) << "encoding " << c.m_encoding << " size " << c.m_size;
    }

    // The whole length stays available for callers that report it.
    const std::u16string text = u"a\u00E9\u20AC";
    EXPECT_EQ(6u, m_converter.GetLengthAsEncoding(text.data(), 3, ENC_UTF8));
}

// The wide string's own use: sized by the bound, cut to the count returned.
TEST_F(WideStringConverterTest, CallerSizedByBound)
{
    const EncodingType encodings[] = { ENC_UTF8, ENC_LATIN1, ENC_CP1252, ENC_SJIS, ENC_UTF16_BE, ENC_UTF32_LE, ENC_ISO_2022_JP };
    const orvex_wstring text = W(u"Gr\u00FC\u00DFe \u30A2\u30A4 abc");
    for (EncodingType encoding : encodings)
    {
        const int32_t bound = m_converter.GetUpperBoundLengthAsEncoding(text, encoding);
        std::string out(static_cast<std::size_t>(bound), '\0');
        bool truncated = true;
        out.resize(m_converter.ConvertFromWString(text, &out[0], bound, encoding, truncated));
        EXPECT_FALSE(truncated);
        EXPECT_EQ(IcuEncode(U16(text), encoding), B(out)) << "encoding " << encoding;
    }
}

TEST_F(WideStringConverterTest, LengthsAndBounds)
{
    const std::u16string text = u"ab\u00E9";
    EXPECT_EQ(9, m_converter.GetUpperBoundLengthAsEncoding(text.data(), 3, ENC_UTF8));
    EXPECT_EQ(3, m_converter.GetUpperBoundLengthAsEncoding(text.data(), 3, ENC_LATIN1));
    EXPECT_EQ(6, m_converter.GetUpperBoundLengthAsEncoding(text.data(), 3, ENC_UTF16_LE));
    EXPECT_EQ(4, m_converter.GetUpperBoundLengthAsEncoding(text.data(), 3, ENC_SJIS)) << "the exact length without a bound";
    EXPECT_EQ(4u, m_converter.GetLengthAsEncoding(text.data(), 3, ENC_UTF8));
    EXPECT_EQ(0u, m_converter.GetLengthAsEncoding(orvex_wstring(), ENC_UTF8));
    EXPECT_EQ(0, m_converter.GetUpperBoundLengthAsEncoding(orvex_wstring(), ENC_SJIS));
    EXPECT_EQ(6, m_converter.GetNulTerminatedStringLength(u"abc", ENC_UTF16_LE));

    bool truncated = true;
    char buffer[4];
    EXPECT_EQ(0u, m_converter.ConvertFromWString(orvex_wstring(), buffer, 4, ENC_UTF8, truncated));
    EXPECT_FALSE(truncated);
}

TEST_F(WideStringConverterTest, AsciiHelpers)
{
    unsigned char out[8];
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_TRUE(m_converter.ConvertFromASCIIString("ab", 2, out, 6, ENC_UTF16_BE, true));
    EXPECT_EQ("00 61 00 62 00 00 EE", Hex(Bytes(out, out + 7)));
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_FALSE(m_converter.ConvertFromASCIIString("ab", 2, out, 5, ENC_UTF16_BE, true));
    EXPECT_EQ("00 00 00 00 00 EE", Hex(Bytes(out, out + 6)));
    EXPECT_TRUE(m_converter.ConvertFromASCIIString("ab", 2, out, 8, ENC_UTF32_LE, false));
    EXPECT_EQ("61 00 00 00 62 00 00 00", Hex(Bytes(out, out + 8)));
    EXPECT_TRUE(m_converter.ConvertFromASCIIString("ab", -1, out, 0, ENC_UTF8, true));

    char narrow[4];
    std::memset(narrow, 'x', sizeof(narrow));
    const char16_t units[] = { 0x0041, 0x0142 };
    EXPECT_FALSE(m_converter.ConvertToASCIIString(units, 4, ENC_UTF16_LE, narrow, 3));
    EXPECT_EQ(std::string("AB\0", 3), std::string(narrow, 3));
    EXPECT_FALSE(m_converter.ConvertToASCIIString(units, 4, ENC_UTF16_LE, narrow, 2)) << "no room for the terminator";
    EXPECT_TRUE(m_converter.ConvertToASCIIString("\0A\0B", 4, ENC_UTF16_BE, narrow, 3));
    EXPECT_EQ(std::string("AB\0", 3), std::string(narrow, 3));
}

TEST_F(WideStringConverterTest, PreconditionsAndMissingConverters)
{
    orvex_wstring out;
    EXPECT_THROW(m_converter.ConvertToWString("abc", -2, ENC_UTF8, out), std::runtime_error);
    EXPECT_THROW(m_converter.ConvertToWString("abc", 3, static_cast<EncodingType>(ENC_MAX + 1), out), std::runtime_error);
    bool truncated = false;
    char buffer[4];
    EXPECT_THROW(m_converter.ConvertFromWString(W(u"a"), buffer, -1, ENC_UTF8, truncated), std::runtime_error);
    EXPECT_THROW(m_converter.ConvertFromWString(W(u"a"), nullptr, 4, ENC_UTF8, truncated), std::runtime_error);

    // The vendor encodings have no converter data here.
    for (int e = ENC_TD_KANJIEUC_0U; e <= ENC_TD_TCHINESE950_8R0; ++e)
    {
        const EncodingType encoding = static_cast<EncodingType>(e);
        EXPECT_TRUE(RaisesSupportKey([&] { m_converter.ConvertToWString("abc", 3, encoding, out); }, "ICUCreateUConverterErr"))
            << ICUUtils::s_encodings[e];
        EXPECT_TRUE(RaisesSupportKey([&] { m_converter.GetLengthAsEncoding(W(u"a"), encoding); }, "ICUCreateUConverterErr"));
        EXPECT_EQ(0u, m_converter.GetPooledConverterCount(encoding));
    }
    try
    {
        m_converter.ConvertToWString("abc", 3, ENC_TD_EBCDIC, out);
        FAIL();
    }
    catch (const ErrorException& e)
    {
        ASSERT_EQ(1u, e.GetMessageParams().size());
        EXPECT_EQ("td_ebcdic", e.GetMessageParams()[0].GetAsUTF8());
    }
}

// Converters are lent for one call and come back: sequential calls reuse one converter, and
// concurrent calls get their own.
TEST_F(WideStringConverterTest, PooledConverters)
{
    const orvex_wstring text = W(u"\u30A2\u30A4\u30A6 abc");
    const Bytes expected = IcuEncode(U16(text), ENC_SJIS);
    for (int i = 0; i < 20; ++i)
    {
        char buffer[32];
        bool truncated = true;
        const uint32_t written = m_converter.ConvertFromWString(text, buffer, sizeof(buffer), ENC_SJIS, truncated);
        ASSERT_EQ(expected, Bytes(buffer, buffer + written));
    }
    EXPECT_EQ(1u, m_converter.GetPooledConverterCount(ENC_SJIS));

    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i)
            {
                char buffer[32];
                bool truncated = true;
                const uint32_t written = m_converter.ConvertFromWString(text, buffer, sizeof(buffer), ENC_SJIS, truncated);
                orvex_wstring back;
                m_converter.ConvertToWString(buffer, static_cast<int32_t>(written), ENC_SJIS, back);
                failures[t] += (Bytes(buffer, buffer + written) != expected || back != text) ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(std::vector<int>(4, 0), failures);
    EXPECT_GE(m_converter.GetPooledConverterCount(ENC_SJIS), 1u);
    EXPECT_LE(m_converter.GetPooledConverterCount(ENC_SJIS), 4u);
}

}
