/*
 * Answers questions about text encodings: their names, how much text can grow in a conversion, how
 * many code points a buffer holds and where its text ends. The per-encoding facts come from tables
 * generated out of one encoding list and indexed by the enum value. Size estimates are upper
 * bounds that saturate at the largest 64-bit value. Counting works directly on the bytes where the
 * encoding allows it and falls back on a converted string elsewhere.
 */
#include "Support/EncodingInfo.h"

#include <cmath>
#include <cstring>

#include "ConverterSupport.h"

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/NumberCast.h"
#include "Support/orvex_wstring.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

namespace Impl {

// An entry's place follows from the list order alone, as num is not used here, so
// ORVEX_ENCODING_LIST must run in the order of the enum values.
const bool s_isAsciiCompatible[ENC_COUNT] = {
#define ORVEX_ENCODING_ASCII(num, name, icu, units, ascii) ascii,
    ORVEX_ENCODING_LIST(ORVEX_ENCODING_ASCII)
#undef ORVEX_ENCODING_ASCII
};

}

namespace {

const int s_maxCodeUnits[ENC_COUNT] = {
#define ORVEX_ENCODING_UNITS(num, name, icu, units, ascii) units,
    ORVEX_ENCODING_LIST(ORVEX_ENCODING_UNITS)
#undef ORVEX_ENCODING_UNITS
};

const std::uint64_t UINT64_MAX_VALUE = ~static_cast<std::uint64_t>(0);

// Returns a length in bytes, not in units, without the terminator: three UTF-16 units before the
// zero give 6. No limit is passed in, so the data must contain a zero unit.
template <class Unit>
int CountUnitsBeforeZero(const void* in_data)
{
    // The data need not be aligned for Unit.
    const unsigned char* p = static_cast<const unsigned char*>(in_data);
    std::size_t n = 0;
    for (;; p += sizeof(Unit), ++n)
    {
        Unit unit;
        std::memcpy(&unit, p, sizeof(Unit));
        if (0 == unit)
        {
            break;
        }
    }
    return static_cast<int>(n * sizeof(Unit));
}

}

const char* EncodingInfo::GetEncodingName(EncodingType in_encType)
{
    ORVEX_ASSERT_THROW(ENC_MAX >= in_encType);
    ORVEX_ASSERT_THROW(0 <= in_encType);
    return ICUUtils::s_encodings[in_encType];
}

EncodingType EncodingInfo::GetEncodingEnum(const std::string& in_name)
{
    return ICUUtils::GetEncodingEnum(in_name);
}

// An unknown encoding gets 2 here, whereas GetEncodingName asserts on one.
int EncodingInfo::GetMaxCodeUnitsInCodePoint(EncodingType in_encType)
{
    if (in_encType < 0 || in_encType > ENC_MAX)
    {
        return 2;
    }
    return s_maxCodeUnits[in_encType];
}

// The factor is the most target bytes that one source byte can lead to. A UTF-16 code point takes
// at least 2 bytes and a UTF-32 one takes 4, hence the divisions; in other encodings a single byte
// may be a whole code point. For 10 bytes of UTF-16 and a target with up to 4 bytes per code
// point, the factor is 2 and the result 20.
std::uint64_t EncodingInfo::DoGetMaxBytesAfterConversion(
    std::uint64_t in_length, EncodingType in_source, EncodingType in_target)
{
    if (in_source == in_target)
    {
        return in_length;
    }
    if (ENC_US_ASCII == in_source && 0 <= in_target && in_target <= ENC_MAX && Impl::s_isAsciiCompatible[in_target])
    {
        return in_length;
    }
    double factor = GetMaxBytesInCodePoint(in_target);
    if (ENC_UTF16_LE == in_source || ENC_UTF16_BE == in_source)
    {
        factor /= 2;
    }
    else if (ENC_UTF32_LE == in_source || ENC_UTF32_BE == in_source)
    {
        factor /= 4;
    }
    const double two64 = 18446744073709551616.0;
    if (static_cast<double>(in_length) > two64 / factor)
    {
        return UINT64_MAX_VALUE;
    }
    const double result = std::ceil(static_cast<double>(in_length) * factor);
    // Rounding can bring the product up to exactly 2^64, which the cast below could not represent.
    if (result >= two64)
    {
        return UINT64_MAX_VALUE;
    }
    return static_cast<std::uint64_t>(result);
}

// Treats each input unit as a possible code point of its own. The test for zero also keeps the
// division from dividing by zero.
std::uint64_t EncodingInfo::DoGetMaxCodeUnitsAfterConversion(std::uint64_t in_length, EncodingType in_target)
{
    const std::uint64_t units = static_cast<std::uint64_t>(GetMaxCodeUnitsInCodePoint(in_target));
    if (0 != in_length && units > UINT64_MAX_VALUE / in_length)
    {
        return UINT64_MAX_VALUE;
    }
    return in_length * units;
}

// Tells how many bytes at the end of a chunk begin a character that the chunk does not finish. In
// UTF-8, the bytes 61 E2 82 give 2, because E2 announces two more bytes and one has come. Empty
// input and failed conversions give 0.
std::int32_t EncodingInfo::CountIncompleteTailBytes(const void* in_data, std::int32_t in_length, EncodingType in_encType)
{
    if ((nullptr == in_data) || (in_length <= 0))
    {
        return 0;
    }
    UConverter* converter = Impl::OpenConverter(in_encType);
    // Decoded without flushing, the converter keeps the bytes of an unfinished character.
    UChar units[1024];
    const char* source = static_cast<const char*>(in_data);
    const char* const end = source + in_length;
    UErrorCode status = U_ZERO_ERROR;
    do
    {
        // ICU functions return at once when handed a failure status, so the overflow of the last
        // round must be cleared. The decoded text is not needed, and each round overwrites it.
        status = U_ZERO_ERROR;
        UChar* target = units;
        ucnv_toUnicode(converter, &target, units + 1024, &source, end, nullptr, false, &status);
    } while (U_BUFFER_OVERFLOW_ERROR == status);
    std::int32_t pending = 0;
    if (U_SUCCESS(status))
    {
        pending = ucnv_toUCountPending(converter, &status);
    }
    ucnv_close(converter);
    return (U_SUCCESS(status) && (0 < pending) && (pending <= in_length)) ? pending : 0;
}

std::int32_t EncodingInfo::CountCodePoints(const void* in_data, std::int32_t in_length, EncodingType in_encType)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(in_data);
    if (in_length <= 0)
    {
        return 0;
    }
    switch (in_encType)
    {
        case ENC_UTF8:
        {
            // A continuation byte that no lead byte announced is a code point of its own.
            std::int32_t count = 0;
            int pending = 0;
            for (std::int32_t i = 0; i < in_length; ++i)
            {
                const unsigned char b = bytes[i];
                if ((0x80 == (b & 0xC0)) && (pending > 0))
                {
                    --pending;
                    continue;
                }
                ++count;
                // The lead byte tells how many continuation bytes to absorb: E2 82 AC counts once,
                // with pending going from 2 to 0. A new lead byte replaces whatever was still
                // pending, so a cut-off character counts as one too.
                pending = (0xC0 == (b & 0xE0)) ? 1 : ((0xE0 == (b & 0xF0)) ? 2 : ((0xF0 == (b & 0xF8)) ? 3 : 0));
            }
            return count;
        }
        case ENC_UTF16_LE:
        case ENC_UTF16_BE:
        {
            // The high byte of each unit; a trail surrogate after a lead one is the same code point.
            const std::int32_t high = (ENC_UTF16_LE == in_encType) ? 1 : 0;
            // An odd last byte is dropped. The units D83D DE00 start as 2 and lose 1 for the pair,
            // while a surrogate without its partner keeps its own count.
            const std::int32_t units = in_length / 2;
            std::int32_t count = units;
            for (std::int32_t i = 1; i < units; ++i)
            {
                if ((0xDC == (bytes[2 * i + high] & 0xFC)) && (0xD8 == (bytes[2 * i - 2 + high] & 0xFC)))
                {
                    --count;
                }
            }
            return count;
        }
        default:
            break;
    }
    if (1 == GetMaxCodeUnitsInCodePoint(in_encType))
    {
        return in_length / GetNumBytesInCodeUnit(in_encType);
    }
    return orvex_wstring(in_data, in_length, in_encType).GetLengthInCodePoints();
}

int EncodingInfo::GetNullTerminatedStringLength(const void* in_data, EncodingType in_encType)
{
    // A terminator is a zero code unit in either byte order, so big-endian text is measured like
    // little-endian text.
    switch (GetNumBytesInCodeUnit(in_encType))
    {
        case 2:
            return CountUnitsBeforeZero<std::uint16_t>(in_data);
        case 4:
            return CountUnitsBeforeZero<std::uint32_t>(in_data);
        default:
            return static_cast<int>(std::strlen(static_cast<const char*>(in_data)));
    }
}

// Takes a plain int so that a raw number can be checked before it is used as an EncodingType.
void EncodingInfo::CheckEncodingType(int in_encType)
{
    if (in_encType < 0 || in_encType > ENC_MAX)
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("EncodingNotRecog")));
    }
}

}}
