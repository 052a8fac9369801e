// The SQL-to-C functor family: one functor per supported (SQL type, C type) pair that writes one
// SQL value into an application buffer and posts every problem to a conversion listener.
//
// The call: (source bytes, source length, target or null for a length-only call, capacity in and
// produced length out, listener). The produced length is the complete length of the value in
// bytes, a character buffer's terminator not counted, whether or not the value was cut.
//
// SqlToCFunctor<SQL, C> derives from the family template of its pair (SqlToCFamily.h); the family
// templates live in the family headers of this folder. Every functor is built from the two type
// descriptions and the builder's conversion-flags source.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLTOCFUNCTOR_H

#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Support/EncodingInfo.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFamily.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "orvextools/shortcopy.h"

namespace Orvex { namespace Support {

// The length reported when the complete length does not fit 32 bits; the ODBC layer reports
// SQL_NO_TOTAL for it.
constexpr std::int32_t SQLTOC_NO_TOTAL = static_cast<std::int32_t>(0x80000005u);

namespace Impl {

// The family template of each pair: specialised per family on the first argument.
template <SqlToCFamily Family, TDWType SQL, TDWType C>
class SqlToCFamilyFunctor;

// The bytes a conversion may write: the fixed capacity, else the octet length, within 0 to
// 2^31 - 1.
inline std::int32_t GetTargetCapacity(const SqlCTypeMetadata& in_metadata)
{
    const SQLLEN capacity = in_metadata.GetCapacity();
    if (capacity <= 0)
    {
        return 0;
    }
    return (static_cast<std::uint64_t>(capacity) > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        ? std::numeric_limits<std::int32_t>::max()
        : static_cast<std::int32_t>(capacity);
}

// A conversion flag: the SQL description's flags source first (none answers false), then the
// builder's source, whose answer wins when it is given.
inline bool ReadConversionFlag(
    const SqlTypeMetadata& in_sqlMetadata,
    IConversionFlagsSource* in_flagsSource,
    bool (IConversionFlagsSource::*in_question)())
{
    bool flag = false;
    if (IConversionFlagsSource* own = in_sqlMetadata.GetConversionFlagsSource())
    {
        flag = (own->*in_question)();
    }
    if (nullptr != in_flagsSource)
    {
        flag = (in_flagsSource->*in_question)();
    }
    return flag;
}

// Bytes per code unit: 2 for UTF-16, 4 for UTF-32, 1 otherwise.
inline std::int32_t CodeUnitSize(EncodingType in_encoding)
{
    return EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
}

inline bool IsBigEndian(EncodingType in_encoding)
{
    return (ENC_UTF16_BE == in_encoding) || (ENC_UTF32_BE == in_encoding);
}

// ASCII text as UTF-16LE units: sixteen characters a step where SSE2 is there (the last step
// overlapping the one before), one at a time otherwise and below eight.
inline void WidenAsciiToUtf16Le(const char* in_text, std::int32_t in_length, unsigned char* out_target)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    if (in_length >= 16)
    {
        for (std::int32_t at = 0;; at += 16)
        {
            at = (at + 16 > in_length) ? (in_length - 16) : at;
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_text + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out_target + 2 * at), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out_target + 2 * at + 16), _mm_unpackhi_epi8(bytes, zero));
            if (at + 16 == in_length)
            {
                return;
            }
        }
    }
    if (in_length >= 8)
    {
        const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in_text));
        const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in_text + in_length - 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out_target), _mm_unpacklo_epi8(head, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out_target + 2 * (in_length - 8)), _mm_unpacklo_epi8(tail, zero));
        return;
    }
#endif
    for (std::int32_t i = 0; i < in_length; ++i)
    {
        out_target[2 * i] = static_cast<unsigned char>(in_text[i]);
        out_target[2 * i + 1] = 0;
    }
}

// WriteAsciiAsCodeUnits for any encoding and capacity, out of line.
bool WriteAsciiAsAnyCodeUnits(const char* in_text, std::int32_t in_length, unsigned char* out_target,
    std::int32_t in_capacity, EncodingType in_encoding, bool in_terminate);

// Writes ASCII text as one code unit per character in the encoding's byte order, and a zero unit
// when in_terminate is set. When the units do not fit in_capacity bytes the whole capacity is set
// to zero and false is returned.
inline bool WriteAsciiAsCodeUnits(
    const char* in_text,
    std::int32_t in_length,
    unsigned char* out_target,
    std::int32_t in_capacity,
    EncodingType in_encoding,
    bool in_terminate)
{
    // The usual forms inline, where the unit's size is known: UTF-16LE and single bytes.
    const std::int64_t units = static_cast<std::int64_t>(in_length) + (in_terminate ? 1 : 0);
    if ((ENC_UTF16_LE == in_encoding) && (units * 2 <= in_capacity))
    {
        WidenAsciiToUtf16Le(in_text, in_length, out_target);
        if (in_terminate)
        {
            std::memset(out_target + 2 * static_cast<std::size_t>(in_length), 0, 2);
        }
        return true;
    }
    if ((1 == CodeUnitSize(in_encoding)) && (units <= in_capacity))
    {
        CopyText(out_target, in_text, static_cast<std::size_t>(in_length));
        if (in_terminate)
        {
            out_target[in_length] = 0;
        }
        return true;
    }
    return WriteAsciiAsAnyCodeUnits(in_text, in_length, out_target, in_capacity, in_encoding, in_terminate);
}

inline void PostOutOfRange(IConversionListener& in_listener, TypeConversionOverflowSpecifier in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_specifier));
}
inline void PostIntervalOverflow(IConversionListener& in_listener, TypeConversionOverflowSpecifier in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(in_specifier));
}
inline void PostFractionalTruncation(
    IConversionListener& in_listener,
    TypeConversionFractionalTruncationSpecifier in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(in_specifier));
}
inline void PostStringTruncation(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
}

// The ODBC interval codes of the C interval types (SQL_IS_YEAR 1 to SQL_IS_MINUTE_TO_SECOND 13).
constexpr std::int32_t CIntervalCode(TDWType in_c)
{
    switch (in_c)
    {
        case TDW_C_INTERVAL_YEAR: return 1;
        case TDW_C_INTERVAL_MONTH: return 2;
        case TDW_C_INTERVAL_DAY: return 3;
        case TDW_C_INTERVAL_HOUR: return 4;
        case TDW_C_INTERVAL_MINUTE: return 5;
        case TDW_C_INTERVAL_SECOND: return 6;
        case TDW_C_INTERVAL_YEAR_TO_MONTH: return 7;
        case TDW_C_INTERVAL_DAY_TO_HOUR: return 8;
        case TDW_C_INTERVAL_DAY_TO_MINUTE: return 9;
        case TDW_C_INTERVAL_DAY_TO_SECOND: return 10;
        case TDW_C_INTERVAL_HOUR_TO_MINUTE: return 11;
        case TDW_C_INTERVAL_HOUR_TO_SECOND: return 12;
        case TDW_C_INTERVAL_MINUTE_TO_SECOND: return 13;
        default: return 0;
    }
}

// Byte offset of the one field of a single-field C interval in the 28-byte interval structure.
constexpr std::size_t CIntervalFieldOffset(TDWType in_c)
{
    switch (in_c)
    {
        case TDW_C_INTERVAL_YEAR:
        case TDW_C_INTERVAL_DAY: return 8;
        case TDW_C_INTERVAL_MONTH:
        case TDW_C_INTERVAL_HOUR: return 12;
        case TDW_C_INTERVAL_MINUTE: return 16;
        default: return 20;
    }
}

constexpr std::int32_t INTERVAL_STRUCT_SIZE = 28;

// Clears the interval structure and writes its type code and sign.
inline void StartInterval(unsigned char* out_target, TDWType in_c, bool in_isNegative)
{
    std::memset(out_target, 0, INTERVAL_STRUCT_SIZE);
    const std::int32_t code = CIntervalCode(in_c);
    const std::int16_t sign = in_isNegative ? 1 : 0;
    std::memcpy(out_target, &code, sizeof(code));
    std::memcpy(out_target + 4, &sign, sizeof(sign));
}

inline void StoreUInt32(unsigned char* out_target, std::size_t in_offset, std::uint32_t in_value)
{
    std::memcpy(out_target + in_offset, &in_value, sizeof(in_value));
}

} // namespace Impl

// The functor of one supported pair.
template <TDWType SQL, TDWType C>
class SqlToCFunctor : public Impl::SqlToCFamilyFunctor<SqlToCFamilyOf(SQL, C), SQL, C>
{
    static_assert(SqlToCFamily::NONE != SqlToCFamilyOf(SQL, C), "the pair does not convert");
    static_assert(SqlToCFamily::CHAR_TO_CHAR != SqlToCFamilyOf(SQL, C), "character pairs use the encoding functors");
    typedef Impl::SqlToCFamilyFunctor<SqlToCFamilyOf(SQL, C), SQL, C> Base;

public:
    SqlToCFunctor(
        const SqlTypeMetadata& in_sqlMetadata,
        const SqlCTypeMetadata& in_cMetadata,
        IConversionFlagsSource* in_flagsSource)
        : Base(in_sqlMetadata, in_cMetadata, in_flagsSource)
    {
    }
};

}} // namespace Orvex::Support

#endif
