/*
 * Reports failed number casts in one of two ways: by tracing and then throwing an ErrorException,
 * or by aborting the process. Both use the same format text, whose four placeholders take the
 * value, source type, destination type and check in that order.
 */
#include "Support/NumberCast.h"

#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"

#include "ParameterText.h"

#include <vector>

namespace Orvex {
namespace Support {
namespace Impl {

namespace {

const char* const CAST_FAILED_FORMAT =
    "The cast failed: source value: (%s), source type: (%s), destination type: (%s). Failed Check: (%s).";

} // namespace

const char* NumberCastTypeName(const std::type_info& in_type)
{
    // A leading '*' in the runtime's type name is skipped, so "*3Foo" is returned as "3Foo". The
    // result points into the type_info's own name and must not be freed.
    const char* name = in_type.name();
    return ('*' == name[0]) ? name + 1 : name;
}

void ThrowNumberCastException(
    const char* in_function,
    long in_line,
    const char* in_value,
    const char* in_sourceType,
    const char* in_destinationType,
    const char* in_file,
    const char* in_checkText)
{
    Orvex::orvex_trace(1, in_function, in_file, static_cast<int>(in_line), CAST_FAILED_FORMAT,
        in_value, in_sourceType, in_destinationType, in_checkText);

    // The parameters go in by position: value, source type, destination type, check, function,
    // line, file. The message text behind NumberCastError depends on that order, and the reserve
    // of 7 matches the count.
    std::vector<orvex_wstring> parameters;
    parameters.reserve(7);
    parameters.emplace_back(in_value);
    parameters.emplace_back(in_sourceType);
    parameters.emplace_back(in_destinationType);
    parameters.emplace_back(in_checkText);
    parameters.emplace_back(in_function);
    parameters.push_back(ParameterText::FromInt64(in_line));
    parameters.emplace_back(SourceFileName(in_file));
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("NumberCastError"), parameters, -1, -1));
}

void AbortNumberCast(
    const char* in_function,
    long in_line,
    const char* in_value,
    const char* in_sourceType,
    const char* in_destinationType,
    const char* in_file,
    const char* in_checkText)
{
    orvex_abort(in_function, in_file, static_cast<int>(in_line), CAST_FAILED_FORMAT,
        in_value, in_sourceType, in_destinationType, in_checkText);
}

} // namespace Impl
} // namespace Support
} // namespace Orvex
