// The statement states through the exported functions of the test driver: loaded directly for
// the calls a driver manager would intercept, and through unixODBC's driver manager for the
// main roads (exec-direct, prepare, execute, fetch, close, catalog, cancel).
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

#ifdef ORVEX_TEST_DRIVER

std::string Folder()
{
    const char* base = std::getenv("ORVEX_TEST_TMP");
    std::string folder = std::string((nullptr != base) ? base : "/tmp") + "/statement-exports-" + std::to_string(getpid());
    mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    return folder;
}

// The private configuration of the driver and of unixODBC, written once per process.
void PrepareEnvironment()
{
    static bool done = false;
    if (done)
    {
        return;
    }
    done = true;
    const std::string folder = Folder();
    std::ofstream(folder + "/orvex.ini") << "[Driver]\nERRORMESSAGESPATH=" << ORVEX_SOURCE_DIR
                                        << "/Messages\nOverrideDM=UnixODBC\nDRIVERMANAGERENCODING=UTF-16\n"
                                        << "ODBCInstLib=libodbcinst.so.2\n";
    std::ofstream(folder + "/odbcinst.ini") << "[OrvexStatementTest]\nDriver = " << ORVEX_TEST_DRIVER << "\n";
    std::ofstream(folder + "/odbc.ini") << "[statementtest]\nDriver = OrvexStatementTest\n";
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
}

// The ODBC functions of one library: the driver itself or the driver manager.
struct Api
{
    void* m_library = nullptr;
    SQLRETURN (*AllocHandle)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*) = nullptr;
    SQLRETURN (*FreeHandle)(SQLSMALLINT, SQLHANDLE) = nullptr;
    SQLRETURN (*SetEnvAttr)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN (*DriverConnectW)(SQLHDBC, SQLHWND, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*,
        SQLUSMALLINT) = nullptr;
    SQLRETURN (*Disconnect)(SQLHDBC) = nullptr;
    SQLRETURN (*ExecDirectW)(SQLHSTMT, SQLWCHAR*, SQLINTEGER) = nullptr;
    SQLRETURN (*PrepareW)(SQLHSTMT, SQLWCHAR*, SQLINTEGER) = nullptr;
    SQLRETURN (*Execute)(SQLHSTMT) = nullptr;
    SQLRETURN (*Fetch)(SQLHSTMT) = nullptr;
    SQLRETURN (*CloseCursor)(SQLHSTMT) = nullptr;
    SQLRETURN (*FreeStmt)(SQLHSTMT, SQLUSMALLINT) = nullptr;
    SQLRETURN (*RowCount)(SQLHSTMT, SQLLEN*) = nullptr;
    SQLRETURN (*NumResultCols)(SQLHSTMT, SQLSMALLINT*) = nullptr;
    SQLRETURN (*MoreResults)(SQLHSTMT) = nullptr;
    SQLRETURN (*Cancel)(SQLHSTMT) = nullptr;
    SQLRETURN (*GetDiagRecW)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLWCHAR*, SQLINTEGER*, SQLWCHAR*, SQLSMALLINT,
        SQLSMALLINT*) = nullptr;
    SQLRETURN (*TablesW)(SQLHSTMT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*,
        SQLSMALLINT) = nullptr;
    SQLRETURN (*SetCursorNameW)(SQLHSTMT, SQLWCHAR*, SQLSMALLINT) = nullptr;
    SQLRETURN (*SetStmtAttrW)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN (*ParamData)(SQLHSTMT, SQLPOINTER*) = nullptr;

    bool Load(const char* in_path)
    {
        m_library = dlopen(in_path, RTLD_NOW | RTLD_LOCAL);
        if (!m_library)
        {
            return false;
        }
        Resolve(AllocHandle, "SQLAllocHandle");
        Resolve(FreeHandle, "SQLFreeHandle");
        Resolve(SetEnvAttr, "SQLSetEnvAttr");
        Resolve(DriverConnectW, "SQLDriverConnectW");
        Resolve(Disconnect, "SQLDisconnect");
        Resolve(ExecDirectW, "SQLExecDirectW");
        Resolve(PrepareW, "SQLPrepareW");
        Resolve(Execute, "SQLExecute");
        Resolve(Fetch, "SQLFetch");
        Resolve(CloseCursor, "SQLCloseCursor");
        Resolve(FreeStmt, "SQLFreeStmt");
        Resolve(RowCount, "SQLRowCount");
        Resolve(NumResultCols, "SQLNumResultCols");
        Resolve(MoreResults, "SQLMoreResults");
        Resolve(Cancel, "SQLCancel");
        Resolve(GetDiagRecW, "SQLGetDiagRecW");
        Resolve(TablesW, "SQLTablesW");
        Resolve(SetCursorNameW, "SQLSetCursorNameW");
        Resolve(SetStmtAttrW, "SQLSetStmtAttrW");
        Resolve(ParamData, "SQLParamData");
        return true;
    }

    template <class F>
    void Resolve(F& out_function, const char* in_name)
    {
        out_function = reinterpret_cast<F>(dlsym(m_library, in_name));
        EXPECT_NE(nullptr, reinterpret_cast<void*>(out_function)) << in_name;
    }
};

std::vector<SQLWCHAR> W(const std::string& in_text)
{
    std::vector<SQLWCHAR> result(in_text.begin(), in_text.end());
    result.push_back(0);
    return result;
}

class Exported : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        PrepareEnvironment();
        // Only while this test's driver is made: the in-process tests use their own data store.
        setenv("ORVEX_TEST_FIXTURE", (std::string(ORVEX_SOURCE_DIR) + "/tests/odbc/statement/fixture.txt").c_str(), 1);
        setenv("ORVEXINI", (Folder() + "/orvex.ini").c_str(), 1);
        const bool throughDriverManager = GetParam();
        const std::string path = throughDriverManager ? std::string("libodbc.so.2") : std::string(ORVEX_TEST_DRIVER);
        if (!m_api.Load(path.c_str()))
        {
            GTEST_SKIP() << "cannot load " << path << ": " << dlerror();
        }
        ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env));
        ASSERT_EQ(SQL_SUCCESS, m_api.SetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
        ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc));
        std::vector<SQLWCHAR> text = W(throughDriverManager ? "DSN=statementtest;UID=u;PWD=p" : "DRIVER={OrvexStatementTest};UID=u;PWD=p");
        SQLWCHAR out[512];
        SQLSMALLINT outLength = 0;
        const SQLRETURN rc = m_api.DriverConnectW(m_dbc, nullptr, text.data(), SQL_NTS, out, 512, &outLength, SQL_DRIVER_NOPROMPT);
        ASSERT_TRUE(SQL_SUCCEEDED(rc)) << State(SQL_HANDLE_DBC, m_dbc);
        ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt));
    }

    void TearDown() override
    {
        if (m_stmt)
        {
            m_api.FreeHandle(SQL_HANDLE_STMT, m_stmt);
        }
        if (m_dbc)
        {
            m_api.Disconnect(m_dbc);
            m_api.FreeHandle(SQL_HANDLE_DBC, m_dbc);
        }
        if (m_env)
        {
            m_api.FreeHandle(SQL_HANDLE_ENV, m_env);
        }
        unsetenv("ORVEX_TEST_FIXTURE");
        unsetenv("ORVEXINI");
        // The library stays loaded: unloading a driver manager mid-process is not what applications do.
    }

    std::string State(SQLSMALLINT in_type, SQLHANDLE in_handle)
    {
        SQLWCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024];
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(m_api.GetDiagRecW(in_type, in_handle, 1, state, &native, message, 1024, &length)))
        {
            return "";
        }
        std::string text;
        for (int i = 0; i < 5 && state[i]; ++i)
        {
            text += static_cast<char>(state[i]);
        }
        return text;
    }

    std::string StmtState() { return State(SQL_HANDLE_STMT, m_stmt); }

    SQLRETURN ExecDirect(const std::string& in_sql)
    {
        std::vector<SQLWCHAR> text = W(in_sql);
        return m_api.ExecDirectW(m_stmt, text.data(), SQL_NTS);
    }

    Api m_api;
    SQLHANDLE m_env = nullptr;
    SQLHANDLE m_dbc = nullptr;
    SQLHANDLE m_stmt = nullptr;
};

TEST_P(Exported, MainRoads)
{
    // exec-direct of a row count, its count, the end of results.
    ASSERT_EQ(SQL_SUCCESS, ExecDirect("UPDATE items SET id = 0")) << StmtState();
    SQLLEN rowCount = 0;
    EXPECT_EQ(SQL_SUCCESS, m_api.RowCount(m_stmt, &rowCount));
    EXPECT_EQ(3, rowCount);
    EXPECT_EQ(SQL_NO_DATA, m_api.MoreResults(m_stmt));

    // exec-direct of a query: three rows, then no data; close.
    ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect("SELECT id FROM items"))) << StmtState();
    SQLSMALLINT columns = 0;
    EXPECT_EQ(SQL_SUCCESS, m_api.NumResultCols(m_stmt, &columns));
    EXPECT_EQ(1, columns);
    int rows = 0;
    while (SQL_SUCCEEDED(m_api.Fetch(m_stmt)))
    {
        ++rows;
    }
    EXPECT_EQ(3, rows);
    EXPECT_EQ(SQL_SUCCESS, m_api.CloseCursor(m_stmt));

    // prepare, execute twice, close in between.
    std::vector<SQLWCHAR> text = W("SELECT id FROM items");
    ASSERT_EQ(SQL_SUCCESS, m_api.PrepareW(m_stmt, text.data(), SQL_NTS)) << StmtState();
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(SQL_SUCCEEDED(m_api.Execute(m_stmt))) << StmtState();
        EXPECT_TRUE(SQL_SUCCEEDED(m_api.Fetch(m_stmt)));
        EXPECT_EQ(SQL_SUCCESS, m_api.FreeStmt(m_stmt, SQL_CLOSE));
    }

    // A failing text: its SQLSTATE, and the statement can run again.
    EXPECT_EQ(SQL_ERROR, ExecDirect("SELECT * FROM nowhere"));
    EXPECT_EQ("42S02", StmtState());
    EXPECT_TRUE(SQL_SUCCEEDED(ExecDirect("UPDATE items SET id = 0")));

    // A catalog function opens a cursor.
    EXPECT_TRUE(SQL_SUCCEEDED(m_api.TablesW(m_stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0))) << StmtState();
    EXPECT_EQ(SQL_NO_DATA, m_api.Fetch(m_stmt));
    EXPECT_EQ(SQL_SUCCESS, m_api.CloseCursor(m_stmt));
}

TEST_P(Exported, CancelFromAnotherThreadEndsABlockingExecution)
{
    std::future<SQLRETURN> running = std::async(std::launch::async, [&] { return ExecDirect("SELECT id FROM endless"); });
    // The execution is under way once it has not returned for a while.
    ASSERT_EQ(std::future_status::timeout, running.wait_for(std::chrono::milliseconds(300)));
    EXPECT_EQ(SQL_SUCCESS, m_api.Cancel(m_stmt));
    ASSERT_EQ(std::future_status::ready, running.wait_for(std::chrono::seconds(20)));
    EXPECT_EQ(SQL_ERROR, running.get());
    EXPECT_EQ("HY008", StmtState());
    // The statement is usable again.
    EXPECT_TRUE(SQL_SUCCEEDED(ExecDirect("UPDATE items SET id = 0")));
}

TEST_P(Exported, OutOfSequenceCalls)
{
    if (GetParam())
    {
        GTEST_SKIP() << "the driver manager answers these itself";
    }
    SQLLEN rowCount = 0;
    struct Case
    {
        const char* m_name;
        std::function<SQLRETURN()> m_call;
        SQLRETURN m_rc;
        const char* m_state;
    };
    const std::vector<Case> allocated = {
        {"SQLExecute", [&] { return m_api.Execute(m_stmt); }, SQL_ERROR, "HY010"},
        {"SQLFetch", [&] { return m_api.Fetch(m_stmt); }, SQL_ERROR, "HY010"},
        {"SQLRowCount", [&] { return m_api.RowCount(m_stmt, &rowCount); }, SQL_ERROR, "HY010"},
        {"SQLCloseCursor", [&] { return m_api.CloseCursor(m_stmt); }, SQL_ERROR, "24000"},
        {"SQLParamData", [&] { return m_api.ParamData(m_stmt, nullptr); }, SQL_ERROR, "HY010"},
        {"SQLMoreResults", [&] { return m_api.MoreResults(m_stmt); }, SQL_NO_DATA, ""},
        {"SQLExecDirectW length 0", [&] {
             std::vector<SQLWCHAR> text = W("x");
             return m_api.ExecDirectW(m_stmt, text.data(), 0);
         }, SQL_ERROR, "HY090"},
    };
    for (const Case& c : allocated)
    {
        EXPECT_EQ(c.m_rc, c.m_call()) << "S1 " << c.m_name;
        EXPECT_EQ(c.m_state, StmtState()) << "S1 " << c.m_name;
    }
    ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect("SELECT id FROM items")));
    std::vector<SQLWCHAR> name = W("C1");
    const std::vector<Case> cursor = {
        {"SQLExecDirectW", [&] { return ExecDirect("UPDATE items SET id = 0"); }, SQL_ERROR, "24000"},
        {"SQLExecute", [&] { return m_api.Execute(m_stmt); }, SQL_ERROR, "HY010"},
        {"SQLSetCursorNameW", [&] { return m_api.SetCursorNameW(m_stmt, name.data(), SQL_NTS); }, SQL_ERROR, "24000"},
        {"cursor type", [&] {
             return m_api.SetStmtAttrW(m_stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
         }, SQL_ERROR, "24000"},
        {"SQLParamData", [&] { return m_api.ParamData(m_stmt, nullptr); }, SQL_ERROR, "HY010"},
    };
    for (const Case& c : cursor)
    {
        EXPECT_EQ(c.m_rc, c.m_call()) << "S5 " << c.m_name;
        EXPECT_EQ(c.m_state, StmtState()) << "S5 " << c.m_name;
    }
    EXPECT_EQ(SQL_SUCCESS, m_api.CloseCursor(m_stmt));
    EXPECT_EQ(SQL_ERROR, m_api.CloseCursor(m_stmt));
    EXPECT_EQ("24000", StmtState());
}

INSTANTIATE_TEST_SUITE_P(Routes, Exported, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& in_info) { return in_info.param ? "UnixODBC" : "DirectLoad"; });

#else

TEST(Exported, NeedsTheTestDriver)
{
    GTEST_SKIP() << "the test program is built without the test driver's path";
}

#endif

} // namespace
