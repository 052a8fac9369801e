// SQL character text to C numbers, bit and GUID: blanks (character 32) trimmed, the INFINITY and
// NaN keywords recognised, the text parsed as a decimal number or a GUID. Wide text is narrowed to
// ASCII first; a character outside ASCII is 22018.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTEXTTOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLCHARTEXTTOCFUNCTOR_H

#include <limits>
#include <string>
#include <type_traits>

#include <sqltypes.h>

#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumberTraits.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"

namespace Orvex { namespace Support { namespace Impl { namespace StringTypesConversion {

// Narrows wide text to ASCII, one byte per code unit; false when a unit is not ASCII.
bool NarrowToAscii(const void* in_source, std::int32_t in_length, EncodingType in_encoding, std::string& out_text);

// A number read from text: the value is digits x 10^exponent.
struct ParsedNumber
{
    enum Status
    {
        EMPTY,
        INVALID,
        // More significant digits than an exact decimal holds (134).
        TOO_MANY_DIGITS,
        POS_INFINITY,
        NOT_A_NUMBER,
        NEG_INFINITY,
        NUMBER
    };
    Status status = EMPTY;
    bool isNegative = false;
    // Significant digits, no leading zeros; empty for zero.
    std::string digits;
    std::int32_t exponent = 0;
};

// Trims blanks and reads [sign] digits [. digits] [e [sign] digits], or a keyword when in_keywords.
ParsedNumber ParseNumberText(const char* in_text, std::int32_t in_length, bool in_keywords);

// The integral part's magnitude (saturated, with out_overflow) and whether a non-zero fraction was dropped.
std::uint64_t IntegralMagnitude(const ParsedNumber& in_number, bool& out_overflow, bool& out_hasFraction);

// The targets, each posting its own results.
void ConvertToNumeric(const char* in_text, std::int32_t in_length, std::int16_t in_precision, std::int16_t in_scale,
    unsigned char* in_target, IConversionListener& in_listener);
void ConvertCharToApproxNum(const char* in_text, std::int32_t in_length, unsigned char* in_target, bool in_isDouble,
    IConversionListener& in_listener);
void ConvertCharToBit(const char* in_text, std::int32_t in_length, unsigned char* in_target,
    IConversionListener& in_listener);
void ConvertCharToGuid(const char* in_text, std::int32_t in_length, unsigned char* in_target,
    IConversionListener& in_listener);

// Reads an integer of type T (fraction dropped toward zero with 01S07; 22003 out of range).
template <typename T>
void StringToInteger(const char* in_text, std::int32_t in_length, T* out_value, IConversionListener& in_listener)
{
    const ParsedNumber number = ParseNumberText(in_text, in_length, true);
    switch (number.status)
    {
        case ParsedNumber::POS_INFINITY:
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
            return;
        case ParsedNumber::NEG_INFINITY:
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
            return;
        case ParsedNumber::NOT_A_NUMBER:
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
        case ParsedNumber::NUMBER:
            break;
        default:
            in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
            return;
    }
    bool overflow = false;
    bool hasFraction = false;
    const std::uint64_t magnitude = IntegralMagnitude(number, overflow, hasFraction);
    const bool negative = number.isNegative && ((0 != magnitude) || hasFraction);
    if (negative && (0 != magnitude))
    {
        const std::uint64_t limit = std::is_signed<T>::value
            ? static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1
            : 0;
        if (overflow || (magnitude > limit))
        {
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
            return;
        }
    }
    else if (overflow || (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
        return;
    }
    const T value = negative ? static_cast<T>(std::uint64_t(0) - magnitude) : static_cast<T>(magnitude);
    if (nullptr != out_value)
    {
        std::memcpy(out_value, &value, sizeof(value));
    }
    if (hasFraction)
    {
        PostFractionalTruncation(in_listener, negative ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                                                       : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
}

} // namespace StringTypesConversion

template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::CHAR_TO_NUMBER, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata,
        IConversionFlagsSource*)
        : m_sourceEncoding(in_sqlMetadata.GetEncoding()),
          m_sqlPrecision(in_sqlMetadata.GetPrecision()),
          m_cScale(in_cMetadata.GetScale()),
          m_cPrecision(in_cMetadata.GetPrecision())
    {
    }

    void operator()(const void* in_source, std::int32_t in_sourceLength, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener)
    {
        using namespace StringTypesConversion;
        unsigned char* target = static_cast<unsigned char*>(in_target);
        if constexpr (TDW_C_NUMERIC == C)
        {
            io_targetLength = sizeof(SQL_NUMERIC_STRUCT);
        }
        else if constexpr (TDW_C_BIT == C)
        {
            io_targetLength = 1;
        }
        const char* text = static_cast<const char*>(in_source);
        std::int32_t length = in_sourceLength;
        std::string narrowed;
        if constexpr (SqlToCTypes::IsWideChar(SQL))
        {
            if (!NarrowToAscii(in_source, in_sourceLength, m_sourceEncoding, narrowed))
            {
                in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
                return;
            }
            text = narrowed.data();
            length = static_cast<std::int32_t>(narrowed.size());
        }
        if constexpr (TDW_C_NUMERIC == C)
        {
            ConvertToNumeric(text, length, m_cPrecision, m_cScale, target, in_listener);
        }
        else if constexpr ((TDW_C_FLOAT == C) || (TDW_C_DOUBLE == C))
        {
            ConvertCharToApproxNum(text, length, target, TDW_C_DOUBLE == C, in_listener);
        }
        else if constexpr (TDW_C_BIT == C)
        {
            ConvertCharToBit(text, length, target, in_listener);
        }
        else if constexpr (TDW_C_GUID == C)
        {
            io_targetLength = 16;
            ConvertCharToGuid(text, length, target, in_listener);
        }
        else
        {
            typedef typename CNumberType<C>::type Target;
            io_targetLength = sizeof(Target);
            StringToInteger<Target>(text, length, reinterpret_cast<Target*>(target), in_listener);
        }
    }

private:
    EncodingType m_sourceEncoding;
    std::int16_t m_sqlPrecision;
    std::int16_t m_cScale;
    std::int16_t m_cPrecision;
};

}}} // namespace Orvex::Support::Impl

#endif
