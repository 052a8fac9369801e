// Handle values to handle objects, and the posting of an error on a handle, for the four handle
// classes (Environment, Connection, Statement, Descriptor).
#pragma once

#include "Driver/Driver.h"
#include "Driver/DriverSingleton.h"
#include "Include/HandleHold.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace ODBC {

class DiagManager;

namespace HandleLookupDetail {

template <class H>
struct HandleKind;

template <>
struct HandleKind<Environment>
{
    static constexpr const char* INVALID = "Invalid environment handle.";
    // An inherited environment holds no thread or session: the child makes its own connections on it.
    static constexpr bool REFUSES_INHERITED = false;
    static Environment* Find(Driver& in_driver, void* in_handle) { return in_driver.GetEnvironment(in_handle); }
    // Environments are released only when nothing else is left: their calls are not counted.
    static Environment* Enter(Driver& in_driver, void* in_handle, HandleHold&) { return Find(in_driver, in_handle); }
};

template <>
struct HandleKind<Connection>
{
    static constexpr const char* INVALID = "Invalid connection handle.";
    static constexpr bool REFUSES_INHERITED = true;
    static Connection* Find(Driver& in_driver, void* in_handle)
    {
        return in_driver.m_connectionHandleMap->MapHandle(in_handle);
    }
    static Connection* Enter(Driver& in_driver, void* in_handle, HandleHold& io_hold)
    {
        return in_driver.m_connectionHandleMap->EnterCall(in_handle, io_hold);
    }
};

template <>
struct HandleKind<Statement>
{
    static constexpr const char* INVALID = "Invalid statement handle.";
    static constexpr bool REFUSES_INHERITED = true;
    static Statement* Find(Driver& in_driver, void* in_handle)
    {
        return in_driver.m_statementHandleMap->MapHandle(in_handle);
    }
    static Statement* Enter(Driver& in_driver, void* in_handle, HandleHold& io_hold)
    {
        return in_driver.m_statementHandleMap->EnterCall(in_handle, io_hold);
    }
};

template <>
struct HandleKind<Descriptor>
{
    static constexpr const char* INVALID = "Invalid descriptor handle.";
    static constexpr bool REFUSES_INHERITED = true;
    static Descriptor* Find(Driver& in_driver, void* in_handle) { return in_driver.GetDescriptor(in_handle); }
    static Descriptor* Enter(Driver& in_driver, void* in_handle, HandleHold& io_hold)
    {
        return in_driver.EnterDescriptorCall(in_handle, io_hold);
    }
};

} // namespace HandleLookupDetail

// Writes the invalid-handle record of class H ("Invalid statement handle." and so on) under the
// function name.
template <class H>
void ReportInvalidHandle(const char* in_functionName);

// The handle object of class H for a handle value, or null; a miss writes the invalid-handle
// record of its kind under the function name. Inline: the start of every call.
template <class H>
__attribute__((always_inline)) inline H* GetHandleObject(void* in_handle, const char* in_functionName)
{
    H* result = nullptr;
    Driver* const driver = DriverSingleton::s_instance.FindInstance();
    if ((nullptr != in_handle) && (nullptr != driver))
    {
        result = HandleLookupDetail::HandleKind<H>::Find(*driver, in_handle);
    }
    if (nullptr == result)
    {
        ReportInvalidHandle<H>(in_functionName);
    }
    return result;
}

// As GetHandleObject, the call counted on the object in the empty hold until the hold goes: a
// release of the object waits for the call, and a call that comes after the release began finds
// nothing. An object inherited through a fork is found too (ObjectWithHandle::IsInherited).
template <class H>
__attribute__((always_inline)) inline H* EnterReleasableHandleCall(
    void* in_handle, const char* in_functionName, HandleHold& io_hold)
{
    H* result = nullptr;
    Driver* const driver = DriverSingleton::s_instance.FindInstance();
    if ((nullptr != in_handle) && (nullptr != driver))
    {
        result = HandleLookupDetail::HandleKind<H>::Enter(*driver, in_handle, io_hold);
    }
    if (nullptr == result)
    {
        ReportInvalidHandle<H>(in_functionName);
    }
    return result;
}

// Throws the HY000 error of a call on a connection, statement or descriptor that this process
// inherited through a fork: it belongs to the process that made it.
[[noreturn]] void RefuseInheritedHandle(const char* in_functionName);

// As EnterReleasableHandleCall, for a call that uses the object: an inherited connection,
// statement or descriptor is refused (RefuseInheritedHandle). Inline: the start of every call.
template <class H>
__attribute__((always_inline)) inline H* EnterHandleCall(void* in_handle, const char* in_functionName, HandleHold& io_hold)
{
    H* const result = EnterReleasableHandleCall<H>(in_handle, in_functionName, io_hold);
    if (HandleLookupDetail::HandleKind<H>::REFUSES_INHERITED && (nullptr != result) && result->IsInherited())
    {
        RefuseInheritedHandle(in_functionName);
    }
    return result;
}

// Whether the handle stands for an object of class H that this process inherited through a fork
// and that no release has marked; writes nothing.
template <class H>
bool IsInheritedHandle(void* in_handle)
{
    Driver* const driver = DriverSingleton::s_instance.FindInstance();
    if ((nullptr == in_handle) || (nullptr == driver))
    {
        return false;
    }
    HandleHold hold;
    H* const result = HandleLookupDetail::HandleKind<H>::Enter(*driver, in_handle, hold);
    return (nullptr != result) && result->IsInherited();
}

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
