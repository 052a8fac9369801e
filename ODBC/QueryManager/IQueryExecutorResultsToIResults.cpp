/*
 * Adapts the executor's result sequence to the results interface, holding one current result at a
 * time. The first result is supplied at construction, and each Next fetches the following one
 * under the locks of both parameter descriptors. A null current result marks the end.
 */
#include "QueryManager/IQueryExecutorResultsToIResults.h"

#include "DataProcessing/OutputParamSetIter.h"
#include "DataProcessing/ParameterSetStatusSet.h"
#include "Descriptor/AppDescriptor.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Statement/Statement.h"

#include "Support/CriticalSectionLock.h"
#include "Support/InvalidOperationException.h"
#include "Support/OrvexThrow.h"

namespace Orvex {
namespace ODBC {

// Takes ownership of the sequence alone. The listener, status set, output iterator and statement
// are plain pointers that must outlive this object.
IQueryExecutorResultsToIResults::IQueryExecutorResultsToIResults(
    Support::AutoPtr<DSI::IQueryExecutor::Results> in_sequence, Support::IWarningListener* in_listener,
    ParameterSetStatusSet* in_statusSet, OutputParamSetIter* in_output, Statement* in_statement,
    DSI::IResult* in_current, std::uint32_t* in_paramsProcessedSink) :
    m_sequence(std::move(in_sequence)),
    m_listener(in_listener),
    m_statusSet(in_statusSet),
    m_output(in_output),
    m_statement(in_statement),
    m_current(in_current),
    m_paramsProcessedSink(in_paramsProcessedSink)
{
}

IQueryExecutorResultsToIResults::~IQueryExecutorResultsToIResults() {}

bool IQueryExecutorResultsToIResults::GetSourceParameterSet(std::uint32_t& out_paramSet) const
{
    return m_sequence->GetSourceParameterSet(out_paramSet);
}

std::uint16_t IQueryExecutorResultsToIResults::GetResultsCount()
{
    std::uint64_t count = 0;
    if (!m_sequence->GetResultsCount(count))
    {
        // The sequence could not give a count, so 1 is reported.
        return 1;
    }
    // The interface returns 16 bits, so a larger count is capped rather than cut: 70000 becomes
    // 65535, not 4464.
    return (count > 0xFFFFu) ? static_cast<std::uint16_t>(0xFFFFu) : static_cast<std::uint16_t>(count);
}

bool IQueryExecutorResultsToIResults::Next()
{
    // Past the end the sequence is not asked again.
    if (nullptr == m_current)
    {
        if (nullptr != m_paramsProcessedSink)
        {
            *m_paramsProcessedSink = m_statusSet->GetParamsProcessed();
        }
        return false;
    }
    AppDescriptor* apd = m_statement->GetCurrentAPD();
    ImplParamDescriptor* ipd = m_statement->GetIPD();
    try
    {
        // Both locks are held while the sequence advances, so that other threads taking them
        // cannot change the descriptors while output values and statuses are written. They are
        // taken in the order APD, then IPD.
        Support::CriticalSectionLock apdLock(apd->GetCriticalSection());
        Support::CriticalSectionLock ipdLock(ipd->GetCriticalSection());
        // The application may bind other buffers between two results, so the targets are refreshed
        // before each fetch.
        m_output->UpdateAPD(apd);
        m_statusSet->UpdateStatusArrayPtr(*ipd);
        m_current = m_sequence->Next(*m_listener, *m_output, *m_statusSet);
    }
    catch (...)
    {
        // The output iterator must not keep the descriptor after the call, so it is detached on
        // failure as well as on success.
        m_output->UpdateAPD(nullptr);
        throw;
    }
    m_output->UpdateAPD(nullptr);
    return nullptr != m_current;
}

// The sequence cannot be rewound, so any call raises an invalid-operation error.
void IQueryExecutorResultsToIResults::Reset()
{
    std::vector<Support::orvex_wstring> parameters;
    parameters.push_back(Support::orvex_wstring("Reset"));
    parameters.push_back(Support::orvex_wstring(__FILE__));
    parameters.push_back(Support::orvex_wstring(std::to_string(__LINE__)));
    ORVEX_THROW(Support::InvalidOperationException(Support::SupportError(Support::OV_ERR_INVALID_OPR), parameters));
}

} // namespace ODBC
} // namespace Orvex
