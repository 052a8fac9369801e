#pragma once

#include "DriverSupport/Core/DSLogger.h"
#include "Support/AutoPtr.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace Support {
class ErrorException;
} // namespace Support
namespace DriverSupport {

// Makes the driver and connection loggers; renders errors in English for log lines.
class DSLoggerFactory
{
public:
    static Support::AutoPtr<DSLogger> CreateLogger(const Support::orvex_wstring& in_fileName);
    // The message text for "en-US" through the driver's message source; null without a driver.
    static Support::orvex_wstring GetErrorMessageEnUS(const Support::ErrorException& in_exception);
    // Has no effect.
    static void SetActivityId(const Support::orvex_wstring& in_activityId, DSLogger* in_log);
};

} // namespace DriverSupport
} // namespace Orvex
