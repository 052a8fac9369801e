// Raise sites shared by the data-store base classes.
#pragma once

#include "Support/orvex_wstring.h"

#include <vector>

namespace Orvex {
namespace DSI {
namespace ErrorSites {

// The file's name without its folders.
Support::orvex_wstring SourceFileName(const char* in_file);

// InvalidOperationException (OV_ERR_INVALID_OPR) naming the operation, the file and the line.
[[noreturn]] void ThrowInvalidOperation(const char* in_operation, const char* in_file, int in_line);

// InvalidArgumentException (OV_ERR_INVALID_ARG) naming the file and the line.
[[noreturn]] void ThrowInvalidArgument(const char* in_file, int in_line);

// DSIException (HY000, component DSI) with the key and parameters; the key is the first argument.
[[noreturn]] void Raise(const char* in_key, const std::vector<Support::orvex_wstring>& in_params = {});

} // namespace ErrorSites
} // namespace DSI
} // namespace Orvex
