#include "QueryManager/StreamingExecution.h"

#include "QueryManager/ExecutionContext.h"
#include "QueryManager/ExecutionContextFactory.h"
#include "QueryManager/PushedParamConverter.h"
#include "Statement/Statement.h"

#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"

namespace Orvex {
namespace ODBC {

StreamingExecution::StreamingExecution(DSI::IQueryExecutor& in_dsiExecutor, Statement& in_statement, bool in_autoIPD) :
    Execution(in_dsiExecutor, in_statement, in_autoIPD), m_running(false)
{
}

StreamingExecution::~StreamingExecution()
{
    if (m_running)
    {
        try
        {
            m_dsiExecutor.CancelExecute();
        }
        catch (const std::exception& e)
        {
            // Logged; the application keeps running.
            FATAL_LOG_SWALLOW_EXCEPTIONS(m_statement.GetLog(), "Orvex::ODBC", "StreamingQueryExecutor",
                "~StreamingExecution", "Illegal exception thrown by IQueryExecute::CancelExecute: %s", e.what());
        }
        catch (...)
        {
        }
    }
}

bool StreamingExecution::CancelExecute(bool in_inCancelableCall)
{
    if (in_inCancelableCall)
    {
        return false;
    }
    if (m_running)
    {
        try
        {
            m_dsiExecutor.CancelExecute();
        }
        catch (const std::exception& e)
        {
            // Logged and reported as an error of the call; the application keeps running.
            m_running = false;
            FATAL_LOG_SWALLOW_EXCEPTIONS(m_statement.GetLog(), "Orvex::ODBC", "StreamingQueryExecutor", "CancelExecute",
                "Illegal exception thrown by IQueryExecute::CancelExecute: %s", e.what());
            throw;
        }
        m_running = false;
    }
    return true;
}

NeedDataLocation StreamingExecution::LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord)
{
    out_coord.reset();
    return NEED_DATA_NONE;
}

void StreamingExecution::BeginExecution(ExecutionContext& io_context)
{
    RunDataStoreExecute(io_context, "StreamingQueryExecutor", "Execute", false);
    m_running = true;
}

SQLRETURN StreamingExecution::DoExecute(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results)
{
    if (!m_running)
    {
        BeginExecution(io_context);
    }
    if ((GetNumParams() > 0) && m_contextFactory->HasUnignoredParameterSets())
    {
        if (m_pushedParamConverter->IsActive() && m_pushedParamConverter->IsInInitialState())
        {
            return SQL_NEED_DATA;
        }
        std::optional<PushedParamCoord> coord;
        const NeedDataLocation where = LocateNextNeedDataParam(coord);
        if (NEED_DATA_NONE != where)
        {
            m_pushedParamConverter->OnNewPushedParam(
                *coord, m_contextFactory->GetParameterSets(), NEED_DATA_FOUND_DISCARD == where);
            return SQL_NEED_DATA;
        }
    }
    m_dsiExecutor.FinalizePushedParamData();
    m_running = false;
    return FinishExecution(io_context, out_results);
}

SQLRETURN StreamingExecution::DoCompleteExecution(ExecutionContext& io_context,
    Support::AutoPtr<DSI::IResults>& out_results)
{
    m_dsiExecutor.FinalizePushedParamData();
    m_running = false;
    return FinishExecution(io_context, out_results);
}

} // namespace ODBC
} // namespace Orvex
