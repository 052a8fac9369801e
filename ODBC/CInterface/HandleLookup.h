// Handle values to handle objects, and the posting of an error on a handle, for the four handle
// classes (Environment, Connection, Statement, Descriptor).
#pragma once

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace ODBC {

class DiagManager;

// The handle object of class H for a handle value, or null; a miss writes the invalid-handle
// record of its kind ("Invalid statement handle." and so on) under the function name.
template <class H>
H* GetHandleObject(void* in_handle, const char* in_functionName);

// The handle's diagnostics manager (null when a descriptor has none).
template <class H>
DiagManager* GetHandleDiagManager(H& in_handle);

// Logs the error, looks the handle up again and, when found, clears its diagnostics and posts
// the error. Never throws.
template <class H>
void LogErrorMessage(void* in_handle, const Support::ErrorException& in_error, const char* in_functionName);

// The same with a component-1 error of the state and key.
template <class H>
void LogErrorMessage(
    void* in_handle,
    Support::DiagState in_state,
    const Support::orvex_wstring& in_messageKey,
    const char* in_functionName);

// Inside a catch handler: posts the exception being handled as LogErrorMessage does, an
// ErrorException unchanged and anything else as HY000 "GenErr1". Never throws.
template <class H>
void LogODBCApiException(void* in_handle, const char* in_functionName);

} // namespace ODBC
} // namespace Orvex
