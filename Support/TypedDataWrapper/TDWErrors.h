#pragma once

// Raisers shared by the typed-data units. A diagnostic names its source as the path from
// "TypedDataWrapper/" on, without the extension, never the build machine's full path.

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support { namespace TDWErrors {

orvex_wstring SourceName(const char* in_file);

// InvalidOperationException "InvalidOperation": the operation, the source name and the line.
[[noreturn]] void ThrowInvalidOperation(const char* in_operation, const char* in_file, int in_line);

// InvalidArgumentException "InvalidArgumentParam": the argument, the source name and the line.
[[noreturn]] void ThrowInvalidArgumentParam(const char* in_argument, const char* in_file, int in_line);

}}} // namespace Orvex::Support::TDWErrors

#define ORVEX_TDW_THROW_INVALID_OPERATION(operation)                                              \
    ::Orvex::Support::TDWErrors::ThrowInvalidOperation((operation), __FILE__, __LINE__)

#define ORVEX_TDW_THROW_INVALID_ARGUMENT_PARAM(argument)                                          \
    ::Orvex::Support::TDWErrors::ThrowInvalidArgumentParam((argument), __FILE__, __LINE__)
