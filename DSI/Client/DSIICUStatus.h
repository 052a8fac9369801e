// The status check after every call of the Unicode library by the locale-aware collation.
#pragma once

#include <unicode/utypes.h>

namespace Orvex {
namespace DSI {

// Out of memory raises std::bad_alloc; another failure raises the support error "ICUError" with
// the function and the status name; a warning is traced at level 3.
void CheckICUStatus(const char* in_function, UErrorCode in_status);

// The "ICUError" support error with the function and a text of its own.
[[noreturn]] void ThrowICUError(const char* in_function, const char* in_text);

} // namespace DSI
} // namespace Orvex
