// Several connections and statements used from several threads at once, some of them
// asynchronously; run under ThreadSanitizer by the tsan variant.
#include "Connected.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace OrvexTest {
namespace {

class ConcurrencyTest : public ConnectedTest
{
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

} // namespace
} // namespace OrvexTest
