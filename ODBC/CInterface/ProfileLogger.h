// Scope guard of an exported call: the function-entrance record on construction and the
// "----- exit -----" record on destruction, written when the driver log's level is TRACE or the
// trace level is 4 or more. Never throws.
#pragma once

namespace Orvex {
namespace Support {
class ILogger;
}
namespace ODBC {

class ProfileLogger
{
public:
    explicit ProfileLogger(const char* in_functionName);
    ~ProfileLogger();

    ProfileLogger(const ProfileLogger&) = delete;
    ProfileLogger& operator=(const ProfileLogger&) = delete;

    // Whether the records are written for this logger (which may be null).
    static bool IsWanted(Support::ILogger* in_log);

private:
    const char* m_functionName;
    Support::ILogger* m_log;
    // Asked once: the exit record goes with the entrance record.
    const bool m_wanted;
};

} // namespace ODBC
} // namespace Orvex
