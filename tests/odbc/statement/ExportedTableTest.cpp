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
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

#ifdef ORVEX_TEST_DRIVER

// The process id keeps test programs that run side by side apart: process 42 without
// ORVEX_TEST_TMP gets /tmp/statement-exports-42. Repeated calls in one process give the same path.
std::string Folder()
{
    const char* base = std::getenv("ORVEX_TEST_TMP");
    std::string folder = std::string((nullptr != base) ? base : "/tmp") + "/statement-exports-" + std::to_string(getpid());
    // mkdir makes one level at a time, so the base folder comes first. Its result is ignored,
    // because a folder that exists already is no error here.
    mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    return folder;
}

// The private configuration of the driver and of unixODBC, written once per process.
void PrepareEnvironment()
{
    // Later tests in the process find the files and the variables as the first call left them.
    static bool done = false;
    if (done)
    {
        return;
    }
    done = true;
    const std::string folder = Folder();
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the file
    // is complete before a library reads it.
    std::ofstream(folder + "/orvex.ini") << "[Driver]\nERRORMESSAGESPATH=" << ORVEX_SOURCE_DIR
                                        << "/Messages\nOverrideDM=UnixODBC\nDRIVERMANAGERENCODING=UTF-16\n"
                                        << "ODBCInstLib=libodbcinst.so.2\n";
    // The names form a chain: the data source statementtest in odbc.ini names the driver
    // OrvexStatementTest, and odbcinst.ini gives that driver's path. The connection strings in the
    // tests use the same two names.
    std::ofstream(folder + "/odbcinst.ini") << "[OrvexStatementTest]\nDriver = " << ORVEX_TEST_DRIVER << "\n";
    std::ofstream(folder + "/odbc.ini") << "[statementtest]\nDriver = OrvexStatementTest\n";
    // unixODBC looks for the file named by ODBCSYSINI and ODBCINSTINI together, while ODBCINI
    // holds a whole path. They are set before the library is loaded, so that the machine's own
    // configuration is not used.
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
}

// The ODBC functions of one library: the driver itself or the driver manager.
struct Api
{
    // The pointers below stay null until Load has run. Calls without a pointer here go through Get
    // by name.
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

    // Returns false only when the library itself can't be opened. A missing export is recorded as
    // a test failure by Resolve, and loading goes on, so that one run names every missing
    // function.
    bool Load(const char* in_path)
    {
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test.
        // RTLD_LOCAL keeps the exports out of the global lookup, which matters because the driver
        // and the driver manager export the same names.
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

    // Any export by name, typed by the unixODBC prototype.
    template <class F>
    F* Get(const char* in_name) const
    {
        // F is a function type here, such as decltype(::SQLGetData), so the result is F*. A
        // missing name is recorded as a failure and gives null.
        F* function = reinterpret_cast<F*>(dlsym(m_library, in_name));
        EXPECT_NE(nullptr, reinterpret_cast<void*>(function)) << in_name;
        return function;
    }

    // F is deduced from the member passed in and is a pointer type already, unlike the F of Get.
    template <class F>
    void Resolve(F& out_function, const char* in_name)
    {
        out_function = reinterpret_cast<F>(dlsym(m_library, in_name));
        EXPECT_NE(nullptr, reinterpret_cast<void*>(out_function)) << in_name;
    }
};

// Makes one unit of each char, which is right for ASCII text only. The zero at the end is what
// SQL_NTS relies on, and the result is a vector because the ODBC functions take a pointer to
// non-const text.
std::vector<SQLWCHAR> W(const std::string& in_text)
{
    std::vector<SQLWCHAR> result(in_text.begin(), in_text.end());
    result.push_back(0);
    return result;
}

// The parameter chooses the route: false loads the test driver directly, true loads unixODBC's
// driver manager, which then loads the driver. Each test gets its own environment, connection and
// statement.
class Exported : public ::testing::TestWithParam<bool>
{
protected:
    // The handles are made from the outside in: environment, connection, statement. A failed
    // assertion or a skip leaves the later ones null, and TearDown, which runs in either case,
    // relies on that.
    void SetUp() override
    {
        PrepareEnvironment();
        // Only while this test's driver is made: the in-process tests use their own data store.
        setenv("ORVEX_TEST_FIXTURE", (std::string(ORVEX_SOURCE_DIR) + "/tests/odbc/statement/fixture.txt").c_str(), 1);
        setenv("ORVEXINI", (Folder() + "/orvex.ini").c_str(), 1);
        const bool throughDriverManager = GetParam();
        const std::string path = throughDriverManager ? std::string("libodbc.so.2") : std::string(ORVEX_TEST_DRIVER);
        // A machine without the driver manager skips these tests instead of failing them.
        if (!m_api.Load(path.c_str()))
        {
            GTEST_SKIP() << "cannot load " << path << ": " << dlerror();
        }
        ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env));
        // The version must be set before a connection is allocated, or the allocation is refused
        // as out of sequence. The number travels in the pointer argument itself.
        ASSERT_EQ(SQL_SUCCESS, m_api.SetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
        ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc));
        // The driver manager finds the driver through the data source name. A driver loaded
        // directly has no need of that lookup and gets a DRIVER= string.
        std::vector<SQLWCHAR> text = W(throughDriverManager ? "DSN=statementtest;UID=u;PWD=p" : "DRIVER={OrvexStatementTest};UID=u;PWD=p");
        SQLWCHAR out[512];
        SQLSMALLINT outLength = 0;
        const SQLRETURN rc = m_api.DriverConnectW(m_dbc, nullptr, text.data(), SQL_NTS, out, 512, &outLength, SQL_DRIVER_NOPROMPT);
        ASSERT_TRUE(SQL_SUCCEEDED(rc)) << State(SQL_HANDLE_DBC, m_dbc);
        ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt));
    }

    // Frees from the inside out: the statement, the connection once it is disconnected, then the
    // environment. A test that has lost its statement must set m_stmt to null first.
    void TearDown() override
    {
        if (m_stmt)
        {
            m_api.FreeHandle(SQL_HANDLE_STMT, m_stmt);
        }
        if (m_dbc)
        {
            // The result is not checked: the connection may never have been made, or the test may
            // have closed it already.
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

    // Gives the SQLSTATE of the handle's first diagnostic record, or an empty string when there is
    // none. Reading a record does not remove it, but the next ODBC call on the handle does, so
    // State must directly follow the call in question.
    std::string State(SQLSMALLINT in_type, SQLHANDLE in_handle)
    {
        // Five characters and the terminator.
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

    // The wide copy lives until the call returns, also when the call blocks.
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

// Takes the type from the header's prototype and the export's name from the same token, so the two
// can't drift apart.
#define ODBC_FN(name) (m_api.Get<decltype(::name)>(#name))

// One statement handle goes through all the stages, so each stage must leave it in a state from
// which the next may start.
TEST_P(Exported, MainRoads)
{
    // exec-direct of a row count, its count, the end of results.
    ASSERT_EQ(SQL_SUCCESS, ExecDirect("UPDATE items SET id = 0")) << StmtState();
    SQLLEN rowCount = 0;
    EXPECT_EQ(SQL_SUCCESS, m_api.RowCount(m_stmt, &rowCount));
    EXPECT_EQ(3, rowCount);
    // With no further result the statement leaves its executed state, and the query below can run
    // without a close.
    EXPECT_EQ(SQL_NO_DATA, m_api.MoreResults(m_stmt));

    // exec-direct of a query: three rows, then no data; close.
    ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect("SELECT id FROM items"))) << StmtState();
    SQLSMALLINT columns = 0;
    EXPECT_EQ(SQL_SUCCESS, m_api.NumResultCols(m_stmt, &columns));
    EXPECT_EQ(1, columns);
    int rows = 0;
    // Any code other than success ends the loop. The count of three shows that no row was lost to
    // an early error.
    while (SQL_SUCCEEDED(m_api.Fetch(m_stmt)))
    {
        ++rows;
    }
    EXPECT_EQ(3, rows);
    // Reading to the end does not close the cursor, so the close still succeeds.
    EXPECT_EQ(SQL_SUCCESS, m_api.CloseCursor(m_stmt));

    // prepare, execute twice, close in between.
    std::vector<SQLWCHAR> text = W("SELECT id FROM items");
    ASSERT_EQ(SQL_SUCCESS, m_api.PrepareW(m_stmt, text.data(), SQL_NTS)) << StmtState();
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(SQL_SUCCEEDED(m_api.Execute(m_stmt))) << StmtState();
        EXPECT_TRUE(SQL_SUCCEEDED(m_api.Fetch(m_stmt)));
        // Closes the cursor but keeps the prepared text; the second round runs it without another
        // prepare.
        EXPECT_EQ(SQL_SUCCESS, m_api.FreeStmt(m_stmt, SQL_CLOSE));
    }

    // A failing text: its SQLSTATE, and the statement can run again.
    EXPECT_EQ(SQL_ERROR, ExecDirect("SELECT * FROM nowhere"));
    // The SQLSTATE for a table that was not found.
    EXPECT_EQ("42S02", StmtState());
    EXPECT_TRUE(SQL_SUCCEEDED(ExecDirect("UPDATE items SET id = 0")));

    // A catalog function opens a cursor.
    EXPECT_TRUE(SQL_SUCCEEDED(m_api.TablesW(m_stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0))) << StmtState();
    // The result is empty, yet the cursor is open and must be closed.
    EXPECT_EQ(SQL_NO_DATA, m_api.Fetch(m_stmt));
    EXPECT_EQ(SQL_SUCCESS, m_api.CloseCursor(m_stmt));
}

// The query on the table endless does not return by itself, so only the cancel can end it.
TEST_P(Exported, CancelFromAnotherThreadEndsABlockingExecution)
{
    std::future<SQLRETURN> running = std::async(std::launch::async, [&] { return ExecDirect("SELECT id FROM endless"); });
    // The execution is under way once it has not returned for a while.
    ASSERT_EQ(std::future_status::timeout, running.wait_for(std::chrono::milliseconds(300)));
    // Made on the handle that the other thread is still using, which ODBC allows for this
    // function.
    EXPECT_EQ(SQL_SUCCESS, m_api.Cancel(m_stmt));
    ASSERT_EQ(std::future_status::ready, running.wait_for(std::chrono::seconds(20)));
    EXPECT_EQ(SQL_ERROR, running.get());
    // HY008 stands for a cancelled operation. It is read after get, when the other thread no
    // longer works on the handle.
    EXPECT_EQ("HY008", StmtState());
    // The statement is usable again.
    EXPECT_TRUE(SQL_SUCCEEDED(ExecDirect("UPDATE items SET id = 0")));
}

// The same answers whether the driver or the driver manager gives them.
TEST_P(Exported, OutOfSequenceCalls)
{
    // The lambdas in both tables write to these through references, so they must live as long as
    // the tables.
    SQLLEN rowCount = 0;
    SQLSMALLINT number = 0;
    SQLINTEGER value = 0;
    SQLULEN rowNumber = 0;
    // One call and its expected answer. An empty m_state means that the call leaves no diagnostic
    // record.
    struct Case
    {
        const char* m_name;
        std::function<SQLRETURN()> m_call;
        SQLRETURN m_rc;
        const char* m_state;
    };
    // S1: the statement is allocated and has no text yet. No row may change that, since the rows
    // share one statement and each expects to start from S1.
    const std::vector<Case> allocated = {
        {"SQLExecute", [&] { return m_api.Execute(m_stmt); }, SQL_ERROR, "HY010"},
        {"SQLFetch", [&] { return m_api.Fetch(m_stmt); }, SQL_ERROR, "HY010"},
        {"SQLRowCount", [&] { return m_api.RowCount(m_stmt, &rowCount); }, SQL_ERROR, "HY010"},
        {"SQLCloseCursor", [&] { return m_api.CloseCursor(m_stmt); }, SQL_ERROR, "24000"},
        {"SQLParamData", [&] { return m_api.ParamData(m_stmt, nullptr); }, SQL_ERROR, "HY010"},
        {"SQLMoreResults", [&] { return m_api.MoreResults(m_stmt); }, SQL_NO_DATA, ""},
        {"SQLExecDirectW length 0", [&] {
             // The text pointer is good, so the refusal is due to the length 0 alone.
             std::vector<SQLWCHAR> text = W("x");
             return m_api.ExecDirectW(m_stmt, text.data(), 0);
         }, SQL_ERROR, "HY090"},
        {"SQLColAttributeW", [&] { return ODBC_FN(SQLColAttributeW)(m_stmt, 1, SQL_DESC_TYPE, nullptr, 0, nullptr, &rowCount); },
            SQL_ERROR, "HY010"},
        {"SQLDescribeColW", [&] { return ODBC_FN(SQLDescribeColW)(m_stmt, 1, nullptr, 0, nullptr, &number, nullptr, nullptr, nullptr); },
            SQL_ERROR, "HY010"},
        {"SQLDescribeParam", [&] { return ODBC_FN(SQLDescribeParam)(m_stmt, 1, &number, nullptr, nullptr, nullptr); },
            SQL_ERROR, "HY010"},
        {"SQLFetchScroll", [&] { return ODBC_FN(SQLFetchScroll)(m_stmt, SQL_FETCH_NEXT, 0); }, SQL_ERROR, "HY010"},
        {"SQLGetData", [&] { return ODBC_FN(SQLGetData)(m_stmt, 1, SQL_C_SLONG, &value, 0, &rowCount); }, SQL_ERROR,
            "HY010"},
        {"SQLNumParams", [&] { return ODBC_FN(SQLNumParams)(m_stmt, &number); }, SQL_ERROR, "HY010"},
        {"SQLNumResultCols", [&] { return m_api.NumResultCols(m_stmt, &number); }, SQL_ERROR, "HY010"},
        {"SQLSetPos", [&] { return ODBC_FN(SQLSetPos)(m_stmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE); }, SQL_ERROR, "HY010"},
        {"SQLPutData", [&] { return ODBC_FN(SQLPutData)(m_stmt, &value, 0); }, SQL_ERROR, "HY010"},
        {"SQLGetStmtAttrW(ROW_NUMBER)", [&] {
             // A row number exists only while a cursor stands on a row, so the answer is 24000, an
             // invalid cursor state.
             return ODBC_FN(SQLGetStmtAttrW)(m_stmt, SQL_ATTR_ROW_NUMBER, &rowNumber, 0, nullptr);
         }, SQL_ERROR, "24000"},
        {"cursor type", [&] {
             // The one row that succeeds with a setting: the cursor type may change as long as
             // nothing is prepared or open. The S5 table makes the same call and expects 24000.
             return m_api.SetStmtAttrW(m_stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
         }, SQL_SUCCESS, ""},
    };
    for (const Case& c : allocated)
    {
        // The call and the reading of its SQLSTATE are separate statements, so their order is
        // fixed.
        EXPECT_EQ(c.m_rc, c.m_call()) << "S1 " << c.m_name;
        EXPECT_EQ(c.m_state, StmtState()) << "S1 " << c.m_name;
    }
    // S5: a cursor is open but nothing has been fetched, which is why SQLGetData is refused below.
    ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect("SELECT id FROM items")));
    std::vector<SQLWCHAR> name = W("C1");
    // Once the driver has refused SQLPrepare or SQLExecute on the open cursor, the driver manager
    // no longer counts the cursor as open and answers SQLCloseCursor itself: those rows come last.
    const bool dm = GetParam();
    const std::vector<Case> cursor = {
        {"SQLExecDirectW", [&] { return ExecDirect("UPDATE items SET id = 0"); }, SQL_ERROR, "24000"},
        {"SQLSetCursorNameW", [&] { return m_api.SetCursorNameW(m_stmt, name.data(), SQL_NTS); }, SQL_ERROR, "24000"},
        {"cursor type", [&] {
             return m_api.SetStmtAttrW(m_stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
         }, SQL_ERROR, "24000"},
        {"SQLParamData", [&] { return m_api.ParamData(m_stmt, nullptr); }, SQL_ERROR, "HY010"},
        {"SQLDescribeParam", [&] { return ODBC_FN(SQLDescribeParam)(m_stmt, 1, &number, nullptr, nullptr, nullptr); },
            SQL_ERROR, "HY010"},
        {"SQLGetData before a fetch", [&] { return ODBC_FN(SQLGetData)(m_stmt, 1, SQL_C_SLONG, &value, 0, &rowCount); },
            SQL_ERROR, "24000"},
        {"SQLGetStmtAttrW(ROW_NUMBER)", [&] {
             return ODBC_FN(SQLGetStmtAttrW)(m_stmt, SQL_ATTR_ROW_NUMBER, &rowNumber, 0, nullptr);
         }, SQL_ERROR, "24000"},
        {"SQLSetPos", [&] { return ODBC_FN(SQLSetPos)(m_stmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE); }, SQL_ERROR, "24000"},
        {"SQLColAttributeW", [&] { return ODBC_FN(SQLColAttributeW)(m_stmt, 1, SQL_DESC_TYPE, nullptr, 0, nullptr, &rowCount); },
            SQL_SUCCESS, ""},
        {"SQLTablesW", [&] { return m_api.TablesW(m_stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }, SQL_ERROR,
            "24000"},
        {"SQLPrepareW", [&] {
             std::vector<SQLWCHAR> text = W("UPDATE items SET id = 0");
             return m_api.PrepareW(m_stmt, text.data(), SQL_NTS);
         }, SQL_ERROR, "24000"},
        {"SQLExecute", [&] { return m_api.Execute(m_stmt); }, SQL_ERROR, "HY010"},
    };
    // Each refused call must leave the cursor open; the close after the loop depends on it.
    for (const Case& c : cursor)
    {
        EXPECT_EQ(c.m_rc, c.m_call()) << "S5 " << c.m_name;
        EXPECT_EQ(c.m_state, StmtState()) << "S5 " << c.m_name;
    }
    if (dm)
    {
        EXPECT_EQ(SQL_ERROR, m_api.CloseCursor(m_stmt));
        EXPECT_EQ("24000", StmtState());
        // SQL_CLOSE, unlike SQLCloseCursor, is no error without an open cursor, so it gets through
        // where the close was just refused.
        EXPECT_EQ(SQL_SUCCESS, m_api.FreeStmt(m_stmt, SQL_CLOSE));
    }
    else
    {
        EXPECT_EQ(SQL_SUCCESS, m_api.CloseCursor(m_stmt)) << StmtState();
    }
    // Both routes meet again here: the cursor is gone, and another close is an invalid cursor
    // state.
    EXPECT_EQ(SQL_ERROR, m_api.CloseCursor(m_stmt));
    EXPECT_EQ("24000", StmtState());
}


// The prepared, executed and cursor states, function by function: each row's return code and
// SQLSTATE, the state unchanged unless the row says where it goes.
TEST_P(Exported, PreparedExecutedAndCursorStates)
{
    SQLSMALLINT number = 0;
    SQLLEN numeric = 0;
    SQLINTEGER slong = 0;
    SQLULEN rowNumber = 0;
    SQLLEN rowCount = 0;
    SQLWCHAR name[32];
    std::vector<SQLWCHAR> cursorName = W("C1");
    std::vector<SQLWCHAR> update = W("UPDATE items SET id = 0");
    // The buffer's size is given in bytes here: 32 units of two bytes make 64. SQLDescribeColW
    // below counts characters and gets 32 for the same buffer.
    const auto colAttribute = [&](SQLUSMALLINT in_field) {
        return ODBC_FN(SQLColAttributeW)(m_stmt, 1, in_field, name, sizeof(name), &number, &numeric);
    };
    const auto describeCol = [&] { return ODBC_FN(SQLDescribeColW)(m_stmt, 1, name, 32, &number, &number, nullptr, &number, &number); };
    const auto cursorType = [&] {
        return m_api.SetStmtAttrW(m_stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
    };
    const auto rowNumberAttr = [&] { return ODBC_FN(SQLGetStmtAttrW)(m_stmt, SQL_ATTR_ROW_NUMBER, &rowNumber, 0, nullptr); };
    // Without a rowset size set, one row is fetched at a time, so one status element is enough.
    const auto extendedFetch = [&] {
        SQLULEN rows = 0;
        SQLUSMALLINT status[1];
        return ODBC_FN(SQLExtendedFetch)(m_stmt, SQL_FETCH_NEXT, 0, &rows, status);
    };
    const auto getData = [&] { return ODBC_FN(SQLGetData)(m_stmt, 1, SQL_C_SLONG, &slong, 0, &numeric); };
    const auto setPos = [&] { return ODBC_FN(SQLSetPos)(m_stmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE); };
    // No positioned operation is supported; an update never asks for data at execution. The
    // driver manager answers IM001 itself, since SQLGetFunctions reports SQLSetPos unsupported.
    const char* const noSetPos = GetParam() ? "IM001" : "HY109";
    // Differs from setPos in the operation only. The tables use both, to show that an update is
    // refused just as positioning is.
    const auto setPosUpdate = [&] { return ODBC_FN(SQLSetPos)(m_stmt, 1, SQL_UPDATE, SQL_LOCK_NO_CHANGE); };
    const auto describeParam = [&] { return ODBC_FN(SQLDescribeParam)(m_stmt, 1, &number, nullptr, &number, &number); };
    // A length of 0 is enough: these tables expect the call to be refused for its place in the
    // sequence.
    const auto putData = [&] { return ODBC_FN(SQLPutData)(m_stmt, name, 0); };
    struct Row
    {
        const char* m_name;
        std::function<SQLRETURN()> m_call;
        SQLRETURN m_rc;
        const char* m_state;
    };
    // Runs the rows in order on the shared statement. Some rows move it to another state on
    // purpose, so a row can't be moved or dropped without checking those after it.
    const auto run = [&](const char* in_stateName, const std::vector<Row>& in_rows) {
        for (const Row& row : in_rows)
        {
            EXPECT_EQ(row.m_rc, row.m_call()) << in_stateName << " " << row.m_name << " " << StmtState();
            EXPECT_EQ(row.m_state, StmtState()) << in_stateName << " " << row.m_name;
        }
    };

    // S2: a prepared row count.
    ASSERT_EQ(SQL_SUCCESS, m_api.PrepareW(m_stmt, update.data(), SQL_NTS)) << StmtState();
    // The prepared text is an update and has no columns. Asking about a column gives 07005, while
    // the COUNT field and SQLNumResultCols need no column and succeed. Whatever needs an execution
    // is out of sequence, HY010.
    run("S2", {
        {"SQLCloseCursor", [&] { return m_api.CloseCursor(m_stmt); }, SQL_ERROR, "24000"},
        {"SQLDescribeColW", describeCol, SQL_ERROR, "07005"},
        {"SQLColAttributeW(NAME)", [&] { return colAttribute(SQL_DESC_NAME); }, SQL_ERROR, "07005"},
        {"SQLColAttributeW(COUNT)", [&] { return colAttribute(SQL_DESC_COUNT); }, SQL_SUCCESS, ""},
        {"SQLFetch", [&] { return m_api.Fetch(m_stmt); }, SQL_ERROR, "HY010"},
        {"SQLFetchScroll", [&] { return ODBC_FN(SQLFetchScroll)(m_stmt, SQL_FETCH_NEXT, 0); }, SQL_ERROR, "HY010"},
        {"SQLExtendedFetch", extendedFetch, SQL_ERROR, "HY010"},
        {"SQLGetData", getData, SQL_ERROR, "HY010"},
        {"SQLRowCount", [&] { return m_api.RowCount(m_stmt, &numeric); }, SQL_ERROR, "HY010"},
        {"SQLSetPos", setPos, SQL_ERROR, "HY010"},
        {"SQLParamData", [&] { return m_api.ParamData(m_stmt, nullptr); }, SQL_ERROR, "HY010"},
        {"SQLPutData", putData, SQL_ERROR, "HY010"},
        {"SQLMoreResults", [&] { return m_api.MoreResults(m_stmt); }, SQL_NO_DATA, ""},
        {"SQLSetStmtAttrW(CURSOR_TYPE)", cursorType, SQL_ERROR, "HY011"},
        {"SQLGetStmtAttrW(ROW_NUMBER)", rowNumberAttr, SQL_ERROR, "24000"},
        {"SQLNumParams", [&] { return ODBC_FN(SQLNumParams)(m_stmt, &number); }, SQL_SUCCESS, ""},
        {"SQLNumResultCols", [&] { return m_api.NumResultCols(m_stmt, &number); }, SQL_SUCCESS, ""},
        {"SQLPrepareW(null)", [&] { return m_api.PrepareW(m_stmt, nullptr, SQL_NTS); }, SQL_ERROR, "HY009"},
        // The prepared text survived the argument error: S2 to S4.
        {"SQLExecute", [&] { return m_api.Execute(m_stmt); }, SQL_SUCCESS, ""},
    });

    // S4: the executed row count of a prepared statement.
    run("S4", {
        {"SQLFetch", [&] { return m_api.Fetch(m_stmt); }, SQL_ERROR, "24000"},
        {"SQLFetchScroll", [&] { return ODBC_FN(SQLFetchScroll)(m_stmt, SQL_FETCH_NEXT, 0); }, SQL_ERROR, "24000"},
        {"SQLExtendedFetch", extendedFetch, SQL_ERROR, "24000"},
        {"SQLGetData", getData, SQL_ERROR, "24000"},
        {"SQLDescribeColW", describeCol, SQL_ERROR, "24000"},
        {"SQLColAttributeW(NAME)", [&] { return colAttribute(SQL_DESC_NAME); }, SQL_ERROR, "07005"},
        {"SQLSetCursorNameW", [&] { return m_api.SetCursorNameW(m_stmt, cursorName.data(), SQL_NTS); }, SQL_ERROR,
            "24000"},
        {"SQLSetPos", setPos, SQL_ERROR, "24000"},
        {"SQLSetStmtAttrW(CURSOR_TYPE)", cursorType, SQL_ERROR, "24000"},
        {"SQLGetStmtAttrW(ROW_NUMBER)", rowNumberAttr, SQL_ERROR, "24000"},
        {"SQLCloseCursor", [&] { return m_api.CloseCursor(m_stmt); }, SQL_ERROR, "24000"},
        {"SQLDescribeParam", describeParam, SQL_ERROR, "HY010"},
        {"SQLParamData", [&] { return m_api.ParamData(m_stmt, nullptr); }, SQL_ERROR, "HY010"},
        {"SQLRowCount", [&] { return m_api.RowCount(m_stmt, &rowCount); }, SQL_SUCCESS, ""},
        {"SQLExecute again", [&] { return m_api.Execute(m_stmt); }, SQL_SUCCESS, ""},
        // No more results: back to S2, where the text runs again.
        {"SQLMoreResults", [&] { return m_api.MoreResults(m_stmt); }, SQL_NO_DATA, ""},
        {"SQLRowCount in S2", [&] { return m_api.RowCount(m_stmt, &numeric); }, SQL_ERROR, "HY010"},
        {"SQLExecute from S2", [&] { return m_api.Execute(m_stmt); }, SQL_SUCCESS, ""},
        // Closed: S2 again.
        {"SQLFreeStmt(CLOSE)", [&] { return m_api.FreeStmt(m_stmt, SQL_CLOSE); }, SQL_SUCCESS, ""},
        {"SQLFetch in S2", [&] { return m_api.Fetch(m_stmt); }, SQL_ERROR, "HY010"},
    });
    // Only the SQLRowCount row of the S4 table writes this variable. The later row, which fails,
    // uses numeric and so leaves the 3 in place.
    EXPECT_EQ(3, rowCount);

    // S6: a direct query after one fetch; S7 after an extended fetch.
    ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect("SELECT id FROM items"))) << StmtState();
    // Moves onto the first of the three rows. The S6 table then fetches two more with success, and
    // the fetch after them finds no data.
    ASSERT_TRUE(SQL_SUCCEEDED(m_api.Fetch(m_stmt))) << StmtState();
    run("S6", {
        {"SQLExtendedFetch", extendedFetch, SQL_ERROR, "HY010"},
        {"SQLSetCursorNameW", [&] { return m_api.SetCursorNameW(m_stmt, cursorName.data(), SQL_NTS); }, SQL_ERROR,
            "24000"},
        {"SQLSetStmtAttrW(CURSOR_TYPE)", cursorType, SQL_ERROR, "24000"},
        {"SQLDescribeParam", describeParam, SQL_ERROR, "HY010"},
        {"SQLPutData", putData, SQL_ERROR, "HY010"},
        {"SQLGetStmtAttrW(ROW_NUMBER)", rowNumberAttr, SQL_SUCCESS, ""},
        {"SQLColAttributeW(NAME)", [&] { return colAttribute(SQL_DESC_NAME); }, SQL_SUCCESS, ""},
        {"SQLDescribeColW", describeCol, SQL_SUCCESS, ""},
        {"SQLSetPos(POSITION) on a row", setPos, SQL_ERROR, noSetPos},
        {"SQLSetPos(UPDATE) on a row", setPosUpdate, SQL_ERROR, noSetPos},
        {"SQLFetch", [&] { return m_api.Fetch(m_stmt); }, SQL_SUCCESS, ""},
        {"SQLFetch last", [&] { return m_api.Fetch(m_stmt); }, SQL_SUCCESS, ""},
        {"SQLFetch past the end", [&] { return m_api.Fetch(m_stmt); }, SQL_NO_DATA, ""},
        {"SQLSetPos(UPDATE) past the end", setPosUpdate, SQL_ERROR, noSetPos},
        {"SQLCloseCursor", [&] { return m_api.CloseCursor(m_stmt); }, SQL_SUCCESS, ""},
        // Closed: a direct statement is back in S1.
        {"SQLFetch in S1", [&] { return m_api.Fetch(m_stmt); }, SQL_ERROR, "HY010"},
    });
    // Written by the ROW_NUMBER row of the S6 table, which runs before the further fetches, so it
    // shows the first row.
    EXPECT_EQ(1u, rowNumber);
    ASSERT_TRUE(SQL_SUCCEEDED(ExecDirect("SELECT id FROM items"))) << StmtState();
    // A cursor read with SQLExtendedFetch can't be read with SQLFetch or SQLFetchScroll, and the
    // other way round. The S6 table checks the one direction and this table the other.
    ASSERT_EQ(SQL_SUCCESS, extendedFetch()) << StmtState();
    run("S7", {
        {"SQLFetch", [&] { return m_api.Fetch(m_stmt); }, SQL_ERROR, "HY010"},
        {"SQLFetchScroll", [&] { return ODBC_FN(SQLFetchScroll)(m_stmt, SQL_FETCH_NEXT, 0); }, SQL_ERROR, "HY010"},
        {"SQLSetCursorNameW", [&] { return m_api.SetCursorNameW(m_stmt, cursorName.data(), SQL_NTS); }, SQL_ERROR,
            "24000"},
        {"SQLSetPos(UPDATE)", setPosUpdate, SQL_ERROR, noSetPos},
        {"SQLExtendedFetch", extendedFetch, SQL_SUCCESS, ""},
        {"SQLFreeStmt(CLOSE)", [&] { return m_api.FreeStmt(m_stmt, SQL_CLOSE); }, SQL_SUCCESS, ""},
        {"SQLCloseCursor in S1", [&] { return m_api.CloseCursor(m_stmt); }, SQL_ERROR, "24000"},
    });
}

// Statements with two data-at-execution parameters: every statement function in S8, S9 and S10.
class NeedDataExported : public Exported
{
protected:
    // The strings are owned here because Table fills in the expected answer after the rows are
    // made. Most rows are written with a name and a call only.
    struct Case
    {
        std::string m_name;
        std::function<SQLRETURN()> m_call;
        SQLRETURN m_rc;
        std::string m_state;
    };

    // Binds each parameter with its own number as the value pointer. The driver does not read
    // through it: with SQL_DATA_AT_EXEC as the indicator it is a token, which SQLParamData hands
    // back to say which parameter is wanted.
    void Bind()
    {
        for (SQLUSMALLINT param = 1; param <= 2; ++param)
        {
            ASSERT_EQ(SQL_SUCCESS, ODBC_FN(SQLBindParameter)(m_stmt, param, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20,
                0, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(param)), 0, &m_indicator)) << StmtState();
        }
    }

    // Into S8 by SQLExecDirect ("direct") or by SQLPrepare and SQLExecute ("prepared"), then on
    // to the state asked for.
    void Enter(const std::string& in_route, const std::string& in_state, const std::string& in_sql)
    {
        // The parameters must be bound before the execution, since it is their indicator that
        // makes it answer SQL_NEED_DATA. An assertion that fails in Bind or here ends only that
        // helper, not the test.
        Bind();
        if ("direct" == in_route)
        {
            ASSERT_EQ(SQL_NEED_DATA, ExecDirect(in_sql)) << StmtState();
        }
        else
        {
            std::vector<SQLWCHAR> text = W(in_sql);
            ASSERT_EQ(SQL_SUCCESS, m_api.PrepareW(m_stmt, text.data(), SQL_NTS)) << StmtState();
            ASSERT_EQ(SQL_NEED_DATA, m_api.Execute(m_stmt)) << StmtState();
        }
        // S9: the first SQLParamData has asked for a parameter but no data has come yet. The token
        // 1 is the value bound for the first parameter.
        if ("S8" != in_state)
        {
            SQLPOINTER token = nullptr;
            ASSERT_EQ(SQL_NEED_DATA, m_api.ParamData(m_stmt, &token)) << StmtState();
            ASSERT_EQ(1u, reinterpret_cast<SQLULEN>(token));
        }
        // S10: at least one chunk of the first parameter has been sent.
        if ("S10" == in_state)
        {
            ASSERT_EQ(SQL_SUCCESS, Put("ab")) << StmtState();
        }
    }

    // The length leaves out the terminator, so "ab" sends two bytes. The cast is needed because
    // the prototype takes a non-const pointer; data sent this way is input only.
    SQLRETURN Put(const char* in_chunk)
    {
        return ODBC_FN(SQLPutData)(m_stmt, const_cast<char*>(in_chunk), static_cast<SQLLEN>(std::strlen(in_chunk)));
    }

    // Supplies what is still wanted and runs the statement: the last SQLParamData's code.
    SQLRETURN Finish()
    {
        // This value lets the loop start. From S10 the first SQLParamData asks for the second
        // parameter, "xy" is sent, and the next SQLParamData executes the statement and ends the
        // loop with its code. The limit of ten steps stops a driver that never ceases to ask.
        SQLRETURN rc = SQL_NEED_DATA;
        for (int step = 0; (step < 10) && (SQL_NEED_DATA == rc); ++step)
        {
            rc = m_api.ParamData(m_stmt, nullptr);
            if (SQL_NEED_DATA == rc)
            {
                EXPECT_EQ(SQL_SUCCESS, Put("xy")) << StmtState();
            }
        }
        return rc;
    }

    // Every call the need-data states refuse with HY010, and their other answers.
    std::vector<Case> Table(const std::string& in_state, bool in_prepared)
    {
        // The lambdas capture by value, but what they copy are the pointers taken here and the
        // fixture's own. So m_text and m_name must not be reassigned or resized between this call
        // and the last use of the rows.
        const std::vector<SQLWCHAR>& text = m_text;
        SQLWCHAR* name = m_name.data();
        SQLWCHAR* wide = const_cast<SQLWCHAR*>(text.data());
        // Only the name and the call are given here; the loop after the list fills in the common
        // answer for all of them.
        std::vector<Case> rows = {
            {"SQLBindCol", [=] { return ODBC_FN(SQLBindCol)(m_stmt, 1, SQL_C_SLONG, m_buffer, 0, m_length); }},
            {"SQLBindParameter", [=] {
                 return ODBC_FN(SQLBindParameter)(m_stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, m_buffer, 0,
                     m_length);
             }},
            {"SQLCloseCursor", [=] { return ODBC_FN(SQLCloseCursor)(m_stmt); }},
            {"SQLColAttributeW", [=] {
                 return ODBC_FN(SQLColAttributeW)(m_stmt, 1, SQL_DESC_TYPE, nullptr, 0, nullptr, m_length);
             }},
            {"SQLDescribeColW", [=] {
                 return ODBC_FN(SQLDescribeColW)(m_stmt, 1, name, 32, nullptr, nullptr, nullptr, nullptr, nullptr);
             }},
            {"SQLDescribeParam", [=] { return ODBC_FN(SQLDescribeParam)(m_stmt, 1, nullptr, nullptr, nullptr, nullptr); }},
            {"SQLExecDirectW", [=] { return ODBC_FN(SQLExecDirectW)(m_stmt, wide, SQL_NTS); }},
            {"SQLExecute", [=] { return ODBC_FN(SQLExecute)(m_stmt); }},
            {"SQLExtendedFetch", [=] {
                 // These live inside the call, because the rows run after Table has returned.
                 SQLULEN rows = 0;
                 SQLUSMALLINT status[1];
                 return ODBC_FN(SQLExtendedFetch)(m_stmt, SQL_FETCH_NEXT, 0, &rows, status);
             }},
            {"SQLFetch", [=] { return ODBC_FN(SQLFetch)(m_stmt); }},
            {"SQLFetchScroll", [=] { return ODBC_FN(SQLFetchScroll)(m_stmt, SQL_FETCH_NEXT, 0); }},
            {"SQLFreeStmt(CLOSE)", [=] { return ODBC_FN(SQLFreeStmt)(m_stmt, SQL_CLOSE); }},
            {"SQLFreeStmt(UNBIND)", [=] { return ODBC_FN(SQLFreeStmt)(m_stmt, SQL_UNBIND); }},
            {"SQLFreeStmt(RESET_PARAMS)", [=] { return ODBC_FN(SQLFreeStmt)(m_stmt, SQL_RESET_PARAMS); }},
            {"SQLGetData", [=] { return ODBC_FN(SQLGetData)(m_stmt, 1, SQL_C_SLONG, m_buffer, 4, m_length); }},
            {"SQLGetStmtAttrW(QUERY_TIMEOUT)", [=] {
                 return ODBC_FN(SQLGetStmtAttrW)(m_stmt, SQL_ATTR_QUERY_TIMEOUT, m_buffer, 0, nullptr);
             }},
            {"SQLGetStmtAttrW(APP_PARAM_DESC)", [=] {
                 return ODBC_FN(SQLGetStmtAttrW)(m_stmt, SQL_ATTR_APP_PARAM_DESC, m_buffer, 0, nullptr);
             }},
            {"SQLMoreResults", [=] { return ODBC_FN(SQLMoreResults)(m_stmt); }},
            {"SQLNumParams", [=] {
                 SQLSMALLINT count = 0;
                 return ODBC_FN(SQLNumParams)(m_stmt, &count);
             }},
            {"SQLNumResultCols", [=] {
                 SQLSMALLINT count = 0;
                 return ODBC_FN(SQLNumResultCols)(m_stmt, &count);
             }},
            {"SQLPrepareW", [=] { return ODBC_FN(SQLPrepareW)(m_stmt, wide, SQL_NTS); }},
            {"SQLRowCount", [=] { return ODBC_FN(SQLRowCount)(m_stmt, m_length); }},
            {"SQLSetCursorNameW", [=] { return ODBC_FN(SQLSetCursorNameW)(m_stmt, name, SQL_NTS); }},
            {"SQLSetPos", [=] { return ODBC_FN(SQLSetPos)(m_stmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE); }},
            {"SQLSetStmtAttrW(QUERY_TIMEOUT)", [=] {
                 return ODBC_FN(SQLSetStmtAttrW)(m_stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(5), 0);
             }},
            {"SQLTablesW", [=] { return ODBC_FN(SQLTablesW)(m_stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }},
            {"SQLColumnsW", [=] { return ODBC_FN(SQLColumnsW)(m_stmt, nullptr, 0, nullptr, 0, name, SQL_NTS, nullptr, 0); }},
            {"SQLStatisticsW", [=] {
                 return ODBC_FN(SQLStatisticsW)(m_stmt, nullptr, 0, nullptr, 0, name, SQL_NTS, SQL_INDEX_ALL, SQL_QUICK);
             }},
            {"SQLSpecialColumnsW", [=] {
                 return ODBC_FN(SQLSpecialColumnsW)(m_stmt, SQL_BEST_ROWID, nullptr, 0, nullptr, 0, name, SQL_NTS,
                     SQL_SCOPE_CURROW, SQL_NULLABLE);
             }},
            {"SQLPrimaryKeysW", [=] { return ODBC_FN(SQLPrimaryKeysW)(m_stmt, nullptr, 0, nullptr, 0, name, SQL_NTS); }},
            {"SQLForeignKeysW", [=] {
                 return ODBC_FN(SQLForeignKeysW)(m_stmt, nullptr, 0, nullptr, 0, name, SQL_NTS, nullptr, 0, nullptr, 0,
                     nullptr, 0);
             }},
            {"SQLProceduresW", [=] { return ODBC_FN(SQLProceduresW)(m_stmt, nullptr, 0, nullptr, 0, nullptr, 0); }},
            {"SQLProcedureColumnsW", [=] {
                 return ODBC_FN(SQLProcedureColumnsW)(m_stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
             }},
            {"SQLTablePrivilegesW", [=] {
                 return ODBC_FN(SQLTablePrivilegesW)(m_stmt, nullptr, 0, nullptr, 0, nullptr, 0);
             }},
            {"SQLColumnPrivilegesW", [=] {
                 return ODBC_FN(SQLColumnPrivilegesW)(m_stmt, nullptr, 0, nullptr, 0, name, SQL_NTS, nullptr, 0);
             }},
            {"SQLGetTypeInfoW", [=] { return ODBC_FN(SQLGetTypeInfoW)(m_stmt, SQL_ALL_TYPES); }},
        };
        // Must come before the rows with their own answers are added, or it would overwrite them.
        for (Case& row : rows)
        {
            row.m_rc = SQL_ERROR;
            row.m_state = "HY010";
        }
        // A prepared statement refuses the cursor type because the attribute can't be set now,
        // HY011. A direct one is merely out of sequence.
        rows.push_back({"SQLSetStmtAttrW(CURSOR_TYPE)", [=] {
                            return ODBC_FN(SQLSetStmtAttrW)(m_stmt, SQL_ATTR_CURSOR_TYPE,
                                reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
                        },
            SQL_ERROR, in_prepared ? "HY011" : "HY010"});
        // The driver serves the cursor name and has no transaction to end under autocommit; the
        // driver manager refuses both itself while data is wanted.
        const bool dm = GetParam();
        // The cast is needed because the choice between the two codes is an int made at run time,
        // which a braced list will not narrow to SQLRETURN.
        rows.push_back({"SQLGetCursorNameW", [=] {
                            SQLSMALLINT length = 0;
                            return ODBC_FN(SQLGetCursorNameW)(m_stmt, name, 32, &length);
                        },
            static_cast<SQLRETURN>(dm ? SQL_ERROR : SQL_SUCCESS), dm ? "HY010" : ""});
        // No parameter has been asked for in S8, so data is out of sequence. In S9 and S10 it is
        // the expected call and would move the statement on, so it has no row there.
        if ("S8" == in_state)
        {
            rows.push_back({"SQLPutData", [=] { return Put("zz"); }, SQL_ERROR, "HY010"});
        }
        // The parameter just asked for must get data before the next is requested. In S8 and S10
        // this call is the proper next step and would change the state, so it is left out.
        if ("S9" == in_state)
        {
            rows.push_back({"SQLParamData", [=] { return m_api.ParamData(m_stmt, nullptr); }, SQL_ERROR, "HY010"});
        }
        rows.push_back({"SQLEndTran", [=] { return ODBC_FN(SQLEndTran)(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT); },
            static_cast<SQLRETURN>(dm ? SQL_ERROR : SQL_SUCCESS), dm ? "HY010" : ""});
        // Made on the connection, and refused because one of its statements waits for data. The
        // same call is expected to succeed once the statement has left these states.
        rows.push_back({"SQLSetConnectAttr", [=] {
                            return ODBC_FN(SQLSetConnectAttrW)(m_dbc, SQL_ATTR_CONNECTION_TIMEOUT,
                                reinterpret_cast<SQLPOINTER>(5), SQL_IS_UINTEGER);
                        },
            SQL_ERROR, "HY010"});
        return rows;
    }

    // The SQLSTATE of the handle a row's call is made on.
    std::string StateFor(const Case& in_row)
    {
        // Two rows call on the connection, and a diagnostic record belongs to the handle of the
        // call.
        const bool onConnection = ("SQLEndTran" == in_row.m_name) || ("SQLSetConnectAttr" == in_row.m_name);
        return onConnection ? State(SQL_HANDLE_DBC, m_dbc) : StmtState();
    }

    // A member, not a local of Bind, because the driver reads it at execution, after Bind has
    // returned.
    SQLLEN m_indicator = SQL_DATA_AT_EXEC;
    std::vector<SQLWCHAR> m_text = W("INSERT INTO items VALUES (?, ?)");
    // Room for 32 characters and the terminator, to match the length that the SQLGetCursorNameW
    // row passes.
    std::vector<SQLWCHAR> m_name = std::vector<SQLWCHAR>(33, 0);
    char m_buffer[64] = {0};
    // An array of one, so that its name can be passed where a pointer to a length is wanted.
    SQLLEN m_length[1] = {0};
};

// Each of the two routes into need data is combined with each of the three states, so the whole
// table runs six times on one statement.
TEST_P(NeedDataExported, EveryFunctionInS8S9S10)
{
    m_name = W("items");
    // Assigning the short name shrank the buffer to six units. It must be back at 33 before Table
    // takes its address, because the cursor name is written into it.
    m_name.resize(33, 0);
    for (const char* route : {"direct", "prepared"})
    {
        for (const char* state : {"S8", "S9", "S10"})
        {
            const std::string label = std::string(route) + " " + state;
            Enter(route, state, "INSERT INTO items VALUES (?, ?)");
            // The refusals must not disturb the waiting statement: the rows share one entry into
            // the state, and the steps after the loop finish that same execution.
            for (const Case& row : Table(state, "prepared" == std::string(route)))
            {
                EXPECT_EQ(row.m_rc, row.m_call()) << label << " " << row.m_name << " " << StateFor(row);
                EXPECT_EQ(row.m_state, StateFor(row)) << label << " " << row.m_name;
            }
            // Nothing changed: the expected calls go on, and the statement runs.
            if ("S8" == std::string(state))
            {
                // From S8 the parameter must first be asked for; in S9 and S10 that has been done
                // by Enter.
                EXPECT_EQ(SQL_NEED_DATA, m_api.ParamData(m_stmt, nullptr)) << label << " " << StmtState();
            }
            // Two chunks for the same parameter, which add to the "ab" already sent when the state
            // was S10. Finish then supplies the second parameter and runs the insert.
            EXPECT_EQ(SQL_SUCCESS, Put("cd")) << label << " " << StmtState();
            EXPECT_EQ(SQL_SUCCESS, Put("ef")) << label << " " << StmtState();
            EXPECT_EQ(SQL_SUCCESS, Finish()) << label << " " << StmtState();
            SQLLEN rowCount = 0;
            EXPECT_EQ(SQL_SUCCESS, m_api.RowCount(m_stmt, &rowCount)) << label;
            EXPECT_EQ(1, rowCount) << label;
            // Closing and dropping the parameters lets the next round enter from a statement with
            // nothing open and nothing bound.
            EXPECT_EQ(SQL_SUCCESS, ODBC_FN(SQLFreeStmt)(m_stmt, SQL_CLOSE)) << label;
            EXPECT_EQ(SQL_SUCCESS, ODBC_FN(SQLFreeStmt)(m_stmt, SQL_RESET_PARAMS)) << label;
        }
    }
}

TEST_P(NeedDataExported, ResultSetAfterTheLastChunk)
{
    // Here a query waits for the data, so the last SQLParamData opens a cursor where an insert
    // would give a row count.
    Enter("prepared", "S10", "SELECT id FROM items WHERE a = ? AND b = ?");
    EXPECT_EQ(SQL_SUCCESS, Finish()) << StmtState();
    SQLSMALLINT columns = 0;
    EXPECT_EQ(SQL_SUCCESS, m_api.NumResultCols(m_stmt, &columns));
    EXPECT_EQ(1, columns);
    EXPECT_TRUE(SQL_SUCCEEDED(m_api.Fetch(m_stmt))) << StmtState();
    EXPECT_EQ(SQL_NO_DATA, m_api.Fetch(m_stmt));
    EXPECT_EQ(SQL_SUCCESS, m_api.CloseCursor(m_stmt));
    // Closed, the prepared statement asks for its data again.
    EXPECT_EQ(SQL_NEED_DATA, m_api.Execute(m_stmt)) << StmtState();
    // The execution above left the statement waiting for data; the cancel takes it out of that
    // state.
    EXPECT_EQ(SQL_SUCCESS, m_api.Cancel(m_stmt));
}

// Three ways out of need data without a completed execution: a cancel, an execution that fails,
// and a chunk that is refused as an argument error. After each one the statement must be back
// where its route began.
TEST_P(NeedDataExported, LeavingWithoutExecuting)
{
    struct Leave
    {
        const char* m_route;
        const char* m_state;
        const char* m_how;
        // The SQLSTATE right after leaving. It is empty for a cancel, which succeeds and leaves no
        // record.
        const char* m_sqlState;
    };
    const Leave cases[] = {
        {"direct", "S8", "cancel", ""}, {"direct", "S9", "cancel", ""}, {"direct", "S10", "cancel", ""},
        {"prepared", "S8", "cancel", ""}, {"prepared", "S9", "cancel", ""}, {"prepared", "S10", "cancel", ""},
        {"direct", "S10", "failed execution", "23000"}, {"prepared", "S10", "failed execution", "23000"},
        {"prepared", "S10", "null after data", "HY020"}, {"direct", "S9", "negative length", "HY090"},
    };
    for (const Leave& c : cases)
    {
        const std::string label = std::string(c.m_route) + " " + c.m_state + " " + c.m_how;
        const bool fails = ("failed execution" == std::string(c.m_how));
        // The insert into broken takes its data like the other one and fails only when it is
        // executed.
        Enter(c.m_route, c.m_state, fails ? "INSERT INTO broken VALUES (?, ?)" : "INSERT INTO items VALUES (?, ?)");
        if ("cancel" == std::string(c.m_how))
        {
            EXPECT_EQ(SQL_SUCCESS, m_api.Cancel(m_stmt)) << label << " " << StmtState();
        }
        else if (fails)
        {
            // The error arrives with the last SQLParamData, because that call runs the statement.
            EXPECT_EQ(SQL_ERROR, Finish()) << label;
        }
        else if ("null after data" == std::string(c.m_how))
        {
            // The first chunk "ab" has been sent, and a null can't be joined to it: HY020. The
            // cases use S10 for this because in S9 a null would be a valid whole value.
            EXPECT_EQ(SQL_ERROR, ODBC_FN(SQLPutData)(m_stmt, nullptr, SQL_NULL_DATA)) << label;
            if (GetParam())
            {
                // The driver manager refuses this chunk itself and the statement keeps waiting.
                EXPECT_EQ("HY011", StmtState()) << label;
                // The statement is still waiting here, so it must be cancelled by hand. The checks
                // after the branches expect it to be out of need data, hence the continue.
                EXPECT_EQ(SQL_SUCCESS, m_api.Cancel(m_stmt)) << label;
                EXPECT_EQ(SQL_SUCCESS, ODBC_FN(SQLFreeStmt)(m_stmt, SQL_RESET_PARAMS)) << label;
                continue;
            }
        }
        else
        {
            // A length of -7 is neither a byte count nor one of the special values such as SQL_NTS
            // or SQL_NULL_DATA.
            EXPECT_EQ(SQL_ERROR, ODBC_FN(SQLPutData)(m_stmt, m_buffer, -7)) << label;
        }
        // Read before the next Put, whose own error would replace the record.
        EXPECT_EQ(c.m_sqlState, StmtState()) << label;
        // Out of need data: more data is out of sequence, the connection takes attributes again.
        EXPECT_EQ(SQL_ERROR, Put("ab")) << label;
        EXPECT_EQ("HY010", StmtState()) << label;
        // This is the attribute that Table sees refused with HY010 while data is wanted.
        EXPECT_EQ(SQL_SUCCESS, ODBC_FN(SQLSetConnectAttrW)(m_dbc, SQL_ATTR_CONNECTION_TIMEOUT,
                                   reinterpret_cast<SQLPOINTER>(5), SQL_IS_UINTEGER)) << label << " " << State(SQL_HANDLE_DBC, m_dbc);
        // Direct: back in S1, nothing to execute; prepared: back in S2/S3, it runs again.
        if ("direct" == std::string(c.m_route))
        {
            // The same handle held a prepared text in earlier rounds. The refusal shows that
            // SQLExecDirect has discarded it.
            EXPECT_EQ(SQL_ERROR, m_api.Execute(m_stmt)) << label;
            EXPECT_EQ("HY010", StmtState()) << label;
        }
        else
        {
            // The parameters are still bound, so the prepared text runs again and asks for its
            // data from the start. The cancel ends that wait before the next round.
            EXPECT_EQ(SQL_NEED_DATA, m_api.Execute(m_stmt)) << label << " " << StmtState();
            EXPECT_EQ(SQL_SUCCESS, m_api.Cancel(m_stmt)) << label;
        }
        EXPECT_EQ(SQL_SUCCESS, ODBC_FN(SQLFreeStmt)(m_stmt, SQL_RESET_PARAMS)) << label;
    }
}

// A connection with statements waiting for data disconnects and takes them with it; an
// application that asked for ODBC 2 sees the ODBC 2 SQLSTATEs of the refusals.
TEST_P(NeedDataExported, DisconnectAndODBC2States)
{
    Enter("prepared", "S9", "INSERT INTO items VALUES (?, ?)");
    SQLHANDLE other = nullptr;
    ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_STMT, m_dbc, &other));
    // Enter and the other helpers work on m_stmt, so the second statement takes its place for a
    // moment. After the swap back one statement waits in S9 and the other in S10, on the same
    // connection.
    std::swap(other, m_stmt);
    Enter("direct", "S10", "INSERT INTO items VALUES (?, ?)");
    std::swap(other, m_stmt);
    // SQLDisconnect frees the connection's statements itself, even while they wait for data.
    // TearDown disconnects once more, ignores the result and frees the connection handle.
    EXPECT_EQ(SQL_SUCCESS, m_api.Disconnect(m_dbc)) << State(SQL_HANDLE_DBC, m_dbc);
    // The statements went with the connection: their handles are stale and are not used again.
    m_stmt = nullptr;

    // An ODBC 2 application in S9.
    SQLHANDLE env = nullptr;
    SQLHANDLE dbc = nullptr;
    ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
    // The version belongs to the environment, so the ODBC 2 part needs handles of its own beside
    // those of the fixture.
    ASSERT_EQ(SQL_SUCCESS, m_api.SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC2), 0));
    ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_DBC, env, &dbc));
    std::vector<SQLWCHAR> text = W(GetParam() ? "DSN=statementtest;UID=u;PWD=p" : "DRIVER={OrvexStatementTest};UID=u;PWD=p");
    ASSERT_TRUE(SQL_SUCCEEDED(m_api.DriverConnectW(dbc, nullptr, text.data(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)));
    SQLHANDLE stmt = nullptr;
    ASSERT_EQ(SQL_SUCCESS, m_api.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
    // Lends the new statement to the helpers. The variable stmt now holds the null that was in
    // m_stmt.
    std::swap(stmt, m_stmt);
    Enter("prepared", "S9", "INSERT INTO items VALUES (?, ?)");
    EXPECT_EQ(SQL_ERROR, m_api.Fetch(m_stmt));
    // S1010 and S1011 are the ODBC 2 forms of the HY010 and HY011 that the tables above expect for
    // the same two calls.
    EXPECT_EQ("S1010", StmtState());
    EXPECT_EQ(SQL_ERROR, m_api.SetStmtAttrW(m_stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0));
    EXPECT_EQ("S1011", StmtState());
    EXPECT_EQ(SQL_SUCCESS, Put("ab"));
    EXPECT_EQ(SQL_SUCCESS, Finish()) << StmtState();
    // Puts the null back into m_stmt, so that TearDown does not free a statement whose connection
    // is gone by then.
    std::swap(stmt, m_stmt);
    // The fixture knows nothing of these handles, so they are freed here, the statement first and
    // the environment last.
    EXPECT_EQ(SQL_SUCCESS, m_api.FreeHandle(SQL_HANDLE_STMT, stmt));
    EXPECT_EQ(SQL_SUCCESS, m_api.Disconnect(dbc));
    EXPECT_EQ(SQL_SUCCESS, m_api.FreeHandle(SQL_HANDLE_DBC, dbc));
    EXPECT_EQ(SQL_SUCCESS, m_api.FreeHandle(SQL_HANDLE_ENV, env));
}

// The derived fixture needs its own instantiation; the one for Exported does not cover it. Each
// test runs once for each route, and the generator ends its name with DirectLoad or UnixODBC.
INSTANTIATE_TEST_SUITE_P(Routes, NeedDataExported, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& in_info) { return in_info.param ? "UnixODBC" : "DirectLoad"; });

INSTANTIATE_TEST_SUITE_P(Routes, Exported, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& in_info) { return in_info.param ? "UnixODBC" : "DirectLoad"; });

#else

// Keeps a test of this name in the report when no driver path is built in, shown as skipped, so
// that the absence of the real ones is visible.
TEST(Exported, NeedsTheTestDriver)
{
    GTEST_SKIP() << "the test program is built without the test driver's path";
}

#endif

} // namespace
