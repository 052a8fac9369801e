// Raise helpers of the string and encoding code (internal).
#ifndef ORVEX_SUPPORT_STRINGERRORS_H
#define ORVEX_SUPPORT_STRINGERRORS_H

#include <string>
#include <vector>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support { namespace Impl {

// A general error of the support component with a message key and plain-text parameters.
[[noreturn]] void ThrowSupportGeneralError(const char* in_key, const std::vector<orvex_wstring>& in_params);

// The number-cast error of a failed checked cast.
[[noreturn]] void ThrowNumberCastError(const char* in_function, long in_line, const std::string& in_value,
    const char* in_sourceType, const char* in_destinationType, const char* in_file, const char* in_check);

}}}

#endif
