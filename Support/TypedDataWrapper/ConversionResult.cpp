#include "Support/TypedDataWrapper/ConversionResult.h"

#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include "TDWErrors.h"

#include <utility>
#include <vector>

namespace Orvex { namespace Support {

namespace {

const std::int32_t NATIVE_ERROR = -1;

// How each state from CONV_LOGIC_ERROR to CONV_RETRIEVAL_ERROR is posted.
enum PostedAs
{
    POSTED_AS_ERROR,
    POSTED_AS_WARNING,
    THROWN_AS_SUPPORT_ERROR
};

struct StateEntry
{
    PostedAs postedAs;
    DiagState diagState;
};

const StateEntry s_states[] = {
    {POSTED_AS_ERROR, DIAG_GENERAL_ERROR},                        // CONV_LOGIC_ERROR
    {POSTED_AS_ERROR, DIAG_INVALID_DATETIME_FMAT},                // CONV_INVALID_DATETIME_FORMAT
    {POSTED_AS_ERROR, DIAG_INVALID_DATETIME_FMAT},                // CONV_INVALID_DATETIME_VALUE
    {POSTED_AS_ERROR, DIAG_DATETIME_OVERFLOW},                    // CONV_DATETIME_FIELD_OVERFLOW
    {POSTED_AS_ERROR, DIAG_GENERAL_ERROR},                        // CONV_INVALID_DATA
    {POSTED_AS_ERROR, DIAG_NUM_VAL_OUT_OF_RANGE},                 // CONV_NUMERIC_OUT_OF_RANGE
    {POSTED_AS_ERROR, DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION},  // CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION
    {POSTED_AS_WARNING, DIAG_STR_RIGHT_TRUNC_WARNING},            // CONV_STRING_TRUNCATION
    {POSTED_AS_ERROR, DIAG_STR_RIGHT_TRUNC_ERR},                  // CONV_STRING_TRUNCATION_ERR
    {POSTED_AS_WARNING, DIAG_FRACTIONAL_TRUNC},                   // CONV_FRACTIONAL_TRUNCATION
    {POSTED_AS_ERROR, DIAG_INTERVAL_OVERFLOW},                    // CONV_INTERVAL_FIELD_OVERFLOW
    {POSTED_AS_ERROR, DIAG_INVALID_CHAR_VAL_FOR_CAST},            // CONV_INVALID_CHAR_VAL_FOR_CAST
    {POSTED_AS_ERROR, DIAG_MEM_MGMT_ERR},                         // CONV_OUT_OF_MEMORY
    {POSTED_AS_ERROR, DIAG_INDICATOR_VAR_NOT_SUPPLIED},           // CONV_INDICATOR_VAR_NOT_SUPPLIED
    {THROWN_AS_SUPPORT_ERROR, DIAG_GENERAL_ERROR},                // CONV_RETRIEVAL_ERROR
};
static_assert(sizeof(s_states) / sizeof(s_states[0]) == CONV_RETRIEVAL_ERROR + 1, "one entry per plain state");

ConversionResult MakeResult(const char* in_key, TypeConversionState in_state, std::int32_t in_component = SUPPORT_ERROR)
{
    return ConversionResult(orvex_wstring(in_key), false, in_component, in_state);
}

ConversionResult MakeNOOR(TypeConversionOverflowSpecifier in_specifier)
{
    ConversionResult result = MakeResult("NumericValOutOfRange", CONV_NUMERIC_OUT_OF_RANGE);
    result.SetOverflowSpecifier(in_specifier);
    return result;
}

ConversionResult MakeFT(TypeConversionFractionalTruncationSpecifier in_specifier)
{
    ConversionResult result = MakeResult("FractionalTrunc", CONV_FRACTIONAL_TRUNCATION);
    result.SetFractionalTruncationSpecifier(in_specifier);
    return result;
}

ConversionResult MakeIFO(TypeConversionOverflowSpecifier in_specifier)
{
    ConversionResult result = MakeResult("IntervalFieldOverflow", CONV_INTERVAL_FIELD_OVERFLOW);
    result.SetOverflowSpecifier(in_specifier);
    return result;
}

// Built at load time in this order; read-only afterwards.
const ConversionResult LOGIC_ERROR = MakeResult("ConvLogicError", CONV_LOGIC_ERROR);
const ConversionResult INVALID_DATETIME_FORMAT = MakeResult("InvalidDatetimeFormat", CONV_INVALID_DATETIME_FORMAT);
const ConversionResult INVALID_DATETIME_VALUE = MakeResult("InvalidDatetimeValue", CONV_INVALID_DATETIME_VALUE);
const ConversionResult DATETIME_FIELD_OVERFLOW = MakeResult("DatetimeFieldOverflow", CONV_DATETIME_FIELD_OVERFLOW);
const ConversionResult INVALID_DATA = MakeResult("ConvInvalidData", CONV_INVALID_DATA);
const ConversionResult STRING_TRUNCATION = MakeResult("StrRightTrunc", CONV_STRING_TRUNCATION);
const ConversionResult STRING_TRUNCATION_ERR = MakeResult("StrRightTruncErr", CONV_STRING_TRUNCATION_ERR);
const ConversionResult INVALID_LEADING_PRECISION =
    MakeResult("InvalidLeadingPrecision", CONV_INTERVAL_FIELD_OVERFLOW);
const ConversionResult INVALID_FRACTIONAL_PRECISION =
    MakeResult("InvalidFractionalPrecision", CONV_INTERVAL_FIELD_OVERFLOW);
const ConversionResult INVALID_CHAR_VAL_FOR_CAST_RES =
    MakeResult("InvalidCharValForCast", CONV_INVALID_CHAR_VAL_FOR_CAST);
const ConversionResult OUT_OF_MEMORY = MakeResult("OutOfMemoryError", CONV_OUT_OF_MEMORY);
const ConversionResult INVALID_MULTI_FIELD_INTERVAL_CONVERSION_RES =
    MakeResult("InvalidMultiFieldIntervalConversion", CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION);
// Check turns this state into the data-conversion support error, so its key is never shown.
const ConversionResult RETRIEVAL_ERROR = MakeResult("DataConvAlgorithmError", CONV_RETRIEVAL_ERROR, DSI_ERROR);
const ConversionResult INDICATOR_VAR_NOT_SUPPLIED(
    orvex_wstring("NullIndPtrNotSupplied"), true, ODBC_ERROR, CONV_INDICATOR_VAR_NOT_SUPPLIED);
const ConversionResult NUMERIC_OUT_OF_RANGE_TOO_LARGE = MakeNOOR(TypeConversionOverflowSpecifier::TOO_LARGE);
const ConversionResult NUMERIC_OUT_OF_RANGE_TOO_SMALL = MakeNOOR(TypeConversionOverflowSpecifier::TOO_SMALL);
const ConversionResult NUMERIC_OUT_OF_RANGE_INVALID = MakeNOOR(TypeConversionOverflowSpecifier::INVALID);
const ConversionResult FRACTIONAL_TRUNCATION_ROUNDED_UP =
    MakeFT(TypeConversionFractionalTruncationSpecifier::ROUNDED_UP);
const ConversionResult FRACTIONAL_TRUNCATION_ROUNDED_DOWN =
    MakeFT(TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
const ConversionResult FRACTIONAL_TRUNCATION_INVALID = MakeFT(TypeConversionFractionalTruncationSpecifier::INVALID);
const ConversionResult INTERVAL_FIELD_OVERFLOW_TOO_LARGE = MakeIFO(TypeConversionOverflowSpecifier::TOO_LARGE);
const ConversionResult INTERVAL_FIELD_OVERFLOW_TOO_SMALL = MakeIFO(TypeConversionOverflowSpecifier::TOO_SMALL);
const ConversionResult INTERVAL_FIELD_OVERFLOW_INVALID = MakeIFO(TypeConversionOverflowSpecifier::INVALID);

const orvex_wstring g_numValOutOfRange("NumericValOutOfRange");
const orvex_wstring g_unknown("Unknown");

AutoPtr<ConversionResult> Copy(const ConversionResult& in_shared)
{
    return AutoPtr<ConversionResult>(new ConversionResult(in_shared));
}

const ConversionResult& PickOverflow(
    TypeConversionOverflowSpecifier in_specifier,
    const ConversionResult& in_tooLarge,
    const ConversionResult& in_tooSmall,
    const ConversionResult& in_invalid)
{
    switch (in_specifier)
    {
        case TypeConversionOverflowSpecifier::TOO_LARGE:
            return in_tooLarge;
        case TypeConversionOverflowSpecifier::TOO_SMALL:
            return in_tooSmall;
        case TypeConversionOverflowSpecifier::INVALID:
            return in_invalid;
    }
    ORVEX_TDW_THROW_INVALID_ARGUMENT_PARAM("in_overflowInfo");
}

orvex_wstring NumberOrUnknown(std::int32_t in_number)
{
    return (0 == in_number) ? g_unknown : NumberConverter::ConvertInt32ToWString(in_number);
}

}

ConversionResult::ConversionResult(
    orvex_wstring in_messageKey,
    bool in_isPreformatted,
    std::int32_t in_componentId,
    TypeConversionState in_state,
    std::uint32_t in_extraValue)
    : m_messageKey(std::move(in_messageKey)),
      m_isPreformatted(in_isPreformatted),
      m_componentId(in_componentId),
      m_conversionState(in_state),
      m_overflowSpecifier(TypeConversionOverflowSpecifier::INVALID),
      m_fractionalTruncationSpecifier(TypeConversionFractionalTruncationSpecifier::INVALID),
      m_extraValue(in_extraValue)
{
}

ConversionResult::ConversionResult(
    orvex_wstring in_messageKey,
    bool in_isPreformatted,
    std::int32_t in_componentId,
    const SQLState& in_customState,
    std::uint32_t in_extraValue)
    : m_messageKey(std::move(in_messageKey)),
      m_isPreformatted(in_isPreformatted),
      m_componentId(in_componentId),
      m_conversionState(CONV_CUSTOM_STATE),
      m_overflowSpecifier(TypeConversionOverflowSpecifier::INVALID),
      m_fractionalTruncationSpecifier(TypeConversionFractionalTruncationSpecifier::INVALID),
      m_customState(in_customState),
      m_extraValue(in_extraValue)
{
}

ConversionResult::ConversionResult(const ConversionResult& in_other)
    : m_isPreformatted(false),
      m_componentId(0),
      m_conversionState(CONV_LOGIC_ERROR),
      m_overflowSpecifier(TypeConversionOverflowSpecifier::INVALID),
      m_fractionalTruncationSpecifier(TypeConversionFractionalTruncationSpecifier::INVALID),
      m_extraValue(0)
{
    *this = in_other;
}

ConversionResult::ConversionResult(const ConversionResult& in_other, AllowCustomCheck)
    : m_isPreformatted(false),
      m_componentId(0),
      m_conversionState(CONV_LOGIC_ERROR),
      m_overflowSpecifier(TypeConversionOverflowSpecifier::INVALID),
      m_fractionalTruncationSpecifier(TypeConversionFractionalTruncationSpecifier::INVALID),
      m_extraValue(0)
{
    CopyBaseMembersFrom(in_other);
}

ConversionResult::ConversionResult(ConversionResult&& io_other) noexcept
    : m_messageKey(std::move(io_other.m_messageKey)),
      m_isPreformatted(io_other.m_isPreformatted),
      m_componentId(io_other.m_componentId),
      m_conversionState(io_other.m_conversionState),
      m_overflowSpecifier(io_other.m_overflowSpecifier),
      m_fractionalTruncationSpecifier(io_other.m_fractionalTruncationSpecifier),
      m_customState(io_other.m_customState),
      m_extraValue(io_other.m_extraValue)
{
}

ConversionResult& ConversionResult::operator=(const ConversionResult& in_other)
{
    if (CONV_CUSTOM_CHECK == in_other.m_conversionState)
    {
        ORVEX_THROW_ASSERTION(
            "%s",
            "Slicing a ConversionResult using CONV_CUSTOM_CHECK. Use ConversionResult(const ConversionResult&, "
            "AllowCustomCheck) instead");
    }
    CopyBaseMembersFrom(in_other);
    return *this;
}

ConversionResult& ConversionResult::operator=(ConversionResult&& io_other) noexcept
{
    if (this != &io_other)
    {
        m_messageKey = std::move(io_other.m_messageKey);
        m_isPreformatted = io_other.m_isPreformatted;
        m_componentId = io_other.m_componentId;
        m_conversionState = io_other.m_conversionState;
        m_overflowSpecifier = io_other.m_overflowSpecifier;
        m_fractionalTruncationSpecifier = io_other.m_fractionalTruncationSpecifier;
        m_customState = io_other.m_customState;
        m_extraValue = io_other.m_extraValue;
    }
    return *this;
}

ConversionResult::~ConversionResult() {}

void ConversionResult::CopyBaseMembersFrom(const ConversionResult& in_other)
{
    if (this == &in_other)
    {
        return;
    }
    m_messageKey = in_other.m_messageKey;
    m_isPreformatted = in_other.m_isPreformatted;
    m_componentId = in_other.m_componentId;
    m_conversionState = in_other.m_conversionState;
    m_overflowSpecifier = in_other.m_overflowSpecifier;
    m_fractionalTruncationSpecifier = in_other.m_fractionalTruncationSpecifier;
    m_customState = in_other.m_customState;
    m_extraValue = in_other.m_extraValue;
}

AutoPtr<ConversionResult> ConversionResult::Clone() const
{
    return AutoPtr<ConversionResult>(new ConversionResult(*this));
}

bool ConversionResult::CheckCustom(IWarningListener&, std::int32_t, std::int32_t, bool) const
{
    ORVEX_THROW_ASSERTION(
        "%s", "CONV_CUSTOM_CHECK set on a ConversionResult instance which did not override this method.");
}

bool ConversionResult::Check(IWarningListener& io_listener, std::int32_t in_column, std::int32_t in_row, bool in_throw)
    const
{
    switch (m_conversionState)
    {
        case CONV_CUSTOM_CHECK:
            return CheckCustom(io_listener, in_column, in_row, in_throw);
        case CONV_NUMERIC_OUT_OF_RANGE:
            return CheckNumericOutOfRange(io_listener, in_column, in_row, in_throw);
        case CONV_CUSTOM_STATE:
            return (g_numValOutOfRange == m_messageKey)
                ? CheckNumericOutOfRange(io_listener, in_column, in_row, in_throw)
                : CheckCustomState(io_listener, in_column, in_row, in_throw);
        default:
            break;
    }
    if ((m_conversionState < CONV_LOGIC_ERROR) || (m_conversionState > CONV_RETRIEVAL_ERROR))
    {
        ORVEX_THROW_ASSERTION("%s", "Should never get here.");
    }

    const StateEntry& entry = s_states[m_conversionState];
    switch (entry.postedAs)
    {
        case THROWN_AS_SUPPORT_ERROR:
            ORVEX_THROW(SupportException(SupportError(OV_ERR_DATA_CONV_ALG_ERROR, in_row, in_column)));
        case POSTED_AS_WARNING:
            // Never thrown, whatever the flag.
            if (m_isPreformatted)
            {
                io_listener.PostPreformattedWarning(entry.diagState, NATIVE_ERROR, m_messageKey, in_row, in_column);
            }
            else
            {
                io_listener.PostWarning(entry.diagState, m_componentId, m_messageKey, in_row, in_column);
            }
            return false;
        case POSTED_AS_ERROR:
            break;
    }

    if (in_throw)
    {
        if (m_isPreformatted)
        {
            ORVEX_THROW(ErrorException(true, entry.diagState, NATIVE_ERROR, m_messageKey, in_row, in_column));
        }
        ORVEX_THROW(ErrorException(entry.diagState, m_componentId, m_messageKey, in_row, in_column));
    }
    if (m_isPreformatted)
    {
        io_listener.PostPreformattedError(entry.diagState, NATIVE_ERROR, m_messageKey, in_row, in_column);
    }
    else
    {
        io_listener.PostError(entry.diagState, m_componentId, m_messageKey, in_row, in_column);
    }
    return true;
}

bool ConversionResult::CheckNumericOutOfRange(
    IWarningListener& io_listener,
    std::int32_t in_column,
    std::int32_t in_row,
    bool in_throw) const
{
    if (m_isPreformatted)
    {
        ORVEX_THROW_ASSERTION("%s", "!this->isPreformatted");
    }
    std::vector<orvex_wstring> parameters;
    parameters.reserve(2);
    parameters.push_back(NumberOrUnknown(in_column));
    parameters.push_back(NumberOrUnknown(in_row));

    const bool custom = (CONV_CUSTOM_STATE == m_conversionState);
    if (in_throw)
    {
        if (custom)
        {
            ORVEX_THROW(ErrorException(m_customState, m_componentId, m_messageKey, parameters, in_row, in_column));
        }
        ORVEX_THROW(
            ErrorException(DIAG_NUM_VAL_OUT_OF_RANGE, m_componentId, m_messageKey, parameters, in_row, in_column));
    }
    if (custom)
    {
        io_listener.PostError(m_customState, m_componentId, m_messageKey, parameters, in_row, in_column);
    }
    else
    {
        io_listener.PostError(DIAG_NUM_VAL_OUT_OF_RANGE, m_componentId, m_messageKey, parameters, in_row, in_column);
    }
    return true;
}

bool ConversionResult::CheckCustomState(
    IWarningListener& io_listener,
    std::int32_t in_column,
    std::int32_t in_row,
    bool in_throw) const
{
    if (CONV_CUSTOM_STATE != m_conversionState)
    {
        ORVEX_THROW_ASSERTION("%s", "CONV_CUSTOM_STATE == this->conversionState");
    }
    if (in_throw)
    {
        if (m_isPreformatted)
        {
            ORVEX_THROW(ErrorException(true, m_customState, NATIVE_ERROR, m_messageKey, in_row, in_column));
        }
        ORVEX_THROW(ErrorException(m_customState, m_componentId, m_messageKey, in_row, in_column));
    }
    if (m_isPreformatted)
    {
        io_listener.PostPreformattedError(m_customState, NATIVE_ERROR, m_messageKey, in_row, in_column);
    }
    else
    {
        io_listener.PostError(m_customState, m_componentId, m_messageKey, in_row, in_column);
    }
    return true;
}

// The shared results and their copies.
#define ORVEX_CONV_SHARED(accessor, instance)                                                     \
    const ConversionResult& ConversionResult::accessor() { return instance; }
#define ORVEX_CONV_COPIER(copier, instance)                                                       \
    AutoPtr<ConversionResult> ConversionResult::copier() { return Copy(instance); }

ORVEX_CONV_SHARED(MAKE_LOGIC_ERROR, LOGIC_ERROR)
ORVEX_CONV_SHARED(MAKE_INVALID_DATETIME_FORMAT, INVALID_DATETIME_FORMAT)
ORVEX_CONV_SHARED(MAKE_INVALID_DATETIME_VALUE, INVALID_DATETIME_VALUE)
ORVEX_CONV_SHARED(MAKE_DATETIME_FIELD_OVERFLOW, DATETIME_FIELD_OVERFLOW)
ORVEX_CONV_SHARED(MAKE_INVALID_DATA, INVALID_DATA)
ORVEX_CONV_SHARED(MAKE_STRING_TRUNCATION, STRING_TRUNCATION)
ORVEX_CONV_SHARED(MAKE_STRING_TRUNCATION_ERR, STRING_TRUNCATION_ERR)
ORVEX_CONV_SHARED(MAKE_INVALID_LEADING_PRECISION, INVALID_LEADING_PRECISION)
ORVEX_CONV_SHARED(MAKE_INVALID_FRACTIONAL_PRECISION, INVALID_FRACTIONAL_PRECISION)
ORVEX_CONV_SHARED(MAKE_INVALID_CHAR_VAL_FOR_CAST, INVALID_CHAR_VAL_FOR_CAST_RES)
ORVEX_CONV_SHARED(MAKE_OUT_OF_MEMORY, OUT_OF_MEMORY)
ORVEX_CONV_SHARED(MAKE_INVALID_MULTI_FIELD_INTERVAL_CONVERSION, INVALID_MULTI_FIELD_INTERVAL_CONVERSION_RES)
ORVEX_CONV_SHARED(MAKE_RETRIEVAL_ERROR, RETRIEVAL_ERROR)
ORVEX_CONV_SHARED(MAKE_INDICATOR_VAR_NOT_SUPPLIED, INDICATOR_VAR_NOT_SUPPLIED)

ORVEX_CONV_COPIER(LOGIC_ERROR_CONV_RESULT, LOGIC_ERROR)
ORVEX_CONV_COPIER(INVALID_DATETIME_FORMAT_CONV_RESULT, INVALID_DATETIME_FORMAT)
ORVEX_CONV_COPIER(INVALID_DATETIME_VALUE_CONV_RESULT, INVALID_DATETIME_VALUE)
ORVEX_CONV_COPIER(DATETIME_FIELD_OVERFLOW_CONV_RESULT, DATETIME_FIELD_OVERFLOW)
ORVEX_CONV_COPIER(INVALID_DATA_CONV_RESULT, INVALID_DATA)
ORVEX_CONV_COPIER(STRING_TRUNCATION_CONV_RESULT, STRING_TRUNCATION)
ORVEX_CONV_COPIER(STRING_TRUNCATION_ERR_CONV_RESULT, STRING_TRUNCATION_ERR)
ORVEX_CONV_COPIER(INVALID_LEADING_PRECISION_CONV_RESULT, INVALID_LEADING_PRECISION)
ORVEX_CONV_COPIER(INVALID_CHAR_VAL_FOR_CAST, INVALID_CHAR_VAL_FOR_CAST_RES)
ORVEX_CONV_COPIER(OUT_OF_MEMORY_CONV_RESULT, OUT_OF_MEMORY)
ORVEX_CONV_COPIER(INVALID_MULTI_FIELD_INTERVAL_CONVERSION, INVALID_MULTI_FIELD_INTERVAL_CONVERSION_RES)
ORVEX_CONV_COPIER(RETRIEVAL_ERROR_CONV_RESULT, RETRIEVAL_ERROR)
ORVEX_CONV_COPIER(INDICATOR_VAR_NOT_SUPPLIED_CONV_RESULT, INDICATOR_VAR_NOT_SUPPLIED)

#undef ORVEX_CONV_SHARED
#undef ORVEX_CONV_COPIER

const ConversionResult& ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier in_overflowInfo)
{
    return PickOverflow(
        in_overflowInfo, NUMERIC_OUT_OF_RANGE_TOO_LARGE, NUMERIC_OUT_OF_RANGE_TOO_SMALL, NUMERIC_OUT_OF_RANGE_INVALID);
}

const ConversionResult& ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(TypeConversionOverflowSpecifier in_overflowInfo)
{
    return PickOverflow(
        in_overflowInfo,
        INTERVAL_FIELD_OVERFLOW_TOO_LARGE,
        INTERVAL_FIELD_OVERFLOW_TOO_SMALL,
        INTERVAL_FIELD_OVERFLOW_INVALID);
}

const ConversionResult& ConversionResult::MAKE_FRACTIONAL_TRUNCATION(
    TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo)
{
    switch (in_fractionalTruncationInfo)
    {
        case TypeConversionFractionalTruncationSpecifier::ROUNDED_UP:
            return FRACTIONAL_TRUNCATION_ROUNDED_UP;
        case TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN:
            return FRACTIONAL_TRUNCATION_ROUNDED_DOWN;
        case TypeConversionFractionalTruncationSpecifier::INVALID:
            return FRACTIONAL_TRUNCATION_INVALID;
    }
    ORVEX_TDW_THROW_INVALID_ARGUMENT_PARAM("in_fractionalTruncationInfo");
}

AutoPtr<ConversionResult> ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(
    TypeConversionOverflowSpecifier in_overflowInfo)
{
    return Copy(MAKE_NUMERIC_OUT_OF_RANGE(in_overflowInfo));
}

AutoPtr<ConversionResult> ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
    TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo)
{
    return Copy(MAKE_FRACTIONAL_TRUNCATION(in_fractionalTruncationInfo));
}

AutoPtr<ConversionResult> ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(
    TypeConversionOverflowSpecifier in_overflowInfo)
{
    return Copy(MAKE_INTERVAL_FIELD_OVERFLOW(in_overflowInfo));
}

}} // namespace Orvex::Support
