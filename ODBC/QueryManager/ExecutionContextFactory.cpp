#include "QueryManager/ExecutionContextFactory.h"

#include "DataProcessing/InputParamSetIter.h"
#include "DataProcessing/OutputParamSetIter.h"
#include "DataProcessing/ParamValueConverter.h"
#include "DataProcessing/ParameterSetStatusSet.h"
#include "DataProcessing/ParameterSets.h"
#include "DataProcessing/PreConvertedPushedParameterData.h"
#include "DataProcessing/OutputDataSettings.h"
#include "Connection/Connection.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Descriptor/ImplParamDescriptorRecord.h"
#include "QueryManager/ExecutionContext.h"
#include "Statement/Statement.h"

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IQueryExecutor.h"

#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"

#include <algorithm>

namespace Orvex {
namespace ODBC {

ExecutionContextFactory::ExecutionContextFactory(Statement& in_statement, DSI::IQueryExecutor& in_dsiExecutor,
    ParamValueConverter& io_converter) :
    m_statement(in_statement),
    m_dsiExecutor(in_dsiExecutor),
    m_converter(io_converter),
    m_numParams(0),
    m_numParamsComputed(false),
    m_currentParam(1),
    m_currentRow(0),
    m_walkValid(false),
    m_collecting(false)
{
}

ExecutionContextFactory::~ExecutionContextFactory()
{
    m_context = nullptr;
    m_preConverted = nullptr;
    m_parameterSets = nullptr;
}

std::uint16_t ExecutionContextFactory::GetNumParams()
{
    if (m_numParamsComputed)
    {
        return m_numParams;
    }
    const std::uint32_t validate = OutputDataSettings::GetUInt32ConnProperty(
        *m_statement.GetParentConnection()->GetDSIConnection(), DSI::DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT, 0);
    const std::uint16_t reported = m_dsiExecutor.GetNumParams();
    std::uint16_t count = reported;
    ImplParamDescriptor* ipd = m_statement.GetIPD();
    if (ipd->HasRecord(1))
    {
        std::uint16_t described = 0;
        while ((described < 0xFFFF) && ipd->HasRecord(static_cast<std::uint16_t>(described + 1)))
        {
            ++described;
        }
        const std::uint16_t bound =
            std::min<std::uint16_t>(m_statement.GetCurrentAPD()->GetNumContiguousBoundRecords(), described);
        if (((bound < reported) && (0 != (validate & 1))) || ((bound > reported) && (0 != (validate & 2))))
        {
            count = bound;
        }
    }
    else if ((reported > 0) && (0 != (validate & 1)))
    {
        count = 0;
    }
    if (count != reported)
    {
        INFO_LOG_SWALLOW_EXCEPTIONS(m_statement.GetLog(), "Orvex::ODBC", "ExecutionContextFactory", "GetNumParams",
            "Sending %u params despite query demanding %u due to DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT",
            static_cast<unsigned>(count), static_cast<unsigned>(reported));
    }
    m_numParams = count;
    m_numParamsComputed = true;
    return m_numParams;
}

ParameterSets& ExecutionContextFactory::GetParameterSets()
{
    if (m_parameterSets.IsNull())
    {
        m_parameterSets.Attach(new ParameterSets(*m_statement.GetCurrentAPD(), GetNumParams() > 0));
    }
    return *m_parameterSets;
}

bool ExecutionContextFactory::HasUnignoredParameterSets()
{
    return GetParameterSets().GetNumParameterSets() > 0;
}

void ExecutionContextFactory::EnsurePreConvertedData()
{
    if (m_preConverted.IsNull())
    {
        m_preConverted.Attach(new PreConvertedPushedParameterData(m_statement.GetIPD()->GetContext(), GetNumParams()));
    }
}

bool ExecutionContextFactory::MoveToNextPushedParamToCache(bool, ParamValueConverter&)
{
    // Data-at-execution values that the ODBC layer would convert itself are refused.
    m_collecting = false;
    const std::uint16_t numParams = GetNumParams();
    if ((numParams > 0) && HasUnignoredParameterSets())
    {
        AppDescriptor* apd = m_statement.GetCurrentAPD();
        ImplParamDescriptor* ipd = m_statement.GetIPD();
        for (std::uint16_t param = 1; param <= numParams; ++param)
        {
            if (!ipd->GetContext().ShouldQELHandlePushedParamsFor(*ipd->GetRecord(param)->GetMetadata(),
                    *apd->GetRecord(param)))
            {
                continue;
            }
            ParameterSets::Iterator iterator(GetParameterSets(), true);
            if (apd->FindNextDataAtExecParam(iterator, param))
            {
                throw Support::ErrorException(Support::DIAG_OPTL_FEAT_NOT_IMPLD, Support::ODBC_ERROR,
                    Support::orvex_wstring("DataAtExecConversionNotSupported"),
                    static_cast<int>(iterator.GetApplicationRow()), param);
            }
        }
    }
    if (m_context.IsNull())
    {
        BuildContext();
    }
    return false;
}

void ExecutionContextFactory::BuildContext()
{
    DescriptorContext& descriptorContext = m_statement.GetIPD()->GetContext();
    const std::uint16_t numParams = GetNumParams();
    ParameterSets& sets = GetParameterSets();
    Support::AutoPtr<ParameterSetStatusSet> statusSet(new ParameterSetStatusSet(descriptorContext, &m_dsiExecutor, sets));
    Support::AutoPtr<InputParamSetIter> input(
        new InputParamSetIter(descriptorContext, numParams, sets, m_converter, m_preConverted.Get()));
    Support::AutoPtr<OutputParamSetIter> output(new OutputParamSetIter(descriptorContext, *statusSet, numParams));
    m_context.Attach(new ExecutionContext(std::move(statusSet), std::move(input), std::move(output)));
}

} // namespace ODBC
} // namespace Orvex
