#include "QueryManager/ClassicExecution.h"

#include "DataProcessing/ParameterSets.h"
#include "QueryManager/ExecutionContext.h"
#include "QueryManager/ExecutionContextFactory.h"
#include "QueryManager/PushedParamConverter.h"

namespace Orvex {
namespace ODBC {

ClassicExecution::ClassicExecution(DSI::IQueryExecutor& in_dsiExecutor, Statement& in_statement, bool in_autoIPD) :
    Execution(in_dsiExecutor, in_statement, in_autoIPD), m_walkValid(false), m_walkRow(0), m_walkParam(1)
{
}

ClassicExecution::~ClassicExecution() {}

bool ClassicExecution::CancelExecute(bool in_inCancelableCall)
{
    m_dsiExecutor.CancelExecute();
    return !in_inCancelableCall;
}

NeedDataLocation ClassicExecution::LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord)
{
    // Values the data store receives in pieces are not asked for: every parameter is bound.
    out_coord.reset();
    return NEED_DATA_NONE;
}

SQLRETURN ClassicExecution::DoExecute(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results)
{
    const std::uint16_t numParams = GetNumParams();
    if ((numParams > 0) && m_contextFactory->HasUnignoredParameterSets())
    {
        if (m_pushedParamConverter->IsActive() && m_pushedParamConverter->IsInInitialState())
        {
            return SQL_NEED_DATA;
        }
        std::optional<PushedParamCoord> coord;
        if (NEED_DATA_NONE != LocateNextNeedDataParam(coord))
        {
            ParameterSets& sets = m_contextFactory->GetParameterSets();
            PushedParamCoord mapped = *coord;
            mapped.m_paramSet =
                static_cast<std::uint32_t>(sets.MapApplicationParameterSetToDSIIParameterSet(coord->m_paramSet - 1));
            m_pushedParamConverter->OnNewPushedParam(mapped, sets, false);
            return SQL_NEED_DATA;
        }
    }
    RunDataStoreExecute(io_context, "ClassicQueryExecutor", "DoCompleteExecution", true);
    return FinishExecution(io_context, out_results);
}

SQLRETURN ClassicExecution::DoCompleteExecution(ExecutionContext& io_context,
    Support::AutoPtr<DSI::IResults>& out_results)
{
    RunDataStoreExecute(io_context, "ClassicQueryExecutor", "DoCompleteExecution", true);
    return FinishExecution(io_context, out_results);
}

} // namespace ODBC
} // namespace Orvex
