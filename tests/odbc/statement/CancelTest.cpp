// SQLCancel: from another thread it ends a blocking execution with HY008 without waiting; on an
// idle statement it clears the diagnostics of its own thread's calls, closes a cursor and stays
// pending until the next call clears it.
#include "StatementTestSupport.h"

#include "CatalogFunctions/CatalogFunctionId.h"
#include "Support/CriticalSectionLock.h"

#include <functional>
#include <future>

namespace StatementTest {
namespace {

class Cancel : public StatementFixture
{
};

// Waits (bounded) until the engine reports a blocked execution.
bool WaitForBlockedExecution()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (0 == EngineLog::Get().m_blockedExecutions)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(Cancel, FromAnotherThreadEndsABlockingExecutionWithHY008)
{
    Script("WAIT FOR CANCEL", Script::BLOCK_UNTIL_CANCELLED);
    Orvex::ODBC::Statement& stmt = AllocStatement();
    std::future<SQLRETURN> running = std::async(std::launch::async, [&] { return ExecDirect(stmt, "WAIT FOR CANCEL"); });
    ASSERT_TRUE(WaitForBlockedExecution());
    EXPECT_TRUE(stmt.IsInCancelableFunction());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLCancel());
    // The cancel did not wait for the execution.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_GE(EngineLog::Get().m_cancels.load(), 1);

    ASSERT_EQ(std::future_status::ready, running.wait_for(std::chrono::seconds(15)));
    EXPECT_EQ(SQL_ERROR, running.get());
    EXPECT_EQ("HY008", FirstState(stmt.GetDiagManager()));
    EXPECT_EQ("S1", StateOf(stmt));
    EXPECT_FALSE(stmt.IsInCancelableFunction());
}

// While one statement's execution blocks at the data store, the connection answers and another
// statement runs; a call that changes the connection (an end of transaction, an attribute) waits
// for the execution, and runs once a cancel ends it.
TEST_F(Cancel, AnExecutionBlockingAtTheDataStoreLeavesTheConnectionToTheOthers)
{
    Script("WAIT FOR CANCEL", Script::BLOCK_UNTIL_CANCELLED);
    Script("UPDATE t SET a = 1", Script::ROW_COUNT, 1);
    Orvex::ODBC::Statement& first = AllocStatement();
    Orvex::ODBC::Statement& second = AllocStatement();
    std::future<SQLRETURN> blocking = std::async(std::launch::async, [&] { return ExecDirect(first, "WAIT FOR CANCEL"); });
    ASSERT_TRUE(WaitForBlockedExecution());

    std::future<SQLRETURN> other = std::async(std::launch::async, [&] { return ExecDirect(second, "UPDATE t SET a = 1"); });
    std::future<SQLRETURN> info = std::async(std::launch::async, [&] {
        SQLUSMALLINT value = 0;
        return Conn().SQLGetInfoW(SQL_MAX_CONCURRENT_ACTIVITIES, &value, sizeof(value), nullptr);
    });
    std::future<SQLRETURN> attribute = std::async(std::launch::async, [&] {
        SQLUINTEGER value = 0;
        return Conn().SQLGetConnectAttr(SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr);
    });
    ASSERT_EQ(std::future_status::ready, other.wait_for(std::chrono::seconds(15)));
    EXPECT_EQ(SQL_SUCCESS, other.get());
    ASSERT_EQ(std::future_status::ready, info.wait_for(std::chrono::seconds(15)));
    EXPECT_EQ(SQL_SUCCESS, info.get());
    ASSERT_EQ(std::future_status::ready, attribute.wait_for(std::chrono::seconds(15)));
    EXPECT_EQ(SQL_SUCCESS, attribute.get());

    std::future<SQLRETURN> end = std::async(std::launch::async, [&] { return Conn().SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr); });
    std::future<SQLRETURN> set = std::async(std::launch::async, [&] {
        return Conn().SQLSetConnectAttr(SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_TRUE)),
            SQL_IS_UINTEGER);
    });
    EXPECT_EQ(std::future_status::timeout, end.wait_for(std::chrono::milliseconds(100)));
    EXPECT_EQ(std::future_status::timeout, set.wait_for(std::chrono::milliseconds(0)));
    EXPECT_EQ(std::future_status::timeout, blocking.wait_for(std::chrono::milliseconds(0)));

    EXPECT_EQ(SQL_SUCCESS, first.SQLCancel());
    ASSERT_EQ(std::future_status::ready, blocking.wait_for(std::chrono::seconds(15)));
    EXPECT_EQ(SQL_ERROR, blocking.get());
    EXPECT_EQ("HY008", FirstState(first.GetDiagManager()));
    ASSERT_EQ(std::future_status::ready, end.wait_for(std::chrono::seconds(15)));
    EXPECT_EQ(SQL_SUCCESS, end.get());
    ASSERT_EQ(std::future_status::ready, set.wait_for(std::chrono::seconds(15)));
    EXPECT_EQ(SQL_SUCCESS, set.get());
    EXPECT_EQ(SQL_SUCCESS, ExecDirect(first, "UPDATE t SET a = 1"));
}

// A statement whose execution waits for its turn after another statement of its connection is
// cancelled there: once the other ends, it fails with HY008 instead of running.
TEST_F(Cancel, FromAnotherThreadEndsAnExecutionWaitingForTheConnection)
{
    EngineLog::Get().m_statementsInTurn = true;
    Script("WAIT FOR CANCEL", Script::BLOCK_UNTIL_CANCELLED);
    Script("UPDATE t SET a = 1", Script::ROW_COUNT, 1);
    Orvex::ODBC::Statement& first = AllocStatement();
    Orvex::ODBC::Statement& second = AllocStatement();
    std::future<SQLRETURN> blocking = std::async(std::launch::async, [&] { return ExecDirect(first, "WAIT FOR CANCEL"); });
    ASSERT_TRUE(WaitForBlockedExecution());
    std::future<SQLRETURN> waiting = std::async(std::launch::async, [&] { return ExecDirect(second, "UPDATE t SET a = 1"); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!second.HasWaitingCall() && (std::chrono::steady_clock::now() < deadline))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(second.HasWaitingCall());
    // Still waiting: the first holds the connection.
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(50)));
    EXPECT_FALSE(second.IsInCancelableFunction());
    EXPECT_EQ(SQL_SUCCESS, second.SQLCancel());
    EXPECT_EQ(SQL_SUCCESS, first.SQLCancel());

    ASSERT_EQ(std::future_status::ready, blocking.wait_for(std::chrono::seconds(15)));
    EXPECT_EQ(SQL_ERROR, blocking.get());
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(std::chrono::seconds(15)));
    EXPECT_EQ(SQL_ERROR, waiting.get());
    EXPECT_EQ("HY008", FirstState(second.GetDiagManager()));
    // The statement runs again afterwards.
    EXPECT_EQ(SQL_SUCCESS, ExecDirect(second, "UPDATE t SET a = 1"));
}

// A call waiting for its turn while another statement of the connection runs ends there, the other
// still running: with HYT00 once its query timeout has passed, with HY008 at once after a cancel.
// Either way it ran nothing, and it runs normally once the connection is free.
TEST_F(Cancel, OrTheQueryTimeoutEndsACallWaitingForTheConnection)
{
    EngineLog::Get().m_statementsInTurn = true;
    Script("WAIT FOR CANCEL", Script::BLOCK_UNTIL_CANCELLED);
    Script("UPDATE t SET a = 1", Script::ROW_COUNT, 1);
    using Call = std::function<SQLRETURN(Orvex::ODBC::Statement&)>;
    struct Case
    {
        const char* m_label;
        bool m_prepare;
        Call m_call;
    };
    const Case calls[] = {
        {"SQLExecDirect", false, [this](Orvex::ODBC::Statement& s) { return ExecDirect(s, "UPDATE t SET a = 1"); }},
        {"SQLExecute", true, [this](Orvex::ODBC::Statement& s) { return Execute(s); }},
        {"a catalog function", false,
            [this](Orvex::ODBC::Statement& s) {
                return Catalog(s, Orvex::ODBC::CATALOG_FUNCTION_GET_TYPE_INFO,
                    {Orvex::Support::Variant(static_cast<short>(SQL_ALL_TYPES))});
            }},
    };
    for (const Case& call : calls)
    {
        for (const bool timeout : {true, false})
        {
            SCOPED_TRACE(std::string(call.m_label) + (timeout ? ", timeout" : ", cancel"));
            EngineLog::Get().m_blockedExecutions = 0;
            EngineLog::Get().m_cancelRequested = false;
            Orvex::ODBC::Statement& first = AllocStatement();
            Orvex::ODBC::Statement& second = AllocStatement();
            if (call.m_prepare)
            {
                ASSERT_EQ(SQL_SUCCESS, Prepare(second, "UPDATE t SET a = 1"));
            }
            // A cancel must not be beaten by the timeout.
            const SQLULEN seconds = timeout ? 1 : 600;
            ASSERT_EQ(SQL_SUCCESS,
                second.SQLSetStmtAttrW(SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0));
            ASSERT_EQ(seconds, second.GetQueryTimeoutSeconds());
            std::future<SQLRETURN> blocking =
                std::async(std::launch::async, [&] { return ExecDirect(first, "WAIT FOR CANCEL"); });
            ASSERT_TRUE(WaitForBlockedExecution());
            const std::size_t tablesBefore = EngineLog::Get().m_metadataTables.size();

            const auto start = std::chrono::steady_clock::now();
            std::future<SQLRETURN> waiting = std::async(std::launch::async, [&] { return call.m_call(second); });
            const auto deadline = start + std::chrono::seconds(10);
            while (!second.HasWaitingCall() && (std::chrono::steady_clock::now() < deadline))
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!timeout)
            {
                EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(100)));
                EXPECT_EQ(SQL_SUCCESS, second.SQLCancel());
            }
            ASSERT_EQ(std::future_status::ready, waiting.wait_for(std::chrono::seconds(15)));
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(SQL_ERROR, waiting.get());
            EXPECT_EQ(timeout ? "HYT00" : "HY008", FirstState(second.GetDiagManager()));
            if (timeout)
            {
                EXPECT_GE(took, std::chrono::milliseconds(950));
                EXPECT_NE(std::string::npos, FirstMessage(second.GetDiagManager()).find("SQL_ATTR_QUERY_TIMEOUT"));
            }
            EXPECT_FALSE(second.HasWaitingCall());
            // The first still runs, and the waiting call reached nothing.
            EXPECT_EQ(std::future_status::timeout, blocking.wait_for(std::chrono::milliseconds(0)));
            EXPECT_EQ(tablesBefore, EngineLog::Get().m_metadataTables.size());

            EXPECT_EQ(SQL_SUCCESS, first.SQLCancel());
            ASSERT_EQ(std::future_status::ready, blocking.wait_for(std::chrono::seconds(15)));
            EXPECT_EQ(SQL_ERROR, blocking.get());
            EXPECT_EQ(SQL_SUCCESS, call.m_call(second));
            EXPECT_EQ(SQL_SUCCESS, ExecDirect(first, "UPDATE t SET a = 1"));
            EXPECT_EQ(SQL_SUCCESS, FreeStatement(first));
            EXPECT_EQ(SQL_SUCCESS, FreeStatement(second));
        }
    }
}

TEST_F(Cancel, WhileIdleClearsDiagnosticsAndStaysPendingUntilTheNextCall)
{
    Script("UPDATE t SET a = 1", Script::ROW_COUNT, 1);
    Orvex::ODBC::Statement& stmt = AllocStatement();
    EXPECT_EQ(SQL_ERROR, stmt.SQLExecute());
    EXPECT_EQ("HY010", FirstState(stmt.GetDiagManager()));

    EXPECT_EQ(SQL_SUCCESS, stmt.SQLCancel());
    EXPECT_EQ("", FirstState(stmt.GetDiagManager()));
    EXPECT_EQ(0, EngineLog::Get().m_clearCancels.load());
    EXPECT_EQ("S1", StateOf(stmt));

    // SQLGetData outside a section leaves the cancel pending.
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    EXPECT_EQ(SQL_ERROR, stmt.SQLGetData(1, SQL_C_SLONG, &value, 0, &indicator));
    EXPECT_EQ(0, EngineLog::Get().m_clearCancels.load());

    // The next sectioned call clears it once and runs normally.
    EXPECT_EQ(SQL_SUCCESS, ExecDirect(stmt, "UPDATE t SET a = 1"));
    EXPECT_EQ(1, EngineLog::Get().m_clearCancels.load());
    EXPECT_EQ("S4", StateOf(stmt));
    SQLLEN rowCount = 0;
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLRowCount(&rowCount));
    EXPECT_EQ(1, EngineLog::Get().m_clearCancels.load());
}

TEST_F(Cancel, WhileIdleFromAnotherThreadKeepsTheLastCallsDiagnostics)
{
    Orvex::ODBC::Statement& stmt = AllocStatement();
    EXPECT_EQ(SQL_ERROR, stmt.SQLExecute());
    // A watchdog's cancel lands after the call failed and before its thread reads the record.
    EXPECT_EQ(SQL_SUCCESS, std::async(std::launch::async, [&] { return stmt.SQLCancel(); }).get());
    EXPECT_EQ("HY010", FirstState(stmt.GetDiagManager()));
    // The calling thread's own cancel clears them.
    EXPECT_EQ(SQL_SUCCESS, stmt.SQLCancel());
    EXPECT_EQ("", FirstState(stmt.GetDiagManager()));
}

// With no call running, a cancel closes a cursor as SQLFreeStmt(SQL_CLOSE) does, under either
// version: the statement runs again at once, and the one SQLCloseCursor of a manager that still
// sees the cursor succeeds.
template <SQLINTEGER VERSION>
class CancelInCursorState : public StatementFixture
{
protected:
    SQLINTEGER Version() const override { return VERSION; }

    void ExpectTheCancelClosesTheCursor()
    {
        Script("SELECT id FROM t", Script::RESULT_SET, 0, {{std::string("1")}, {std::string("2")}});
        struct Case
        {
            const char* m_route;
            bool m_fetchFirst;
            const char* m_closed;
        };
        const Case cases[] = {
            {"direct", false, "S1"}, {"direct", true, "S1"}, {"prepared", false, "S3"}, {"prepared", true, "S3"}};
        for (const Case& c : cases)
        {
            const std::string label = std::string(c.m_route) + (c.m_fetchFirst ? " fetched" : " executed");
            const bool prepared = ("prepared" == std::string(c.m_route));
            Orvex::ODBC::Statement& stmt = AllocStatement();
            if (prepared)
            {
                ASSERT_TRUE(SQL_SUCCEEDED(Prepare(stmt, "SELECT id FROM t"))) << label;
            }
            const auto run = [&]() { return prepared ? Execute(stmt) : ExecDirect(stmt, "SELECT id FROM t"); };
            ASSERT_TRUE(SQL_SUCCEEDED(run())) << label << " " << FirstMessage(stmt.GetDiagManager());
            if (c.m_fetchFirst)
            {
                ASSERT_EQ(SQL_SUCCESS, stmt.SQLFetch()) << label;
            }
            // The driver manager is unixODBC here: no 01S05 warning.
            EXPECT_EQ(SQL_SUCCESS, stmt.SQLCancel()) << label;
            EXPECT_EQ(c.m_closed, StateOf(stmt)) << label;
            EXPECT_FALSE(stmt.HasCursor()) << label;
            EXPECT_EQ(SQL_SUCCESS, stmt.SQLCloseCursor()) << label;
            EXPECT_EQ(SQL_ERROR, stmt.SQLCloseCursor()) << label;
            EXPECT_EQ("24000", FirstState(stmt.GetDiagManager())) << label;

            // The next execution gives every row.
            ASSERT_TRUE(SQL_SUCCEEDED(run())) << label << " " << FirstMessage(stmt.GetDiagManager());
            int rows = 0;
            while (SQL_SUCCESS == stmt.SQLFetch())
            {
                ++rows;
            }
            EXPECT_EQ(2, rows) << label << " " << FirstMessage(stmt.GetDiagManager());
            EXPECT_EQ(SQL_SUCCESS, FreeStatement(stmt)) << label;
        }
    }
};

// A cancel from another thread while a call that cannot be cancelled holds the statement (its
// call lock, held here by the test) returns at once, and the next call finds the cursor closed.
TEST_F(Cancel, WhileACallThatCannotBeCancelledRunsClosesTheCursorForTheNextCall)
{
    Script("SELECT id FROM t", Script::RESULT_SET, 0, {{std::string("1")}, {std::string("2")}});
    for (const char* next : {"SQLExecDirect", "SQLCloseCursor", "SQLFetch"})
    {
        Orvex::ODBC::Statement& stmt = AllocStatement();
        ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect(stmt, "SELECT id FROM t"))) << next;
        ASSERT_EQ(SQL_SUCCESS, stmt.SQLFetch()) << next;
        {
            Orvex::Support::CriticalSectionLock held(stmt.GetCriticalSection());
            EXPECT_EQ(SQL_SUCCESS, std::async(std::launch::async, [&] { return stmt.SQLCancel(); }).get()) << next;
            EXPECT_EQ("S6", StateOf(stmt)) << next;
        }
        if ("SQLExecDirect" == std::string(next))
        {
            ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect(stmt, "SELECT id FROM t"))) << FirstMessage(stmt.GetDiagManager());
            int rows = 0;
            while (SQL_SUCCESS == stmt.SQLFetch())
            {
                ++rows;
            }
            EXPECT_EQ(2, rows);
        }
        else if ("SQLCloseCursor" == std::string(next))
        {
            EXPECT_EQ(SQL_SUCCESS, stmt.SQLCloseCursor());
            EXPECT_EQ("S1", StateOf(stmt));
        }
        else
        {
            EXPECT_EQ(SQL_ERROR, stmt.SQLFetch());
            EXPECT_EQ("HY010", FirstState(stmt.GetDiagManager()));
            EXPECT_EQ("S1", StateOf(stmt));
        }
        EXPECT_EQ(SQL_SUCCESS, FreeStatement(stmt)) << next;
    }
}

using CancelInCursorStateOdbc3 = CancelInCursorState<SQL_OV_ODBC3>;
using CancelInCursorStateOdbc2 = CancelInCursorState<SQL_OV_ODBC2>;

TEST_F(CancelInCursorStateOdbc3, ClosesTheCursor)
{
    ExpectTheCancelClosesTheCursor();
}

TEST_F(CancelInCursorStateOdbc2, ClosesTheCursor)
{
    ExpectTheCancelClosesTheCursor();
}

} // namespace
} // namespace StatementTest
