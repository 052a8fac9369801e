// The thirteen C interval types to SQL intervals (day-time to day-time, year-month to
// year-month), to the six SQL character types, and (single-field types only) to NUMERIC, DECIMAL
// and the eight integer types. Every problem is 22015, 22001 (text) or 22003 (numbers).
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLINTERVALFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLINTERVALFUNCTOR_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/CIntervalTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlApproxNumFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumberTraits.h"
#include "Support/TypedDataWrapper/TDWIntervalText.h"

namespace Orvex { namespace Support {

// Converts C interval values through two specialisations of CToSqlFunctor, chosen at compile time
// by pair predicates: one writes SQL intervals, the other text or numbers. The constructors copy
// the precisions, scale, encoding and padding flag they need out of the metadata, so a functor
// keeps the settings it was built with. A call then hands the source to CIntervalTypesConversion
// together with the listener and copies the resulting length back to the caller. The two
// predicates must stay disjoint, since a pair matching both would make the specialisation
// ambiguous.
constexpr bool IsCToSqlCIntervalSource(TDWType in_c)
{
    // A range test is enough because the thirteen types are consecutive; IntervalKind.h asserts
    // that the first and last are 12 apart.
    return (TDW_C_INTERVAL_DAY <= in_c) && (in_c <= TDW_C_INTERVAL_YEAR_TO_MONTH);
}

// False means day-time only for a type already known to be a C interval, so the pair predicate
// tests the range first.
constexpr bool IsCToSqlCYearMonth(TDWType in_c)
{
    return (TDW_C_INTERVAL_YEAR == in_c) || (TDW_C_INTERVAL_MONTH == in_c) || (TDW_C_INTERVAL_YEAR_TO_MONTH == in_c);
}

constexpr bool IsCToSqlSqlYearMonth(TDWType in_sql)
{
    return (TDW_SQL_INTERVAL_YEAR == in_sql) || (TDW_SQL_INTERVAL_MONTH == in_sql) ||
        (TDW_SQL_INTERVAL_YEAR_TO_MONTH == in_sql);
}

// Only these sources hold one quantity that can stand as a plain number; DAY TO HOUR, for example,
// can become text but not NUMERIC.
constexpr bool IsCToSqlCSingleField(TDWType in_c)
{
    return (TDW_C_INTERVAL_YEAR == in_c) || (TDW_C_INTERVAL_MONTH == in_c) || (TDW_C_INTERVAL_DAY == in_c) ||
        (TDW_C_INTERVAL_HOUR == in_c) || (TDW_C_INTERVAL_MINUTE == in_c) || (TDW_C_INTERVAL_SECOND == in_c);
}

// 109 interval pairs.
constexpr bool IsCToSqlIntervalToIntervalPair(TDWType in_c, TDWType in_sql)
{
    // Comparing the two answers accepts both-year-month and both-day-time: 3 x 3 plus 10 x 10
    // pairs make the 109. A month has no fixed number of days, so the chains never mix.
    return IsCToSqlCIntervalSource(in_c) && IsCToSqlIntervalTarget(in_sql) &&
        (IsCToSqlCYearMonth(in_c) == IsCToSqlSqlYearMonth(in_sql));
}

// 78 text and 60 number pairs.
constexpr bool IsCToSqlIntervalToTextOrNumberPair(TDWType in_c, TDWType in_sql)
{
    // Thirteen sources times six text types give 78; six single-field sources times ten number
    // types give 60.
    return IsCToSqlCIntervalSource(in_c) &&
        (IsCToSqlCharTarget(in_sql) ||
            (IsCToSqlCSingleField(in_c) &&
                ((TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql) || IsCToSqlIntegerTarget(in_sql))));
}

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlIntervalToIntervalPair(C, SQL)>::type>
{
public:
    // For interval metadata GetPrecision is the precision of the fractional seconds and
    // GetIntervalPrecision that of the leading field, on both sides.
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : m_sourceFractionPrecision(in_cMetadata.GetPrecision()),
          m_sourceLeadingPrecision(in_cMetadata.GetIntervalPrecision()),
          m_targetFractionPrecision(in_sqlMetadata.GetPrecision()),
          m_targetLeadingPrecision(in_sqlMetadata.GetIntervalPrecision())
    {
    }

    void operator()(const void* in_source, std::int32_t, void* io_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        // The caller's incoming length is not used as room here; the target must be large enough
        // for the interval image of SQL.
        int length = 0;
        CIntervalTypesConversion::ConvertCIntervalToSqlInterval(in_source, C, m_sourceFractionPrecision,
            m_sourceLeadingPrecision, io_target, SQL, m_targetFractionPrecision, m_targetLeadingPrecision, length,
            in_listener);
        io_targetLength = length;
    }

private:
    std::int16_t m_sourceFractionPrecision;
    std::int32_t m_sourceLeadingPrecision;
    std::int16_t m_targetFractionPrecision;
    std::int32_t m_targetLeadingPrecision;
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlIntervalToTextOrNumberPair(C, SQL)>::type>
{
public:
    // Text targets get a limit from the longest text these precisions allow, other targets their
    // fixed size. The padding flag is looked up for text only. The integer digits never go below
    // zero: precision 10 with scale 2 leaves 8, precision 3 with scale 5 leaves 0.
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata,
        IConversionFlagsSource* in_flagsSource)
        : m_leadingPrecision(in_cMetadata.GetIntervalPrecision()),
          m_fractionPrecision(in_cMetadata.GetPrecision()),
          m_encoding(in_sqlMetadata.GetEncoding()),
          m_maxTargetSize(IsCToSqlCharTarget(SQL)
                  ? CToSqlTextTargetLimit(in_sqlMetadata,
                        ComputeCIntervalToSqlCharSize<C>(in_cMetadata.GetIntervalPrecision(), in_cMetadata.GetPrecision()))
                  : CToSqlFixedTargetSize(SQL)),
          m_pad(IsCToSqlCharTarget(SQL) &&
              CToSqlReadConversionFlag(in_sqlMetadata, in_flagsSource, &IConversionFlagsSource::IsPaddingIntervalLeadingField)),
          m_integerDigits((in_sqlMetadata.GetPrecision() > in_sqlMetadata.GetScale())
                  ? (in_sqlMetadata.GetPrecision() - in_sqlMetadata.GetScale())
                  : 0),
          m_sqlPrecision(in_sqlMetadata.GetPrecision()),
          m_sqlScale(in_sqlMetadata.GetScale())
    {
    }

    void operator()(const void* in_source, std::int32_t, void* io_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        const SQL_INTERVAL_STRUCT source = CIntervalTypesConversion::LoadCInterval(in_source);
        int length = io_targetLength;
        // Only the branch for SQL is instantiated, so SqlNumberType is needed for integer targets
        // alone.
        if constexpr (IsCToSqlNarrowCharTarget(SQL))
        {
            // The stored limit replaces the caller's length as the room, so a text buffer must
            // hold GetMaxTargetSize() whatever length was passed in.
            length = m_maxTargetSize;
            CIntervalTypesConversion::ConvertCIntervalToSqlChar(source, C, m_leadingPrecision, m_fractionPrecision,
                static_cast<char*>(io_target), length, in_listener, m_pad);
        }
        else if constexpr (IsCToSqlWideCharTarget(SQL))
        {
            length = m_maxTargetSize;
            CIntervalTypesConversion::ConvertCIntervalToSqlWChar(source, C, m_leadingPrecision, m_fractionPrecision,
                io_target, m_encoding, length, in_listener, m_pad);
        }
        else if constexpr ((TDW_SQL_NUMERIC == SQL) || (TDW_SQL_DECIMAL == SQL))
        {
            TDWExactNumericType* target = static_cast<TDWExactNumericType*>(io_target);
            // Seconds are the only single field with a fraction, so they need the fraction
            // precision and the full target precision and scale. The other fields are whole
            // numbers, for which the count of integer digits decides whether they fit.
            if constexpr (TDW_C_INTERVAL_SECOND == C)
            {
                CIntervalTypesConversion::ConvertCIntervalSecondToSqlExactNumeric(source, m_fractionPrecision, target,
                    m_sqlPrecision, m_sqlScale, length, in_listener);
            }
            else
            {
                CIntervalTypesConversion::ConvertCIntervalToSqlExactNumeric(source, C, target, m_integerDigits,
                    length, in_listener);
            }
        }
        else
        {
            // The pair predicate leaves just the integer types for this branch; the caller's
            // length goes in unchanged, as it does for NUMERIC and DECIMAL.
            CIntervalTypesConversion::ConvertCIntervalToSqlInteger<typename Impl::SqlNumberType<SQL>::type>(
                source, C, io_target, length, in_listener);
        }
        io_targetLength = length;
    }

    // The defaulted parameter S makes the condition depend on the member's own template, so for
    // number targets the method drops out of overload resolution instead of breaking the class.
    template <TDWType S = SQL, typename std::enable_if<IsCToSqlCharTarget(S), int>::type = 0>
    std::int32_t GetMaxTargetSize() const
    {
        return m_maxTargetSize;
    }

private:
    std::int32_t m_leadingPrecision;
    std::int16_t m_fractionPrecision;
    EncodingType m_encoding;
    std::int32_t m_maxTargetSize;
    bool m_pad;
    // Digits left of the decimal point in a NUMERIC or DECIMAL target, used for every source but
    // SECOND.
    std::int32_t m_integerDigits;
    std::int16_t m_sqlPrecision;
    std::int16_t m_sqlScale;
};

}} // namespace Orvex::Support

#endif
