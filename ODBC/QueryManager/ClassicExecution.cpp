#include "QueryManager/ClassicExecution.h"

#include "DataProcessing/ParameterSets.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "Statement/Statement.h"
#include "QueryManager/ExecutionContext.h"
#include "QueryManager/ExecutionContextFactory.h"
#include "QueryManager/PushedParamConverter.h"

namespace Orvex {
namespace ODBC {

ClassicExecution::ClassicExecution(DSI::IQueryExecutor& in_dsiExecutor, Statement& in_statement, bool in_autoIPD) :
    Execution(in_dsiExecutor, in_statement, in_autoIPD), m_walkValid(false), m_walkParam(1)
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
    out_coord.reset();
    const std::uint16_t numParams = GetNumParams();
    ParameterSets& sets = m_contextFactory->GetParameterSets();
    AppDescriptor* apd = m_statement.GetCurrentAPD();
    ImplParamDescriptor* ipd = m_statement.GetIPD();
    while (m_walkParam <= numParams)
    {
        bool found = false;
        if (!m_walkValid)
        {
            m_walkValid = true;
            m_walkIterator.reset();
            AppDescriptorRecord* apdRecord = apd->GetRecord(m_walkParam);
            ImplParamDescriptorRecord* ipdRecord = ipd->GetRecord(m_walkParam);
            if (!ipd->GetContext().ShouldQELHandlePushedParamsFor(*ipdRecord->GetMetadata(), *apdRecord))
            {
                m_walkIterator.emplace(sets, true);
                found = apd->FindNextDataAtExecParam(*m_walkIterator, m_walkParam);
            }
        }
        else if (m_walkIterator && m_walkIterator->GetNextParameterSet())
        {
            found = apd->FindNextDataAtExecParam(*m_walkIterator, m_walkParam);
        }
        if (found)
        {
            PushedParamCoord coord;
            coord.m_paramSet = m_walkIterator->GetApplicationRow();
            coord.m_paramNum = m_walkParam;
            out_coord = coord;
            return NEED_DATA_FOUND;
        }
        ++m_walkParam;
        m_walkValid = false;
    }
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
