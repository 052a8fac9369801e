#pragma once

#include "DSI/DSIConnSettingMaps.h"
#include "DSI/DSILogger.h"
#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/orvex_wstring.h"

namespace Orvex {
namespace DriverSupport {

class DSFileLogger;

// A logger that owns a file logger and forwards every line to it under a lock, so that a
// connection can rebuild the file logger from its own logging keys while other threads log.
class DSLogger : public DSI::DSILogger
{
public:
    // The file lies in the folder of the process setting "LogPath", with the process's limits.
    explicit DSLogger(const Support::orvex_wstring& in_fileName);
    ~DSLogger() override;

    // From "LogLevel", "UseLogPrefix", "LogPath", "LogFileCount" and "LogFileSize"; nothing
    // changes without "LogLevel".
    void UpdateLoggingConfigs(const DSI::DSIConnSettingRequestMap& in_settings);

    void LogLine(
        Support::LogLevel in_logLevel,
        const char* in_namespace,
        const char* in_className,
        const char* in_functionName,
        const char* in_messageFormat,
        va_list& in_args) override;

    // Has no effect.
    void SetActivityId(const Support::orvex_wstring& in_activityId);

    // The complete path of the current file (for the tests and the log lines).
    Support::orvex_wstring GetLogFilePath();

private:
    Support::orvex_wstring m_logFileName;
    Support::orvex_wstring m_logPrefix;
    Support::AutoPtr<DSFileLogger> m_fileLogger;
    Support::CriticalSection m_criticalSection;
    Support::orvex_wstring m_logFilePath;
};

} // namespace DriverSupport
} // namespace Orvex
