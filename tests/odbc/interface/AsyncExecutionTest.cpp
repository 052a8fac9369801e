// Asynchronous execution through the exports: polling, the refusal of other calls while a task
// is registered, cancelling a running task, and releasing a statement whose task still runs.
#include "Connected.h"

#include <chrono>
#include <thread>

namespace OrvexTest {
namespace {

class AsyncExecutionTest : public ConnectedTest
{
protected:
    void SetUp() override
    {
        ConnectedTest::SetUp();
        m_statement = NewStatement(m_connection);
        ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLSetStmtAttr)(m_statement, SQL_ATTR_ASYNC_ENABLE,
                                   reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0))
            << Diagnostic(SQL_HANDLE_STMT, m_statement);
    }

    void TearDown() override
    {
        if (nullptr != m_statement)
        {
            EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, m_statement));
        }
        ConnectedTest::TearDown();
    }

    SQLRETURN Execute(const char* in_sql)
    {
        return ORVEX_ODBC(SQLExecDirect)(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql)), SQL_NTS);
    }

    // Polls with the given form until the call is no longer running; the number of polls.
    template <class Poll>
    int PollUntilDone(Poll&& in_poll, SQLRETURN& out_result)
    {
        int polls = 0;
        while (SQL_STILL_EXECUTING == (out_result = in_poll()))
        {
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return polls;
    }

    SQLHSTMT m_statement = nullptr;
};

TEST_F(AsyncExecutionTest, ASlowExecutionRunsOnThePoolAndOtherCallsAreRefusedMeanwhile)
{
    ASSERT_EQ(SQL_STILL_EXECUTING, Execute("UPDATE slow SET x = 1"));
    // Another dispatched function: refused, and no record is added.
    EXPECT_EQ(SQL_ERROR, ORVEX_ODBC(SQLFetch)(m_statement));
    EXPECT_EQ("", State(SQL_HANDLE_STMT, m_statement));
    // The wide form of the same function polls the same task.
    SQLWCHAR wide[] = {'x', 0};
    EXPECT_EQ(SQL_STILL_EXECUTING, ORVEX_ODBC(SQLExecDirectW)(m_statement, wide, SQL_NTS));
    SQLRETURN result = SQL_ERROR;
    EXPECT_GT(PollUntilDone([&] { return Execute("ignored: the task works on its own copy"); }, result), 0);
    EXPECT_EQ(SQL_SUCCESS, result) << Diagnostic(SQL_HANDLE_STMT, m_statement);
    SQLLEN rows = 0;
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLRowCount)(m_statement, &rows));
    EXPECT_EQ(2, rows);
}

TEST_F(AsyncExecutionTest, AnExecutionErrorIsTheStoredResultWithItsRecord)
{
    SQLRETURN result = SQL_SUCCESS;
    PollUntilDone([&] { return Execute("SELECT * FROM missing"); }, result);
    EXPECT_EQ(SQL_ERROR, result);
    EXPECT_EQ("42S02", State(SQL_HANDLE_STMT, m_statement));
}

TEST_F(AsyncExecutionTest, CancelEndsARunningTaskWithHY008)
{
    const std::size_t before = Executions("UPDATE endless SET x = 1");
    ASSERT_EQ(SQL_STILL_EXECUTING, Execute("UPDATE endless SET x = 1"));
    ASSERT_TRUE(WaitForExecutions("UPDATE endless SET x = 1", before + 1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(SQL_SUCCEEDED(ORVEX_ODBC(SQLCancel)(m_statement))) << Diagnostic(SQL_HANDLE_STMT, m_statement);
    SQLRETURN result = SQL_SUCCESS;
    PollUntilDone([&] { return Execute("UPDATE endless SET x = 1"); }, result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(SQL_ERROR, result);
    EXPECT_EQ("HY008", State(SQL_HANDLE_STMT, m_statement));
}

// A cancel right after the posting, before a pool thread has started the task or while it is on
// its way to the call: the task ends with HY008 all the same, never running on unnoticed.
TEST_F(AsyncExecutionTest, ACancelBeforeTheTaskStartsEndsItWithHY008)
{
    int lost = 0;
    for (int round = 0; round < 200; ++round)
    {
        ASSERT_EQ(SQL_STILL_EXECUTING, Execute("UPDATE endless SET x = 1"));
        EXPECT_TRUE(SQL_SUCCEEDED(ORVEX_ODBC(SQLCancel)(m_statement))) << Diagnostic(SQL_HANDLE_STMT, m_statement);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        SQLRETURN result = SQL_SUCCESS;
        while (SQL_STILL_EXECUTING == (result = Execute("UPDATE endless SET x = 1")))
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                // The cancel was lost: a second one reaches the running call, so that the test ends.
                ++lost;
                ORVEX_ODBC(SQLCancel)(m_statement);
                PollUntilDone([&] { return Execute("UPDATE endless SET x = 1"); }, result);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(SQL_ERROR, result);
        EXPECT_EQ("HY008", State(SQL_HANDLE_STMT, m_statement));
    }
    EXPECT_EQ(0, lost);
}

// A cancel that comes after the task ended, before the poll that collects it: the call completed,
// so the poll hands over its result and the cursor it opened, as the driver managers take it.
TEST_F(AsyncExecutionTest, ACancelAfterTheTaskEndedLeavesTheResultToThePoll)
{
    const char* const sql = "SELECT id FROM slow";
    const std::size_t before = Executions(sql);
    ASSERT_EQ(SQL_STILL_EXECUTING, Execute(sql));
    ASSERT_TRUE(WaitForExecutions(sql, before + 1));
    // Past its delay of 1.5 s the pool thread stores the result at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLCancel)(m_statement)) << Diagnostic(SQL_HANDLE_STMT, m_statement);
    SQLRETURN result = SQL_ERROR;
    PollUntilDone([&] { return Execute(sql); }, result);
    ASSERT_EQ(SQL_SUCCESS, result) << Diagnostic(SQL_HANDLE_STMT, m_statement);
    int rows = 0;
    while (SQL_SUCCESS == (result = [&] {
               SQLRETURN rc = SQL_ERROR;
               PollUntilDone([&] { return ORVEX_ODBC(SQLFetch)(m_statement); }, rc);
               return rc;
           }()))
    {
        ++rows;
    }
    EXPECT_EQ(SQL_NO_DATA, result) << Diagnostic(SQL_HANDLE_STMT, m_statement);
    EXPECT_EQ(1, rows);
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLCloseCursor)(m_statement)) << Diagnostic(SQL_HANDLE_STMT, m_statement);
}

// The last SQLParamData of a data-at-execution sequence runs the statement on the calling thread;
// a cancel from another thread meanwhile ends it with HY008, and the statement can run again.
TEST_F(AsyncExecutionTest, ACancelFromAnotherThreadEndsTheExecutionOfTheLastParamData)
{
    const char* const sql = "UPDATE endless SET x = ?";
    SQLCHAR text[] = "UPDATE endless SET x = ?";
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLPrepare)(m_statement, text, SQL_NTS)) << Diagnostic(SQL_HANDLE_STMT, m_statement);
    SQLLEN atExecution = SQL_LEN_DATA_AT_EXEC(0);
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLBindParameter)(m_statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0,
                               reinterpret_cast<SQLPOINTER>(1), 0, &atExecution));
    for (int round = 0; round < 2; ++round)
    {
        SQLRETURN result = SQL_ERROR;
        PollUntilDone([&] { return ORVEX_ODBC(SQLExecute)(m_statement); }, result);
        ASSERT_EQ(SQL_NEED_DATA, result) << Diagnostic(SQL_HANDLE_STMT, m_statement);
        SQLPOINTER token = nullptr;
        ASSERT_EQ(SQL_NEED_DATA, ORVEX_ODBC(SQLParamData)(m_statement, &token));
        char value[] = "7";
        ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLPutData)(m_statement, value, SQL_NTS));
        if (1 == round)
        {
            // No cancel now: the sequence ends by a cancel that finds no call running.
            EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLCancel)(m_statement)) << Diagnostic(SQL_HANDLE_STMT, m_statement);
            EXPECT_EQ(SQL_ERROR, ORVEX_ODBC(SQLParamData)(m_statement, &token));
            EXPECT_EQ("HY010", State(SQL_HANDLE_STMT, m_statement));
            break;
        }
        const std::size_t before = Executions(sql);
        const auto start = std::chrono::steady_clock::now();
        std::thread canceller([&] {
            if (WaitForExecutions(sql, before + 1))
            {
                EXPECT_TRUE(SQL_SUCCEEDED(ORVEX_ODBC(SQLCancel)(m_statement)));
            }
        });
        result = ORVEX_ODBC(SQLParamData)(m_statement, &token);
        canceller.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(SQL_ERROR, result);
        EXPECT_EQ("HY008", State(SQL_HANDLE_STMT, m_statement));
    }
}

TEST_F(AsyncExecutionTest, ReleasingAStatementWaitsForItsRunningTask)
{
    ASSERT_EQ(SQL_STILL_EXECUTING, Execute("UPDATE slow SET x = 1"));
    // Freed while the pool thread still executes on it: the release waits for the task.
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, m_statement));
    m_statement = nullptr;
}

TEST_F(AsyncExecutionTest, DisconnectingIsRefusedWhileAStatementTaskIsRegistered)
{
    const std::size_t before = Executions("UPDATE slow SET x = 1");
    ASSERT_EQ(SQL_STILL_EXECUTING, Execute("UPDATE slow SET x = 1"));
    // The statement's gate on the connection clears the connection's records when the task
    // starts: let it start first.
    ASSERT_TRUE(WaitForExecutions("UPDATE slow SET x = 1", before + 1));
    EXPECT_EQ(SQL_ERROR, ORVEX_ODBC(SQLDisconnect)(m_connection));
    EXPECT_EQ("HY010", State(SQL_HANDLE_DBC, m_connection));
    SQLRETURN result = SQL_ERROR;
    PollUntilDone([&] { return Execute("UPDATE slow SET x = 1"); }, result);
    EXPECT_EQ(SQL_SUCCESS, result);
}

TEST_F(AsyncExecutionTest, AFunctionThatMayNotRunAsynchronouslyReturnsItsResultAtOnce)
{
    SQLCHAR text[] = "UPDATE people SET name = 'x'";
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLPrepare)(m_statement, text, SQL_NTS)) << Diagnostic(SQL_HANDLE_STMT, m_statement);
    SQLRETURN result = SQL_ERROR;
    PollUntilDone([&] { return ORVEX_ODBC(SQLExecute)(m_statement); }, result);
    EXPECT_EQ(SQL_SUCCESS, result) << Diagnostic(SQL_HANDLE_STMT, m_statement);
    SQLSMALLINT columns = -1;
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLNumResultCols)(m_statement, &columns));
    EXPECT_EQ(0, columns);
}

} // namespace
} // namespace OrvexTest
