// Cursor-name changes, ends of transactions, cancels and cursor opening and closing on one
// connection from several threads at once: no deadlock (bounded in time) and, under
// ThreadSanitizer, no data race.
#include "StatementTestSupport.h"

#include <cstdio>
#include <future>

namespace StatementTest {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Concurrency : public StatementFixture
{
};

TEST_F(Concurrency, CursorNamesEndOfTransactionAndCancelDoNotBlockEachOther)
{
    // The query answers with two rows and the update with a row count of 1. The workers run just
    // these two texts.
    Script("SELECT id FROM t", Script::RESULT_SET, 0, {{std::string("1")}, {std::string("2")}});
    Script("UPDATE t SET a = 1", Script::ROW_COUNT, 1);
    ASSERT_EQ(SQL_SUCCESS,
        Conn().SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)),
            SQL_IS_UINTEGER));
    Orvex::ODBC::Statement& cursorStatement = AllocStatement();
    Orvex::ODBC::Statement& namedStatement = AllocStatement();
    Orvex::ODBC::Statement& updateStatement = AllocStatement();

    std::atomic<bool> stop{false};
    // The workers add to these counters while the others run, hence the atomics.
    std::atomic<int> opened{0};
    std::atomic<int> updated{0};
    const int iterations = 300;
    auto cursors = [&] {
        for (int i = 0; (i < iterations) && !stop; ++i)
        {
            // A cancel or a transaction's end may come between any two of these calls, so the
            // results of the fetch and the close are not checked and only successful openings are
            // counted.
            if (SQL_SUCCEEDED(ExecDirect(cursorStatement, "SELECT id FROM t")))
            {
                ++opened;
                cursorStatement.SQLFetch();
                cursorStatement.SQLCloseCursor();
            }
        }
    };
    auto names = [&] {
        for (int i = 0; (i < iterations) && !stop; ++i)
        {
            // The two prefixes keep the names apart, so the statements never ask for the same one:
            // at i = 12 they are NAMED_5 and CURSOR_2.
            std::vector<SQLWCHAR> first = W("NAMED_" + std::to_string(i % 7));
            namedStatement.SQLSetCursorNameW(first.data(), SQL_NTS);
            std::vector<SQLWCHAR> second = W("CURSOR_" + std::to_string(i % 5));
            // Renames the statement on which the cursor worker opens and closes cursors. The
            // result is ignored, since a name is refused while a cursor is open.
            cursorStatement.SQLSetCursorNameW(second.data(), SQL_NTS);
            SQLWCHAR buffer[64];
            SQLSMALLINT length = 0;
            updateStatement.SQLGetCursorNameW(buffer, 64, &length);
        }
    };
    auto transactions = [&] {
        for (int i = 0; (i < iterations) && !stop; ++i)
        {
            if (SQL_SUCCEEDED(ExecDirect(updateStatement, "UPDATE t SET a = 1")))
            {
                ++updated;
            }
            // Even rounds commit and odd rounds roll back. The statement is then told of a
            // transaction's end directly as well, besides the call through the connection.
            Conn().SQLEndTran(SQL_HANDLE_DBC, (0 == i % 2) ? SQL_COMMIT : SQL_ROLLBACK, nullptr);
            updateStatement.EndTransaction(SQL_COMMIT, false);
        }
    };
    auto cancels = [&] {
        for (int i = 0; (i < iterations) && !stop; ++i)
        {
            // All three statements are in use by other workers at this moment, which is the point
            // of the call.
            cursorStatement.SQLCancel();
            namedStatement.SQLCancel();
            updateStatement.SQLCancel();
            std::this_thread::yield();
        }
    };

    // Each worker needs a thread of its own. A deferred launch would never report ready, and the
    // wait below would take it for a deadlock.
    std::vector<std::future<void>> workers;
    workers.push_back(std::async(std::launch::async, cursors));
    workers.push_back(std::async(std::launch::async, names));
    workers.push_back(std::async(std::launch::async, transactions));
    workers.push_back(std::async(std::launch::async, cancels));
    // One point in time for all the workers, so the whole wait is bound to 120 seconds and not 120
    // for each.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (auto& worker : workers)
    {
        if (std::future_status::ready != worker.wait_until(deadline))
        {
            std::fprintf(stderr, "deadlock: the workers did not finish in time\n");
            std::fflush(stderr);
            // Leaving the test normally would hang: the destructor of a future from std::async
            // waits for its thread. _Exit runs no destructors and need not flush streams, hence
            // the fflush before it.
            std::_Exit(3);
        }
    }
    // Cancels can make any single execution fail, so no exact count can be expected, only that
    // some got through.
    EXPECT_GT(opened.load(), 0);
    EXPECT_GT(updated.load(), 0);
    // Every statement is usable and consistent afterwards.
    EXPECT_EQ(SQL_SUCCESS, cursorStatement.SQLFreeStmt(SQL_CLOSE));
    EXPECT_FALSE(Conn().HasOpenCursors());
    // A new cursor must open and show in both the statement's state and the connection's count.
    EXPECT_TRUE(SQL_SUCCEEDED(ExecDirect(cursorStatement, "SELECT id FROM t")));
    EXPECT_EQ("S5", StateOf(cursorStatement));
    EXPECT_TRUE(Conn().HasOpenCursors());
}

// With real transactions: a statement's call takes its own lock and then the transaction's
// (the implicit begin), while an end of transaction tells every statement. Run on two threads
// they must not wait for each other.
TEST_F(Concurrency, ImplicitBeginsBesideEndsOfTransaction)
{
    Script("UPDATE t SET a = 1", Script::ROW_COUNT, 1);
    Conn().GetDSIConnection()->SetProperty(Orvex::DSI::DSI_CONN_TXN_CAPABLE,
        Orvex::Support::AttributeData::MakeNewUInt16AttributeData(SQL_TC_ALL));
    EngineLog::Get().m_transactions = true;
    ASSERT_EQ(SQL_SUCCESS,
        Conn().SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)),
            SQL_IS_UINTEGER));
    Orvex::ODBC::Statement& first = AllocStatement();
    Orvex::ODBC::Statement& second = AllocStatement();
    const int iterations = 300;
    std::atomic<int> prepared{0};
    // The statement is a parameter because two threads run this lambda, each on its own statement.
    auto prepares = [&](Orvex::ODBC::Statement& io_stmt) {
        for (int i = 0; i < iterations; ++i)
        {
            if (SQL_SUCCEEDED(Prepare(io_stmt, "UPDATE t SET a = 1")) && SQL_SUCCEEDED(io_stmt.SQLExecute()))
            {
                ++prepared;
            }
        }
    };
    auto ends = [&] {
        for (int i = 0; i < iterations; ++i)
        {
            Conn().SQLEndTran(SQL_HANDLE_DBC, (0 == i % 2) ? SQL_COMMIT : SQL_ROLLBACK, nullptr);
        }
    };
    std::vector<std::future<void>> workers;
    workers.push_back(std::async(std::launch::async, [&] { prepares(first); }));
    workers.push_back(std::async(std::launch::async, [&] { prepares(second); }));
    workers.push_back(std::async(std::launch::async, ends));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (auto& worker : workers)
    {
        if (std::future_status::ready != worker.wait_until(deadline))
        {
            std::fprintf(stderr, "deadlock: the workers did not finish in time\n");
            std::fflush(stderr);
            std::_Exit(3);
        }
    }
    // Nothing cancels here, so each pair of prepare and execute must succeed: 2 times 300 makes
    // 600.
    EXPECT_EQ(2 * iterations, prepared.load());
    EXPECT_GT(EngineLog::Get().m_begins.load(), 0);
    // The worker that ends transactions may finish before the last implicit begin, so one more
    // commit is needed before the connection can be expected to have no transaction.
    EXPECT_EQ(SQL_SUCCESS, Conn().SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr));
    EXPECT_FALSE(Conn().IsTransactionInProgress());
    EXPECT_EQ(SQL_SUCCESS,
        Conn().SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_ON)),
            SQL_IS_UINTEGER));
}

} // namespace
} // namespace StatementTest
