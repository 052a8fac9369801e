// The C-to-SQL functor family: one functor per supported (C type, SQL type) pair that turns one
// application value into a SQL value and posts every data problem to a conversion listener.
//
// The call: (source bytes, source length in bytes, target or null, target length, listener). On
// entry the target length is the capacity that the converter prepared; on return it is the
// produced length in bytes: the size of the value for fixed-length SQL types, the bytes written
// for character and binary types. A negative produced length -n stands for n, except the six
// values from INT32_MIN to INT32_MIN + 5, which stand for 0 (CToSqlNormalizeLength).
//
// Only supported pairs are specialised. A family specialises the primary template through the
// third parameter:
//
//     template <TDWType C, TDWType SQL>
//     class CToSqlFunctor<C, SQL, typename std::enable_if<IsMyFamily(C, SQL)>::type> ...
//
// Every functor is constructible from (SqlCTypeMetadata const&, SqlTypeMetadata const&,
// IConversionFlagsSource*), copying what it needs from the two descriptions. It carries its
// conversion either in a non-virtual operator() or, when built on CToSqlFunctorHelper, in Convert.
// The number-to-text functors also offer KeepLeadingZero() and TruncateZero() and take the two
// flags as two further call arguments.
//
// The maximum target size M of a value (CToSqlMaxTargetSize): a functor with
// UpdateMaxTargetSize(sourceLength) computes and stores it per value; one with GetMaxTargetSize()
// holds it fixed from its builder; any other has a fixed-length SQL target and M is the size of
// its value (CToSqlFixedTargetSize).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLFUNCTOR_H

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "Support/EncodingInfo.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionFlagsSource.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWDayHourInterval.h"
#include "Support/TypedDataWrapper/TDWDayMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"
#include "Support/TypedDataWrapper/TDWMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

// The functor of a supported pair; unsupported pairs have no definition.
template <TDWType C, TDWType SQL, typename Enable = void>
class CToSqlFunctor;

// The C and SQL types of a CToSqlFunctor class (undefined for other classes).
template <class F>
struct CToSqlFunctorPair;

template <TDWType C, TDWType SQL>
struct CToSqlFunctorPair<CToSqlFunctor<C, SQL, void>>
{
    static constexpr TDWType C_TYPE = C;
    static constexpr TDWType SQL_TYPE = SQL;
};

// The byte size of the value of a fixed-length SQL type; 0 for character, binary and other types.
constexpr std::int32_t CToSqlFixedTargetSize(TDWType in_sqlType)
{
    switch (in_sqlType)
    {
        case TDW_SQL_BIT:
        case TDW_SQL_STINYINT:
        case TDW_SQL_UTINYINT: return 1;
        case TDW_SQL_SSMALLINT:
        case TDW_SQL_USMALLINT: return 2;
        case TDW_SQL_SINTEGER:
        case TDW_SQL_UINTEGER:
        case TDW_SQL_REAL: return 4;
        case TDW_SQL_SBIGINT:
        case TDW_SQL_UBIGINT:
        case TDW_SQL_FLOAT:
        case TDW_SQL_DOUBLE: return 8;
        case TDW_SQL_NUMERIC:
        case TDW_SQL_DECIMAL: return static_cast<std::int32_t>(sizeof(TDWExactNumericType));
        case TDW_SQL_TYPE_DATE: return static_cast<std::int32_t>(sizeof(TDWDate));
        case TDW_SQL_TYPE_TIME: return static_cast<std::int32_t>(sizeof(TDWTime));
        case TDW_SQL_TYPE_TIMESTAMP: return static_cast<std::int32_t>(sizeof(TDWTimestamp));
        case TDW_SQL_GUID: return static_cast<std::int32_t>(sizeof(TDWGuid));
        case TDW_SQL_INTERVAL_YEAR:
        case TDW_SQL_INTERVAL_MONTH:
        case TDW_SQL_INTERVAL_DAY:
        case TDW_SQL_INTERVAL_HOUR:
        case TDW_SQL_INTERVAL_MINUTE: return static_cast<std::int32_t>(sizeof(TDWSingleFieldInterval));
        case TDW_SQL_INTERVAL_SECOND: return static_cast<std::int32_t>(sizeof(TDWSecondInterval));
        case TDW_SQL_INTERVAL_YEAR_TO_MONTH: return static_cast<std::int32_t>(sizeof(TDWYearMonthInterval));
        case TDW_SQL_INTERVAL_DAY_TO_HOUR: return static_cast<std::int32_t>(sizeof(TDWDayHourInterval));
        case TDW_SQL_INTERVAL_DAY_TO_MINUTE: return static_cast<std::int32_t>(sizeof(TDWDayMinuteInterval));
        case TDW_SQL_INTERVAL_DAY_TO_SECOND: return static_cast<std::int32_t>(sizeof(TDWDaySecondInterval));
        case TDW_SQL_INTERVAL_HOUR_TO_MINUTE: return static_cast<std::int32_t>(sizeof(TDWHourMinuteInterval));
        case TDW_SQL_INTERVAL_HOUR_TO_SECOND: return static_cast<std::int32_t>(sizeof(TDWHourSecondInterval));
        case TDW_SQL_INTERVAL_MINUTE_TO_SECOND: return static_cast<std::int32_t>(sizeof(TDWMinuteSecondInterval));
        default: return 0;
    }
}

constexpr bool IsCToSqlWideCharTarget(TDWType in_sqlType)
{
    return (TDW_SQL_WCHAR == in_sqlType) || (TDW_SQL_WVARCHAR == in_sqlType) || (TDW_SQL_WLONGVARCHAR == in_sqlType);
}

constexpr bool IsCToSqlNarrowCharTarget(TDWType in_sqlType)
{
    return (TDW_SQL_CHAR == in_sqlType) || (TDW_SQL_VARCHAR == in_sqlType) || (TDW_SQL_LONGVARCHAR == in_sqlType);
}

constexpr bool IsCToSqlCharTarget(TDWType in_sqlType)
{
    return IsCToSqlNarrowCharTarget(in_sqlType) || IsCToSqlWideCharTarget(in_sqlType);
}

constexpr bool IsCToSqlBinaryTarget(TDWType in_sqlType)
{
    return (TDW_SQL_BINARY == in_sqlType) || (TDW_SQL_VARBINARY == in_sqlType) || (TDW_SQL_LONGVARBINARY == in_sqlType);
}

constexpr bool IsCToSqlIntervalTarget(TDWType in_sqlType)
{
    return (TDW_SQL_INTERVAL_DAY <= in_sqlType) && (in_sqlType <= TDW_SQL_INTERVAL_YEAR_TO_MONTH);
}

// Bytes per code unit: 2 for UTF-16LE/BE, 4 for UTF-32LE/BE, 1 for every other encoding.
inline std::int32_t CToSqlCodeUnitWidth(EncodingType in_encoding)
{
    switch (in_encoding)
    {
        case ENC_UTF16_LE:
        case ENC_UTF16_BE: return 2;
        case ENC_UTF32_LE:
        case ENC_UTF32_BE: return 4;
        default: return 1;
    }
}

// A conversion flag: the SQL description's flags source first (none answers false), then the
// builder's source, which overrides when given.
inline bool CToSqlReadConversionFlag(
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

// The fixed maximum size of a text target: the smaller of the column size (0 gives 0) and the
// longest text of the source, in characters, times the code-unit width of the target encoding
// for wide targets.
inline std::int32_t CToSqlTextTargetLimit(const SqlTypeMetadata& in_sqlMetadata, std::int64_t in_longestText)
{
    std::int64_t characters = in_sqlMetadata.GetColumnSize();
    if (characters < 0)
    {
        characters = 0;
    }
    if (characters > in_longestText)
    {
        characters = in_longestText;
    }
    const std::int64_t width = IsCToSqlWideCharTarget(in_sqlMetadata.GetTDWType())
        ? CToSqlCodeUnitWidth(in_sqlMetadata.GetEncoding())
        : 1;
    const std::int64_t bytes = characters * width;
    return (bytes > std::numeric_limits<std::int32_t>::max())
        ? std::numeric_limits<std::int32_t>::max()
        : static_cast<std::int32_t>(bytes);
}

// Widens ASCII text into the code units of an encoding (one unit per character, in the
// encoding's byte order; a byte copy for 1-byte encodings). False, writing nothing, when
// in_capacity bytes cannot hold it.
inline bool CToSqlWidenAscii(
    const char* in_text,
    std::int32_t in_length,
    void* out_target,
    std::int32_t in_capacity,
    EncodingType in_encoding)
{
    const std::int32_t width = CToSqlCodeUnitWidth(in_encoding);
    if ((in_length < 0) || (static_cast<std::int64_t>(in_length) * width > in_capacity))
    {
        return false;
    }
    unsigned char* out = static_cast<unsigned char*>(out_target);
    const bool isBigEndian = (ENC_UTF16_BE == in_encoding) || (ENC_UTF32_BE == in_encoding);
    for (std::int32_t i = 0; i < in_length; ++i)
    {
        for (std::int32_t b = 0; b < width; ++b)
        {
            out[i * width + b] = 0;
        }
        out[i * width + (isBigEndian ? (width - 1) : 0)] = static_cast<unsigned char>(in_text[i]);
    }
    return true;
}

// A produced length as the converter stores it.
inline std::int32_t CToSqlNormalizeLength(std::int32_t in_length)
{
    if (in_length >= 0)
    {
        return in_length;
    }
    if (in_length <= std::numeric_limits<std::int32_t>::min() + 5)
    {
        return 0;
    }
    return -in_length;
}

namespace Impl {

template <class F, class = void>
struct HasUpdateMaxTargetSize : std::false_type {};
template <class F>
struct HasUpdateMaxTargetSize<F,
    decltype(void(std::declval<F&>().UpdateMaxTargetSize(std::int32_t())))> : std::true_type {};

template <class F, class = void>
struct HasGetMaxTargetSize : std::false_type {};
template <class F>
struct HasGetMaxTargetSize<F, decltype(void(std::declval<const F&>().GetMaxTargetSize()))> : std::true_type {};

template <class F, class = void>
struct HasNumberTextFlags : std::false_type {};
template <class F>
struct HasNumberTextFlags<F, decltype(void(std::declval<const F&>().KeepLeadingZero()))> : std::true_type {};

template <class F, class = void>
struct HasConvert : std::false_type {};
template <class F>
struct HasConvert<F, decltype(void(&F::Convert))> : std::true_type {};

template <class F>
std::int32_t MaxTargetSize(F& io_functor, std::int32_t in_sourceLength, std::true_type, std::false_type)
{
    return io_functor.UpdateMaxTargetSize(in_sourceLength);
}

template <class F>
std::int32_t MaxTargetSize(F& io_functor, std::int32_t, std::false_type, std::true_type)
{
    return io_functor.GetMaxTargetSize();
}

template <class F>
std::int32_t MaxTargetSize(F&, std::int32_t, std::false_type, std::false_type)
{
    constexpr std::int32_t size = CToSqlFixedTargetSize(CToSqlFunctorPair<F>::SQL_TYPE);
    static_assert(0 < size, "a functor with a variable-length target holds its maximum target size");
    return size;
}

} // namespace Impl

// The maximum target size M of one value (see the header comment); per-value kinds store it.
template <class F>
std::int32_t CToSqlMaxTargetSize(F& io_functor, std::int32_t in_sourceLength)
{
    return Impl::MaxTargetSize(
        io_functor,
        in_sourceLength,
        Impl::HasUpdateMaxTargetSize<F>(),
        std::integral_constant<bool, Impl::HasGetMaxTargetSize<F>::value && !Impl::HasUpdateMaxTargetSize<F>::value>());
}

// Calls a functor in its own form, never through the virtual table.
template <class F>
void CToSqlCallFunctor(
    F& io_functor,
    const void* in_source,
    std::int32_t in_sourceLength,
    void* io_target,
    std::int32_t& io_targetLength,
    IConversionListener& in_listener)
{
    if constexpr (Impl::HasNumberTextFlags<F>::value)
    {
        io_functor(in_source, in_sourceLength, io_target, io_targetLength, in_listener,
            io_functor.KeepLeadingZero(), io_functor.TruncateZero());
    }
    else if constexpr (Impl::HasConvert<F>::value)
    {
        io_functor.F::Convert(in_source, in_sourceLength, io_target, io_targetLength, in_listener);
    }
    else
    {
        io_functor(in_source, in_sourceLength, io_target, io_targetLength, in_listener);
    }
}

}} // namespace Orvex::Support

#endif
