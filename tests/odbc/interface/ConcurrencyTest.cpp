// Several connections and statements used from several threads at once, some of them
// asynchronously; run under ThreadSanitizer by the tsan variant.
#include "Connected.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace OrvexTest {
namespace {

class ConcurrencyTest : public ConnectedTest
{
protected:
    // A reader (SQLGetData of column 1) and a fetcher (in_fetch) on one statement at once, each
    // in_calls times; a hang ends the program (with in_hang) instead of the suite. The count of
    // results that were neither success, SQL_NO_DATA nor SQL_ERROR.
    template <class Fetch>
    int ReadAndFetchTogether(SQLHSTMT in_statement, int in_calls, Fetch in_fetch, const char* in_hang)
    {
        std::atomic<int> done{0};
        std::atomic<int> unexpected{0};
        std::mutex doneLock;
        std::condition_variable doneSignal;
        const auto finish = [&] {
            std::lock_guard<std::mutex> lock(doneLock);
            ++done;
            doneSignal.notify_all();
        };
        const auto expected = [](SQLRETURN in_result) {
            return SQL_SUCCEEDED(in_result) || (SQL_NO_DATA == in_result) || (SQL_ERROR == in_result);
        };
        std::thread reader([&] {
            for (int i = 0; i < in_calls; ++i)
            {
                char cell[64];
                SQLLEN length = 0;
                unexpected += !expected(ORVEX_ODBC(SQLGetData)(in_statement, 1, SQL_C_CHAR, cell, sizeof(cell), &length));
            }
            finish();
        });
        std::thread fetcher([&] {
            for (int i = 0; i < in_calls; ++i)
            {
                unexpected += !expected(in_fetch());
            }
            finish();
        });
        {
            std::unique_lock<std::mutex> lock(doneLock);
            if (!doneSignal.wait_for(lock, std::chrono::seconds(120), [&] { return 2 == done; }))
            {
                std::fprintf(stderr, "%s\n", in_hang);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
        reader.join();
        fetcher.join();
        return unexpected.load();
    }
};

TEST_F(ConcurrencyTest, ThreadsWithTheirOwnConnectionsAndStatementsRunTogether)
{
    const int threadCount = 4;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back([&, t] {
            SQLHDBC connection = Connect();
            if (nullptr == connection)
            {
                ++failures;
                return;
            }
            SQLHSTMT statements[2] = {NewStatement(connection), NewStatement(connection)};
            if (0 != (t % 2))
            {
                ORVEX_ODBC(SQLSetStmtAttr)(statements[1], SQL_ATTR_ASYNC_ENABLE, reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0);
            }
            SQLCHAR text[] = "UPDATE people SET name = 'x'";
            for (int round = 0; round < 10; ++round)
            {
                for (SQLHSTMT statement : statements)
                {
                    SQLRETURN result;
                    while (SQL_STILL_EXECUTING == (result = ORVEX_ODBC(SQLExecDirect)(statement, text, SQL_NTS)))
                    {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                    SQLLEN rows = 0;
                    if ((SQL_SUCCESS != result) || (SQL_SUCCESS != ORVEX_ODBC(SQLRowCount)(statement, &rows)) || (3 != rows))
                    {
                        ++failures;
                    }
                }
            }
            for (SQLHSTMT statement : statements)
            {
                failures += (SQL_SUCCESS != ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
            }
            failures += (SQL_SUCCESS != ORVEX_ODBC(SQLDisconnect)(connection));
            failures += (SQL_SUCCESS != ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, connection));
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(0, failures.load());
}

TEST_F(ConcurrencyTest, TwoThreadsOnOneStatementTakeTurns)
{
    SQLHSTMT statement = NewStatement(m_connection);
    std::atomic<int> failures{0};
    auto work = [&] {
        SQLCHAR text[] = "UPDATE people SET name = 'x'";
        for (int round = 0; round < 20; ++round)
        {
            failures += (SQL_SUCCESS != ORVEX_ODBC(SQLExecDirect)(statement, text, SQL_NTS));
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
}

// Two threads make synchronous calls on one statement at once, SQLGetData on its direct road and
// SQLFetch through the dispatcher: each waits while the other's call holds the statement's call
// lock, and every end must wake the waiter (a lost wake-up hangs, which ends the program instead of
// the suite).
TEST_F(ConcurrencyTest, SynchronousCallsOnOneStatementFromTwoThreadsWakeEachOther)
{
    SQLHSTMT statement = NewStatement(m_connection);
    SQLCHAR text[] = "SELECT n, label FROM big";
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLExecDirect)(statement, text, SQL_NTS));
    EXPECT_EQ(0, ReadAndFetchTogether(statement, 3000, [&] { return ORVEX_ODBC(SQLFetch)(statement); },
                     "two synchronous calls on one statement waited for each other forever"));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
}

// One thread reads with SQLGetData (its direct road takes the statement's mark without the
// container lock) while another runs SQLFetch asynchronously on the same statement (its start takes
// the mark to register the task): a read either runs alone or is refused while a task is
// registered, nothing hangs (a mark that is not given back would), and the statement ends with no
// task left.
TEST_F(ConcurrencyTest, ReadsWithGetDataAndAsynchronousStartsOnOneStatementNeverOverlap)
{
    SQLHSTMT statement = NewStatement(m_connection);
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLSetStmtAttr)(statement, SQL_ATTR_ASYNC_ENABLE,
        reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
    const auto complete = [&](const auto& in_call) {
        SQLRETURN result;
        while (SQL_STILL_EXECUTING == (result = in_call()))
        {
            std::this_thread::yield();
        }
        return result;
    };
    SQLCHAR text[] = "SELECT n, label FROM big";
    ASSERT_EQ(SQL_SUCCESS, complete([&] { return ORVEX_ODBC(SQLExecDirect)(statement, text, SQL_NTS); }));
    ASSERT_EQ(SQL_SUCCESS, complete([&] { return ORVEX_ODBC(SQLFetch)(statement); }));
    const auto fetch = [&] { return complete([&] { return ORVEX_ODBC(SQLFetch)(statement); }); };
    EXPECT_EQ(0, ReadAndFetchTogether(statement, 2000, fetch,
                     "a read and an asynchronous start on one statement waited for each other forever"));
    // No task is left registered: a read, the attribute and the release go through.
    char cell[64];
    SQLLEN length = 0;
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetData)(statement, 2, SQL_C_CHAR, cell, sizeof(cell), &length));
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLSetStmtAttr)(statement, SQL_ATTR_ASYNC_ENABLE,
        reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_OFF), 0));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeStmt)(statement, SQL_CLOSE));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
}

// A watchdog thread cancels the statement over and over while the reader executes, fetches and
// reads every cell with SQLGetData: every cancel returns at once, and the reader either goes on,
// ends its current call with HY008, or finds the cursor that a cancel between two calls closed
// (HY010). A deadlock ends the program instead of hanging the suite.
TEST_F(ConcurrencyTest, CancelFromAnotherThreadWhileReadingWithGetDataNeverBlocks)
{
    SQLHSTMT statement = NewStatement(m_connection);
    std::atomic<bool> readerDone{false};
    std::atomic<int> cells{0};
    std::atomic<int> cancelled{0};
    std::atomic<int> wrong{0};
    std::atomic<int> refusedCancels{0};
    std::string wrongState;
    std::mutex doneLock;
    std::condition_variable doneSignal;
    bool allDone = false;

    std::thread reader([&] {
        SQLCHAR text[] = "SELECT n, label FROM big";
        for (int round = 0; round < 40; ++round)
        {
            SQLRETURN result = ORVEX_ODBC(SQLExecDirect)(statement, text, SQL_NTS);
            for (int row = 0; SQL_SUCCEEDED(result) && (row < 100); ++row)
            {
                result = ORVEX_ODBC(SQLFetch)(statement);
                for (SQLUSMALLINT column = 1; SQL_SUCCEEDED(result) && (column <= 2); ++column)
                {
                    char cell[64];
                    SQLLEN length = 0;
                    result = ORVEX_ODBC(SQLGetData)(statement, column, SQL_C_CHAR, cell, sizeof(cell), &length);
                    cells += SQL_SUCCEEDED(result);
                }
            }
            if (SQL_ERROR == result)
            {
                // A cancel landing after the failure leaves its record for this thread.
                const std::string state = State(SQL_HANDLE_STMT, statement);
                if (("HY008" == state) || ("HY010" == state))
                {
                    ++cancelled;
                }
                else if (0 == wrong++)
                {
                    wrongState = state + " " + Diagnostic(SQL_HANDLE_STMT, statement);
                }
            }
            ORVEX_ODBC(SQLFreeStmt)(statement, SQL_CLOSE);
        }
        readerDone = true;
    });
    std::thread watchdog([&] {
        // Each cancel waits for the reader to read a cell, so that cancels land in every call
        // after the execution (one after each failure would end every execution).
        int seen = -1;
        while (!readerDone)
        {
            const int now = cells;
            if (now != seen)
            {
                seen = now;
                refusedCancels += (SQL_SUCCESS != ORVEX_ODBC(SQLCancel)(statement));
            }
            std::this_thread::yield();
        }
        std::lock_guard<std::mutex> lock(doneLock);
        allDone = true;
        doneSignal.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(doneLock);
        if (!doneSignal.wait_for(lock, std::chrono::seconds(120), [&] { return allDone; }))
        {
            std::fprintf(stderr, "SQLCancel and SQLGetData deadlocked on one statement\n");
            std::fflush(stderr);
            std::_Exit(1);
        }
    }
    reader.join();
    watchdog.join();
    EXPECT_EQ(0, wrong.load()) << wrongState;
    EXPECT_EQ(0, refusedCancels.load());
    EXPECT_GT(cells.load(), 0);
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
}

// While one thread fetches rows one at a time and reads both cells of each with SQLGetData, the
// fetches finishing synchronously or asynchronously as the attribute stands, another thread turns
// SQL_ATTR_ASYNC_ENABLE on and off and cancels: every read after a fetch returns the fetched row's
// cells (or HY008 from a cancel), nothing hangs, and under ThreadSanitizer nothing races.
TEST_F(ConcurrencyTest, ReadsWithGetDataStayWholeWhileAnotherThreadTogglesAsyncAndCancels)
{
    SQLHSTMT statement = NewStatement(m_connection);
    const auto complete = [&](const auto& in_call) {
        SQLRETURN result;
        while (SQL_STILL_EXECUTING == (result = in_call()))
        {
            std::this_thread::yield();
        }
        return result;
    };
    std::atomic<bool> readerDone{false};
    std::atomic<int> rows{0};
    std::atomic<int> toggles[2] = {{0}, {0}};
    int wrong = 0;
    std::string firstWrong;
    const auto report = [&](const std::string& in_what) {
        if (0 == wrong++)
        {
            firstWrong = in_what;
        }
    };
    std::mutex doneLock;
    std::condition_variable doneSignal;
    int done = 0;
    const auto finish = [&] {
        std::lock_guard<std::mutex> lock(doneLock);
        ++done;
        doneSignal.notify_all();
    };

    // A call may fail only as a cancel makes it fail; its record is not read, since the toggler's
    // own calls on the handle clear and post the statement's records meanwhile.
    std::atomic<int> cancels{0};
    int errors = 0;
    const auto failed = [&](SQLRETURN in_result, const char* in_call) {
        ++errors;
        if (SQL_ERROR != in_result)
        {
            report(std::string(in_call) + " " + std::to_string(in_result));
        }
    };
    std::thread reader([&] {
        SQLCHAR text[] = "SELECT n, label FROM big";
        // Until both toggles have landed as well: on a loaded machine the toggler may not have
        // turned the attribute off yet when the first rows are read, and rounds cut short by its
        // cancels go by fast. Bounded by time, well inside the deadlock watch below.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const auto more = [&] {
            return (rows < 6000) || (0 == toggles[SQL_ASYNC_ENABLE_ON]) || (0 == toggles[SQL_ASYNC_ENABLE_OFF]);
        };
        while (more() && (std::chrono::steady_clock::now() < until))
        {
            if (SQL_SUCCEEDED(complete([&] { return ORVEX_ODBC(SQLExecDirect)(statement, text, SQL_NTS); })))
            {
                for (std::int64_t row = 0; row < 200; ++row)
                {
                    const SQLRETURN fetched = complete([&] { return ORVEX_ODBC(SQLFetch)(statement); });
                    if (!SQL_SUCCEEDED(fetched))
                    {
                        failed(fetched, "fetch");
                        break;
                    }
                    SQLBIGINT n = -1;
                    char label[64] = {};
                    SQLLEN length = 0;
                    const SQLRETURN first =
                        ORVEX_ODBC(SQLGetData)(statement, 1, SQL_C_SBIGINT, &n, sizeof(n), &length);
                    const SQLRETURN second = SQL_SUCCEEDED(first)
                        ? ORVEX_ODBC(SQLGetData)(statement, 2, SQL_C_CHAR, label, sizeof(label), &length)
                        : first;
                    if (!SQL_SUCCEEDED(second))
                    {
                        failed(second, "read");
                        break;
                    }
                    const std::string expected = "r" + std::to_string(row) + "c1";
                    if ((row * 10 != n) || (expected != std::string(label).substr(0, expected.size())))
                    {
                        report("row " + std::to_string(row) + " read " + std::to_string(n) + " " + label);
                    }
                    ++rows;
                    // A moment with no call in flight, where the toggler's attribute can land: on
                    // one processor it runs only while this thread waits, and a started call
                    // refuses it.
                    std::this_thread::yield();
                }
            }
            complete([&] { return ORVEX_ODBC(SQLFreeStmt)(statement, SQL_CLOSE); });
        }
        readerDone = true;
        finish();
    });
    std::thread toggler([&] {
        SQLULEN on = SQL_ASYNC_ENABLE_ON;
        for (unsigned i = 0; !readerDone; ++i)
        {
            // Refused with HY010 while a started fetch is not collected: tried again until it lands.
            if (SQL_SUCCESS == ORVEX_ODBC(SQLSetStmtAttr)(statement, SQL_ATTR_ASYNC_ENABLE,
                    reinterpret_cast<SQLPOINTER>(on), 0))
            {
                ++toggles[on];
                on = (SQL_ASYNC_ENABLE_ON == on) ? SQL_ASYNC_ENABLE_OFF : SQL_ASYNC_ENABLE_ON;
            }
            if (0 == i % 16)
            {
                ORVEX_ODBC(SQLCancel)(statement);
                ++cancels;
            }
            std::this_thread::yield();
        }
        finish();
    });
    {
        std::unique_lock<std::mutex> lock(doneLock);
        if (!doneSignal.wait_for(lock, std::chrono::seconds(120), [&] { return 2 == done; }))
        {
            std::fprintf(stderr, "SQLGetData, SQLFetch and SQL_ATTR_ASYNC_ENABLE deadlocked on one statement\n");
            std::fflush(stderr);
            std::_Exit(1);
        }
    }
    reader.join();
    toggler.join();
    EXPECT_EQ(0, wrong) << firstWrong;
    EXPECT_LE(errors, cancels.load());
    EXPECT_GT(rows.load(), 0);
    EXPECT_GT(toggles[SQL_ASYNC_ENABLE_ON].load(), 0);
    EXPECT_GT(toggles[SQL_ASYNC_ENABLE_OFF].load(), 0);
    EXPECT_EQ(SQL_SUCCESS, complete([&] { return ORVEX_ODBC(SQLFreeStmt)(statement, SQL_CLOSE); }));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
}

// With handle validation on, so that a call after the free finds no statement.
class FreeWhileRunningTest : public ConcurrencyTest
{
protected:
    std::string Settings() const override { return "EnableODBCHandleValidation=1"; }
};

// SQLFreeHandle on a statement while another thread's execution runs on it waits for that call:
// the execution ends as it would have, the statement goes after it, and the handle is then invalid.
TEST_F(FreeWhileRunningTest, FreeingAStatementWaitsForTheCallAnotherThreadRunsOnIt)
{
    SQLHSTMT statement = NewStatement(m_connection);
    const std::string sql = "SELECT id FROM slow";
    const std::size_t before = Executions(sql);
    SQLRETURN executed = SQL_ERROR;
    std::thread runner([&] {
        SQLCHAR text[] = "SELECT id FROM slow";
        executed = ORVEX_ODBC(SQLExecDirect)(statement, text, SQL_NTS);
    });
    // The data store notes the statement when it starts running.
    const bool running = WaitForExecutions(sql, before + 1);
    EXPECT_TRUE(running);
    const SQLRETURN freed = ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement);
    runner.join();
    EXPECT_EQ(SQL_SUCCESS, freed);
    EXPECT_EQ(SQL_SUCCESS, executed);
    SQLSMALLINT columns = 0;
    EXPECT_EQ(SQL_INVALID_HANDLE, ORVEX_ODBC(SQLNumResultCols)(statement, &columns));
}

} // namespace
} // namespace OrvexTest
