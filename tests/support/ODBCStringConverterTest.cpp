/*
 * Exercises ODBCStringConverter in both directions, between orvex_wstring and raw SQLWCHAR or
 * SQLCHAR buffers, with the wide side encoded as UTF-16 LE, UTF-32 LE or UTF-8. The encoding
 * reaches the converter through the static orvex_wstring::s_driverManagerEncoding at construction,
 * so the fixture sets it, builds the converter and puts it back. Output tests mostly go through
 * Write, which surrounds the call with checks on bounds, units and the terminator, then decodes
 * the result for comparison. Errors are matched through RaisesError and RaisesSupportKey. The last
 * test builds its own converter, because there the constructor itself has to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "ConvertersTestSupport.h"
#include "Support/EncodingInfo.h"
#include "Support/ODBCStringConverter.h"
#include "Support/WideStringConverter.h"

using namespace Orvex::Support;
using namespace ConvTest;

namespace {

// A converter over a given driver-manager wide encoding.
class ODBCStringConverterTest : public ::testing::TestWithParam<EncodingType>
{
protected:
    void SetUp() override
    {
        // The encoding is process-wide state, so it is changed only while the constructor runs.
        // The tests then run with the old value back in place, and pass only if the converter
        // keeps the encoding it was built with.
        m_saved = orvex_wstring::s_driverManagerEncoding;
        orvex_wstring::s_driverManagerEncoding = GetParam();
        m_converter.reset(new ODBCStringConverter(m_wide));
        orvex_wstring::s_driverManagerEncoding = m_saved;
        // Bytes per code unit: 2 for UTF-16, 4 for UTF-32, 1 for UTF-8. The tests convert between
        // character and byte lengths with it.
        m_unit = static_cast<int32_t>(EncodingInfo::GetNumBytesInCodeUnit(GetParam()));
    }

    struct Written
    {
        std::u16string m_text;   // what the buffer holds before its terminator
        // In the same measure as the length passed in, characters (code units) or bytes, and
        // without the terminator.
        int32_t m_result;
        bool m_truncated;
        bool m_terminated;
    };

    // Writes into a buffer of in_length (characters or bytes) and reads back what it holds.
    Written Write(const orvex_wstring& in_source, int32_t in_length, bool in_inBytes)
    {
        const int32_t bytes = in_inBytes ? in_length : in_length * m_unit;
        // Eight guard bytes follow the usable part. The fill is non-zero, so a zero unit found
        // later was really written by the converter.
        std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes) + 8, 0xEE);
        Written w;
        w.m_truncated = false;
        w.m_result = m_converter->ConvertWStringToSQLWCHARString(
            in_source, reinterpret_cast<SQLWCHAR*>(buffer.data()), in_length, in_inBytes, w.m_truncated);
        const int32_t resultBytes = in_inBytes ? w.m_result : w.m_result * m_unit;
        EXPECT_EQ(0, resultBytes % m_unit);
        // Text plus terminator must fit the buffer. When the buffer is smaller than one unit,
        // max() turns this into a demand for a zero result: with 3 bytes in UTF-32, resultBytes +
        // 4 <= 4.
        EXPECT_LE(resultBytes + m_unit, std::max(bytes, m_unit));
        for (int32_t i = bytes; i < bytes + 8; ++i)
        {
            EXPECT_EQ(0xEE, buffer[static_cast<std::size_t>(i)]) << "wrote past the buffer";
        }
        w.m_text = IcuDecode(Bytes(buffer.begin(), buffer.begin() + resultBytes), GetParam());
        // The size test comes first because a buffer shorter than one unit has no room for a
        // terminator; the comparison would then look at guard bytes.
        w.m_terminated = bytes >= m_unit &&
            Bytes(buffer.begin() + resultBytes, buffer.begin() + resultBytes + m_unit) == Bytes(static_cast<std::size_t>(m_unit), 0);
        return w;
    }

    Bytes Encoded(const std::u16string& in_text) { return IcuEncode(in_text, GetParam()); }

    // Declared before m_converter, which is built from it, so it is also destroyed after it.
    WideStringConverter m_wide;
    std::unique_ptr<ODBCStringConverter> m_converter;
    EncodingType m_saved = ENC_UTF8;
    int32_t m_unit = 2;
};

INSTANTIATE_TEST_SUITE_P(WideEncodings, ODBCStringConverterTest, ::testing::Values(ENC_UTF16_LE, ENC_UTF32_LE, ENC_UTF8),
    [](const ::testing::TestParamInfo<EncodingType>& in_info) { return EncodingTestName(in_info.param); });

// Whole characters at the cut, a terminator after them, and the full length from the length call.
TEST_P(ODBCStringConverterTest, WriteWholeCharactersWithTerminator)
{
    struct Case
    {
        std::u16string m_source;
        // Buffer size in code units, terminator included. For "a" plus U+1F600 and a size of 3,
        // UTF-32 needs 1+1+1 and fits, while UTF-16 needs 1+2+1 and UTF-8 needs 1+4+1, so both
        // stop after "a".
        int32_t m_chars;
        std::u16string m_utf16;  // what fits, by wide encoding
        std::u16string m_utf32;
        std::u16string m_utf8;
    };
    const Case cases[] = {
        { u"abc", 4, u"abc", u"abc", u"abc" },
        { u"abcd", 4, u"abc", u"abc", u"abc" },
        { u"abcd", 1, u"", u"", u"" },
        { u"", 1, u"", u"", u"" },
        { u"a\U0001F600", 3, u"a", u"a\U0001F600", u"a" },
        { u"\U0001F600", 3, u"\U0001F600", u"\U0001F600", u"" },
        { u"\U0001F600b", 3, u"\U0001F600", u"\U0001F600b", u"" },
        { u"\u00E9\u20AC\U0001F600z", 100, u"\u00E9\u20AC\U0001F600z", u"\u00E9\u20AC\U0001F600z", u"\u00E9\u20AC\U0001F600z" },
        { u"\u00E9\u20AC", 5, u"\u00E9\u20AC", u"\u00E9\u20AC", u"\u00E9" },
    };
    for (const Case& c : cases)
    {
        const std::u16string& expected =
            (ENC_UTF16_LE == GetParam()) ? c.m_utf16 : ((ENC_UTF32_LE == GetParam()) ? c.m_utf32 : c.m_utf8);
        const Written w = Write(W(c.m_source), c.m_chars, false);
        EXPECT_EQ(expected, w.m_text) << "buffer of " << c.m_chars;
        EXPECT_EQ(expected != c.m_source, w.m_truncated) << "buffer of " << c.m_chars;
        EXPECT_TRUE(w.m_terminated);
        EXPECT_EQ(static_cast<int32_t>(Encoded(expected).size()) / m_unit, w.m_result);
        // The length call reports the whole source without a terminator, whatever the buffer above
        // could hold.
        EXPECT_EQ(static_cast<int32_t>(Encoded(c.m_source).size()) / m_unit,
            m_converter->GetLengthAsSQLWCHARString(W(c.m_source), false));
    }
}

TEST_P(ODBCStringConverterTest, ByteLengthsAndSmallBuffers)
{
    // Odd byte counts still give whole characters.
    const orvex_wstring text = W(u"ab\u20ACd\U0001F600");
    const Bytes full = Encoded(U16(text));
    // Runs from less than one unit to past the first size that holds everything, which is
    // full.size() + m_unit. In UTF-8 the text takes 10 bytes, so 10 still truncates and 11 does
    // not.
    for (int32_t bytes = 1; bytes <= static_cast<int32_t>(full.size()) + 2 * m_unit; ++bytes)
    {
        const Written w = Write(text, bytes, true);
        const Bytes got = Encoded(w.m_text);
        ASSERT_EQ(static_cast<int32_t>(got.size()), w.m_result) << bytes;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), full.begin())) << "a prefix, " << bytes << " bytes";
        EXPECT_EQ(got.size() < full.size(), w.m_truncated) << bytes;
        EXPECT_EQ(bytes >= m_unit, w.m_terminated) << bytes;
        if (w.m_truncated)
        {
            EXPECT_GT(static_cast<int32_t>(got.size()) + EncodingInfo::GetMaxBytesInCodePoint(GetParam()), bytes - m_unit)
                << "as much as fits, " << bytes;
        }
    }
    EXPECT_EQ(static_cast<int32_t>(full.size()), m_converter->GetLengthAsSQLWCHARString(text, true));

    // Length 0 touches nothing, even for a null source.
    unsigned char untouched[4] = { 0xEE, 0xEE, 0xEE, 0xEE };
    bool truncated = false;
    EXPECT_EQ(0, m_converter->ConvertWStringToSQLWCHARString(orvex_wstring(), reinterpret_cast<SQLWCHAR*>(untouched), 0, false, truncated));
    // Even an empty result needs room for its terminator, so length 0 counts as truncation. The
    // flag starts as false to prove that the call sets it.
    EXPECT_TRUE(truncated);
    EXPECT_EQ(0xEE, untouched[0]);

    // A null source writes a terminator only.
    const Written nullSource = Write(orvex_wstring(), 2, false);
    EXPECT_EQ(0, nullSource.m_result);
    EXPECT_FALSE(nullSource.m_truncated);
    EXPECT_TRUE(nullSource.m_terminated);
    EXPECT_EQ(0, m_converter->GetLengthAsSQLWCHARString(orvex_wstring(), true));
    EXPECT_EQ(0, m_converter->GetLengthAsSQLWCHARString(W(u""), false));
}

// SQL_NTS is no output buffer length: the buffer is never read to find one.
TEST_P(ODBCStringConverterTest, OutputLengthNtsIsInvalid)
{
    // There is no zero byte in here, so a search for a terminator would run off the end.
    unsigned char buffer[6] = { 'x', 'x', 'x', 'x', 'x', 'x' };
    bool truncated = false;
    EXPECT_TRUE(RaisesError([&] {
        m_converter->ConvertWStringToSQLWCHARString(W(u"abc"), reinterpret_cast<SQLWCHAR*>(buffer), SQL_NTS, true, truncated);
    }, DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, "InvalidStrOrBuffLen"));
    EXPECT_EQ(std::string("xxxxxx"), std::string(buffer, buffer + 6));
    // Another negative length, given in characters, is refused under a different key than SQL_NTS.
    EXPECT_TRUE(RaisesSupportKey([&] {
        m_converter->ConvertWStringToSQLWCHARString(W(u"abc"), reinterpret_cast<SQLWCHAR*>(buffer), -1, false, truncated);
    }, "ICUBadInputLength"));
}

// A lone lead surrogate at the end of one conversion never reaches the next, whichever path the
// first one took.
TEST_P(ODBCStringConverterTest, LoneSurrogateNeverLeaks)
{
    const orvex_wstring lone = W(std::u16string(u"a") + char16_t(0xD83D));
    // Size 2 leaves one unit for text, so only "a" fits. Size 3 has room for U+FFFD in UTF-16 and
    // UTF-32, but not in UTF-8, where it takes three bytes. Size 100 holds everything in each
    // encoding.
    for (int32_t chars : { 2, 3, 100 })
    {
        const Written first = Write(lone, chars, false);
        EXPECT_EQ(u"a", first.m_text.substr(0, 1));
        if (!first.m_truncated)
        {
            EXPECT_EQ(u"a\uFFFD", first.m_text) << "substituted, as the length call counts it";
            EXPECT_EQ(m_converter->GetLengthAsSQLWCHARString(lone, false), first.m_result);
        }
        // A lead kept from the call before would show up here as an extra character ahead of "bc".
        const Written next = Write(W(u"bc"), 100, false);
        EXPECT_EQ(u"bc", next.m_text) << "after a buffer of " << chars;
        EXPECT_FALSE(next.m_truncated);
    }
    // A lone lead in the middle is substituted too.
    EXPECT_EQ(u"\uFFFDz", Write(W(std::u16string(1, char16_t(0xD800)) + u"z"), 100, false).m_text);
}

TEST_P(ODBCStringConverterTest, ReadSQLWCHARBuffers)
{
    // The explicit count of 3 keeps the embedded zero; built from the bare literal, the string
    // would end at "a".
    const Bytes units = Encoded(std::u16string(u"a\0b", 3));
    const SQLWCHAR* buffer = reinterpret_cast<const SQLWCHAR*>(units.data());
    orvex_wstring out;
    m_converter->ConvertSQLWCHARCharsToWString(buffer, 3, false, out, false);
    EXPECT_EQ(u"a", U16(out)) << "cut at the first zero unit";
    m_converter->ConvertSQLWCHARCharsToWString(buffer, 3, false, out, true);
    EXPECT_EQ(std::u16string(u"a\0b", 3), U16(out));
    m_converter->ConvertSQLWCHARCharsToWString(buffer, 3 * m_unit, true, out, true);
    EXPECT_EQ(3, out.GetLength());
    m_converter->ConvertSQLWCHARCharsToWString(buffer, SQL_NTS, false, out, false);
    EXPECT_EQ(u"a", U16(out));
    // A null pointer gives a null string whatever the length, and replaces the "a" left in out.
    // Length 0 on a real pointer gives an empty string that is not null.
    m_converter->ConvertSQLWCHARCharsToWString(nullptr, 3, false, out, false);
    EXPECT_TRUE(out.IsNull());
    m_converter->ConvertSQLWCHARCharsToWString(buffer, 0, false, out, false);
    EXPECT_TRUE(!out.IsNull() && out.IsEmpty());
    // This length is in bytes and stops at the zero unit: "a" alone is one unit, so 4 in UTF-32.
    EXPECT_EQ(m_unit, m_converter->GetSQLWCHARStringLength(buffer));

    // Three bytes are not a whole number of 2- or 4-byte units. With 1-byte units every count is
    // aligned, so there is no error to expect.
    if (m_unit > 1)
    {
        EXPECT_TRUE(RaisesSupportKey([&] { m_converter->ConvertSQLWCHARCharsToWString(buffer, 3, true, out, false); },
            "StrByteAlignErr"));
    }
    EXPECT_TRUE(RaisesError([&] { m_converter->ConvertSQLWCHARCharsToWString(buffer, -7, false, out, false); },
        DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, "InvalidStrOrBuffLen"));
}

TEST_P(ODBCStringConverterTest, ReadSQLCHARBuffersAndWorstCase)
{
    const SQLCHAR text[] = "h\xC3\xA9\0z";
    orvex_wstring out;
    m_converter->ConvertSQLCHARCharsToWString(text, ENC_UTF8, 5, false, out);
    EXPECT_EQ(std::u16string(u"h\u00E9\0z", 4), U16(out)) << "zero bytes within a length are characters";
    // SQL_NTS stops at the zero byte, and Latin-1 turns each of the three bytes before it into its
    // own character.
    m_converter->ConvertSQLCHARCharsToWString(text, ENC_LATIN1, SQL_NTS, false, out);
    EXPECT_EQ(u"h\u00C3\u00A9", U16(out));
    m_converter->ConvertSQLCHARCharsToWString(text, ENC_UTF8, 0, false, out);
    EXPECT_TRUE(!out.IsNull() && out.IsEmpty());
    m_converter->ConvertSQLCHARCharsToWString(nullptr, ENC_UTF8, 3, false, out);
    EXPECT_TRUE(out.IsNull());
    EXPECT_TRUE(RaisesError([&] { m_converter->ConvertSQLCHARCharsToWString(text, ENC_UTF8, -7, false, out); },
        DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, "InvalidStrOrBuffLen"));

    const SQLCHAR abc[] = "abc";
    const int64_t maxUnits = EncodingInfo::GetMaxCodeUnitsInCodePoint(GetParam());
    // The bound assumes every input byte becomes the widest character. "abc" plus the terminator
    // asked for by the last argument is 4, times 2 units in UTF-16 gives 8 units, or 16 bytes in
    // the next check.
    EXPECT_EQ(4 * maxUnits, m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, SQL_NTS, false, true));
    EXPECT_EQ(4 * maxUnits * m_unit, m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, SQL_NTS, true, true));
    EXPECT_EQ(2 * maxUnits, m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, 2, false, false));
    EXPECT_TRUE(RaisesSupportKey([&] { m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(nullptr, 3, true, true); },
        "InvalidNullParam"));
    EXPECT_TRUE(RaisesError([&] { m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, -7, true, true); },
        DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, "InvalidStrOrBuffLen"));
}

// One converter serves every thread; each sees only its own text, lone surrogates included.
TEST_P(ODBCStringConverterTest, SharedAcrossThreads)
{
    std::vector<std::thread> threads;
    // One slot per thread, so no lock is needed; the slots are read only after every join.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            // Each thread starts with its own letter, A to D, so text from another thread would be
            // noticed. The trailing lone lead must come out as U+FFFD.
            const std::u16string mine = std::u16string(1, char16_t(u'A' + t)) + u"\u00E9\U0001F600" + char16_t(0xD83D);
            const std::u16string expected = mine.substr(0, mine.size() - 1) + u"\uFFFD";
            for (int i = 0; i < 300; ++i)
            {
                std::vector<unsigned char> buffer(64, 0xEE);
                bool truncated = true;
                const int32_t written = m_converter->ConvertWStringToSQLWCHARString(
                    W(mine), reinterpret_cast<SQLWCHAR*>(buffer.data()), 64, true, truncated);
                const std::u16string got = IcuDecode(Bytes(buffer.begin(), buffer.begin() + written), GetParam());
                failures[t] += (got != expected || truncated) ? 1 : 0;
                // Cut a pair in half now and then, leaving state behind for the others.
                m_converter->ConvertWStringToSQLWCHARString(W(mine), reinterpret_cast<SQLWCHAR*>(buffer.data()),
                    3 * m_unit, true, truncated);
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(std::vector<int>(4, 0), failures);
}

TEST(ODBCStringConverterCreation, VendorEncodingHasNoConverter)
{
    WideStringConverter wide;
    const EncodingType saved = orvex_wstring::s_driverManagerEncoding;
    orvex_wstring::s_driverManagerEncoding = ENC_TD_LATIN1_0A;
    // The error has to come from the constructor. EXPECT_TRUE does not leave the test on failure,
    // so the encoding is still restored below for whatever runs next.
    EXPECT_TRUE(RaisesSupportKey([&] { ODBCStringConverter converter(wide); }, "ICUCreateUConverterErr"));
    orvex_wstring::s_driverManagerEncoding = saved;
}

}
