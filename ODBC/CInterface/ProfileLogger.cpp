#include "CInterface/ProfileLogger.h"

namespace Orvex {
namespace ODBC {

void ProfileLogger::LogEntrance() const
{
    try
    {
        ORVEX_TRACE(4, "CInterface::%s", m_functionName);
        if (nullptr != m_log)
        {
            m_log->LogFunctionEntrance("", "CInterface", m_functionName);
        }
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "Exception thrown during ENTRANCE_LOG_SWALLOW_EXCEPTIONS.");
    }
}

void ProfileLogger::LogExit() const
{
    try
    {
        ORVEX_TRACE(4, "CInterface::%s: ----- exit -----", m_functionName);
        if (nullptr != m_log)
        {
            m_log->LogTrace("", "CInterface", m_functionName, "----- exit -----");
        }
    }
    catch (...)
    {
        ORVEX_TRACE(1, "Exception thrown during %s", "TRACE_LOG");
    }
}

} // namespace ODBC
} // namespace Orvex
