#include "CInterface/ProfileLogger.h"

#include "Driver/Driver.h"
#include "Driver/DriverSingleton.h"

#include "Support/ILogger.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

#include "orvextools/trace.h"

namespace Orvex {
namespace ODBC {

namespace {

Support::ILogger* CurrentDriverLog()
{
    return DriverSingleton::s_instance.HasInstance() ? Driver::GetDriverUnchecked()->GetDSILog() : nullptr;
}

} // namespace

bool ProfileLogger::IsWanted(Support::ILogger* in_log)
{
    return ((nullptr != in_log) && (in_log->GetLogLevel() > Support::LOG_DEBUG)) || ORVEX_TRACE_ON(4);
}

ProfileLogger::ProfileLogger(const char* in_functionName) :
    m_functionName(in_functionName),
    m_log(CurrentDriverLog()),
    m_wanted(IsWanted(m_log))
{
    if (!m_wanted)
    {
        return;
    }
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

ProfileLogger::~ProfileLogger()
{
    if (!m_wanted)
    {
        return;
    }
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
