// C FLOAT and DOUBLE parameters to SQL text, BIT, NUMERIC, DECIMAL, the integers, REAL (from
// DOUBLE), FLOAT and DOUBLE (from FLOAT, widened) and the six single-field intervals.
// Text: 7 (FLOAT) or 15 (DOUBLE) significant digits, exponents of three digits, "NaN",
// "INFINITY", "-INFINITY"; a special value, an exponent text or an integral part that does not fit
// is 22003, cut fraction digits 01S07, and the produced length is the bytes written. Numbers
// outside the target's range (NaN included) are 22003, 22015 for intervals.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLAPPROXNUMFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLAPPROXNUMFUNCTOR_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumberTraits.h"

namespace Orvex { namespace Support {

constexpr bool IsCToSqlIntegerTarget(TDWType in_sqlType)
{
    return (TDW_SQL_STINYINT <= in_sqlType) && (in_sqlType <= TDW_SQL_UBIGINT);
}

// The single-field SQL intervals: year, month, day, hour, minute and second.
constexpr bool IsCToSqlSingleFieldIntervalTarget(TDWType in_sqlType)
{
    return (TDW_SQL_INTERVAL_YEAR == in_sqlType) || (TDW_SQL_INTERVAL_MONTH == in_sqlType) ||
        (TDW_SQL_INTERVAL_DAY == in_sqlType) || (TDW_SQL_INTERVAL_HOUR == in_sqlType) ||
        (TDW_SQL_INTERVAL_MINUTE == in_sqlType) || (TDW_SQL_INTERVAL_SECOND == in_sqlType);
}

// The pairs of this family (the same-representation copies FLOAT to REAL and DOUBLE to FLOAT and
// DOUBLE are not among them).
constexpr bool IsCToSqlApproxNumPair(TDWType in_c, TDWType in_sql)
{
    if ((TDW_C_FLOAT != in_c) && (TDW_C_DOUBLE != in_c))
    {
        return false;
    }
    if (TDW_SQL_REAL == in_sql)
    {
        return TDW_C_DOUBLE == in_c;
    }
    if ((TDW_SQL_FLOAT == in_sql) || (TDW_SQL_DOUBLE == in_sql))
    {
        return TDW_C_FLOAT == in_c;
    }
    return IsCToSqlCharTarget(in_sql) || (TDW_SQL_BIT == in_sql) || (TDW_SQL_NUMERIC == in_sql) ||
        (TDW_SQL_DECIMAL == in_sql) || IsCToSqlIntegerTarget(in_sql) || IsCToSqlSingleFieldIntervalTarget(in_sql);
}

namespace Impl { namespace CToSqlApproxNum {

// The longest text of the source type: 14 characters for FLOAT, 24 for DOUBLE.
constexpr std::int64_t LongestText(TDWType in_c) { return (TDW_C_FLOAT == in_c) ? 14 : 24; }

// The text into a narrow or wide target of in_limit bytes; io_length becomes the bytes written,
// or that would be written when out_target is null (the same results are posted).
void ConvertToNarrowChar(double in_value, bool in_isFloat, char* out_target, std::int32_t in_limit,
    std::int32_t& io_length, IConversionListener& in_listener);
void ConvertToWideChar(double in_value, bool in_isFloat, void* out_target, std::int32_t in_limit,
    EncodingType in_encoding, std::int32_t& io_length, IConversionListener& in_listener);

void ConvertToBit(double in_value, void* out_target, IConversionListener& in_listener);
void ConvertDoubleToReal(double in_value, void* out_target, IConversionListener& in_listener);

// Year, month, day, hour, minute or second (in_sqlType); the second's fraction is computed in
// the source's own precision.
void ConvertToSingleFieldInterval(double in_value, bool in_isFloat, TDWType in_sqlType,
    std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, void* out_target,
    IConversionListener& in_listener);

// The value into NUMERIC or DECIMAL of in_precision and in_scale; rounded half up with
// in_round, else cut toward zero with 01S07.
void ConvertToExact(double in_value, bool in_isFloat, std::int16_t in_precision, std::int16_t in_scale,
    bool in_round, void* out_target, IConversionListener& in_listener);

// Truncated toward zero into an integer of type I; beyond I's range (or NaN) 22003 and nothing
// written. A dropped fraction is not reported.
template <typename I>
void ConvertToInteger(double in_value, void* out_target, IConversionListener& in_listener)
{
    if (std::isnan(in_value))
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::INVALID));
        return;
    }
    constexpr int bits = std::numeric_limits<I>::digits;
    // 2^bits is the first value above the range; exact in a double for every width.
    const double above = std::ldexp(1.0, bits);
    const double below = std::is_signed<I>::value ? -above : 0.0;
    const bool tooLarge = (bits < 53) ? (in_value > static_cast<double>(std::numeric_limits<I>::max()))
                                      : (in_value >= above);
    if (tooLarge)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::TOO_LARGE));
        return;
    }
    if (in_value < below)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::TOO_SMALL));
        return;
    }
    // Inside the range (a negative zero into an unsigned type is 0).
    const I value = static_cast<I>(std::trunc(in_value));
    std::memcpy(out_target, &value, sizeof(value));
}

}} // namespace Impl::CToSqlApproxNum

// The base of the FLOAT and DOUBLE to NUMERIC and DECIMAL functors.
template <TDWType C, TDWType SQL>
class CToSqlFunctorRounding
{
public:
    CToSqlFunctorRounding(const SqlCTypeMetadata&, const SqlTypeMetadata& in_sqlMetadata, bool in_round)
        : m_scale(in_sqlMetadata.GetScale()), m_precision(in_sqlMetadata.GetPrecision()), m_round(in_round)
    {
    }

    virtual void operator()(const void* in_source, std::int32_t, void* io_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        io_targetLength = GetMaxSqlLength();
        Impl::CToSqlApproxNum::ConvertToExact(ReadSource(in_source), TDW_C_FLOAT == C, m_precision, m_scale, m_round,
            io_target, in_listener);
    }

    std::int32_t GetMaxSqlLength() const { return static_cast<std::int32_t>(sizeof(TDWExactNumericType)); }

protected:
    CToSqlFunctorRounding(const CToSqlFunctorRounding&) = default;
    CToSqlFunctorRounding& operator=(const CToSqlFunctorRounding&) = default;
    ~CToSqlFunctorRounding() = default;

    static double ReadSource(const void* in_source)
    {
        if (TDW_C_FLOAT == C)
        {
            float value;
            std::memcpy(&value, in_source, sizeof(value));
            return value;
        }
        double value;
        std::memcpy(&value, in_source, sizeof(value));
        return value;
    }

    std::int16_t m_scale;
    std::int16_t m_precision;
    bool m_round;
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL,
    typename std::enable_if<IsCToSqlApproxNumPair(C, SQL) && ((TDW_SQL_NUMERIC == SQL) || (TDW_SQL_DECIMAL == SQL))>::type>
    : public CToSqlFunctorRounding<C, SQL>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : CToSqlFunctorRounding<C, SQL>(in_cMetadata, in_sqlMetadata, false)
    {
    }
};

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL,
    typename std::enable_if<IsCToSqlApproxNumPair(C, SQL) && (TDW_SQL_NUMERIC != SQL) && (TDW_SQL_DECIMAL != SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata&, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : m_encoding(in_sqlMetadata.GetEncoding()),
          m_maxTargetSize(IsCToSqlCharTarget(SQL)
              ? CToSqlTextTargetLimit(in_sqlMetadata, Impl::CToSqlApproxNum::LongestText(C))
              : CToSqlFixedTargetSize(SQL)),
          m_leadingPrecision(in_sqlMetadata.GetIntervalPrecision()),
          m_fractionPrecision(in_sqlMetadata.GetPrecision())
    {
    }

    void operator()(const void* in_source, std::int32_t, void* io_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        using namespace Impl::CToSqlApproxNum;
        const bool isFloat = (TDW_C_FLOAT == C);
        double value;
        if (isFloat)
        {
            float single;
            std::memcpy(&single, in_source, sizeof(single));
            value = single;
        }
        else
        {
            std::memcpy(&value, in_source, sizeof(value));
        }
        if constexpr (IsCToSqlNarrowCharTarget(SQL))
        {
            ConvertToNarrowChar(value, isFloat, static_cast<char*>(io_target), m_maxTargetSize, io_targetLength,
                in_listener);
        }
        else if constexpr (IsCToSqlWideCharTarget(SQL))
        {
            ConvertToWideChar(value, isFloat, io_target, m_maxTargetSize, m_encoding, io_targetLength, in_listener);
        }
        else
        {
            io_targetLength = CToSqlFixedTargetSize(SQL);
            if constexpr (TDW_SQL_BIT == SQL)
            {
                ConvertToBit(value, io_target, in_listener);
            }
            else if constexpr (TDW_SQL_REAL == SQL)
            {
                ConvertDoubleToReal(value, io_target, in_listener);
            }
            else if constexpr ((TDW_SQL_FLOAT == SQL) || (TDW_SQL_DOUBLE == SQL))
            {
                std::memcpy(io_target, &value, sizeof(value));
            }
            else if constexpr (IsCToSqlIntegerTarget(SQL))
            {
                ConvertToInteger<typename Impl::SqlNumberType<SQL>::type>(value, io_target, in_listener);
            }
            else
            {
                ConvertToSingleFieldInterval(value, isFloat, SQL, m_leadingPrecision, m_fractionPrecision, io_target,
                    in_listener);
            }
        }
    }

    // Only the text targets hold a size of their own.
    template <TDWType S = SQL, typename std::enable_if<IsCToSqlCharTarget(S), int>::type = 0>
    std::int32_t GetMaxTargetSize() const
    {
        return m_maxTargetSize;
    }

private:
    EncodingType m_encoding;
    std::int32_t m_maxTargetSize;
    std::int32_t m_leadingPrecision;
    std::int16_t m_fractionPrecision;
};

}} // namespace Orvex::Support

#endif
