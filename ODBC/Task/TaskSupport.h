// What the task template needs of the handle classes, kept out of its header: reporting the
// start of a call to the event handler and posting a task's error on the handle.
#pragma once

#include "CInterface/EventHandlerHelper.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"

namespace Orvex {
namespace ODBC {

class Connection;
class Statement;

namespace TaskSupport {

// Reports the start of a call (event 3 or 4) with the handle's data-store object.
void StartCall(EventHandlerHelper& io_events, Statement& in_statement);
void StartCall(EventHandlerHelper& io_events, Connection& in_connection);

// A component-1 error without parameters, row and column -1.
Support::ErrorException MakeError(Support::DiagState in_state, const char* in_messageKey);

// Traces and logs the error under the task's class name ("Run"), then clears the handle's
// diagnostics and posts it. Never throws.
void PostTaskError(Statement& in_statement, const Support::ErrorException& in_error, const char* in_className);
void PostTaskError(Connection& in_connection, const Support::ErrorException& in_error, const char* in_className);

} // namespace TaskSupport
} // namespace ODBC
} // namespace Orvex
