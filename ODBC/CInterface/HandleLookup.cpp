/*
 * Reports failures of calls on a handle, to the trace, the driver's log and the handle's own
 * diagnostics. Errors and caught exceptions all end in one LogErrorMessage, which writes the log
 * entry first and then posts to the handle if the lookup finds one. The templates are instantiated
 * at the end for the four handle types.
 */
#include "CInterface/HandleLookup.h"

#include "Task/CallGuard.h"

#include "Connection/Connection.h"
#include "Descriptor/Descriptor.h"
#include "Driver/Driver.h"
#include "Driver/DriverSingleton.h"
#include "Environment/Environment.h"
#include "Include/DiagManager.h"
#include "Statement/Statement.h"

#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"

#include "orvextools/trace.h"

namespace Orvex {
namespace ODBC {

namespace {

// Null while no driver instance exists, so callers test the result before logging.
Support::ILogger* DriverLog()
{
    return DriverSingleton::s_instance.HasInstance() ? Driver::GetDriverUnchecked()->GetDSILog() : nullptr;
}

} // namespace

void RefuseInheritedHandle(const char* in_functionName)
{
    // Traced before the throw, so the function name is recorded even though the exception doesn't
    // carry it.
    ORVEX_TRACE(1, "%s: %s", in_functionName, "a handle of the process that forked this one");
    throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 1, Support::orvex_wstring(L"HandleOfAnotherProcess"));
}

template <class H>
void ReportInvalidHandle(const char* in_functionName)
{
    // The wording comes from the handle kind, so one body serves all four types.
    const char* const text = HandleLookupDetail::HandleKind<H>::INVALID;
    ORVEX_TRACE(1, "%s: %s", in_functionName, text);
    if (Support::ILogger* log = DriverLog())
    {
        log->LogError("", "CInterface", in_functionName, "%s", text);
    }
}

// This and the next three give the generic code one way to reach each type's diagnostics. They
// take the address of a reference, so the result is not null.
template <>
DiagManager* GetHandleDiagManager<Environment>(Environment& in_handle)
{
    return &in_handle.GetDiagManager();
}

template <>
DiagManager* GetHandleDiagManager<Connection>(Connection& in_handle)
{
    return &in_handle.GetDiagManager();
}

template <>
DiagManager* GetHandleDiagManager<Statement>(Statement& in_handle)
{
    return &in_handle.GetDiagManager();
}

template <>
DiagManager* GetHandleDiagManager<Descriptor>(Descriptor& in_handle)
{
    return &in_handle.GetDiagManager();
}

template <class H>
void LogErrorMessage(void* in_handle, const Support::ErrorException& in_error, const char* in_functionName)
{
    // Reporting is itself part of error handling, so a second failure here ends in a trace line
    // and does not reach the caller.
    try
    {
        if (Support::ILogger* log = DriverLog())
        {
            log->LogError("", "CInterface", in_functionName, in_error);
        }
        // When the lookup yields no object the error has been logged already, and there is nowhere
        // to post it.
        if (H* handle = GetHandleObject<H>(in_handle, in_functionName))
        {
            if (DiagManager* diagnostics = GetHandleDiagManager<H>(*handle))
            {
                // Records of earlier calls go first, so the application finds this error alone.
                diagnostics->Clear();
                diagnostics->PostError(in_error);
            }
        }
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "LogErrorMessage: exception while posting an error");
    }
}

template <class H>
void LogErrorMessage(
    void* in_handle,
    Support::DiagState in_state,
    const Support::orvex_wstring& in_messageKey,
    const char* in_functionName)
{
    // Building the exception can throw before the inner overload's own try begins, hence a second
    // one here.
    try
    {
        LogErrorMessage<H>(in_handle, Support::ErrorException(in_state, 1, in_messageKey), in_functionName);
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "LogErrorMessage: exception while building an error");
    }
}

// Meant to be called from within a catch block, since it reports the exception being handled at
// that moment.
template <class H>
void LogODBCApiException(void* in_handle, const char* in_functionName)
{
    LogErrorMessage<H>(in_handle, CallGuard::CurrentExceptionAsError(), in_functionName);
}

// The template bodies live in this source file, so other files can link only to the types listed
// below. A new handle type needs a line here and its own GetHandleDiagManager.
#define ORVEX_HANDLE_LOOKUP_INSTANCES(H)                                                                \
    template void ReportInvalidHandle<H>(const char*);                                                  \
    template void LogErrorMessage<H>(void*, const Support::ErrorException&, const char*);               \
    template void LogErrorMessage<H>(void*, Support::DiagState, const Support::orvex_wstring&, const char*); \
    template void LogODBCApiException<H>(void*, const char*);

ORVEX_HANDLE_LOOKUP_INSTANCES(Environment)
ORVEX_HANDLE_LOOKUP_INSTANCES(Connection)
ORVEX_HANDLE_LOOKUP_INSTANCES(Statement)
ORVEX_HANDLE_LOOKUP_INSTANCES(Descriptor)

} // namespace ODBC
} // namespace Orvex
