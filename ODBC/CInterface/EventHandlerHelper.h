// Tells the data store's event handler, when it supplies one, that a call on a handle starts
// (2 environment, 3 connection, 4 statement) and, on destruction, that it ended (5 with the
// function identifier).
#pragma once

#include "DSI/IDriver.h"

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
    explicit EventHandlerHelper(std::uint16_t in_functionId);

    // Reports the end when a start was reported; an exception of the handler is swallowed.
    ~EventHandlerHelper();

    EventHandlerHelper(const EventHandlerHelper&) = delete;
    EventHandlerHelper& operator=(const EventHandlerHelper&) = delete;

    // Each asserts a non-null argument ("in_environment", "in_connection", "in_statement").
    void StartEnvironmentFunction(DSI::IEnvironment* in_environment);
    void StartConnectionFunction(DSI::IConnection* in_connection);
    void StartStatementFunction(DSI::IStatement* in_statement);

private:
    void Start(std::int32_t in_event, void* in_context);

    const std::uint16_t m_functionId;
    DSI::DSIEventHandler m_eventHandler;
};

} // namespace ODBC
} // namespace Orvex
