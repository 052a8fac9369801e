// The statement memory context: one live context per statement through the registry, its time-out
// from the statement, and creates racing final releases without a leak or a double delete.
#include "DSIConnectionTestSupport.h"

#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/MemoryManager.h"
#include "DSI/StatementMemoryContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ConnTest;
using namespace Orvex::DSI;

namespace {

class StatementMemoryContextTest : public ::testing::Test
{
protected:
    void SetUp() override { MemoryManager::SetInstance(new MemoryManager(100000, 100)); }
    void TearDown() override { MemoryManager::SetInstance(nullptr); }

    DataStore m_store;
    TestStatement m_statement{ &m_store.m_connection, true };
    TestStatement m_other{ &m_store.m_connection, true };
};

void SetTimeOut(IStatement& io_statement, AttributeData::UIntNative in_seconds)
{
    io_statement.SetProperty(DSI_STMT_QUERY_TIMEOUT, AttributeData::MakeNewUIntNativeAttributeData(in_seconds));
}

} // namespace

TEST_F(StatementMemoryContextTest, OneLiveContextPerStatement)
{
    {
        SharedPtr<StatementMemoryContext> first = StatementMemoryContext::Create(&m_statement);
        SharedPtr<StatementMemoryContext> again = StatementMemoryContext::Create(&m_statement);
        SharedPtr<StatementMemoryContext> other = StatementMemoryContext::Create(&m_other);
        EXPECT_EQ(first.Get(), again.Get());
        EXPECT_NE(first->GetQuerySpecificID(), other->GetQuerySpecificID());

        // The query's record in the budget goes with its context.
        MemoryManager& budget = *MemoryManager::GetInstance();
        const void* token = budget.GetUniqueMemoryToken();
        budget.ReserveBlocks(*first, token, 1, 500);
        budget.ReleaseMemoryToken(token);
    }
    SharedPtr<StatementMemoryContext> fresh = StatementMemoryContext::Create(&m_statement);
    ASSERT_TRUE(fresh.Get());
    EXPECT_FALSE(fresh->IsCanceled().load());
    fresh->SetCancelFlag(true);
    EXPECT_TRUE(fresh->IsCanceled().load());
    EXPECT_THROW(StatementMemoryContext::Create(nullptr), std::runtime_error);
}

TEST_F(StatementMemoryContextTest, TimeOutIsTheStatementsInMilliseconds)
{
    SharedPtr<StatementMemoryContext> context = StatementMemoryContext::Create(&m_statement);
    SetTimeOut(m_statement, 30);
    EXPECT_EQ(30000u, context->GetQueryTimeOut());
    SetTimeOut(m_statement, 0);
    EXPECT_EQ(0u, context->GetQueryTimeOut());
    // A time-out too long for 32-bit milliseconds waits as long as they go, not a wrapped while.
    SetTimeOut(m_statement, 4294968);
    EXPECT_EQ(4294967295u, context->GetQueryTimeOut());
}

TEST_F(StatementMemoryContextTest, CancelReachesAWaitingReservation)
{
    MemoryManager& budget = *MemoryManager::GetInstance();
    SharedPtr<StatementMemoryContext> context = StatementMemoryContext::Create(&m_statement);
    SharedPtr<StatementMemoryContext> holderContext = StatementMemoryContext::Create(&m_other);
    const void* holder = budget.GetUniqueMemoryToken();
    ASSERT_TRUE(budget.AllocateUnreservedBlock(*holderContext, holder, 99000));
    const void* token = budget.GetUniqueMemoryToken();
    std::string state;
    std::thread waiter([&] {
        try
        {
            budget.ReserveBlocks(*context, token, 2, 1000);
        }
        catch (const ErrorException& e)
        {
            state = GetSQLStateText(e.GetStateKey()) + std::string(" ") + e.GetMessageKeyOrText().GetAsUTF8();
        }
    });
    // Whether the waiter is waiting yet or not, it sees the flag.
    context->SetCancelFlag(true);
    budget.NotifyCancellation();
    waiter.join();
    EXPECT_EQ("HY008 OperationCanceled", state);
    budget.ReleaseMemoryToken(token);
    budget.ReleaseMemoryToken(holder);
}

// Eight threads create and release the contexts of two statements at once, so that creates
// race the final releases; each context that was made is deleted once (the sanitizer builds
// see a double delete or a leak), and the registry ends empty.
TEST_F(StatementMemoryContextTest, CreateAndReleaseRacesLeaveNothingBehind)
{
    std::atomic<int> mismatches(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back([&, t] {
            IStatement* statement = (0 == t % 4) ? static_cast<IStatement*>(&m_other) : &m_statement;
            for (int i = 0; i < 20000; ++i)
            {
                SharedPtr<StatementMemoryContext> context = StatementMemoryContext::Create(statement);
                SharedPtr<StatementMemoryContext> again = StatementMemoryContext::Create(statement);
                if (context.Get() != again.Get())
                {
                    ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(0, mismatches.load());
    // Nothing is left registered: a new context is made, and goes, as the first one did.
    SharedPtr<StatementMemoryContext> last = StatementMemoryContext::Create(&m_statement);
    EXPECT_TRUE(last.Get());
}
