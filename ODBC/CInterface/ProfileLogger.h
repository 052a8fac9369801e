// Scope guard of an exported call: the function-entrance record on construction and the
// "----- exit -----" record on destruction, written when the driver log's level is TRACE or the
// trace level is 4 or more. Never throws.
#pragma once

#include "Driver/Driver.h"
#include "Driver/DriverSingleton.h"

#include "Support/ILogger.h"

#include "orvextools/trace.h"

namespace Orvex {
namespace ODBC {

class ProfileLogger
{
public:
    // The driver's log; null without a driver.
    static Support::ILogger* LogOf(Driver* in_driver) { return (nullptr != in_driver) ? in_driver->GetDSILog() : nullptr; }

    // Inline: every dispatched call passes here, and the records are seldom wanted.
    explicit ProfileLogger(const char* in_functionName) :
        m_functionName(in_functionName),
        m_log(LogOf(DriverSingleton::s_instance.FindInstance())),
        m_wanted(IsWanted(m_log))
    {
        if (m_wanted)
        {
            LogEntrance();
        }
    }

    ~ProfileLogger()
    {
        if (m_wanted)
        {
            LogExit();
        }
    }

    ProfileLogger(const ProfileLogger&) = delete;
    ProfileLogger& operator=(const ProfileLogger&) = delete;

    // Whether the records are written for this logger (which may be null).
    static bool IsWanted(Support::ILogger* in_log)
    {
        return ((nullptr != in_log) && (in_log->GetLogLevel() > Support::LOG_DEBUG)) || ORVEX_TRACE_ON(4);
    }

private:
    void LogEntrance() const;
    void LogExit() const;

    const char* m_functionName;
    Support::ILogger* m_log;
    // Asked once: the exit record goes with the entrance record.
    const bool m_wanted;
};

} // namespace ODBC
} // namespace Orvex
