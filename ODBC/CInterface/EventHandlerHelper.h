// Tells the data store's event handler, when it supplies one, that a call on a handle starts
// (2 environment, 3 connection, 4 statement) and, on destruction, that it ended (5 with the
// function identifier).
#pragma once

#include "DSI/IDriver.h"
#include "Driver/Driver.h"
#include "Driver/DriverSingleton.h"

#include <cstdint>

namespace Orvex {
namespace DSI {
class IConnection;
class IEnvironment;
class IStatement;
}
namespace ODBC {

class EventHandlerHelper
{
public:
    explicit EventHandlerHelper(std::uint16_t in_functionId) : m_functionId(in_functionId), m_eventHandler(nullptr) {}

    // Reports the end when a start was reported; an exception of the handler is swallowed.
    ~EventHandlerHelper()
    {
        if (nullptr != m_eventHandler)
        {
            ReportEnd();
        }
    }

    EventHandlerHelper(const EventHandlerHelper&) = delete;
    EventHandlerHelper& operator=(const EventHandlerHelper&) = delete;

    // Each asserts a non-null argument ("in_environment", "in_connection", "in_statement").
    void StartEnvironmentFunction(DSI::IEnvironment* in_environment) { Start(2, in_environment, "in_environment"); }
    void StartConnectionFunction(DSI::IConnection* in_connection) { Start(3, in_connection, "in_connection"); }
    // Inline: a call per cell of SQLGetData.
    __attribute__((always_inline)) void StartStatementFunction(DSI::IStatement* in_statement)
    {
        Start(4, in_statement, "in_statement");
    }

private:
    // Inline: the start of every exported call, which mostly finds no handler.
    __attribute__((always_inline)) void Start(std::int32_t in_event, void* in_context, const char* in_expression)
    {
        if (nullptr == in_context)
        {
            ThrowNull(in_expression);
        }
        Driver* const driver = DriverSingleton::s_instance.FindInstance();
        m_eventHandler = (nullptr != driver) ? driver->GetEventHandler() : nullptr;
        if (nullptr != m_eventHandler)
        {
            m_eventHandler(in_event, in_context);
        }
    }
    [[noreturn]] static void ThrowNull(const char* in_expression);
    void ReportEnd();

    const std::uint16_t m_functionId;
    DSI::DSIEventHandler m_eventHandler;
};

} // namespace ODBC
} // namespace Orvex
