// C DATE, TIME and TIMESTAMP parameters to the SQL date-time types and to text.
// To a date-time type an invalid source is 22007; a time part lost to a date, or a fraction finer
// than the SQL precision, is 22008. Text: YYYY-MM-DD, hh:mm:ss and "YYYY-MM-DD hh:mm:ss[.f]" with
// q fraction digits; an invalid source is 22008; text that does not fit is 22003 (22001 for
// narrow timestamps); non-zero fraction digits left out are 01004. A time becomes a timestamp
// on today's local date.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLDATETIMEFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLDATETIMEFUNCTOR_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"

namespace Orvex { namespace Support {

constexpr bool IsCToSqlDateTimeSource(TDWType in_c)
{
    return (TDW_C_TYPE_DATE == in_c) || (TDW_C_TYPE_TIME == in_c) || (TDW_C_TYPE_TIMESTAMP == in_c);
}

// The date-time targets of each source: no date to time, no time to date.
constexpr bool IsCToSqlDateTimeToValuePair(TDWType in_c, TDWType in_sql)
{
    switch (in_sql)
    {
        case TDW_SQL_TYPE_DATE: return (TDW_C_TYPE_DATE == in_c) || (TDW_C_TYPE_TIMESTAMP == in_c);
        case TDW_SQL_TYPE_TIME: return TDW_C_TYPE_TIME == in_c;
        case TDW_SQL_TYPE_TIMESTAMP: return (TDW_C_TYPE_DATE == in_c) || (TDW_C_TYPE_TIME == in_c);
        default: return false;
    }
}

// Timestamp to time and to timestamp: the functor holds the SQL fractional-seconds precision.
constexpr bool IsCToSqlTimestampToPrecisePair(TDWType in_c, TDWType in_sql)
{
    return (TDW_C_TYPE_TIMESTAMP == in_c) && ((TDW_SQL_TYPE_TIME == in_sql) || (TDW_SQL_TYPE_TIMESTAMP == in_sql));
}

constexpr bool IsCToSqlDateTimeToTextPair(TDWType in_c, TDWType in_sql)
{
    return IsCToSqlDateTimeSource(in_c) && IsCToSqlCharTarget(in_sql);
}

namespace Impl { namespace CToSqlDateTime {

// The longest text of a source, in characters: 11 for a date, 8 for a time, q + 21 for a
// timestamp (a negative year's sign counted, so that its fraction fits a wide enough column).
std::int64_t LongestText(TDWType in_c, std::int16_t in_precision);

// A date-time source to a date-time target; in_precision is used by timestamp sources.
void ConvertToValue(TDWType in_c, TDWType in_sql, const void* in_source, void* out_target,
    std::int32_t& io_targetLength, std::int16_t in_precision, IConversionListener& in_listener);

// A date-time source as text: narrow when in_encoding is ENC_INVALID, else in the code units of
// in_encoding. in_precision and in_keepZeroFraction serve timestamps.
void ConvertToText(TDWType in_c, const void* in_source, void* out_target, std::int32_t& io_targetLength,
    EncodingType in_encoding, std::int16_t in_precision, bool in_keepZeroFraction, IConversionListener& in_listener);

// Today's date in the local time zone.
void Today(std::int16_t& out_year, std::uint16_t& out_month, std::uint16_t& out_day);

}} // namespace Impl::CToSqlDateTime

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlDateTimeToValuePair(C, SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata&, const SqlTypeMetadata&, IConversionFlagsSource*) {}

    void operator()(
        const void* in_source,
        std::int32_t,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        Impl::CToSqlDateTime::ConvertToValue(C, SQL, in_source, io_target, io_targetLength, 0, in_listener);
    }
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlTimestampToPrecisePair(C, SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata&, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : m_precision(in_sqlMetadata.GetPrecision())
    {
    }

    void operator()(
        const void* in_source,
        std::int32_t,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        Impl::CToSqlDateTime::ConvertToValue(C, SQL, in_source, io_target, io_targetLength, m_precision, in_listener);
    }

    std::int16_t GetPrecision() const { return m_precision; }

private:
    std::int16_t m_precision;
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlDateTimeToTextPair(C, SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata,
        IConversionFlagsSource* in_flagsSource)
        : m_targetEncoding(IsCToSqlWideCharTarget(SQL) ? in_sqlMetadata.GetEncoding() : ENC_INVALID),
          m_precision((TDW_C_TYPE_TIMESTAMP == C) ? in_cMetadata.GetPrecision() : 0),
          m_maxTargetSize(CToSqlTextTargetLimit(in_sqlMetadata, Impl::CToSqlDateTime::LongestText(C, m_precision))),
          m_keepZeroFraction((TDW_C_TYPE_TIMESTAMP == C)
              && CToSqlReadConversionFlag(in_sqlMetadata, in_flagsSource,
                  &IConversionFlagsSource::IsKeepTimestampZeroFraction))
    {
    }

    std::int32_t GetMaxTargetSize() const { return m_maxTargetSize; }

    void operator()(
        const void* in_source,
        std::int32_t,
        void* io_target,
        std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        Impl::CToSqlDateTime::ConvertToText(C, in_source, io_target, io_targetLength, m_targetEncoding, m_precision,
            m_keepZeroFraction, in_listener);
    }

    EncodingType GetTargetEncoding() const { return m_targetEncoding; }
    std::int16_t GetPrecision() const { return m_precision; }
    bool IsKeepZeroFraction() const { return m_keepZeroFraction; }

private:
    // ENC_INVALID for narrow targets.
    EncodingType m_targetEncoding;
    // The fraction digits of a timestamp's text.
    std::int16_t m_precision;
    std::int32_t m_maxTargetSize;
    bool m_keepZeroFraction;
};

}} // namespace Orvex::Support

#endif
