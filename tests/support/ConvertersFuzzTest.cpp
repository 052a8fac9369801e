// Malformed input through every converter, from a fixed seed: nothing crashes, and the
// replacements are the documented ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "ConvertersTestSupport.h"
#include "Support/EncodingInfo.h"
#include "Support/ODBCStringConverter.h"
#include "Support/RightTrimmer.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/WideStringConverter.h"

using namespace Orvex::Support;
using namespace ConvTest;

namespace {

// Counts U+FFFD units, so a U+FFFD that the input itself spelled out would count as well; the case
// table below holds none.
std::size_t CountReplacements(const std::u16string& in_text)
{
    return static_cast<std::size_t>(std::count(in_text.begin(), in_text.end(), u'\uFFFD'));
}

// Every lead surrogate must be followed at once by a trail, and no trail may stand without a lead.
// D83D DE00 passes, D83D 0061 fails at the first unit, and empty text passes.
bool IsWellFormed(const std::u16string& in_text)
{
    for (std::size_t i = 0; i < in_text.size(); ++i)
    {
        const char16_t c = in_text[i];
        if (c >= 0xD800 && c < 0xDC00)
        {
            if (i + 1 >= in_text.size() || in_text[i + 1] < 0xDC00 || in_text[i + 1] >= 0xE000)
            {
                return false;
            }
            ++i;
        }
        else if (c >= 0xDC00 && c < 0xE000)
        {
            return false;
        }
    }
    return true;
}

// Streams in_source through a converter in random pieces into random targets.
Bytes StreamRandomly(IWStreamConverter& io_converter, const Bytes& in_source, std::mt19937& io_random, bool in_nul,
    int32_t in_smallestTarget = 6)
{
    // The same converter serves many rounds, so whatever an earlier stream left in it has to go
    // first.
    io_converter.ReInitialize();
    Bytes out;
    std::vector<unsigned char> target(64);
    auto newTarget = [&] {
        // Sizes run from 1 to 20 bytes, or from in_smallestTarget to 19 more when a terminator
        // needs room. The 64-byte buffer is reused from its start each time, so its contents must
        // be copied out before this is called.
        io_converter.SetTarget(target.data(), static_cast<int32_t>((in_nul ? in_smallestTarget : 1) + io_random() % 20));
    };
    newTarget();
    std::size_t offset = 0;
    for (;;)
    {
        // A piece has 0 to 8 bytes, so empty pieces occur, and an empty source still gets one
        // piece, flagged as the last.
        const std::size_t length = std::min<std::size_t>(in_source.size() - offset, io_random() % 9);
        const bool last = offset + length >= in_source.size();
        io_converter.SetSource(in_source.data() + offset, static_cast<int32_t>(length));
        offset += length;
        // A bound on the calls for one piece: a converter that keeps producing on the last piece
        // ends in a test failure, not in an endless loop.
        for (int guard = 0; guard < 1000; ++guard)
        {
            const int32_t written = io_converter.Convert(last);
            // -1 asks for more source. The target is kept, not renewed, so a later count must
            // include what was already written there, as the copy starts at the beginning of the
            // target.
            if (-1 == written)
            {
                break;
            }
            out.insert(out.end(), target.begin(), target.begin() + written);
            // Being on the last piece is not enough: output may still wait inside the converter
            // for want of room, and then the loop goes on with a new target.
            if (last && !io_converter.HasTargetDataLeft())
            {
                return out;
            }
            newTarget();
        }
        if (last)
        {
            ADD_FAILURE() << "the stream did not end";
            return out;
        }
    }
}

// The whole source in one piece into one large target.
Bytes OneShot(IWStreamConverter& io_converter, const Bytes& in_source)
{
    io_converter.ReInitialize();
    // Eight bytes for each source byte and eight spare, so that one call has room for the whole
    // output; the check on HasTargetDataLeft below notices if it did not.
    std::vector<unsigned char> target(in_source.size() * 8 + 8);
    io_converter.SetTarget(target.data(), static_cast<int32_t>(target.size()));
    io_converter.SetSource(in_source.data(), static_cast<int32_t>(in_source.size()));
    const int32_t written = io_converter.Convert(true);
    EXPECT_FALSE(io_converter.HasTargetDataLeft());
    return Bytes(target.begin(), target.begin() + written);
}

// Random bytes leaning towards the interesting parts of UTF-8.
Bytes RandomUtf8ish(std::mt19937& io_random)
{
    static const unsigned char s_bytes[] = { 0x41, 0x7F, 0x80, 0x8F, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                             0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF, 0x00 };
    Bytes bytes(io_random() % 48);
    for (unsigned char& b : bytes)
    {
        b = (io_random() % 4) ? s_bytes[io_random() % sizeof(s_bytes)] : static_cast<unsigned char>(io_random());
    }
    return bytes;
}

// Draws 0 to 23 units from a table in which 6 of 11 entries are surrogates, so lone halves,
// reversed halves and whole pairs all come up.
std::u16string RandomUnits(std::mt19937& io_random)
{
    static const char16_t s_units[] = { u'a', 0x00E9, 0x20AC, 0xD800, 0xD83D, 0xDBFF, 0xDC00, 0xDE00, 0xDFFF, 0xFFFD, 0 };
    std::u16string units(io_random() % 24, u'\0');
    for (char16_t& u : units)
    {
        u = s_units[io_random() % (sizeof(s_units) / 2)];
    }
    return units;
}

// The replacement counts of malformed UTF-8: one per sequence of continuation bytes for wide
// strings, one per maximal valid prefix for streamed data (and for the conversion library).
TEST(ConvertersFuzzTest, DocumentedReplacementCounts)
{
    struct Case
    {
        std::string m_bytes;
        std::size_t m_wideString;
        std::size_t m_stream;
    };
    // ED A0 80 shows the difference: the wide string replaces the lead and its two continuation
    // bytes once, while a stream stops at ED, which A0 may not follow, and replaces the three
    // bytes one by one. E2 82 is a valid prefix cut short, so both count 1. 80 80 has no lead, so
    // both count 2.
    const Case cases[] = {
        { "\xC0\x80", 1, 2 },
        { "\xED\xA0\x80", 1, 3 },
        { "\xF4\x90\x80\x80", 1, 4 },
        { "\xF5\x80\x80\x80", 1, 4 },
        { "\xE1\x80" "A", 1, 1 },
        { "\xE2\x82", 1, 1 },
        { "\x80\x80", 2, 2 },
    };
    WideStringConverter wide;
    WideStreamConverterFactory factory(true);
    AutoPtr<IWStreamConverter> fast = factory.MakeNewWStreamConverter(ENC_UTF8, ENC_UTF16_LE, false);
    // The order matters: the converter made above uses the fast path and the one made below the
    // library.
    factory.SetUseOvconv(false);
    AutoPtr<IWStreamConverter> library = factory.MakeNewWStreamConverter(ENC_UTF8, ENC_UTF16_LE, false);
    std::mt19937 random(1);
    for (const Case& c : cases)
    {
        orvex_wstring out;
        wide.ConvertToWString(c.m_bytes.data(), static_cast<int32_t>(c.m_bytes.size()), ENC_UTF8, out);
        EXPECT_EQ(c.m_wideString, CountReplacements(U16(out))) << Hex(B(c.m_bytes));
        for (IWStreamConverter* converter : { fast.Get(), library.Get() })
        {
            const Bytes streamed = StreamRandomly(*converter, B(c.m_bytes), random, false);
            EXPECT_EQ(c.m_stream, CountReplacements(IcuDecode(streamed, ENC_UTF16_LE))) << Hex(B(c.m_bytes));
        }
    }
}

// Streamed in any pieces into any targets, both kinds of converter replace malformed input as a
// one-shot conversion by the library does.
TEST(ConvertersFuzzTest, StreamsMatchOneShotOnMalformedInput)
{
    struct Pair
    {
        EncodingType m_source;
        EncodingType m_target;
    };
    const Pair pairs[] = {
        { ENC_UTF8, ENC_UTF16_LE }, { ENC_UTF8, ENC_UTF32_BE }, { ENC_UTF8, ENC_CP1252 }, { ENC_UTF16_LE, ENC_UTF8 },
        { ENC_UTF16_BE, ENC_LATIN1 }, { ENC_CP1252, ENC_UTF8 }, { ENC_LATIN1, ENC_UTF16_BE }, { ENC_SJIS, ENC_UTF8 },
        { ENC_UTF8, ENC_EUC_JP }, { ENC_UTF8, ENC_UTF16_BE }, { ENC_UTF16_BE, ENC_UTF16_LE },
    };
    // One engine feeds the sources, the piece sizes and the target sizes, so an extra draw
    // anywhere changes all the input after it.
    std::mt19937 random(0x57EA);
    for (const Pair& pair : pairs)
    {
        // Room for a terminator and the longest character: 2 + 4 = 6 bytes for UTF-16. With less,
        // a converter could be unable to place a character at all.
        const int32_t smallest = EncodingInfo::GetNumBytesInCodeUnit(pair.m_target) + EncodingInfo::GetMaxBytesInCodePoint(pair.m_target);
        for (bool ovconv : { true, false })
        {
            WideStreamConverterFactory factory(ovconv);
            AutoPtr<IWStreamConverter> bytes = factory.MakeNewWStreamConverter(pair.m_source, pair.m_target, false);
            AutoPtr<IWStreamConverter> nul = factory.MakeNewWStreamConverter(pair.m_source, pair.m_target, true);
            // Parts that join take one code unit at the least, a character split between them.
            AutoPtr<IWStreamConverter> parts = factory.MakeNewPartsWStreamConverter(pair.m_source, pair.m_target);
            const int32_t smallestPart = 2 * EncodingInfo::GetNumBytesInCodeUnit(pair.m_target);
            for (int round = 0; round < 60; ++round)
            {
                Bytes source;
                if (ENC_UTF16_LE == pair.m_source || ENC_UTF16_BE == pair.m_source)
                {
                    const std::u16string units = RandomUnits(random);
                    // Takes the units as they lie in memory, which is UTF-16LE on a little-endian
                    // host; the big-endian source swaps each pair of bytes afterwards.
                    source = B(std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2));
                    if (ENC_UTF16_BE == pair.m_source)
                    {
                        for (std::size_t i = 0; i + 1 < source.size(); i += 2)
                        {
                            std::swap(source[i], source[i + 1]);
                        }
                    }
                    if (random() % 3 == 0)
                    {
                        // An odd last byte, after a whole character: the library folds a byte
                        // after a lone lead surrogate into that one's replacement, the fast
                        // transcoder replaces each.
                        source.push_back(0x41);
                        source.push_back(0);
                        if (ENC_UTF16_BE == pair.m_source)
                        {
                            std::swap(source[source.size() - 1], source[source.size() - 2]);
                        }
                        source.push_back(0x41);
                    }
                }
                else
                {
                    source = RandomUtf8ish(random);
                }
                // One piece into one target; for Unicode targets that is the library's one-shot
                // conversion too (into code pages the library drops some unmappable characters
                // where the fast transcoder substitutes them).
                const Bytes reference = OneShot(*bytes, source);
                const std::string where = Hex(source) + " from " + std::to_string(pair.m_source) + " to " +
                    std::to_string(pair.m_target) + (ovconv ? " fast" : " library");
                // Relies on the order of the enumerators: a target up to ENC_UTF32_BE is taken for
                // Unicode, so a reordering would change which pairs are held against the library.
                if (pair.m_target <= ENC_UTF32_BE)
                {
                    ASSERT_EQ(Hex(IcuEncode(IcuDecode(source, pair.m_source), pair.m_target)), Hex(reference)) << where;
                }
                ASSERT_EQ(Hex(reference), Hex(StreamRandomly(*bytes, source, random, false))) << where;
                // Must equal the reference, which has no terminators, so the returned counts leave
                // the terminator out.
                ASSERT_EQ(Hex(reference), Hex(StreamRandomly(*nul, source, random, true, smallest))) << where;
                ASSERT_EQ(Hex(reference), Hex(StreamRandomly(*parts, source, random, true, smallestPart)))
                    << where << " in parts";
            }
        }
    }
}

TEST(ConvertersFuzzTest, RandomMalformedInput)
{
    std::mt19937 random(0x0DBC);
    WideStringConverter wide;
    // The driver manager encoding is a static shared by the whole test program. It is UTF-16LE
    // just while odbc is constructed and is then put back, so the test counts on the constructor
    // to take it in.
    const EncodingType saved = orvex_wstring::s_driverManagerEncoding;
    orvex_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    ODBCStringConverter odbc(wide);
    orvex_wstring::s_driverManagerEncoding = saved;
    AutoPtr<RightTrimmer> trimmer = RightTrimmer::CreateRightTrimmer(ENC_SJIS, wide);

    for (int round = 0; round < 300; ++round)
    {
        // Bytes into wide text: well-formed, and it encodes back without loss.
        const Bytes bytes = RandomUtf8ish(random);
        // The data pointer of an empty vector may be null, so empty input passes the address of a
        // real byte with length 0.
        static const unsigned char s_none = 0;
        orvex_wstring text;
        wide.ConvertToWString(bytes.empty() ? &s_none : bytes.data(), static_cast<int32_t>(bytes.size()), ENC_UTF8, text);
        ASSERT_TRUE(IsWellFormed(U16(text))) << Hex(bytes);
        const int32_t bound = wide.GetUpperBoundLengthAsEncoding(text, ENC_UTF8);
        std::vector<char> encoded(static_cast<std::size_t>(bound) + 1);
        // Starts as true, so the check below shows that the converter cleared it.
        bool truncated = true;
        const uint32_t encodedLength = wide.ConvertFromWString(text, encoded.data(), bound, ENC_UTF8, truncated);
        ASSERT_FALSE(truncated);
        orvex_wstring again;
        wide.ConvertToWString(encoded.data(), static_cast<int32_t>(encodedLength), ENC_UTF8, again);
        ASSERT_TRUE(text == again) << Hex(bytes);

        // Lone surrogates out of wide text: every route substitutes alike, cuts are whole.
        const std::u16string units = RandomUnits(random);
        const Bytes unitBytes = B(std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2));
        const Bytes utf8 = IcuEncode(units, ENC_UTF8);
        const orvex_wstring source = W(units);
        // Ranges from 0 to two bytes more than needed: nothing fits, a cut, an exact fit and spare
        // room can all occur.
        const int32_t size = static_cast<int32_t>(random() % (utf8.size() + 3));
        Bytes out(static_cast<std::size_t>(size) + 1);
        const uint32_t written = wide.ConvertFromWString(source, out.data(), size, ENC_UTF8, truncated);
        ASSERT_LE(written, static_cast<uint32_t>(size));
        ASSERT_TRUE(std::equal(out.begin(), out.begin() + written, utf8.begin()))
            << Hex(unitBytes) << " into " << size << ": " << Hex(Bytes(out.begin(), out.begin() + written));
        // Truncation must be reported exactly when bytes are missing. A three-byte character
        // facing 2 bytes writes 0 and reports it.
        ASSERT_EQ(written < utf8.size(), truncated);

        std::vector<unsigned char> odbcOut(64);
        const int32_t chars = static_cast<int32_t>(random() % 32);
        const int32_t odbcWritten = odbc.ConvertWStringToSQLWCHARString(
            source, reinterpret_cast<SQLWCHAR*>(odbcOut.data()), chars, false, truncated);
        const std::u16string got(reinterpret_cast<const char16_t*>(odbcOut.data()), static_cast<std::size_t>(odbcWritten));
        // Encoding and decoding turns each lone surrogate into U+FFFD, which gives the text the
        // ODBC converter is held to, before any cut.
        const std::u16string full = IcuDecode(IcuEncode(units, ENC_UTF16_LE), ENC_UTF16_LE);
        ASSERT_TRUE(IsWellFormed(got));
        ASSERT_EQ(full.substr(0, got.size()), got);
        ASSERT_EQ(static_cast<int32_t>(full.size()), odbc.GetLengthAsSQLWCHARString(source, false));

        // Arbitrary bytes in a double-byte code page: decoded, trimmed or refused, never a crash.
        try
        {
            // The result is not compared; the call may return or throw std::runtime_error, and any
            // other exception fails the test.
            trimmer->RightTrim(bytes.data(), static_cast<uint32_t>(bytes.size()));
        }
        catch (const std::runtime_error&)
        {
            // A re-encoding longer than the value fails that value only.
        }
    }
}

}
