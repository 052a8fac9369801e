#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ConvertersTestSupport.h"
#include "Support/EncodingInfo.h"
#include "Support/OvconvStreamConverter.h"
#include "Support/WideStreamBlitter.h"
#include "Support/WideStreamConverter.h"
#include "Support/WideStreamConverterFactory.h"

using namespace Orvex::Support;
using namespace ConvTest;

namespace {

enum Kind { BLITTER, OVCONV, ICU };

const char* KindName(Kind in_kind)
{
    static const char* const s_names[] = { "Blitter", "Fast", "Library" };
    return s_names[in_kind];
}

Kind KindOf(IWStreamConverter* in_converter)
{
    if (dynamic_cast<WideStreamBlitter*>(in_converter))
    {
        return BLITTER;
    }
    return dynamic_cast<OvconvStreamConverter*>(in_converter) ? OVCONV : ICU;
}

AutoPtr<IWStreamConverter> Make(Kind in_kind, EncodingType in_source, EncodingType in_target, bool in_nul)
{
    WideStreamConverterFactory factory(OVCONV == in_kind);
    AutoPtr<IWStreamConverter> converter = factory.MakeNewWStreamConverter(in_source, in_target, in_nul);
    EXPECT_EQ(in_kind, KindOf(converter.Get()));
    return converter;
}

// A null-terminated converter for parts that join, as SQLGetData reads a value.
AutoPtr<IWStreamConverter> MakeParts(Kind in_kind, EncodingType in_source, EncodingType in_target)
{
    WideStreamConverterFactory factory(OVCONV == in_kind);
    AutoPtr<IWStreamConverter> converter = factory.MakeNewPartsWStreamConverter(in_source, in_target);
    EXPECT_EQ(in_kind, KindOf(converter.Get()));
    return converter;
}

enum Mode { BYTE_STREAM, NUL_TERMINATED, PARTS };

AutoPtr<IWStreamConverter> Make(Kind in_kind, EncodingType in_source, EncodingType in_target, Mode in_mode)
{
    return (PARTS == in_mode) ? MakeParts(in_kind, in_source, in_target)
                              : Make(in_kind, in_source, in_target, NUL_TERMINATED == in_mode);
}

bool IsUtf16(EncodingType in_encoding)
{
    return ENC_UTF16_LE == in_encoding || ENC_UTF16_BE == in_encoding;
}

// Whether the UTF-16 bytes end in a lead surrogate.
bool EndsInLeadSurrogate(const Bytes& in_bytes, EncodingType in_encoding)
{
    if (in_bytes.size() < 2)
    {
        return false;
    }
    const unsigned char high = in_bytes[in_bytes.size() - ((ENC_UTF16_LE == in_encoding) ? 1 : 2)];
    return 0xD8 == (high & 0xFC);
}

struct StreamRun
{
    std::vector<Bytes> m_targets;  // what each target buffer received
    Bytes m_all;
    bool m_stalled = false;
    bool m_terminated = true;       // null-terminated mode: every target ended with a zero unit
};

// Feeds in_source in pieces of in_pieceSize bytes (0: one piece) into targets of in_targetSize
// bytes, following the calling order of the driver.
StreamRun RunStream(IWStreamConverter& io_converter, const Bytes& in_source, std::size_t in_pieceSize,
    int32_t in_targetSize, bool in_nul, int in_unit)
{
    StreamRun run;
    std::vector<unsigned char> target(static_cast<std::size_t>(in_targetSize) + 1);
    auto newTarget = [&] {
        std::fill(target.begin(), target.end(), 0xEE);
        io_converter.SetTarget(target.data(), in_targetSize);
    };
    auto collect = [&](int32_t in_written) {
        run.m_targets.emplace_back(target.begin(), target.begin() + in_written);
        run.m_all.insert(run.m_all.end(), target.begin(), target.begin() + in_written);
        if (in_nul && in_targetSize >= in_unit)
        {
            run.m_terminated = run.m_terminated &&
                Bytes(target.begin() + in_written, target.begin() + in_written + in_unit) == Bytes(in_unit, 0);
        }
    };
    const std::size_t pieceSize = in_pieceSize ? in_pieceSize : std::max<std::size_t>(in_source.size(), 1);
    newTarget();
    int emptyTargets = 0;
    for (std::size_t offset = 0; offset == 0 || offset < in_source.size(); offset += pieceSize)
    {
        const std::size_t length = std::min(pieceSize, in_source.size() - offset);
        const bool last = offset + length >= in_source.size();
        io_converter.SetSource(in_source.data() + offset, static_cast<int32_t>(length));
        for (;;)
        {
            const int32_t written = io_converter.Convert(last);
            if (-1 == written)
            {
                break;
            }
            collect(written);
            emptyTargets = written ? 0 : emptyTargets + 1;
            if (emptyTargets > 3)
            {
                run.m_stalled = true;
                return run;
            }
            if (last && !io_converter.HasTargetDataLeft())
            {
                return run;
            }
            newTarget();
        }
    }
    return run;
}

// Offsets in the encoded text where a character starts.
std::set<std::size_t> CharacterBoundaries(const std::u16string& in_text, EncodingType in_encoding)
{
    std::set<std::size_t> boundaries{ 0 };
    std::size_t offset = 0;
    for (std::size_t i = 0; i < in_text.size(); ++i)
    {
        const std::size_t units = (in_text[i] >= 0xD800 && in_text[i] < 0xDC00) ? 2 : 1;
        offset += IcuEncode(in_text.substr(i, units), in_encoding).size();
        boundaries.insert(offset);
        i += units - 1;
    }
    return boundaries;
}

// A long value whose supplementary character straddles the end of the first intermediate
// buffer of the library route.
std::u16string LongValue(bool in_latin1Only)
{
    std::mt19937 random(7168);
    std::u16string text(WideStreamConverter::INTERMEDIATE_BUFFER_UNITS - 1, u'x');
    text += in_latin1Only ? u"\u00E9" : u"\U0001F600";
    text += RandomText(random, 9000, in_latin1Only, !in_latin1Only);
    return text;
}

struct PairCase
{
    EncodingType m_source;
    EncodingType m_target;
    Kind m_kind;
};

class WideStreamConverterPairs : public ::testing::TestWithParam<PairCase>
{
};

// Streaming into small targets, from one piece or many, gives exactly the one-shot conversion.
// Null-terminated targets hold whole characters and a terminator each; parts that join are
// filled to their last whole code unit before the terminator instead, a character (a surrogate
// pair, a UTF-8 sequence) split across two parts where the room ends inside it; a copy fills
// every part alike.
TEST_P(WideStreamConverterPairs, StreamEqualsOneShot)
{
    const PairCase pair = GetParam();
    const bool singleByteTarget = (1 == EncodingInfo::GetMaxBytesInCodePoint(pair.m_target));
    const bool latin1Only = singleByteTarget || ENC_LATIN1 == pair.m_source || ENC_CP1252 == pair.m_source;
    const std::u16string text = LongValue(latin1Only);
    const Bytes source = IcuEncode(text, pair.m_source);
    const Bytes expected = IcuEncode(text, pair.m_target);
    const std::set<std::size_t> boundaries = CharacterBoundaries(text, pair.m_target);
    const int unit = EncodingInfo::GetNumBytesInCodeUnit(pair.m_target);
    const int longest = EncodingInfo::GetMaxBytesInCodePoint(pair.m_target);

    for (Mode mode : { BYTE_STREAM, NUL_TERMINATED, PARTS })
    {
        const bool nul = (BYTE_STREAM != mode);
        const bool fillsUnits = (BLITTER == pair.m_kind) || (PARTS == mode);
        AutoPtr<IWStreamConverter> converter = Make(pair.m_kind, pair.m_source, pair.m_target, mode);
        for (int32_t targetSize : { 4096, 4095, 64, 5, 4, 3 })
        {
            if (nul && targetSize - unit < (fillsUnits ? unit : longest))
            {
                continue;  // such a target cannot take every character
            }
            for (std::size_t pieceSize : { std::size_t(0), std::size_t(1000), std::size_t(7) })
            {
                converter->ReInitialize();
                const StreamRun run = RunStream(*converter, source, pieceSize, targetSize, nul, unit);
                const char* const modeName = !nul ? "byte-stream" : (PARTS == mode) ? "parts" : "null-terminated";
                const std::string where = std::string(modeName) + " target " + std::to_string(targetSize) + " piece " +
                    std::to_string(pieceSize);
                ASSERT_FALSE(run.m_stalled) << where;
                ASSERT_EQ(expected.size(), run.m_all.size()) << where;
                ASSERT_TRUE(expected == run.m_all) << where;
                // Every target but the last is filled: to its last byte, to its last whole code
                // unit before the terminator, or (whole characters) short of one character.
                const std::size_t room = nul ? static_cast<std::size_t>((targetSize - unit) / unit * unit)
                                             : static_cast<std::size_t>(targetSize);
                std::size_t offset = 0;
                std::size_t splitCharacters = 0;
                for (std::size_t i = 0; i < run.m_targets.size(); ++i)
                {
                    const Bytes& piece = run.m_targets[i];
                    offset += piece.size();
                    ASSERT_LE(piece.size(), room) << where << ", target " << i;
                    if (i + 1 < run.m_targets.size())
                    {
                        if (fillsUnits || !nul)
                        {
                            ASSERT_EQ(room, piece.size()) << where << ", target " << i;
                        }
                        else
                        {
                            ASSERT_GT(piece.size() + longest, room) << where << ", target " << i;
                        }
                    }
                    if (nul && !fillsUnits)
                    {
                        ASSERT_TRUE(boundaries.count(offset)) << where << ": a target ends inside a character";
                    }
                    if (!boundaries.count(offset))
                    {
                        ++splitCharacters;
                        if (nul && IsUtf16(pair.m_target))
                        {
                            ASSERT_TRUE(EndsInLeadSurrogate(piece, pair.m_target)) << where << ", target " << i;
                        }
                    }
                }
                if (nul)
                {
                    EXPECT_TRUE(run.m_terminated) << where;
                }
                if (nul && fillsUnits && !latin1Only && 4 == targetSize)
                {
                    if (IsUtf16(pair.m_target))
                    {
                        // One unit a part: every supplementary character is split.
                        EXPECT_EQ(static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
                                      [](char16_t in_unit) { return in_unit >= 0xD800 && in_unit < 0xDC00; })),
                            splitCharacters) << where;
                    }
                    else if (longest > unit)
                    {
                        EXPECT_LT(0u, splitCharacters) << where;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Converters, WideStreamConverterPairs, ::testing::Values(
    PairCase{ ENC_UTF8, ENC_UTF16_LE, OVCONV }, PairCase{ ENC_UTF8, ENC_UTF16_LE, ICU },
    PairCase{ ENC_UTF8, ENC_UTF16_BE, OVCONV }, PairCase{ ENC_UTF8, ENC_UTF16_BE, ICU },
    PairCase{ ENC_UTF16_LE, ENC_UTF16_BE, ICU }, PairCase{ ENC_UTF16_BE, ENC_UTF16_BE, BLITTER },
    PairCase{ ENC_UTF16_LE, ENC_UTF8, OVCONV }, PairCase{ ENC_UTF16_LE, ENC_UTF8, ICU },
    PairCase{ ENC_UTF16_BE, ENC_UTF8, OVCONV }, PairCase{ ENC_UTF8, ENC_UTF32_LE, ICU },
    PairCase{ ENC_UTF8, ENC_LATIN1, OVCONV }, PairCase{ ENC_UTF16_LE, ENC_CP1252, ICU },
    PairCase{ ENC_LATIN1, ENC_UTF16_LE, OVCONV }, PairCase{ ENC_UTF16_LE, ENC_UTF16_LE, BLITTER }),
    [](const ::testing::TestParamInfo<PairCase>& in_info) {
        return EncodingTestName(in_info.param.m_source) + "To" + EncodingTestName(in_info.param.m_target) +
            KindName(in_info.param.m_kind);
    });

// The factory's choice: copy, fast transcoder while switched on, the library otherwise.
TEST(WideStreamConverterFactoryTest, ChoiceTable)
{
    struct Case
    {
        EncodingType m_source;
        EncodingType m_target;
        Kind m_withOvconv;
        Kind m_withoutOvconv;
    };
    const Case cases[] = {
        { ENC_CP1252, ENC_IBM_5348, BLITTER, BLITTER },
        { ENC_IBM_5348, ENC_CP1252, BLITTER, BLITTER },
        { ENC_US_ASCII, ENC_UTF8, BLITTER, BLITTER },
        { ENC_US_ASCII, ENC_ISO_8859_2, BLITTER, BLITTER },
        { ENC_US_ASCII, ENC_SJIS, ICU, ICU },
        { ENC_UTF16_LE, ENC_UTF16_LE, BLITTER, BLITTER },
        { ENC_SJIS, ENC_SJIS, BLITTER, BLITTER },
        { ENC_US_ASCII, ENC_UTF16_LE, ICU, ICU },
        { ENC_UTF32_LE, ENC_UTF8, ICU, ICU },
        { ENC_UTF16_LE, ENC_UTF16_BE, ICU, ICU },
        { ENC_UTF8, ENC_UTF16_LE, OVCONV, ICU },
        { ENC_UTF16_BE, ENC_LATIN1, OVCONV, ICU },
        { ENC_UTF8, ENC_IBM_5348, OVCONV, ICU },
        { ENC_IBM_5348, ENC_UTF16_LE, OVCONV, ICU },
        { ENC_LATIN1, ENC_CP1252, OVCONV, ICU },
        { ENC_CP1252, ENC_UTF32_LE, ICU, ICU },
        { ENC_UTF8, ENC_SJIS, ICU, ICU },
    };
    WideStreamConverterFactory factory(true);
    for (const Case& c : cases)
    {
        factory.SetUseOvconv(true);
        AutoPtr<IWStreamConverter> with = factory.MakeNewWStreamConverter(c.m_source, c.m_target, false);
        factory.SetUseOvconv(false);
        AutoPtr<IWStreamConverter> without = factory.MakeNewWStreamConverter(c.m_source, c.m_target, true);
        EXPECT_EQ(c.m_withOvconv, KindOf(with.Get())) << c.m_source << " to " << c.m_target;
        EXPECT_EQ(c.m_withoutOvconv, KindOf(without.Get())) << c.m_source << " to " << c.m_target;
        EXPECT_TRUE(with->CanConvert(c.m_source, c.m_target));
        EXPECT_FALSE(with->CanConvert(c.m_target, ENC_EUC_KR));
    }
    EXPECT_TRUE(RaisesSupportKey([&] { factory.MakeNewWStreamConverter(ENC_UTF8, ENC_TD_KANJISJIS_0S, false); },
        "ICUCreateUConverterErr"));
    EXPECT_TRUE(RaisesSupportKey([&] { factory.MakeNewWStreamConverter(ENC_TD_HANGUL949_7R0, ENC_UTF8, true); },
        "ICUCreateUConverterErr"));
}

class WideStreamConverterKinds : public ::testing::TestWithParam<Kind>
{
protected:
    AutoPtr<IWStreamConverter> MakeConverter(EncodingType in_source, EncodingType in_target, bool in_nul)
    {
        return Make(GetParam(), in_source, in_target, in_nul);
    }
};

INSTANTIATE_TEST_SUITE_P(Converters, WideStreamConverterKinds, ::testing::Values(OVCONV, ICU),
    [](const ::testing::TestParamInfo<Kind>& in_info) { return std::string(KindName(in_info.param)); });

TEST_P(WideStreamConverterKinds, CharacterCutBetweenSourcePieces)
{
    AutoPtr<IWStreamConverter> converter = MakeConverter(ENC_UTF8, ENC_UTF16_LE, false);
    unsigned char target[8] = {};
    converter->SetTarget(target, 8);
    converter->SetSource("\xE2\x82", 2);
    EXPECT_EQ(-1, converter->Convert(false));
    EXPECT_TRUE(converter->HasUnflushedData());
    converter->SetSource("\xAC", 1);
    EXPECT_EQ(2, converter->Convert(true));
    EXPECT_EQ("AC 20", Hex(Bytes(target, target + 2)));
    EXPECT_FALSE(converter->HasTargetDataLeft());
    EXPECT_FALSE(converter->HasUnflushedData());

    // A last piece ending inside a character ends with a substitution.
    converter->ReInitialize();
    converter->SetTarget(target, 8);
    converter->SetSource("a\xE2\x82", 3);
    EXPECT_EQ(4, converter->Convert(true));
    EXPECT_EQ("61 00 FD FF", Hex(Bytes(target, target + 4)));
    EXPECT_FALSE(converter->HasTargetDataLeft());

    AutoPtr<IWStreamConverter> toLatin1 = MakeConverter(ENC_UTF8, ENC_LATIN1, true);
    toLatin1->SetTarget(target, 8);
    toLatin1->SetSource("a\xE2\x82", 3);
    EXPECT_EQ(2, toLatin1->Convert(true));
    EXPECT_EQ("61 1A 00", Hex(Bytes(target, target + 3)));
}

TEST_P(WideStreamConverterKinds, ByteStreamSplitsCharactersBetweenTargets)
{
    AutoPtr<IWStreamConverter> converter = MakeConverter(ENC_UTF8, ENC_UTF16_LE, false);
    converter->SetSource("ab", 2);
    unsigned char target[3];
    converter->SetTarget(target, 3);
    EXPECT_EQ(3, converter->Convert(true));
    EXPECT_EQ("61 00 62", Hex(Bytes(target, target + 3)));
    EXPECT_TRUE(converter->HasTargetDataLeft());
    EXPECT_EQ(3, converter->Convert(true)) << "a full target only reports its count";
    converter->SetTarget(target, 3);
    EXPECT_EQ(1, converter->Convert(true));
    EXPECT_EQ(0x00, target[0]);
    EXPECT_FALSE(converter->HasTargetDataLeft());
}

// A whole value converted in one step gives what the piecewise road gives it in one target, byte
// for byte, or -1 without touching the converter; it takes every value that fits whole and is
// well formed. The same for converters of parts that join.
TEST_P(WideStreamConverterKinds, WholeValueInOneStepEqualsThePiecewiseRoad)
{
    struct Case
    {
        EncodingType m_source;
        EncodingType m_target;
        Bytes m_text;
        bool m_wellFormed;
    };
    const Bytes mixed = { 'a', 0xC3, 0xA9, 'b', 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 'c' };
    // ASCII of the lengths around the steps of the ASCII check, a NUL among it, and with one
    // two-byte character at its start, in its middle or at its end.
    auto ascii = [](std::size_t in_length) {
        Bytes text;
        for (std::size_t i = 0; i < in_length; ++i)
        {
            text.push_back(static_cast<unsigned char>((3 == i % 11) ? 0 : 'A' + i % 26));
        }
        return text;
    };
    auto with = [](Bytes in_text, std::size_t in_at) {
        const unsigned char e[] = { 0xC3, 0xA9 };
        in_text.insert(in_text.begin() + static_cast<std::ptrdiff_t>(in_at), e, e + 2);
        return in_text;
    };
    const Case cases[] = {
        { ENC_UTF8, ENC_UTF16_LE, ascii(3), true },
        { ENC_UTF8, ENC_UTF16_LE, ascii(5), true },
        { ENC_UTF8, ENC_UTF16_LE, ascii(9), true },
        { ENC_UTF8, ENC_UTF16_LE, ascii(16), true },
        { ENC_UTF8, ENC_UTF16_LE, ascii(23), true },
        { ENC_UTF8, ENC_UTF16_LE, with(ascii(2), 2), true },
        { ENC_UTF8, ENC_UTF16_LE, with(ascii(5), 0), true },
        { ENC_UTF8, ENC_UTF16_LE, with(ascii(9), 9), true },
        { ENC_UTF8, ENC_UTF16_LE, with(ascii(17), 8), true },
        { ENC_UTF8, ENC_UTF16_LE, with(ascii(21), 21), true },
        { ENC_UTF8, ENC_UTF16_LE, {}, true },
        { ENC_UTF8, ENC_UTF16_LE, { 'a', 'b', 'c', 'd', 'e', 'f', 'g' }, true },
        { ENC_UTF8, ENC_UTF16_LE, mixed, true },
        { ENC_UTF8, ENC_UTF32_LE, mixed, true },
        { ENC_UTF8, ENC_UTF16_LE, { 'a', 0xFF, 'b' }, false },
        { ENC_UTF8, ENC_UTF16_LE, { 'a', 'b', 0xE2, 0x82 }, false },
        { ENC_UTF16_LE, ENC_UTF8, { 'a', 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE }, true },
        { ENC_UTF16_LE, ENC_UTF8, { 'a', 0, 'b' }, false },
    };
    for (const Case& c : cases)
    {
        for (Mode mode : { NUL_TERMINATED, PARTS })
        {
            const int unit = static_cast<int>(EncodingInfo::GetNumBytesInCodeUnit(c.m_target));
            for (int32_t size = 0; size <= static_cast<int32_t>(4 * c.m_text.size()) + 8; ++size)
            {
                SCOPED_TRACE(Hex(c.m_text) + " into " + std::to_string(size) + ((PARTS == mode) ? " parts" : ""));
                // The road as the character strategy takes it: one piece, then the flush.
                auto road = [&](IWStreamConverter& io_converter, Bytes& out_target, bool& out_fits) {
                    out_target.assign(static_cast<std::size_t>(size) + 4, 0xEE);
                    io_converter.SetSource(c.m_text.data(), static_cast<int32_t>(c.m_text.size()));
                    io_converter.SetTarget(out_target.data(), size);
                    int32_t written = io_converter.Convert(false);
                    if (-1 == written)
                    {
                        written = io_converter.Convert(true);
                    }
                    out_fits = !io_converter.HasTargetDataLeft() && !io_converter.HasUnflushedData();
                    return written;
                };
                AutoPtr<IWStreamConverter> fresh = Make(GetParam(), c.m_source, c.m_target, mode);
                Bytes expected;
                bool fits = false;
                int32_t expectedLength = -1;
                try
                {
                    expectedLength = road(*fresh, expected, fits);
                }
                catch (const ErrorException&)
                {
                    fits = false;
                }

                AutoPtr<IWStreamConverter> converter = Make(GetParam(), c.m_source, c.m_target, mode);
                converter->ReInitialize();
                Bytes target(static_cast<std::size_t>(size) + 4, 0xEE);
                const int32_t whole = converter->ConvertWhole(
                    c.m_text.data(), static_cast<int32_t>(c.m_text.size()), target.data(), size);
                if (whole >= 0)
                {
                    EXPECT_TRUE(fits);
                    EXPECT_EQ(expectedLength, whole);
                    EXPECT_EQ(Hex(expected), Hex(target));
                    continue;
                }
                EXPECT_FALSE(OVCONV == GetParam() && fits && c.m_wellFormed && size >= unit);
                if (fits)
                {
                    // Declined: the road on the same converter is unchanged.
                    Bytes again;
                    bool againFits = false;
                    EXPECT_EQ(expectedLength, road(*converter, again, againFits));
                    EXPECT_TRUE(againFits);
                    EXPECT_EQ(Hex(expected), Hex(again));
                }
            }
        }
    }
}

TEST_P(WideStreamConverterKinds, NullTerminatedTargetsHoldWholeCharacters)
{
    AutoPtr<IWStreamConverter> converter = MakeConverter(ENC_UTF8, ENC_UTF16_LE, true);
    converter->SetSource("ab", 2);
    unsigned char target[4];
    converter->SetTarget(target, 4);
    EXPECT_EQ(2, converter->Convert(true));
    EXPECT_EQ("61 00 00 00", Hex(Bytes(target, target + 4)));
    EXPECT_TRUE(converter->HasTargetDataLeft());
    converter->SetTarget(target, 4);
    EXPECT_EQ(2, converter->Convert(true));
    EXPECT_EQ("62 00 00 00", Hex(Bytes(target, target + 4)));
    EXPECT_FALSE(converter->HasTargetDataLeft());

    // A target smaller than one code unit receives nothing, not even a terminator.
    converter->ReInitialize();
    converter->SetSource("ab", 2);
    unsigned char tiny[1] = { 0xEE };
    converter->SetTarget(tiny, 1);
    EXPECT_EQ(0, converter->Convert(true));
    EXPECT_EQ(0xEE, tiny[0]);
    EXPECT_TRUE(converter->HasTargetDataLeft());

    // A three-byte character that does not fit before the terminator waits for the next target.
    AutoPtr<IWStreamConverter> toUtf8 = MakeConverter(ENC_UTF16_LE, ENC_UTF8, true);
    const char16_t text[] = u"ab\u20AC";
    toUtf8->SetSource(text, 6);
    unsigned char five[5];
    toUtf8->SetTarget(five, 5);
    EXPECT_EQ(2, toUtf8->Convert(true));
    EXPECT_EQ("61 62 00", Hex(Bytes(five, five + 3)));
    EXPECT_TRUE(toUtf8->HasTargetDataLeft());
    // Even a target too small for it gets its terminator.
    unsigned char two[2] = { 0xEE, 0xEE };
    toUtf8->SetTarget(two, 2);
    EXPECT_EQ(0, toUtf8->Convert(true));
    EXPECT_EQ(0x00, two[0]);
    toUtf8->SetTarget(five, 5);
    EXPECT_EQ(3, toUtf8->Convert(true));
    EXPECT_EQ("E2 82 AC 00", Hex(Bytes(five, five + 4)));
    EXPECT_FALSE(toUtf8->HasTargetDataLeft());
}

// Parts that join: each part takes every whole code unit that fits before its terminator. Into
// UTF-16 of either byte order a surrogate pair is split where the room ends and the next part
// begins with its trail surrogate; a room of one unit gives one unit a part, and an odd byte of
// room stays unused. A target with room for the terminator alone receives only that and keeps
// the value waiting. Into UTF-8 a sequence is split between bytes; UTF-32 has a code point in
// every unit.
TEST_P(WideStreamConverterKinds, PartsFillEveryWholeCodeUnit)
{
    struct Case
    {
        EncodingType m_target;
        int32_t m_size;
        std::vector<std::string> m_parts;  // the bytes of each part before its terminator
    };
    // "a\U0001F600b" as UTF-16LE: 61 00, 3D D8, 00 DE, 62 00.
    const Case cases[] = {
        { ENC_UTF16_LE, 4, { "61 00", "3D D8", "00 DE", "62 00" } },
        { ENC_UTF16_LE, 5, { "61 00", "3D D8", "00 DE", "62 00" } },
        { ENC_UTF16_LE, 6, { "61 00 3D D8", "00 DE 62 00" } },
        { ENC_UTF16_LE, 8, { "61 00 3D D8 00 DE", "62 00" } },
        { ENC_UTF16_LE, 10, { "61 00 3D D8 00 DE 62 00" } },
        { ENC_UTF16_BE, 4, { "00 61", "D8 3D", "DE 00", "00 62" } },
        { ENC_UTF16_BE, 7, { "00 61 D8 3D", "DE 00 00 62" } },
    };
    for (const Case& c : cases)
    {
        for (std::size_t pieceSize : { std::size_t(0), std::size_t(1) })
        {
            const std::string where = std::to_string(c.m_target) + " into " + std::to_string(c.m_size) +
                " piece " + std::to_string(pieceSize);
            AutoPtr<IWStreamConverter> converter = MakeParts(GetParam(), ENC_UTF8, c.m_target);
            const StreamRun run = RunStream(*converter, B("a\xF0\x9F\x98\x80" "b"), pieceSize, c.m_size, true, 2);
            ASSERT_FALSE(run.m_stalled) << where;
            EXPECT_TRUE(run.m_terminated) << where;
            std::vector<std::string> parts;
            for (const Bytes& part : run.m_targets)
            {
                parts.push_back(Hex(part));
            }
            EXPECT_EQ(c.m_parts, parts) << where;
        }
    }

    // Room for the terminator alone: only the terminator, and the value still waits, also in the
    // middle of a pair.
    struct Step
    {
        int32_t m_size;
        int32_t m_written;
        const char* m_bytes;  // the target and the byte after it
    };
    const Step steps[] = {
        { 2, 0, "00 00 EE" }, { 3, 0, "00 00 EE EE" }, { 4, 2, "3D D8 00 00 EE" },
        { 3, 0, "00 00 EE EE" }, { 2, 0, "00 00 EE" }, { 4, 2, "00 DE 00 00 EE" },
    };
    AutoPtr<IWStreamConverter> converter = MakeParts(GetParam(), ENC_UTF8, ENC_UTF16_LE);
    converter->SetSource("\xF0\x9F\x98\x80", 4);
    for (std::size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        const Step& step = steps[i];
        unsigned char target[8];
        std::fill(target, target + sizeof(target), 0xEE);
        converter->SetTarget(target, step.m_size);
        EXPECT_EQ(step.m_written, converter->Convert(true)) << "step " << i;
        EXPECT_EQ(step.m_bytes, Hex(Bytes(target, target + step.m_size + 1))) << "step " << i;
        EXPECT_EQ(i + 1 < sizeof(steps) / sizeof(steps[0]), converter->HasTargetDataLeft()) << "step " << i;
    }

    // Into UTF-8 and UTF-32.
    struct Other
    {
        EncodingType m_source;
        EncodingType m_target;
        int32_t m_size;
        std::vector<std::string> m_parts;
    };
    const Other others[] = {
        { ENC_UTF16_LE, ENC_UTF8, 5, { "61 62 E2 82", "AC F0 9F 98", "80" } },
        { ENC_UTF16_BE, ENC_UTF8, 2, { "61", "62", "E2", "82", "AC", "F0", "9F", "98", "80" } },
        { ENC_UTF8, ENC_UTF32_LE, 8, { "61 00 00 00", "62 00 00 00", "AC 20 00 00", "00 F6 01 00" } },
        { ENC_UTF8, ENC_UTF32_LE, 11, { "61 00 00 00", "62 00 00 00", "AC 20 00 00", "00 F6 01 00" } },
    };
    const std::u16string text = u"ab\u20AC\U0001F600";
    for (const Other& o : others)
    {
        AutoPtr<IWStreamConverter> other = MakeParts(GetParam(), o.m_source, o.m_target);
        const int unit = EncodingInfo::GetNumBytesInCodeUnit(o.m_target);
        const StreamRun run = RunStream(*other, IcuEncode(text, o.m_source), 0, o.m_size, true, unit);
        ASSERT_FALSE(run.m_stalled) << o.m_target << " into " << o.m_size;
        EXPECT_TRUE(run.m_terminated) << o.m_target << " into " << o.m_size;
        std::vector<std::string> parts;
        for (const Bytes& part : run.m_targets)
        {
            parts.push_back(Hex(part));
        }
        EXPECT_EQ(o.m_parts, parts) << o.m_target << " into " << o.m_size;
    }
}

// A supplementary character across the end of one intermediate buffer comes out whole from a
// value given in one piece.
TEST_P(WideStreamConverterKinds, SupplementaryCharacterAtIntermediateBoundary)
{
    std::u16string text(WideStreamConverter::INTERMEDIATE_BUFFER_UNITS - 1, u'x');
    text += u"\U0001F600y";
    const Bytes source = IcuEncode(text, ENC_UTF8);
    for (bool nul : { false, true })
    {
        AutoPtr<IWStreamConverter> converter = MakeConverter(ENC_UTF8, ENC_UTF16_LE, nul);
        const StreamRun run = RunStream(*converter, source, 0, 1 << 16, nul, 2);
        EXPECT_EQ(IcuEncode(text, ENC_UTF16_LE), run.m_all) << (nul ? "null-terminated" : "byte-stream");
    }
}

// A UTF-16 source ending in an odd byte: the end of the value replaces the byte, so the
// converter does not report data left forever.
TEST_P(WideStreamConverterKinds, OddByteAtTheEndOfUtf16)
{
    const EncodingType sources[] = { ENC_UTF16_LE, ENC_UTF16_BE };
    for (EncodingType sourceEncoding : sources)
    {
        AutoPtr<IWStreamConverter> converter = MakeConverter(sourceEncoding, ENC_UTF8, false);
        const Bytes source = B(ENC_UTF16_LE == sourceEncoding ? std::string("A\0B", 3) : std::string("\0AB", 3));
        const StreamRun run = RunStream(*converter, source, 0, 16, false, 1);
        EXPECT_FALSE(run.m_stalled) << sourceEncoding;
        EXPECT_EQ("41 EF BF BD", Hex(run.m_all)) << sourceEncoding;
        EXPECT_FALSE(converter->HasTargetDataLeft());
    }
}

// UTF-16 units cut at odd places between pieces: a lone lead surrogate, then a pair whose
// units arrive in three pieces.
TEST_P(WideStreamConverterKinds, SurrogatesCutBetweenPieces)
{
    AutoPtr<IWStreamConverter> converter = MakeConverter(ENC_UTF16_LE, ENC_UTF8, false);
    unsigned char target[16] = {};
    converter->SetTarget(target, 16);
    const char* pieces[] = { "\x00\xD8\xFF", "\xDB\x00", "\xDC" };
    const int32_t lengths[] = { 3, 2, 1 };
    int32_t written = 0;
    for (int i = 0; i < 3; ++i)
    {
        converter->SetSource(pieces[i], lengths[i]);
        written = converter->Convert(2 == i);
        EXPECT_EQ(2 == i, -1 != written) << i;
    }
    EXPECT_EQ("EF BF BD F4 8F B0 80", Hex(Bytes(target, target + written)));
    EXPECT_FALSE(converter->HasTargetDataLeft());
}

// A kept converter starts every value clean, whatever the last one left behind.
TEST_P(WideStreamConverterKinds, ReInitializeDiscardsEverything)
{
    AutoPtr<IWStreamConverter> converter = MakeConverter(ENC_UTF8, ENC_UTF16_LE, false);
    unsigned char target[3];
    for (int32_t size : { 3, 1 })
    {
        // A character cut at the end of the piece, and with one byte of room pending output too.
        converter->ReInitialize();
        converter->SetTarget(target, size);
        converter->SetSource("\xC3\xA9\xE2\x82", 4);
        converter->Convert(false);
        converter->ReInitialize();
        EXPECT_EQ("6F 00 6B 00", Hex(RunStream(*converter, B("ok"), 0, 16, false, 2).m_all)) << size;
    }

    AutoPtr<IWStreamConverter> toUtf8 = MakeConverter(ENC_UTF16_LE, ENC_UTF8, true);
    const char16_t text[] = u"ab\u20AC";
    toUtf8->SetSource(text, 6);
    unsigned char five[5];
    toUtf8->SetTarget(five, 5);
    toUtf8->Convert(true);
    EXPECT_TRUE(toUtf8->HasTargetDataLeft());
    toUtf8->ReInitialize();
    EXPECT_EQ("6F 6B", Hex(RunStream(*toUtf8, IcuEncode(u"ok", ENC_UTF16_LE), 0, 16, true, 1).m_all));

    // A pair split between parts: its trail surrogate does not reach the next value.
    for (EncodingType target : { ENC_UTF16_LE, ENC_UTF16_BE })
    {
        AutoPtr<IWStreamConverter> parts = MakeParts(GetParam(), ENC_UTF8, target);
        parts->SetSource("\xF0\x9F\x98\x80", 4);
        unsigned char four[4];
        parts->SetTarget(four, 4);
        EXPECT_EQ(2, parts->Convert(true));
        EXPECT_TRUE(parts->HasTargetDataLeft());
        parts->ReInitialize();
        EXPECT_EQ(Hex(IcuEncode(u"ok", target)), Hex(RunStream(*parts, B("ok"), 0, 4, true, 2).m_all)) << target;
    }
}

TEST(WideStreamConverterSetSource, Checks)
{
    WideStreamBlitter blitter(ENC_UTF8, ENC_UTF8, false);
    EXPECT_EQ(0, blitter.SetSource(nullptr, 0));
    EXPECT_THROW(blitter.SetSource(nullptr, 5), std::runtime_error);
    EXPECT_THROW(blitter.SetSource("abc", -2), std::runtime_error);
    EXPECT_EQ(3, blitter.SetSource("abc", ORVEX_NTS));
    char16_t wide[] = u"abcd";
    WideStreamBlitter wideBlitter(ENC_UTF16_LE, ENC_UTF16_LE, true);
    EXPECT_EQ(8, wideBlitter.SetTarget(wide, ORVEX_NTS));
    EXPECT_EQ(8, wideBlitter.SetSource(wide, ORVEX_NTS));
}

TEST(WideStreamConverterFastPath, UTF16BigEndianOddByteBetweenPieces)
{
    AutoPtr<IWStreamConverter> converter = Make(OVCONV, ENC_UTF16_BE, ENC_UTF8, false);
    unsigned char target[8] = {};
    converter->SetTarget(target, 8);
    converter->SetSource("\0ab", 3);
    EXPECT_EQ(-1, converter->Convert(false));
    EXPECT_EQ(0x61, target[0]);
    EXPECT_TRUE(converter->HasUnflushedData());
    converter->SetSource("c", 1);
    EXPECT_EQ(4, converter->Convert(true));
    EXPECT_EQ("61 E6 89 A3", Hex(Bytes(target, target + 4)));
}

}
