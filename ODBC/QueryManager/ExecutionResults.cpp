/*
 * Presents cached row-count results and the adapter's results as one sequence. During execution
 * results are added with CacheRowCountResult, and FinishCaching then has to run once before the
 * first read. Next uses up the cache from its back and moves on to the adapter only while the
 * adapter state is pending.
 */
#include "QueryManager/ExecutionResults.h"

#include "Descriptor/ImplParamDescriptor.h"
#include "Statement/Statement.h"

#include "Support/InvalidOperationException.h"
#include "Support/OrvexThrow.h"

#include <algorithm>

namespace Orvex {
namespace ODBC {

ExecutionResults::ExecutionResults(Statement* in_statement) :
    DSI::DSISimpleRowCountResult(static_cast<std::uint32_t>(0)),
    m_statement(in_statement),
    m_executedSQLInfo(DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT),
    m_paramsProcessed(1),
    m_adapterState(ADAPTER_EXHAUSTED),
    m_deferredParamsProcessed(false)
{
}

ExecutionResults::~ExecutionResults()
{
    m_adapter = nullptr;
}

void ExecutionResults::CacheRowCountResult(const DSI::ExecutedSQLInfo& in_info)
{
    // Equal texts share one entry. A std::set does not move its elements on insertion, so the
    // stored pointers stay valid as the cache grows.
    const Support::orvex_wstring& text = *m_texts.insert(in_info.m_name).first;
    m_cached.push_back(CachedResult{&text, static_cast<std::uint16_t>(in_info.m_code)});
}

void ExecutionResults::TakeInfoOfLast()
{
    if (!m_cached.empty())
    {
        // The cast undoes the one made when caching: a code of -1 is stored as 65535 and comes
        // back as -1.
        m_executedSQLInfo.m_code = static_cast<std::int16_t>(m_cached.back().m_code);
        m_executedSQLInfo.m_name = *m_cached.back().m_text;
    }
}

void ExecutionResults::FinishCaching()
{
    // Results A, B, C become C, B, A, so that taking from the back yields A first and each removal
    // is cheap. A second call would turn the order round again.
    std::reverse(m_cached.begin(), m_cached.end());
    TakeInfoOfLast();
}

DSI::IResult* ExecutionResults::GetCurrentResult()
{
    if (!m_cached.empty())
    {
        // The object itself stands in for each cached result, through its base constructed with
        // row count 0.
        return static_cast<DSI::DSISimpleRowCountResult*>(this);
    }
    if ((ADAPTER_PENDING == m_adapterState) && !m_adapter.IsNull())
    {
        return m_adapter->GetCurrentResult();
    }
    return nullptr;
}

bool ExecutionResults::GetSourceParameterSet(std::uint32_t& out_paramSet) const
{
    return m_adapter.IsNull() ? false : m_adapter->GetSourceParameterSet(out_paramSet);
}

std::uint16_t ExecutionResults::GetResultsCount()
{
    return m_adapter.IsNull() ? 0 : m_adapter->GetResultsCount();
}

bool ExecutionResults::Next()
{
    if (!m_cached.empty())
    {
        m_cached.pop_back();
        if (!m_cached.empty())
        {
            TakeInfoOfLast();
            return true;
        }
        if (ADAPTER_PENDING == m_adapterState)
        {
            // The adapter is already positioned on its first result, so it is not advanced here;
            // doing so would skip that result.
            return true;
        }
    }
    if (ADAPTER_PENDING != m_adapterState)
    {
        return false;
    }
    if (m_adapter->Next())
    {
        return true;
    }
    // Marking the end first means later calls return false early and the processed count is
    // written just once.
    m_adapterState = ADAPTER_EXHAUSTED;
    if (m_deferredParamsProcessed)
    {
        SQLULEN* sink = m_statement->GetIPD()->GetRowsProcessedPtr();
        if (nullptr != sink)
        {
            *sink = m_paramsProcessed;
        }
    }
    return false;
}

// Results run forwards only, so any call raises an invalid-operation error.
void ExecutionResults::Reset()
{
    std::vector<Support::orvex_wstring> parameters;
    parameters.push_back(Support::orvex_wstring("Reset"));
    parameters.push_back(Support::orvex_wstring(__FILE__));
    parameters.push_back(Support::orvex_wstring(std::to_string(__LINE__)));
    ORVEX_THROW(Support::InvalidOperationException(Support::SupportError(Support::OV_ERR_INVALID_OPR), parameters));
}

} // namespace ODBC
} // namespace Orvex
