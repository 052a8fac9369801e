/*
 * Holds the rarely taken paths of the helper, failed assertions and the end report, apart from the
 * inline start path.
 */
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

Support::ILogger* DriverLog()
{
    // The instance test must precede the unchecked accessor; without a driver there is no log.
    return DriverSingleton::s_instance.HasInstance() ? Driver::GetDriverUnchecked()->GetDSILog() : nullptr;
}

} // namespace

void EventHandlerHelper::ThrowNull(const char* in_expression)
{
    throw std::runtime_error(std::string("Assertion Failed at CInterface/EventHandlerHelper: ") + in_expression);
}

void EventHandlerHelper::ReportEnd()
{
    // This runs from the destructor, where an escaping exception would terminate the process.
    try
    {
        m_eventHandler(5, reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_functionId)));
    }
    catch (...)
    {
        EXCEPTION_LOG_SWALLOW_EXCEPTIONS(DriverLog(), "Orvex::ODBC", "EventHandlerHelper", "~EventHandlerHelper");
    }
}

} // namespace ODBC
} // namespace Orvex
