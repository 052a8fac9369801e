/*
 * Converts SQL character values into C character buffers by a plain byte copy, a transcoder
 * compiled for one encoding pair, or a stream converter from the platform's factory.
 * SqlToCIdentCharCvtBuilder passes these candidates to ChooseSqlToCCharConverter, and the functor
 * comes back wrapped as a per-value converter. The functors share a contract: the length argument
 * enters as the target's capacity in bytes and leaves as the length of the whole converted text,
 * even after a cut. A null target only measures, and a text that does not fit posts a string
 * truncation to the listener.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"

#include <cstring>
#include <vector>

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/IWStreamConverterFactory.h"
#include "Support/OrvexAbort.h"
#include "Support/Platform.h"
#include "Support/TypeConverter.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "orvextools/buf.h"
#include "orvextools/ovconv.h"
#include "orvextools/shortcopy.h"

namespace Orvex { namespace Support {

namespace {

// The fast transcoder's type of an encoding: ibm-5348 shares cp1252's.
constexpr OVCONV_TYPE TranscoderType(EncodingType in_encoding)
{
    // The cast relies on EncodingType and OVCONV_TYPE giving the same number to the other
    // encodings that pass through here.
    return (ENC_IBM_5348 == in_encoding) ? OVCONV_CP1252 : static_cast<OVCONV_TYPE>(in_encoding);
}

// The largest cut at most in_cut bytes into the text that ends between two characters.
std::int32_t CharacterBoundary(const unsigned char* in_text, std::int32_t in_cut, EncodingType in_encoding)
{
    // The byte at the cut itself is read, so the cut must lie before the end of the text. For E2
    // 82 AC and a cut of 2, both AC and 82 are continuation bytes and the cut falls to 0.
    if ((ENC_UTF8 == in_encoding) || (ENC_CESU_8 == in_encoding))
    {
        while ((in_cut > 0) && (0x80 == (in_text[in_cut] & 0xC0)))
        {
            --in_cut;
        }
    }
    else if (((ENC_UTF16_LE == in_encoding) || (ENC_UTF16_BE == in_encoding)) && (in_cut >= 2))
    {
        // A high surrogate as the last unit kept would lose its partner, so it goes too: D83D DE00
        // cut after 2 bytes is cut to 0. A low surrogate there ends a whole pair and stays.
        const unsigned int unit = (ENC_UTF16_LE == in_encoding)
            ? (in_text[in_cut - 2] | (in_text[in_cut - 1] << 8))
            : ((in_text[in_cut - 2] << 8) | in_text[in_cut - 1]);
        if ((unit >= 0xD800) && (unit <= 0xDBFF))
        {
            in_cut -= 2;
        }
    }
    return in_cut;
}

// The substitution character in the target's transcoder type.
std::int32_t Substitute(OVCONV_TYPE in_target, unsigned char (&out_bytes)[4])
{
    // This is U+FFFD in UTF-8. The UTF-16 and UTF-32 cases write the same character, and the
    // remaining targets get the control code 0x1A.
    static const unsigned char s_utf8[] = {0xEF, 0xBF, 0xBD};
    switch (in_target)
    {
        case OVCONV_UTF8: std::memcpy(out_bytes, s_utf8, 3); return 3;
        case OVCONV_UTF16LE: out_bytes[0] = 0xFD; out_bytes[1] = 0xFF; return 2;
        case OVCONV_UTF16BE: out_bytes[0] = 0xFF; out_bytes[1] = 0xFD; return 2;
        case OVCONV_UTF32LE: out_bytes[0] = 0xFD; out_bytes[1] = 0xFF; out_bytes[2] = 0; out_bytes[3] = 0; return 4;
        case OVCONV_UTF32BE: out_bytes[0] = 0; out_bytes[1] = 0; out_bytes[2] = 0xFF; out_bytes[3] = 0xFD; return 4;
        default: out_bytes[0] = 0x1A; return 1;
    }
}

// in_count bytes from in_source to out_target (apart): up to 32 without a library call.
inline void CopyBytes(unsigned char* out_target, const void* in_source, std::size_t in_count)
{
    if (in_count > 32)
    {
        std::memcpy(out_target, in_source, in_count);
    }
    else
    {
        Orvex::CopyShort(out_target, in_source, in_count);
    }
}

// A borrowed window on the source. The converters below move data forward and lower length by what
// they consumed, so a later pass carries on where the last one stopped.
struct ByteView
{
    const unsigned char* data;
    std::size_t length;
};

// One pass of the fast transcoder from the source view into in_target; the source view then holds
// the rest. Answers true when the target filled before the source ended.
template <OVCONV_TYPE S, OVCONV_TYPE T>
bool DoReziduConvert(EncodingType in_sourceEncoding, ByteView& io_source, unsigned char* in_target,
    std::size_t in_capacity, std::size_t& out_written)
{
    BUF source = {const_cast<char*>(reinterpret_cast<const char*>(io_source.data)), io_source.length, BUF_MAPPED, 0,
        io_source.length};
    BUF target = {reinterpret_cast<char*>(in_target), in_capacity, BUF_MAPPED, 0, 0};
    const std::int32_t result = ovconv_proc_icu69_final<S, T>(&source, &target);
    out_written = target.put - target.get;
    // The view moves before the result is examined, so the bad-input branch takes its hex bytes
    // from where the transcoder stopped.
    io_source.data += source.get;
    io_source.length -= source.get;
    switch (result)
    {
        case OVCONV_OK:
            // A UTF-16BE source may leave an odd last byte unread.
            break;
        case OVCONV_OUTPUT_FULL:
            return true;
        // An unfinished end of the source is no error: the bytes left in the view are replaced
        // after the switch by one substitution character.
        case OVCONV_INCOMPLETE:
            break;
        case OVCONV_BAD_INPUT:
        {
            char hex[5] = {0};
            const std::uint32_t count = (io_source.length >= 2) ? 2 : 1;
            TypeConverter::ConvertToHexString(io_source.data, count, hex, false);
            throw ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("ICUBadInputErr"),
                std::vector<orvex_wstring>{orvex_wstring(EncodingInfo::GetEncodingName(in_sourceEncoding)),
                    orvex_wstring(hex)});
        }
        default:
            ORVEX_THROW_ASSERTION("Orvex::rezidu_proc_icu69_final() returned unexpected result %d", result);
    }
    if (0 != io_source.length)
    {
        // A stray last byte of a UTF-16 source: one substitution character for it.
        unsigned char bytes[4];
        const std::int32_t size = Substitute(T, bytes);
        // Without room for the substitute the bytes stay in the view and the target counts as
        // full, so the caller's measuring pass still sees them.
        if (out_written + static_cast<std::size_t>(size) > in_capacity)
        {
            return true;
        }
        std::memcpy(in_target + out_written, bytes, static_cast<std::size_t>(size));
        out_written += static_cast<std::size_t>(size);
        io_source.data += io_source.length;
        io_source.length = 0;
    }
    return false;
}

// Short UTF-8 text into UTF-16 or UTF-32 without the transcoder's set-up: well-formed characters
// are decoded here, each written whole while it fits. Stops at the end, before the first character
// that does not fit, or at the first byte that does not start a well-formed character (the
// transcoder takes over there, with its substitution rules).
enum class ShortTextStop
{
    END,
    FULL,
    ILL_FORMED
};

// Counted in source bytes, not characters, and inclusive.
constexpr std::size_t SHORT_TEXT_LIMIT = 128;

constexpr bool HasShortTextPath(OVCONV_TYPE in_source, OVCONV_TYPE in_target)
{
    return (OVCONV_UTF8 == in_source) && ((OVCONV_UTF16LE == in_target) || (OVCONV_UTF16BE == in_target) ||
                                             (OVCONV_UTF32LE == in_target) || (OVCONV_UTF32BE == in_target));
}

// The code point of the well-formed UTF-8 character at in_text and its length, or 0 bytes.
inline std::uint32_t DecodeUtf8(const unsigned char* in_text, std::size_t in_left, std::size_t& out_length)
{
    // The first byte is read unchecked, so in_left must be at least 1. Failure shows in out_length
    // alone: U+0000 also returns 0, but with length 1.
    const std::uint32_t b0 = in_text[0];
    out_length = 0;
    if (b0 < 0x80)
    {
        out_length = 1;
        return b0;
    }
    auto continuation = [&](std::size_t in_at, std::uint32_t in_low, std::uint32_t in_high) {
        return (in_at < in_left) && (in_text[in_at] >= in_low) && (in_text[in_at] <= in_high);
    };
    // Lead bytes C0 and C1 could only start overlong forms of ASCII, so the range begins at C2.
    if ((b0 >= 0xC2) && (b0 <= 0xDF) && continuation(1, 0x80, 0xBF))
    {
        out_length = 2;
        return ((b0 & 0x1F) << 6) | (in_text[1] & 0x3F);
    }
    if ((b0 >= 0xE0) && (b0 <= 0xEF))
    {
        // A second byte below A0 after E0 would be overlong, and one above 9F after ED would make
        // a surrogate. E2 82 AC passes and gives 0x2000 | 0x80 | 0x2C = 0x20AC.
        const std::uint32_t low = (0xE0 == b0) ? 0xA0 : 0x80;
        const std::uint32_t high = (0xED == b0) ? 0x9F : 0xBF;
        if (continuation(1, low, high) && continuation(2, 0x80, 0xBF))
        {
            out_length = 3;
            return ((b0 & 0x0F) << 12) | ((in_text[1] & 0x3F) << 6) | (in_text[2] & 0x3F);
        }
        return 0;
    }
    if ((b0 >= 0xF0) && (b0 <= 0xF4))
    {
        // Below 90 after F0 would be overlong, and above 8F after F4 would go past U+10FFFF.
        const std::uint32_t low = (0xF0 == b0) ? 0x90 : 0x80;
        const std::uint32_t high = (0xF4 == b0) ? 0x8F : 0xBF;
        if (continuation(1, low, high) && continuation(2, 0x80, 0xBF) && continuation(3, 0x80, 0xBF))
        {
            out_length = 4;
            return ((b0 & 0x07) << 18) | ((in_text[1] & 0x3F) << 12) | ((in_text[2] & 0x3F) << 6) | (in_text[3] & 0x3F);
        }
    }
    return 0;
}

// The last branch is UTF-32BE. It also compiles for targets that are neither UTF-16 nor UTF-32,
// but HasShortTextPath keeps those from running it.
template <OVCONV_TYPE T>
inline void PutUnit(unsigned char* out_bytes, std::uint32_t in_unit)
{
    if constexpr (OVCONV_UTF16LE == T)
    {
        out_bytes[0] = static_cast<unsigned char>(in_unit);
        out_bytes[1] = static_cast<unsigned char>(in_unit >> 8);
    }
    else if constexpr (OVCONV_UTF16BE == T)
    {
        out_bytes[0] = static_cast<unsigned char>(in_unit >> 8);
        out_bytes[1] = static_cast<unsigned char>(in_unit);
    }
    else if constexpr (OVCONV_UTF32LE == T)
    {
        out_bytes[0] = static_cast<unsigned char>(in_unit);
        out_bytes[1] = static_cast<unsigned char>(in_unit >> 8);
        out_bytes[2] = static_cast<unsigned char>(in_unit >> 16);
        out_bytes[3] = 0;
    }
    else
    {
        out_bytes[0] = 0;
        out_bytes[1] = static_cast<unsigned char>(in_unit >> 16);
        out_bytes[2] = static_cast<unsigned char>(in_unit >> 8);
        out_bytes[3] = static_cast<unsigned char>(in_unit);
    }
}

// Converts from the source view into in_target (null: only counts) while characters fit in_capacity;
// the view then holds the rest and out_written the bytes produced.
template <OVCONV_TYPE T>
ShortTextStop ConvertShortText(ByteView& io_source, unsigned char* in_target, std::size_t in_capacity,
    std::size_t& out_written)
{
    constexpr bool utf16 = (OVCONV_UTF16LE == T) || (OVCONV_UTF16BE == T);
    std::size_t written = 0;
    ShortTextStop stop = ShortTextStop::END;
    while (0 != io_source.length)
    {
        std::size_t length = 0;
        const std::uint32_t c = DecodeUtf8(io_source.data, io_source.length, length);
        if (0 == length)
        {
            stop = ShortTextStop::ILL_FORMED;
            break;
        }
        const std::size_t size = utf16 ? ((c >= 0x10000) ? 4 : 2) : 4;
        if (nullptr != in_target)
        {
            // Tested before a byte is written or the view moves, so a surrogate pair is not split
            // and the character that did not fit is the first one measured later.
            if (written + size > in_capacity)
            {
                stop = ShortTextStop::FULL;
                break;
            }
            if (utf16 && (c >= 0x10000))
            {
                // For U+1F600 the offset is 0xF600: its upper ten bits give 0xD83D and its lower
                // ten 0xDE00.
                PutUnit<T>(in_target + written, 0xD800 + ((c - 0x10000) >> 10));
                PutUnit<T>(in_target + written + 2, 0xDC00 + ((c - 0x10000) & 0x3FF));
            }
            else
            {
                PutUnit<T>(in_target + written, c);
            }
        }
        written += size;
        io_source.data += length;
        io_source.length -= length;
    }
    out_written = written;
    return stop;
}

// Writes what fits, then measures what is left. The first part reserves W bytes for the terminator
// and returns at once when the whole text went in. Otherwise the view holds the unconverted rest,
// which the end of the function runs through without keeping the output, so that the reported
// length covers the full text without its terminator. W must be the code unit width of T.
template <OVCONV_TYPE S, OVCONV_TYPE T, int W>
void DoOptimizedSqlToCEncodingConversion(const void* in_source, EncodingType in_sourceEncoding,
    std::int32_t in_sourceLength, void* in_target, std::int32_t& io_targetLength, IConversionListener& in_listener)
{
    ByteView rest = {static_cast<const unsigned char*>(in_source), static_cast<std::size_t>(in_sourceLength)};
    std::uint64_t total = 0;
    constexpr bool shortTextPath = HasShortTextPath(S, T);
    const bool isShort = shortTextPath && (rest.length <= SHORT_TEXT_LIMIT);
    if (nullptr != in_target)
    {
        const std::int32_t capacity = io_targetLength;
        if (capacity >= W)
        {
            unsigned char* target = static_cast<unsigned char*>(in_target);
            const std::size_t room = static_cast<std::size_t>(capacity - W);
            std::size_t written = 0;
            bool full = false;
            // Text that skips the short path starts as ILL_FORMED, which sends it straight to the
            // transcoder below.
            ShortTextStop stop = ShortTextStop::ILL_FORMED;
            if (isShort)
            {
                stop = ConvertShortText<T>(rest, target, room, written);
                full = ShortTextStop::FULL == stop;
            }
            if (ShortTextStop::ILL_FORMED == stop)
            {
                std::size_t more = 0;
                // Picks up at the first byte the short path refused and appends after the
                // characters already written.
                full = DoReziduConvert<S, T>(in_sourceEncoding, rest, target + written, room - written, more);
                written += more;
            }
            std::memset(target + written, 0, W);
            if (!full)
            {
                io_targetLength = static_cast<std::int32_t>(written);
                return;
            }
            total = written;
        }
        // Reached with a full target or with one too small for the terminator. In the second case
        // nothing was written and the whole text is measured below.
        Impl::PostStringTruncation(in_listener);
    }
    if (isShort)
    {
        std::size_t counted = 0;
        // The stop reason can be ignored: if ill-formed bytes end this count early, they are still
        // in the view and the loop below takes over.
        ConvertShortText<T>(rest, nullptr, 0, counted);
        total += counted;
    }
    while (0 != rest.length)
    {
        unsigned char scratch[32768];
        std::size_t written = 0;
        // Each pass overwrites scratch, since the output is only counted. A full scratch just
        // means another turn, so the answer is not needed.
        DoReziduConvert<S, T>(in_sourceEncoding, rest, scratch, sizeof(scratch), written);
        total += written;
    }
    // A total beyond int32 cannot be reported as a length: 600,000,000 ASCII characters as UTF-32
    // would make 2,400,000,000 bytes.
    io_targetLength = (total > 0x7FFFFFFFu) ? SQLTOC_NO_TOTAL : static_cast<std::int32_t>(total);
}

} // namespace

#define ORVEX_OPTIMIZED_PAIR(s, t) {s, t},
// The same macro list fills this table and instantiates the converters further down, which keeps
// the two in step. More than 30 pairs would not compile, and fewer would leave zeroed entries at
// the end.
const OptimizedEncodingPair OPTIMIZED_ENCODING_PAIRS[30] = {
    ORVEX_SQLTOC_OPTIMIZED_ENCODING_PAIRS(ORVEX_OPTIMIZED_PAIR)};
#undef ORVEX_OPTIMIZED_PAIR

namespace {

// Posts the truncation of a text that does not fit in_capacity with its terminator of in_unit
// bytes, and answers the bytes of it that do, cut between two characters; -1 when not even the
// terminator fits.
__attribute__((noinline)) std::int32_t CutToFit(const void* in_source, std::int32_t in_capacity, std::int32_t in_unit,
    EncodingType in_encoding, IConversionListener& in_listener)
{
    Impl::PostStringTruncation(in_listener);
    if (in_capacity < in_unit)
    {
        return -1;
    }
    // Rounds down to whole code units: a capacity of 11 with 2-byte units leaves 9, thus 8 bytes
    // of text before the terminator. The cut lies below the source length because the caller comes
    // here only with text that does not fit, so CharacterBoundary can read at it.
    return CharacterBoundary(
        static_cast<const unsigned char*>(in_source), ((in_capacity - in_unit) / in_unit) * in_unit, in_encoding);
}

} // namespace

// Inline, so that the single-value converter of this file takes the copy into its own body.
template <int W>
inline void CharToCharIdentEncCvtFunctor<W>::operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
    std::int32_t& io_targetLength, IConversionListener& in_listener)
{
    // Never past the smaller of the built and the given capacity.
    const std::int32_t capacity = (io_targetLength < m_targetLength) ? io_targetLength : m_targetLength;
    // Overwrites the capacity, which therefore has to be read first. A null target, a cut and a
    // failed fit all report the full source length this way.
    io_targetLength = in_sourceLength;
    if (nullptr == in_target)
    {
        return;
    }
    std::int32_t count = in_sourceLength;
    // Widened to 64 bits, so that a length near the int32 maximum plus W does not overflow.
    if (static_cast<std::int64_t>(in_sourceLength) + W > capacity)
    {
        count = CutToFit(in_source, capacity, W, m_encoding, in_listener);
        if (count < 0)
        {
            return;
        }
    }
    unsigned char* target = static_cast<unsigned char*>(in_target);
    CopyBytes(target, in_source, static_cast<std::size_t>(count));
    std::memset(target + count, 0, W);
}

template class CharToCharIdentEncCvtFunctor<1>;
template class CharToCharIdentEncCvtFunctor<2>;
template class CharToCharIdentEncCvtFunctor<4>;

// The template arguments fix the encodings and the call operator does not look at the metadata, so
// a mismatch has to be stopped here.
template <EncodingType SourceEnc, EncodingType TargetEnc>
OptimizedSqlToCEncodingConverter<SourceEnc, TargetEnc>::OptimizedSqlToCEncodingConverter(
    const SqlTypeMetadata& in_sqlMetadata,
    const SqlCTypeMetadata& in_cMetadata)
{
    if (in_sqlMetadata.GetEncoding() != SourceEnc)
    {
        ORVEX_THROW_ASSERTION("%s", "in_sqlMetadata.GetEncoding() == SourceEnc");
    }
    if (in_cMetadata.GetEncoding() != TargetEnc)
    {
        ORVEX_THROW_ASSERTION("%s", "in_cMetadata.GetEncoding() == TargetEnc");
    }
}

template <EncodingType SourceEnc, EncodingType TargetEnc>
void OptimizedSqlToCEncodingConverter<SourceEnc, TargetEnc>::operator()(const void* in_source,
    std::int32_t in_sourceLength, void* in_target, std::int32_t& io_targetLength, IConversionListener& in_listener)
{
    // SourceEnc goes along beside its transcoder type so that a bad-input error names the real
    // source encoding, not the cp1252 type that ENC_IBM_5348 shares.
    DoOptimizedSqlToCEncodingConversion<TranscoderType(SourceEnc), TranscoderType(TargetEnc),
        Impl::CharCodeUnitWidth(TargetEnc)>(in_source, SourceEnc, in_sourceLength, in_target, io_targetLength,
        in_listener);
}

#define ORVEX_OPTIMIZED_INSTANCE(s, t) template class OptimizedSqlToCEncodingConverter<s, t>;
ORVEX_SQLTOC_OPTIMIZED_ENCODING_PAIRS(ORVEX_OPTIMIZED_INSTANCE)
#undef ORVEX_OPTIMIZED_INSTANCE

void CharToFromWCharCvtFunctor::operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
    std::int32_t& io_targetLength, IConversionListener& in_listener)
{
    // The converter is made at the first call and kept, and later calls reset it before setting
    // their source. Its position is state of this functor, so one functor can serve only one
    // conversion at a time.
    if (nullptr == m_converter.Get())
    {
        Platform* platform = Platform::GetPlatform();
        if (nullptr == platform)
        {
            ORVEX_THROW_ASSERTION("%s", "Platform::s_platform");
        }
        m_converter = platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(
            m_sourceEncoding, m_targetEncoding, true);
    }
    else
    {
        m_converter->ReInitialize();
    }
    IWStreamConverter& converter = *m_converter;
    converter.SetSource(in_source, in_sourceLength);
    const std::int32_t unit = Impl::CharCodeUnitWidth(m_targetEncoding);
    std::uint64_t total = 0;
    // Here count means that output is still to be measured: all of it for a null target, otherwise
    // what remains when the target filled or could not hold one code unit. The null case posts no
    // truncation.
    bool count = (nullptr == in_target);
    if (nullptr != in_target)
    {
        if (io_targetLength >= unit)
        {
            converter.SetTarget(in_target, io_targetLength);
            total = static_cast<std::uint32_t>(converter.Convert(true));
            count = converter.HasTargetDataLeft();
        }
        else
        {
            count = true;
        }
        if (count)
        {
            Impl::PostStringTruncation(in_listener);
        }
    }
    if (count)
    {
        unsigned char scratch[1024];
        // Goes on from where the caller's target ended and adds to total. The body runs before the
        // test because with a null target nothing has been converted yet.
        do
        {
            converter.SetTarget(scratch, sizeof(scratch));
            total += static_cast<std::uint32_t>(converter.Convert(true));
        } while (converter.HasTargetDataLeft());
    }
    io_targetLength = (total > 0x7FFFFFFFu) ? SQLTOC_NO_TOTAL : static_cast<std::int32_t>(total);
}

// True when the source bytes can stand unchanged in the target, so that a copy is enough. The
// ASCII rule runs one way: cp1252 text may hold bytes above 7F, which ASCII lacks.
bool IsIdentityEncodingPair(EncodingType in_source, EncodingType in_target)
{
    if (in_source == in_target)
    {
        return true;
    }
    if (((ENC_CP1252 == in_source) && (ENC_IBM_5348 == in_target)) ||
        ((ENC_IBM_5348 == in_source) && (ENC_CP1252 == in_target)))
    {
        return true;
    }
    // The range test has to come before the look-up, or an encoding outside the table would index
    // past its ends.
    return (ENC_US_ASCII == in_source) && (0 <= in_target) && (in_target < ENC_COUNT) &&
        Impl::s_isAsciiCompatible[in_target];
}

namespace {

// Per-value converters around the chosen functor.
struct SingleValueCharConverterCreator
{
    typedef AutoPtr<ISqlToCConverter> Result;

    template <class F, typename... Args>
    Result Make(Args&&... in_args)
    {
        return Result(new QelSqlToCConverter<F>(F(std::forward<Args>(in_args)...)));
    }

    // Turns an encoding pair given as template arguments into its optimized converter, whose
    // constructor checks the metadata against S and T.
    template <EncodingType S, EncodingType T>
    Result Create(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata)
    {
        return Make<OptimizedSqlToCEncodingConverter<S, T>>(in_sqlMetadata, in_cMetadata);
    }
};

} // namespace

// The metadata is passed twice, once as the chooser's own arguments and once after the creator, in
// the form Create takes. The flags source has no part in the call.
AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(
    const SqlTypeMetadata& in_sqlMetadata,
    const SqlCTypeMetadata& in_cMetadata,
    IConversionFlagsSource*)
{
    return ChooseSqlToCCharConverter<CharToCharIdentEncCvtFunctor, CharToFromWCharCvtFunctor>(
        in_sqlMetadata, in_cMetadata, SingleValueCharConverterCreator(), in_sqlMetadata, in_cMetadata);
}

}} // namespace Orvex::Support
