#pragma once

// Raisers of the value types' support errors with their message parameters.

#include "Support/SupportErrorType.h"
#include "Support/orvex_wstring.h"

#include <string>

namespace Orvex { namespace Support { namespace TDWValueErrors {

// SupportException of in_error without parameters.
[[noreturn]] void Throw(SupportErrorType in_error);
// SupportException of in_error with one parameter, narrow text read as UTF-8.
[[noreturn]] void Throw(SupportErrorType in_error, const std::string& in_parameter);
[[noreturn]] void Throw(SupportErrorType in_error, const orvex_wstring& in_parameter);
// InvalidArgumentException "InvalidArgument" with the source name and line.
[[noreturn]] void ThrowInvalidArgument(const char* in_file, int in_line);

}}} // namespace Orvex::Support::TDWValueErrors
