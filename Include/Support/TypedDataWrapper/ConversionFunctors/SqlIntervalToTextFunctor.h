// SQL intervals to C text (interval-literal form: "3 04:05:06.789"), integers and NUMERIC. The
// leading field is zero-padded to the SQL leading precision when the pad flag is set; text that
// does not fit is refused with 22003, except that fraction digits may be cut with 01S07.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLINTERVALTOTEXTFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLINTERVALTOTEXTFUNCTOR_H

#include <limits>
#include <type_traits>

#include "Support/TypedDataWrapper/ConversionFunctors/SqlIntervalToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumberTraits.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support { namespace Impl { namespace IntervalToOtherTypesConversion {

// Turns a SQL interval into C text, a numeric struct or a C integer, with the branch chosen at
// compile time from the C type. The call operator reads the interval's fields once, then passes
// them to ConvertToText or ConvertToNumeric, or converts the leading field itself for an integer
// target. The constructor gathers the capacity, encoding, precisions and pad flag, and conversions
// only read them. Each outcome goes to the listener, and the integer branch checks and posts even
// when the target is null.
void ConvertToText(const IntervalFields& in_value, IntervalKind in_kind, std::int32_t in_leadingPrecision,
    std::int16_t in_secondsPrecision, bool in_pad, std::int32_t in_capacity, EncodingType in_encoding,
    unsigned char* in_target, std::int32_t& io_targetLength, IConversionListener& in_listener);

// No length is passed: the caller has already set it to the size of the struct.
void ConvertToNumeric(const IntervalFields& in_value, IntervalKind in_kind, std::int16_t in_secondsPrecision,
    std::int16_t in_precision, std::int16_t in_scale, unsigned char* in_target, IConversionListener& in_listener);

// The fraction is cut toward zero, so the direction depends on the sign: 5.5 cut to 5 went down,
// while -5.5 cut to -5 went up.
inline void PostFractionalTruncationWarning(bool in_isNegative, IConversionListener& in_listener)
{
    PostFractionalTruncation(in_listener, in_isNegative ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                                                        : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
}

} // namespace IntervalToOtherTypesConversion

template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::INTERVAL_TO_TEXT_OR_NUMBER, SQL, C>
{
public:
    // The pad flag is looked up only for text targets; for the others the && stops first and the
    // flag stays false.
    SqlToCFamilyFunctor(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata,
        IConversionFlagsSource* in_flagsSource)
        : m_targetLength(GetTargetCapacity(in_cMetadata)),
          m_targetEncoding((TDW_C_WCHAR == C) ? orvex_wstring::s_driverManagerEncoding : ENC_US_ASCII),
          m_sqlLeadingPrecision(in_sqlMetadata.GetIntervalPrecision()),
          m_sqlSecondsPrecision(in_sqlMetadata.GetPrecision()),
          m_cPrecision(in_cMetadata.GetPrecision()),
          m_cScale(in_cMetadata.GetScale()),
          m_padIntervalLeadingField(SqlToCTypes::IsCText(C) &&
              ReadConversionFlag(in_sqlMetadata, in_flagsSource, &IConversionFlagsSource::IsPaddingIntervalLeadingField))
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        using namespace IntervalToOtherTypesConversion;
        constexpr IntervalKind kind = SqlIntervalKind(SQL);
        const IntervalFields value = ReadSqlInterval(in_source, kind);
        unsigned char* target = static_cast<unsigned char*>(in_target);
        if constexpr (SqlToCTypes::IsCText(C))
        {
            ConvertToText(value, kind, m_sqlLeadingPrecision, m_sqlSecondsPrecision, m_padIntervalLeadingField,
                m_targetLength, m_targetEncoding, target, io_targetLength, in_listener);
        }
        else if constexpr (TDW_C_NUMERIC == C)
        {
            io_targetLength = sizeof(SQL_NUMERIC_STRUCT);
            ConvertToNumeric(value, kind, m_sqlSecondsPrecision, m_cPrecision, m_cScale, target, in_listener);
        }
        else
        {
            typedef typename CNumberType<C>::type Target;
            // The length reported for an integer is the capacity from the metadata, also when the
            // value is refused.
            io_targetLength = m_targetLength;
            const std::uint64_t v = value.field[kind.first];
            // This guards the memcpy below: a std::int32_t target with a capacity of 3 is refused
            // before anything is written.
            if (m_targetLength < static_cast<std::int32_t>(sizeof(Target)))
            {
                PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
                return;
            }
            // A signed type reaches one further below zero than above it. For std::int8_t the
            // limit is 128 for a negative interval and 127 for a positive one, so -128 passes and
            // 128 is refused.
            const std::uint64_t limit = value.isNegative
                ? (std::is_signed<Target>::value ? static_cast<std::uint64_t>(std::numeric_limits<Target>::max()) + 1 : 0)
                : static_cast<std::uint64_t>(std::numeric_limits<Target>::max());
            // An unsigned target refuses an interval marked negative even when its leading field
            // is 0.
            if ((value.isNegative && !std::is_signed<Target>::value) || (v > limit))
            {
                PostOutOfRange(in_listener, value.isNegative ? TypeConversionOverflowSpecifier::TOO_SMALL
                                                             : TypeConversionOverflowSpecifier::TOO_LARGE);
                return;
            }
            if (nullptr != target)
            {
                // Negated as an unsigned number, so the lowest value causes no signed overflow: a
                // v of 128 becomes 2^64 - 128, whose low byte is -128 as std::int8_t.
                const Target written = value.isNegative ? static_cast<Target>(std::uint64_t(0) - v) : static_cast<Target>(v);
                std::memcpy(target, &written, sizeof(written));
            }
            // Only a day-time kind that ends at field 3 has its fraction looked at. Refused values
            // have returned by now, so a value gets either the range error or this warning.
            if ((3 == kind.last) && !kind.isYearMonth && (0 != value.fraction))
            {
                PostFractionalTruncationWarning(value.isNegative, in_listener);
            }
        }
    }

private:
    std::int32_t m_targetLength;
    EncodingType m_targetEncoding;
    std::int32_t m_sqlLeadingPrecision;
    std::int16_t m_sqlSecondsPrecision;
    std::int16_t m_cPrecision;
    std::int16_t m_cScale;
    bool m_padIntervalLeadingField;
};

}}} // namespace Orvex::Support::Impl

#endif
