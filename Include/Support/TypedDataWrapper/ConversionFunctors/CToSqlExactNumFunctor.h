// C NUMERIC and the eleven C integer types to SQL BIT, NUMERIC, DECIMAL, the integers (except the
// same-type copies), REAL, FLOAT, DOUBLE and the six single-field intervals. Values outside the
// target are 22003 (22015 for intervals); fractions dropped into BIT and intervals 01S07.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLEXACTNUMFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLEXACTNUMFUNCTOR_H

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include <sqltypes.h>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlApproxNumFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumberTraits.h"

namespace Orvex { namespace Support {

// TDW_C_NUMERIC and the eleven C integer types.
constexpr bool IsCToSqlExactSource(TDWType in_c)
{
    // The range test depends on the order of the TDWType enumerators: an enumerator placed between
    // TDW_C_STINYINT and TDW_C_LONG becomes an integer source here and then needs a CNumberType.
    return (TDW_C_NUMERIC == in_c) || ((TDW_C_STINYINT <= in_c) && (in_c <= TDW_C_LONG));
}

// The integer pairs whose C type has the layout of the SQL value (copied unchanged elsewhere).
constexpr bool IsCToSqlSameIntegerPair(TDWType in_c, TDWType in_sql)
{
    switch (in_sql)
    {
        case TDW_SQL_STINYINT: return TDW_C_STINYINT == in_c;
        // TDW_C_TINYINT is paired with the unsigned SQL type only, so TINYINT to TDW_SQL_STINYINT
        // is not a same-type pair and goes through the functor below.
        case TDW_SQL_UTINYINT: return (TDW_C_UTINYINT == in_c) || (TDW_C_TINYINT == in_c);
        case TDW_SQL_SSMALLINT: return (TDW_C_SSHORT == in_c) || (TDW_C_SHORT == in_c);
        case TDW_SQL_USMALLINT: return TDW_C_USHORT == in_c;
        case TDW_SQL_SINTEGER: return (TDW_C_SLONG == in_c) || (TDW_C_LONG == in_c);
        case TDW_SQL_UINTEGER: return TDW_C_ULONG == in_c;
        case TDW_SQL_SBIGINT: return TDW_C_SBIGINT == in_c;
        case TDW_SQL_UBIGINT: return TDW_C_UBIGINT == in_c;
        default: return false;
    }
}

// Decides through enable_if which pairs the specialisation below claims. A pair accepted here must
// be claimed by no other family, or the choice of specialisation becomes ambiguous. A newly
// accepted SQL type also needs its own branch in operator(), because the final else there treats
// whatever is left as a single-field interval.
constexpr bool IsCToSqlExactNumPair(TDWType in_c, TDWType in_sql)
{
    if (!IsCToSqlExactSource(in_c))
    {
        return false;
    }
    if (IsCToSqlIntegerTarget(in_sql))
    {
        return !IsCToSqlSameIntegerPair(in_c, in_sql);
    }
    return (TDW_SQL_BIT == in_sql) || (TDW_SQL_NUMERIC == in_sql) || (TDW_SQL_DECIMAL == in_sql) ||
        (TDW_SQL_REAL == in_sql) || (TDW_SQL_FLOAT == in_sql) || (TDW_SQL_DOUBLE == in_sql) ||
        IsCToSqlSingleFieldIntervalTarget(in_sql);
}

namespace Impl { namespace CToSqlExactNum {

// The 8- and 16-bit integer sources, whose C scale applies to interval and text targets.
constexpr bool IsScaledIntegerSource(TDWType in_c)
{
    return (TDW_C_STINYINT == in_c) || (TDW_C_TINYINT == in_c) || (TDW_C_UTINYINT == in_c) ||
        (TDW_C_SSHORT == in_c) || (TDW_C_SHORT == in_c) || (TDW_C_USHORT == in_c);
}

// The C integer type of a source (unused for TDW_C_NUMERIC).
template <TDWType C, bool = (TDW_C_NUMERIC == C)>
struct SourceInteger { typedef typename CNumberType<C>::type type; };
// The declaration of ReadInteger is instantiated together with the functor class, so a type has to
// be named for TDW_C_NUMERIC too. This specialisation supplies one without asking CNumberType for
// it.
template <TDWType C>
struct SourceInteger<C, true> { typedef long long type; };

// The source as an exact number: a numeric structure at in_cScale; an integer at scale 0, or at
// in_cScale for the 8- and 16-bit sources when in_applyScale.
template <TDWType C>
TDWExactNumericType ReadExactValue(const void* in_source, std::int16_t in_cScale, bool in_applyScale)
{
    if constexpr (TDW_C_NUMERIC == C)
    {
        // Copied byte by byte into a local, so the application's buffer need not be aligned for
        // the structure. The integer branch does the same.
        SQL_NUMERIC_STRUCT numeric;
        std::memcpy(&numeric, in_source, sizeof(numeric));
        return TDWExactNumericType(numeric, in_cScale);
    }
    else
    {
        typedef typename SourceInteger<C>::type Integer;
        Integer value;
        std::memcpy(&value, in_source, sizeof(value));
        if (in_applyScale && IsScaledIntegerSource(C))
        {
            // Magnitude and sign, so that the most negative value keeps its magnitude.
            const bool negative = value < 0;
            // Converting to 64 unsigned bits before negating avoids signed overflow. For an 8-bit
            // -128 the cast gives 2^64 - 128, and 0 minus that wraps to 128. For unsigned sources
            // the test is false and the value passes through.
            const std::uint64_t magnitude = negative ? (0 - static_cast<std::uint64_t>(value))
                                                     : static_cast<std::uint64_t>(value);
            return TDWExactNumericType(static_cast<unsigned long long>(magnitude), in_cScale,
                static_cast<std::int16_t>(negative ? -1 : 1));
        }
        // The cast selects the constructor by signedness: an unsigned 64-bit value above the
        // signed maximum has to take the unsigned one, or it would turn negative.
        if (std::is_signed<Integer>::value)
        {
            return TDWExactNumericType(static_cast<long long>(value));
        }
        return TDWExactNumericType(static_cast<unsigned long long>(value));
    }
}

// NUMERIC source into NUMERIC (in_checkPrecision) or DECIMAL.
void ConvertNumericToExact(TDWExactNumericType in_value, std::int16_t in_cPrecision, std::int16_t in_sqlPrecision,
    std::int16_t in_sqlScale, bool in_checkPrecision, void* out_target, IConversionListener& in_listener);
// Integer source (scale 0) into NUMERIC or DECIMAL; 22003 INVALID beyond in_sqlPrecision digits.
void ConvertIntegerToExact(const TDWExactNumericType& in_value, std::int16_t in_sqlPrecision, void* out_target,
    IConversionListener& in_listener);
void ConvertNumericToBit(const TDWExactNumericType& in_value, void* out_target, IConversionListener& in_listener);
// in_isDouble: FLOAT and DOUBLE targets, else REAL.
void ConvertNumericToApprox(const TDWExactNumericType& in_value, bool in_isDouble, void* out_target,
    IConversionListener& in_listener);
void ConvertNumericToSecond(TDWExactNumericType in_value, std::int32_t in_leadingPrecision,
    std::int16_t in_fractionPrecision, void* out_target, IConversionListener& in_listener);
// An integer x into the second interval; in_isWide for the 32- and 64-bit sources.
void ConvertIntegerToSecond(bool in_isNegative, std::uint64_t in_magnitude, bool in_isWide,
    std::int32_t in_leadingPrecision, void* out_target, IConversionListener& in_listener);

template <typename I>
void ConvertNumericToInteger(const TDWExactNumericType& in_value, void* out_target, IConversionListener& in_listener)
{
    bool overflow = false;
    I value = 0;
    if constexpr (std::is_same<I, std::int8_t>::value) value = in_value.GetInt8(overflow);
    else if constexpr (std::is_same<I, std::uint8_t>::value) value = in_value.GetUInt8(overflow);
    else if constexpr (std::is_same<I, std::int16_t>::value) value = in_value.GetInt16(overflow);
    else if constexpr (std::is_same<I, std::uint16_t>::value) value = in_value.GetUInt16(overflow);
    else if constexpr (std::is_same<I, std::int32_t>::value) value = in_value.GetInt32(overflow);
    else if constexpr (std::is_same<I, std::uint32_t>::value) value = in_value.GetUInt32(overflow);
    else if constexpr (std::is_same<I, std::int64_t>::value) value = in_value.GetInt64(overflow);
    else value = in_value.GetUInt64(overflow);
    // Stored before the overflow test, so the target receives whatever the getter returned even
    // when 22003 is posted. ConvertIntegerToInteger behaves differently and leaves the target
    // untouched on overflow.
    std::memcpy(out_target, &value, sizeof(value));
    if (overflow)
    {
        // The getter reports only that the value did not fit; the side comes from the sign of the
        // source.
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_value.IsPositive()
                ? TypeConversionOverflowSpecifier::TOO_LARGE
                : TypeConversionOverflowSpecifier::TOO_SMALL));
    }
}

// An integer into another integer type: written when it fits the target's range (or, with
// in_widenUnchecked, always, by the usual conversion), else 22003 by side.
template <typename S, typename T>
void ConvertIntegerToInteger(S in_value, bool in_widenUnchecked, void* out_target, IConversionListener& in_listener)
{
    if (!in_widenUnchecked)
    {
        bool tooSmall = false;
        bool tooLarge = false;
        // Negative values are compared as signed and all others as unsigned, so no comparison
        // mixes signedness. A 16-bit -200 into an 8-bit signed target is below -128 and is too
        // small; into an unsigned target each negative value is too small. An unsigned 2^63 into a
        // signed 64-bit target is compared unsigned and found too large, where a signed comparison
        // would see a negative number.
        if (std::is_signed<S>::value && (in_value < 0))
        {
            const long long value = static_cast<long long>(in_value);
            tooSmall = !std::is_signed<T>::value ||
                (value < static_cast<long long>(std::numeric_limits<T>::min()));
        }
        else
        {
            tooLarge = static_cast<unsigned long long>(in_value) >
                static_cast<unsigned long long>(std::numeric_limits<T>::max());
        }
        if (tooSmall || tooLarge)
        {
            in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(
                tooSmall ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE));
            // The target is left unwritten, yet the caller has already set the produced length to
            // the full size, so the posted result is the only sign that there is no value.
            return;
        }
    }
    // With the check skipped, a negative value wraps in an unsigned target: a TINYINT of -1 into
    // TDW_SQL_USMALLINT is stored as 65535. Signed targets hold the whole 8-bit range, so nothing
    // changes there.
    const T value = static_cast<T>(in_value);
    std::memcpy(out_target, &value, sizeof(value));
}

}} // namespace Impl::CToSqlExactNum

// The branch for the target is chosen at compile time from C and SQL, and a call changes no
// member, so one value leaves nothing behind for the next. Precisions and scales are copied from
// the two descriptions at construction; later changes to those are not seen. The flags source is
// ignored.
template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlExactNumPair(C, SQL)>::type>
{
public:
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata, IConversionFlagsSource*)
        : m_cPrecision(in_cMetadata.GetPrecision()),
          m_cScale(in_cMetadata.GetScale()),
          m_sqlPrecision(in_sqlMetadata.GetPrecision()),
          m_sqlScale(in_sqlMetadata.GetScale()),
          m_leadingPrecision(in_sqlMetadata.GetIntervalPrecision())
    {
    }

    void operator()(const void* in_source, std::int32_t, void* io_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        using namespace Impl::CToSqlExactNum;
        constexpr bool isNumeric = (TDW_C_NUMERIC == C);
        // The incoming capacity is overwritten without being read, so the caller must supply room
        // for the whole fixed-size value. The source length is ignored as well: the number of
        // bytes read follows from C alone.
        io_targetLength = CToSqlFixedTargetSize(SQL);
        if constexpr ((TDW_SQL_NUMERIC == SQL) || (TDW_SQL_DECIMAL == SQL))
        {
            const TDWExactNumericType value = ReadExactValue<C>(in_source, m_cScale, false);
            if (isNumeric)
            {
                ConvertNumericToExact(value, m_cPrecision, m_sqlPrecision, m_sqlScale, TDW_SQL_NUMERIC == SQL,
                    io_target, in_listener);
            }
            else
            {
                // No SQL scale is passed for integers; the value was read at scale 0 and only its
                // digit count is held against the precision.
                ConvertIntegerToExact(value, m_sqlPrecision, io_target, in_listener);
            }
        }
        else if constexpr (TDW_SQL_BIT == SQL)
        {
            if constexpr (isNumeric)
            {
                ConvertNumericToBit(ReadExactValue<C>(in_source, m_cScale, false), io_target, in_listener);
            }
            else
            {
                const auto value = ReadInteger(in_source);
                // Only exactly 0 and 1 are stored. A 2 is posted as too large and a -1 as too
                // small, with the target byte left as it was.
                if ((0 == value) || (1 == value))
                {
                    *static_cast<unsigned char*>(io_target) = static_cast<unsigned char>(value);
                }
                else
                {
                    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE((value < 0)
                            ? TypeConversionOverflowSpecifier::TOO_SMALL
                            : TypeConversionOverflowSpecifier::TOO_LARGE));
                }
            }
        }
        else if constexpr (IsCToSqlIntegerTarget(SQL))
        {
            typedef typename Impl::SqlNumberType<SQL>::type Target;
            if constexpr (isNumeric)
            {
                ConvertNumericToInteger<Target>(ReadExactValue<C>(in_source, m_cScale, false), io_target,
                    in_listener);
            }
            else
            {
                // A TINYINT is read as signed and widened into every other type without a check.
                ConvertIntegerToInteger<decltype(ReadInteger(in_source)), Target>(
                    ReadInteger(in_source), TDW_C_TINYINT == C, io_target, in_listener);
            }
        }
        else if constexpr ((TDW_SQL_REAL == SQL) || (TDW_SQL_FLOAT == SQL) || (TDW_SQL_DOUBLE == SQL))
        {
            if constexpr (isNumeric)
            {
                ConvertNumericToApprox(ReadExactValue<C>(in_source, m_cScale, false), TDW_SQL_REAL != SQL, io_target,
                    in_listener);
            }
            else
            {
                typedef typename Impl::SqlNumberType<SQL>::type Target;
                // No range check is needed, since each 64-bit integer lies within the range of a
                // float. Precision can still be lost without a post: 16777217 into REAL becomes
                // 16777216.
                const Target value = static_cast<Target>(ReadInteger(in_source));
                std::memcpy(io_target, &value, sizeof(value));
            }
        }
        else if constexpr (TDW_SQL_INTERVAL_SECOND == SQL)
        {
            if constexpr (isNumeric)
            {
                // For this target m_sqlPrecision is the number of fraction digits, while the
                // leading field has its own limit in m_leadingPrecision.
                ConvertNumericToSecond(ReadExactValue<C>(in_source, m_cScale, false), m_leadingPrecision,
                    m_sqlPrecision, io_target, in_listener);
            }
            else
            {
                const auto value = ReadInteger(in_source);
                const bool negative = value < 0;
                const std::uint64_t magnitude = negative ? (0 - static_cast<std::uint64_t>(value))
                                                         : static_cast<std::uint64_t>(value);
                // The size test separates the 32- and 64-bit sources from the 8- and 16-bit ones.
                // Passing sign and magnitude apart lets the most negative value through: a 16-bit
                // -32768 arrives as negative with magnitude 32768.
                ConvertIntegerToSecond(negative, magnitude, sizeof(value) >= 4, m_leadingPrecision, io_target,
                    in_listener);
            }
        }
        else
        {
            int length = 0;
            TDWSingleFieldInterval interval;
            // The one read in this class that asks for the C scale on small integers; a numeric
            // structure is read at its scale whatever this argument says.
            Support::NumericTypesConversion::ConvertCNumToSqlSingleFieldInterval(
                ReadExactValue<C>(in_source, m_cScale, true), &interval, length, m_leadingPrecision, in_listener);
            std::memcpy(io_target, &interval, sizeof(interval));
            // Replaces the fixed size set at the top with the length the conversion reported.
            io_targetLength = length;
        }
    }

private:
    static typename Impl::CToSqlExactNum::SourceInteger<C>::type ReadInteger(const void* in_source)
    {
        typename Impl::CToSqlExactNum::SourceInteger<C>::type value;
        std::memcpy(&value, in_source, sizeof(value));
        return value;
    }

    // Used only when a numeric structure goes into NUMERIC or DECIMAL, as is m_sqlScale.
    std::int16_t m_cPrecision;
    std::int16_t m_cScale;
    // Digit limit for NUMERIC and DECIMAL targets, fraction digits for a numeric structure into
    // the second interval.
    std::int16_t m_sqlPrecision;
    std::int16_t m_sqlScale;
    std::int32_t m_leadingPrecision;
};

}} // namespace Orvex::Support

#endif
