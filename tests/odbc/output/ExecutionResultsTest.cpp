// The results a statement sees: cached zero-row-count results first, in the data store's order,
// then the first real result.
#include "QueryManager/ExecutionResults.h"

#include "ScriptedResults.h"

#include "DSI/ExecutedSQLInfo.h"

#include <gtest/gtest.h>

#include <sql.h>

namespace {

using Orvex::DSI::ExecutedSQLInfo;
using Orvex::ODBC::ExecutionResults;
using Orvex::ODBC::IQueryExecutorResultsToIResults;

// An executor result sequence with nothing to hand out: Next gives null at once, while the count
// it claims is independent of that. The adapter built on it therefore has no real result but the
// one passed in as current.
class EmptySequence : public Orvex::DSI::IQueryExecutor::Results
{
public:
    bool GetResultsCount(std::uint64_t& out_count) override
    {
        // Above 65535, to drive the 16-bit count of the results past its range.
        out_count = 70000;
        return true;
    }
    bool GetSourceParameterSet(std::uint32_t&) const override { return false; }
    Orvex::DSI::IResult* Next(Orvex::Support::IWarningListener&, Orvex::DSI::IParameterSetIter&,
        Orvex::DSI::IParameterSetStatusSet&) override
    {
        return nullptr;
    }
};

// Wraps a new EmptySequence, which the smart pointer passes on, with in_current as the current
// result; null means no real result. Both tests pass the address from GetParamsProcessedField as
// in_sink.
Orvex::Support::AutoPtr<IQueryExecutorResultsToIResults> Adapter(Orvex::DSI::IResult* in_current, std::uint32_t* in_sink)
{
    return Orvex::Support::AutoPtr<IQueryExecutorResultsToIResults>(new IQueryExecutorResultsToIResults(
        Orvex::Support::AutoPtr<Orvex::DSI::IQueryExecutor::Results>(new EmptySequence()), nullptr, nullptr, nullptr,
        nullptr, in_current, in_sink));
}

TEST(OutputExecutionResults, ZeroRowCountsComeFirstInOrderThenTheResultSet)
{
    OrvexTest::TypeFactory types;
    OrvexTest::ScriptedResultSet select(types, {{"a", SQL_VARCHAR, Orvex::DSI::DSI_NULLABLE}}, std::vector<OrvexTest::Row>());
    ExecutionResults results(nullptr);
    // The order of these two calls is the order in which the counts must come back: update, then
    // delete.
    results.CacheRowCountResult(ExecutedSQLInfo::UPDATE_WHERE);
    results.CacheRowCountResult(ExecutedSQLInfo::DELETE_WHERE);
    results.SetAdapter(Adapter(&select, results.GetParamsProcessedField()));
    results.FinishCaching();
    // Pending: a real result waits in the adapter behind the cached counts.
    results.SetAdapterState(ExecutionResults::ADAPTER_PENDING);

    Orvex::DSI::IResult* first = results.GetCurrentResult();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(Orvex::DSI::ROW_COUNT, first->GetResultType());
    // Not 0, so the check shows that the call stored the zero.
    std::uint64_t count = 9;
    EXPECT_TRUE(first->GetRowCount(count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(ExecutedSQLInfo::UPDATE_WHERE.m_code, first->GetExecutedSQLInfo().m_code);

    ASSERT_TRUE(results.Next());
    EXPECT_EQ(ExecutedSQLInfo::DELETE_WHERE.m_code, results.GetCurrentResult()->GetExecutedSQLInfo().m_code);
    ASSERT_TRUE(results.Next());
    // Compares addresses: the very object given to the adapter comes out, behind the two counts.
    EXPECT_EQ(&select, results.GetCurrentResult());
    // More than 65535 results saturate instead of wrapping.
    EXPECT_EQ(0xFFFF, results.GetResultsCount());
}

TEST(OutputExecutionResults, WithoutARealResultTheCachedCountsEndTheResults)
{
    ExecutionResults results(nullptr);
    results.CacheRowCountResult(ExecutedSQLInfo::INSERT);
    results.SetAdapter(Adapter(nullptr, results.GetParamsProcessedField()));
    results.FinishCaching();
    // Exhausted: nothing follows the cached count, so Next fails after it and the current result
    // becomes null.
    results.SetAdapterState(ExecutionResults::ADAPTER_EXHAUSTED);
    ASSERT_NE(nullptr, results.GetCurrentResult());
    EXPECT_EQ(ExecutedSQLInfo::INSERT.m_code, results.GetCurrentResult()->GetExecutedSQLInfo().m_code);
    EXPECT_FALSE(results.Next());
    EXPECT_EQ(nullptr, results.GetCurrentResult());
    // A further call past the end stays false.
    EXPECT_FALSE(results.Next());
}

} // namespace
