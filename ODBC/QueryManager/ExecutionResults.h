// The results a statement sees after an execution: the cached zero-row-count results first,
// then the data store's results through the adapter.
#pragma once

#include "QueryManager/IQueryExecutorResultsToIResults.h"

#include "DSI/DSISimpleRowCountResult.h"
#include "DSI/ExecutedSQLInfo.h"

#include <set>
#include <vector>

namespace Orvex {
namespace ODBC {

class ExecutionResults : public DSI::IResults, public DSI::DSISimpleRowCountResult
{
public:
    enum AdapterState
    {
        ADAPTER_EXHAUSTED = 1,
        ADAPTER_PENDING = 2
    };

    explicit ExecutionResults(Statement* in_statement);
    ~ExecutionResults() override;

    DSI::IResult* GetCurrentResult() override;
    bool GetSourceParameterSet(std::uint32_t& out_paramSet) const override;
    std::uint16_t GetResultsCount() override;
    bool Next() override;
    void Reset() override;
    const DSI::ExecutedSQLInfo& GetExecutedSQLInfo() const override { return m_executedSQLInfo; }

    // Appends a zero-row-count result in the order the data store produced it.
    void CacheRowCountResult(const DSI::ExecutedSQLInfo& in_info);
    // Reverses the cache so the first is shown first, and takes its info.
    void FinishCaching();
    bool HasCachedResults() const { return !m_cached.empty(); }
    void SetAdapter(Support::AutoPtr<IQueryExecutorResultsToIResults> in_adapter) { m_adapter = std::move(in_adapter); }
    void SetAdapterState(AdapterState in_state) { m_adapterState = in_state; }
    void SetDeferredParamsProcessed(bool in_deferred) { m_deferredParamsProcessed = in_deferred; }
    bool IsDeferredParamsProcessed() const { return m_deferredParamsProcessed; }
    std::uint32_t* GetParamsProcessedField() { return &m_paramsProcessed; }

private:
    struct CachedResult
    {
        const Support::orvex_wstring* m_text;
        std::uint16_t m_code;
    };

    void TakeInfoOfLast();

    Statement* m_statement;
    std::set<Support::orvex_wstring> m_texts;
    std::vector<CachedResult> m_cached;
    DSI::ExecutedSQLInfo m_executedSQLInfo;
    Support::AutoPtr<IQueryExecutorResultsToIResults> m_adapter;
    std::uint32_t m_paramsProcessed;
    AdapterState m_adapterState;
    bool m_deferredParamsProcessed;
};

} // namespace ODBC
} // namespace Orvex
