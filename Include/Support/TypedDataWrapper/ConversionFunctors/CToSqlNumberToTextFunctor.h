// C NUMERIC and the eleven C integer types to the six SQL character types, through the one
// exact-number formatter. An integer is written whole or fails with 22003; a numeric value loses
// fraction digits with 01004.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLNUMBERTOTEXTFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CTOSQLNUMBERTOTEXTFUNCTOR_H

#include <cstdint>
#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlExactNumFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"

namespace Orvex { namespace Support {

// Writes exact numbers as text in two steps: the C value is first read into a TDWExactNumericType,
// then formatted by the narrow or wide routine of NumericTypesConversion. The constructor fixes
// the room and the two zero-handling flags. The shorter call operator forwards those flags to the
// longer one, which does the work and lets a caller choose other flags for a single call.
constexpr bool IsCToSqlNumberToTextPair(TDWType in_c, TDWType in_sql)
{
    return IsCToSqlExactSource(in_c) && IsCToSqlCharTarget(in_sql);
}

// The length of the longest text of a number source.
constexpr std::int64_t CToSqlNumberLongestText(TDWType in_c)
{
    switch (in_c)
    {
        case TDW_C_NUMERIC: return 136;
        // The sign counts: -9223372036854775808 and 18446744073709551615 both take 20 characters.
        case TDW_C_SBIGINT:
        case TDW_C_UBIGINT: return 20;
        // -2147483648 takes 11 characters, while the unsigned 4294967295 below needs only 10.
        case TDW_C_SLONG:
        case TDW_C_LONG: return 11;
        case TDW_C_ULONG: return 10;
        case TDW_C_SSHORT:
        case TDW_C_SHORT: return 6;
        case TDW_C_USHORT: return 5;
        case TDW_C_STINYINT:
        case TDW_C_TINYINT: return 4;
        default: return 3;
    }
}

template <TDWType C, TDWType SQL>
class CToSqlFunctor<C, SQL, typename std::enable_if<IsCToSqlNumberToTextPair(C, SQL)>::type>
{
public:
    // The longest text of C is the size handed to CToSqlTextTargetLimit with the column's
    // metadata: 6 for a narrow target from SSHORT, 7 for a wide one.
    CToSqlFunctor(const SqlCTypeMetadata& in_cMetadata, const SqlTypeMetadata& in_sqlMetadata,
        IConversionFlagsSource* in_flagsSource)
        : m_cScale(in_cMetadata.GetScale()),
          m_cPrecision(in_cMetadata.GetPrecision()),
          m_encoding(in_sqlMetadata.GetEncoding()),
          // Wide targets leave room for one more character.
          m_maxTargetSize(CToSqlTextTargetLimit(
              in_sqlMetadata, CToSqlNumberLongestText(C) + (IsCToSqlWideCharTarget(SQL) ? 1 : 0))),
          m_keepLeadingZero(CToSqlReadConversionFlag(
              in_sqlMetadata, in_flagsSource, &IConversionFlagsSource::ShouldNumericToStringKeepLeadingZero)),
          m_truncateZero(CToSqlReadConversionFlag(
              in_sqlMetadata, in_flagsSource, &IConversionFlagsSource::ShouldNumericToStringTruncateZero))
    {
    }

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* io_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener, bool in_keepLeadingZero,
        bool in_truncateZero)
    {
        // The limit is the room given to the formatter, and the caller's incoming length is
        // ignored. If the integral part does not fit, the formatter leaves the length alone, so
        // the caller gets this limit back with nothing written.
        io_targetLength = m_maxTargetSize;
        const TDWExactNumericType value = Impl::CToSqlExactNum::ReadExactValue<C>(in_source, m_cScale, true);
        int length = io_targetLength;
        if constexpr (IsCToSqlWideCharTarget(SQL))
        {
            // Room and result are in bytes here: -12 in UTF-16 reports 6. The formatter's return
            // value is dropped, so a failure shows only through the listener.
            Support::NumericTypesConversion::ConvertExactNumericToWChar(&value, in_sourceLength, io_target, length,
                m_encoding, in_listener, in_keepLeadingZero, in_truncateZero, false);
        }
        else
        {
            // The last argument turns the terminator off, so the text ends only where the returned
            // length says.
            Support::NumericTypesConversion::ConvertExactNumericToChar(&value, in_sourceLength,
                static_cast<char*>(io_target), length, in_listener, in_keepLeadingZero, in_truncateZero, false);
        }
        io_targetLength = length;
    }

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* io_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener)
    {
        (*this)(in_source, in_sourceLength, io_target, io_targetLength, in_listener, m_keepLeadingZero,
            m_truncateZero);
    }

    // A target buffer needs this much room, because a call may write up to it without looking at
    // the length passed in.
    std::int32_t GetMaxTargetSize() const { return m_maxTargetSize; }
    bool KeepLeadingZero() const { return m_keepLeadingZero; }
    bool TruncateZero() const { return m_truncateZero; }

private:
    std::int16_t m_cScale;
    std::int16_t m_cPrecision;
    EncodingType m_encoding;
    std::int32_t m_maxTargetSize;
    // Both flags are only the defaults of the shorter call operator; the longer one uses its
    // arguments instead.
    bool m_keepLeadingZero;
    bool m_truncateZero;
};

}} // namespace Orvex::Support

#endif
