#include "CInterface/EventHandlerHelper.h"

#include "Driver/Driver.h"
#include "Driver/DriverSingleton.h"

#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

#include <cstdint>
#include <stdexcept>

namespace Orvex {
namespace ODBC {

namespace {

void RequireNonNull(const void* in_pointer, const char* in_expression)
{
    if (nullptr == in_pointer)
    {
        throw std::runtime_error(std::string("Assertion Failed at CInterface/EventHandlerHelper: ") + in_expression);
    }
}

Support::ILogger* DriverLog()
{
    return DriverSingleton::s_instance.HasInstance() ? Driver::GetDriverUnchecked()->GetDSILog() : nullptr;
}

} // namespace

EventHandlerHelper::EventHandlerHelper(std::uint16_t in_functionId) : m_functionId(in_functionId), m_eventHandler(nullptr)
{
}

EventHandlerHelper::~EventHandlerHelper()
{
    if (nullptr == m_eventHandler)
    {
        return;
    }
    try
    {
        m_eventHandler(5, reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_functionId)));
    }
    catch (...)
    {
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(DriverLog(), "Orvex::ODBC", "EventHandlerHelper", "~EventHandlerHelper");
    }
}

void EventHandlerHelper::StartEnvironmentFunction(DSI::IEnvironment* in_environment)
{
    RequireNonNull(in_environment, "in_environment");
    Start(2, in_environment);
}

void EventHandlerHelper::StartConnectionFunction(DSI::IConnection* in_connection)
{
    RequireNonNull(in_connection, "in_connection");
    Start(3, in_connection);
}

void EventHandlerHelper::StartStatementFunction(DSI::IStatement* in_statement)
{
    RequireNonNull(in_statement, "in_statement");
    Start(4, in_statement);
}

void EventHandlerHelper::Start(std::int32_t in_event, void* in_context)
{
    m_eventHandler = DriverSingleton::s_instance.HasInstance() ? Driver::GetDriverUnchecked()->GetEventHandler() : nullptr;
    if (nullptr != m_eventHandler)
    {
        m_eventHandler(in_event, in_context);
    }
}

} // namespace ODBC
} // namespace Orvex
