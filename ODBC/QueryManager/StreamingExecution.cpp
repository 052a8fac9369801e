/*
 * Runs an execution that the data store starts before the data-at-execution values have arrived.
 * DoExecute starts it, and LocateNextNeedDataParam asks the data store which value it wants next;
 * each one found goes to the pushed parameter converter and SQL_NEED_DATA is returned. Once
 * nothing more is wanted, the pushed data is finalized and FinishExecution builds the outcome.
 * m_running spans the time from a successful start to finalizing, and decides whether an abandoned
 * or failed execution must be cancelled in the data store. m_rows holds one forward-only walk per
 * parameter, so rows of a parameter can be served only in ascending order.
 */
#include "QueryManager/StreamingExecution.h"

#include "DataProcessing/PreConvertedPushedParameterData.h"
#include "Descriptor/AppDescriptor.h"
#include "Exceptions/ODBCInternalException.h"
#include "Include/DiagManager.h"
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

// An execution dropped midway is still open in the data store, so it is cancelled here; no
// exception may leave the destructor.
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
    // With a cancelable call in progress nothing is touched, and false tells the caller to keep
    // the execution.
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
            // m_running is already false here, so the destructor will not cancel a second time.
            FATAL_LOG_SWALLOW_EXCEPTIONS(m_statement.GetLog(), "Orvex::ODBC", "StreamingQueryExecutor", "CancelExecute",
                "Illegal exception thrown by IQueryExecute::CancelExecute: %s", e.what());
            throw;
        }
        m_running = false;
    }
    return true;
}

std::optional<ParameterSets::Iterator>& StreamingExecution::RowsOf(std::uint16_t in_param)
{
    // An entry that is present but empty means the parameter's rows are used up. It is returned as
    // it is, since building a new walk would start again at the first row.
    const auto found = m_rows.find(in_param);
    if (m_rows.end() != found)
    {
        return found->second;
    }
    std::optional<ParameterSets::Iterator>& rows = m_rows[in_param];
    rows.emplace(m_contextFactory->GetParameterSets(), true);
    // The search includes the row the iterator stands on, so a data-at-execution value in the
    // first row is found.
    if (!m_statement.GetCurrentAPD()->FindNextDataAtExecParam(*rows, in_param))
    {
        rows.reset();
    }
    return rows;
}

void StreamingExecution::MoveOn(std::uint16_t in_param)
{
    std::optional<ParameterSets::Iterator>& rows = RowsOf(in_param);
    // Steps off the current row before searching, or the same row would be found again. With
    // values in rows 2 and 5, the walk goes from 2 to 5 and is then emptied.
    if (rows && !(rows->GetNextParameterSet() && m_statement.GetCurrentAPD()->FindNextDataAtExecParam(*rows, in_param)))
    {
        rows.reset();
    }
}

// in_format must hold one %llu; set and parameter numbers are widened to match it.
void StreamingExecution::ThrowNoDataAtExecParameter(const char* in_format, unsigned long long in_value)
{
    ERROR_LOG_SWALLOW_EXCEPTIONS(m_statement.GetLog(), "Orvex::ODBC", "StreamingQueryExecutor",
        "LocateNextNeedDataParam", in_format, in_value);
    throw ODBCInternalException(Support::orvex_wstring("NoDataAtExecParameter"));
}

// Finds the next value the application must supply and sets out_coord to its application row and
// parameter. NEED_DATA_FOUND_DISCARD marks a row the data store passed over: the application still
// has to send it, but it is not wanted.
NeedDataLocation StreamingExecution::DoLocate(std::optional<PushedParamCoord>& out_coord)
{
    // The caller may ask for a parameter before DoExecute has started the data store.
    if (!m_running)
    {
        ExecutionContext* context = GetExecutionContext();
        if (nullptr == context)
        {
            ORVEX_THROW_ASSERTION("%s", "result");
        }
        BeginExecution(*context);
    }
    // A skip is still under way, so the data store is not asked again until the wanted row has
    // been reached.
    if (m_skipTarget)
    {
        const std::uint32_t wanted = m_skipTarget->first;
        const std::uint16_t param = m_skipTarget->second;
        std::optional<ParameterSets::Iterator>& rows = RowsOf(param);
        if (!rows)
        {
            m_skipTarget.reset();
            ThrowNoDataAtExecParameter("DSII requested a param set out of order for parameter %llu", param);
        }
        // The row is copied before MoveOn, which may empty the walk that rows refers to.
        const std::uint32_t row = rows->GetApplicationRow();
        PushedParamCoord coord;
        coord.m_paramSet = row;
        coord.m_paramNum = param;
        out_coord = coord;
        MoveOn(param);
        if (row == wanted)
        {
            m_skipTarget.reset();
            return NEED_DATA_FOUND;
        }
        return NEED_DATA_FOUND_DISCARD;
    }
    std::uint32_t set = 0;
    std::uint16_t param = 0;
    ParameterSets& sets = m_contextFactory->GetParameterSets();
    DiagManager& diagMgr = m_statement.GetDiagManager();
    // Registered for this one call; both ways out unregister it, so the diag manager keeps no
    // pointer to the sets afterwards.
    diagMgr.RegisterParameterSetMapper(&sets);
    bool more = false;
    try
    {
        more = m_dsiExecutor.GetNextPushedParamRequested(set, param);
    }
    catch (...)
    {
        diagMgr.UnregisterParameterSetMapper(&sets);
        throw;
    }
    diagMgr.UnregisterParameterSetMapper(&sets);
    if (!more)
    {
        return NEED_DATA_NONE;
    }
    // Set numbers count from 1, so 0 is as invalid as a number past the last set.
    if ((0 == set) || (set > sets.GetNumParameterSets()))
    {
        ThrowNoDataAtExecParameter(
            "An invalid parameter set number (%llu) was returned from IQueryExecutor::GetNextPushedParamRequested.", set);
    }
    PreConvertedPushedParameterData* cache = m_contextFactory->GetPreConvertedData();
    // Parameter numbers count from 1 too. A pre-converted parameter is refused as well.
    if ((0 == param) || (param > GetNumParams()) || ((nullptr != cache) && cache->IsPreConvertedPushedParam(param)))
    {
        ThrowNoDataAtExecParameter(
            "An invalid parameter number (%llu) was returned from IQueryExecutor::GetNextPushedParamRequested.", param);
    }
    const std::int64_t wanted = sets.MapDSIIParameterSetToApplicationParameterSet(set);
    std::optional<ParameterSets::Iterator>& rows = RowsOf(param);
    // The walk cannot go back: if it now stands on row 5, a request for row 3 fails.
    if (!rows || (static_cast<std::int64_t>(rows->GetApplicationRow()) > wanted))
    {
        ThrowNoDataAtExecParameter("DSII requested a param set out of order for parameter %llu", param);
    }
    const std::uint32_t row = rows->GetApplicationRow();
    PushedParamCoord coord;
    coord.m_paramSet = row;
    coord.m_paramNum = param;
    out_coord = coord;
    MoveOn(param);
    if (static_cast<std::int64_t>(row) == wanted)
    {
        return NEED_DATA_FOUND;
    }
    // With values in rows 1, 2 and 4 and a request for row 4, this call returns row 1 as discard
    // and stores 4. The next call returns row 2 as discard, and the one after returns row 4 as
    // found and clears the target.
    m_skipTarget = std::make_pair(static_cast<std::uint32_t>(wanted), param);
    return NEED_DATA_FOUND_DISCARD;
}

NeedDataLocation StreamingExecution::LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord)
{
    out_coord.reset();
    try
    {
        return DoLocate(out_coord);
    }
    catch (...)
    {
        if (m_running)
        {
            // Cleared before the cancel, so that a throw from it does not lead the destructor to
            // cancel again.
            m_running = false;
            m_dsiExecutor.CancelExecute();
        }
        SetParamsProcessedOnExecutionError();
        throw;
    }
}

void StreamingExecution::BeginExecution(ExecutionContext& io_context)
{
    RunDataStoreExecute(io_context, "StreamingQueryExecutor", "Execute", false);
    // Set only after the start succeeded; when it throws, there is nothing to cancel.
    m_running = true;
}

SQLRETURN StreamingExecution::DoExecute(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results)
{
    if (!m_running)
    {
        BeginExecution(io_context);
    }
    // Without parameters, or with every parameter set ignored, there is nothing to ask for and the
    // execution is finished at once.
    if ((GetNumParams() > 0) && m_contextFactory->HasUnignoredParameterSets())
    {
        // A value already located is still waiting for its data. Locating again would move the
        // walk on and lose that row.
        if (m_pushedParamConverter->IsActive() && m_pushedParamConverter->IsInInitialState())
        {
            return SQL_NEED_DATA;
        }
        std::optional<PushedParamCoord> coord;
        const NeedDataLocation where = LocateNextNeedDataParam(coord);
        if (NEED_DATA_NONE != where)
        {
            ParameterSets& sets = m_contextFactory->GetParameterSets();
            // coord carries an application row, while the converter is given the data store's set
            // number.
            PushedParamCoord mapped = *coord;
            mapped.m_paramSet =
                static_cast<std::uint32_t>(sets.MapApplicationParameterSetToDSIIParameterSet(coord->m_paramSet - 1));
            m_pushedParamConverter->OnNewPushedParam(mapped, sets, NEED_DATA_FOUND_DISCARD == where);
            return SQL_NEED_DATA;
        }
    }
    m_dsiExecutor.FinalizePushedParamData();
    // Cleared after finalizing, so a throw there still leaves the destructor to cancel, and before
    // FinishExecution, whose failure no longer calls for one.
    m_running = false;
    return FinishExecution(io_context, out_results);
}

// Ends the execution without asking for further parameters, so the pushed values must have been
// delivered by now.
SQLRETURN StreamingExecution::DoCompleteExecution(ExecutionContext& io_context,
    Support::AutoPtr<DSI::IResults>& out_results)
{
    m_dsiExecutor.FinalizePushedParamData();
    m_running = false;
    return FinishExecution(io_context, out_results);
}

} // namespace ODBC
} // namespace Orvex
