// The outcome of one value conversion: a message key (or finished text), its component, a state
// and, for some states, which bound was crossed or how a fraction was dropped. Check posts it on a
// warning listener as an ODBC warning or error, or throws it.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONRESULT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONRESULT_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/SQLState.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class IWarningListener;

enum TypeConversionState : std::int32_t
{
    CONV_LOGIC_ERROR = 0,
    CONV_INVALID_DATETIME_FORMAT = 1,
    CONV_INVALID_DATETIME_VALUE = 2,
    CONV_DATETIME_FIELD_OVERFLOW = 3,
    CONV_INVALID_DATA = 4,
    CONV_NUMERIC_OUT_OF_RANGE = 5,
    CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION = 6,
    CONV_STRING_TRUNCATION = 7,
    CONV_STRING_TRUNCATION_ERR = 8,
    CONV_FRACTIONAL_TRUNCATION = 9,
    CONV_INTERVAL_FIELD_OVERFLOW = 10,
    CONV_INVALID_CHAR_VAL_FOR_CAST = 11,
    CONV_OUT_OF_MEMORY = 12,
    CONV_INDICATOR_VAR_NOT_SUPPLIED = 13,
    CONV_RETRIEVAL_ERROR = 14,
    // Posted as an error with the result's own SQLSTATE.
    CONV_CUSTOM_STATE = 15,
    // Posted by the result's own CheckCustom.
    CONV_CUSTOM_CHECK = 16
};

// Which bound of the target a numeric or interval-field overflow crossed.
enum class TypeConversionOverflowSpecifier : std::int32_t
{
    TOO_LARGE = 0,
    TOO_SMALL = 1,
    INVALID = 2
};

// How a fractional truncation dropped digits.
enum class TypeConversionFractionalTruncationSpecifier : std::int32_t
{
    ROUNDED_UP = 0,
    ROUNDED_DOWN = 1,
    INVALID = 2
};

class ConversionResult
{
public:
    // Selects the copy that also takes a result in state CONV_CUSTOM_CHECK (for subclasses).
    struct AllowCustomCheck
    {
    };

    // Both specifiers INVALID, no custom SQLSTATE.
    ConversionResult(
        orvex_wstring in_messageKey,
        bool in_isPreformatted,
        std::int32_t in_componentId,
        TypeConversionState in_state,
        std::uint32_t in_extraValue = 0);
    // State CONV_CUSTOM_STATE with the given SQLSTATE.
    ConversionResult(
        orvex_wstring in_messageKey,
        bool in_isPreformatted,
        std::int32_t in_componentId,
        const SQLState& in_customState,
        std::uint32_t in_extraValue = 0);

    // Copies refuse a CONV_CUSTOM_CHECK source (assertion): the copy would lose its CheckCustom.
    ConversionResult(const ConversionResult& in_other);
    ConversionResult(const ConversionResult& in_other, AllowCustomCheck);
    ConversionResult(ConversionResult&& io_other) noexcept;
    ConversionResult& operator=(const ConversionResult& in_other);
    ConversionResult& operator=(ConversionResult&& io_other) noexcept;
    virtual ~ConversionResult();

    // A new copy that the caller owns; subclasses using CONV_CUSTOM_CHECK override it.
    virtual AutoPtr<ConversionResult> Clone() const;

    // Posts the result on the listener with the row and column numbers (warnings are never
    // thrown; errors are thrown as ErrorException when in_throw is set). True when an error was
    // posted, false for a warning.
    bool Check(IWarningListener& io_listener, std::int32_t in_column, std::int32_t in_row, bool in_throw) const;

    const orvex_wstring& GetMessageKey() const { return m_messageKey; }
    bool IsPreformatted() const { return m_isPreformatted; }
    std::int32_t GetComponentId() const { return m_componentId; }
    TypeConversionState GetConversionState() const { return m_conversionState; }
    TypeConversionOverflowSpecifier GetOverflowSpecifier() const { return m_overflowSpecifier; }
    void SetOverflowSpecifier(TypeConversionOverflowSpecifier in_value) { m_overflowSpecifier = in_value; }
    TypeConversionFractionalTruncationSpecifier GetFractionalTruncationSpecifier() const
    {
        return m_fractionalTruncationSpecifier;
    }
    void SetFractionalTruncationSpecifier(TypeConversionFractionalTruncationSpecifier in_value)
    {
        m_fractionalTruncationSpecifier = in_value;
    }
    const SQLState& GetCustomSQLState() const { return m_customState; }
    std::uint32_t GetExtraValue() const { return m_extraValue; }

    // The shared results, built at load time and never changed or deleted (MAKE_*), and new
    // caller-owned copies of them (*_CONV_RESULT and the two plain names).
    static const ConversionResult& MAKE_LOGIC_ERROR();
    static const ConversionResult& MAKE_INVALID_DATETIME_FORMAT();
    static const ConversionResult& MAKE_INVALID_DATETIME_VALUE();
    static const ConversionResult& MAKE_DATETIME_FIELD_OVERFLOW();
    static const ConversionResult& MAKE_INVALID_DATA();
    static const ConversionResult& MAKE_STRING_TRUNCATION();
    static const ConversionResult& MAKE_STRING_TRUNCATION_ERR();
    static const ConversionResult& MAKE_INVALID_LEADING_PRECISION();
    static const ConversionResult& MAKE_INVALID_FRACTIONAL_PRECISION();
    static const ConversionResult& MAKE_INVALID_CHAR_VAL_FOR_CAST();
    static const ConversionResult& MAKE_OUT_OF_MEMORY();
    static const ConversionResult& MAKE_INVALID_MULTI_FIELD_INTERVAL_CONVERSION();
    static const ConversionResult& MAKE_RETRIEVAL_ERROR();
    static const ConversionResult& MAKE_INDICATOR_VAR_NOT_SUPPLIED();
    // InvalidArgumentException "InvalidArgumentParam" for a specifier outside the enumeration.
    static const ConversionResult& MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier in_overflowInfo);
    static const ConversionResult& MAKE_FRACTIONAL_TRUNCATION(
        TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo);
    static const ConversionResult& MAKE_INTERVAL_FIELD_OVERFLOW(TypeConversionOverflowSpecifier in_overflowInfo);

    static AutoPtr<ConversionResult> LOGIC_ERROR_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_DATETIME_FORMAT_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_DATETIME_VALUE_CONV_RESULT();
    static AutoPtr<ConversionResult> DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_DATA_CONV_RESULT();
    static AutoPtr<ConversionResult> STRING_TRUNCATION_CONV_RESULT();
    static AutoPtr<ConversionResult> STRING_TRUNCATION_ERR_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_LEADING_PRECISION_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_CHAR_VAL_FOR_CAST();
    static AutoPtr<ConversionResult> OUT_OF_MEMORY_CONV_RESULT();
    static AutoPtr<ConversionResult> INVALID_MULTI_FIELD_INTERVAL_CONVERSION();
    static AutoPtr<ConversionResult> RETRIEVAL_ERROR_CONV_RESULT();
    static AutoPtr<ConversionResult> INDICATOR_VAR_NOT_SUPPLIED_CONV_RESULT();
    static AutoPtr<ConversionResult> NUMERIC_OUT_OF_RANGE_CONV_RESULT(TypeConversionOverflowSpecifier in_overflowInfo);
    static AutoPtr<ConversionResult> FRACTIONAL_TRUNCATION_CONV_RESULT(
        TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo);
    static AutoPtr<ConversionResult> INTERVAL_FIELD_OVERFLOW_CONV_RESULT(
        TypeConversionOverflowSpecifier in_overflowInfo);

protected:
    // Called by Check for CONV_CUSTOM_CHECK; the base raises the assertion exception.
    virtual bool CheckCustom(IWarningListener& io_listener, std::int32_t in_column, std::int32_t in_row, bool in_throw)
        const;

    void CopyBaseMembersFrom(const ConversionResult& in_other);

private:
    bool CheckNumericOutOfRange(IWarningListener& io_listener, std::int32_t in_column, std::int32_t in_row, bool in_throw)
        const;
    bool CheckCustomState(IWarningListener& io_listener, std::int32_t in_column, std::int32_t in_row, bool in_throw) const;

    orvex_wstring m_messageKey;
    bool m_isPreformatted;
    std::int32_t m_componentId;
    TypeConversionState m_conversionState;
    TypeConversionOverflowSpecifier m_overflowSpecifier;
    TypeConversionFractionalTruncationSpecifier m_fractionalTruncationSpecifier;
    SQLState m_customState;
    std::uint32_t m_extraValue;
};

}} // namespace Orvex::Support

#endif
