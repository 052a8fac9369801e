// The E1/E2 and C2-C6 refusals and handle validation through the exported functions of the test
// driver, loaded directly.
#include "Connected.h"

#include <sqlext.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// The driver is entered through its exported functions, so handles are opaque values here and a
// state can be known only by the answers it gives. Each test brings a connection or environment
// into a state with ordinary ODBC calls and plays rows against it with Run, which compares return
// codes and the SQLSTATE read back from the handle. Rows may move the handle on to another state,
// so the tables and the rows in them form one path. The fixture supplies an environment with one
// open connection.
class ExportedStateTables : public OrvexTest::ConnectedTest
{
protected:
    // The checks that expect SQL_INVALID_HANDLE for stale handles or handles of another kind rest
    // on this switch.
    std::string Settings() const override { return "EnableODBCHandleValidation=1\n"; }

    struct Row
    {
        const char* m_name;
        std::function<SQLRETURN()> m_call;
        SQLRETURN m_rc;
        const char* m_state;
    };

    // in_stateName is only a label for failure messages; nothing here verifies it. The SQLSTATE is
    // read from in_handle even where the row works on some other handle, and it has to be read
    // before the next row, whose call may replace the records.
    void Run(const char* in_stateName, SQLSMALLINT in_type, SQLHANDLE in_handle, const std::vector<Row>& in_rows)
    {
        for (const Row& row : in_rows)
        {
            // The diagnostic text is fetched only when the comparison fails, since a passing
            // assertion does not evaluate what is streamed into it.
            EXPECT_EQ(row.m_rc, row.m_call()) << in_stateName << " " << row.m_name << " " << Diagnostic(in_type, in_handle);
            EXPECT_EQ(row.m_state, State(in_type, in_handle)) << in_stateName << " " << row.m_name;
        }
    }

    SQLRETURN SetAttr(SQLHDBC in_dbc, SQLINTEGER in_attribute, SQLULEN in_value)
    {
        return ORVEX_ODBC(SQLSetConnectAttr)(in_dbc, in_attribute, reinterpret_cast<SQLPOINTER>(in_value), SQL_IS_UINTEGER);
    }

    SQLRETURN Functions(SQLHDBC in_dbc)
    {
        // One element is enough because a single function id is asked for; an all-functions
        // request would write a whole array.
        SQLUSMALLINT supported = 0;
        return ORVEX_ODBC(SQLGetFunctions)(in_dbc, SQL_API_SQLTABLES, &supported);
    }

    SQLRETURN DriverConnect(SQLHDBC in_dbc)
    {
        // The text is complete, so a refusal comes from the connection's state and not from
        // missing credentials. It is a local array because the ODBC signature wants writable text.
        SQLCHAR text[] = "DSN=orvextest;UID=tester;PWD=secret";
        return ORVEX_ODBC(SQLDriverConnect)(in_dbc, nullptr, text, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    }
};

TEST_F(ExportedStateTables, ConnectionStates)
{
    // A second connection in the fixture's environment that is never connected, so it stays in C2
    // while m_connection serves for C4 and C5.
    SQLHDBC c2 = nullptr;
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DBC, m_environment, &c2));
    SQLHANDLE unused = nullptr;
    Run("C2", SQL_HANDLE_DBC, c2,
        {
            {"SQLGetFunctions", [&]() { return Functions(c2); }, SQL_ERROR, "HY010"},
            {"SQLNativeSql", [&]() {
                 SQLCHAR in[] = "select 1";
                 SQLCHAR out[32];
                 SQLINTEGER length = 0;
                 return ORVEX_ODBC(SQLNativeSql)(c2, in, SQL_NTS, out, 32, &length);
             },
                SQL_ERROR, "08003"},
            {"SQLDisconnect", [&]() { return ORVEX_ODBC(SQLDisconnect)(c2); }, SQL_ERROR, "08003"},
            {"SQLEndTran", [&]() { return ORVEX_ODBC(SQLEndTran)(SQL_HANDLE_DBC, c2, SQL_COMMIT); }, SQL_SUCCESS, ""},
            {"SQLSetConnectAttr(TRANSLATE_LIB)", [&]() { return SetAttr(c2, SQL_ATTR_TRANSLATE_OPTION, 0); }, SQL_ERROR,
                "08003"},
            {"SQLAllocHandle(STMT)", [&]() { return ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_STMT, c2, &unused); },
                SQL_ERROR, "08003"},
            {"SQLGetInfoW(1750)", [&]() {
                 SQLUINTEGER value = 0;
                 return ORVEX_ODBC(SQLGetInfoW)(c2, SQL_DTC_TRANSITION_COST, &value, sizeof(value), nullptr);
             },
                SQL_ERROR, "HYC00"},
        });

    Run("C4", SQL_HANDLE_DBC, m_connection,
        {
            {"SQLDriverConnect", [&]() { return DriverConnect(m_connection); }, SQL_ERROR, "08002"},
            {"SQLSetConnectAttr(PACKET_SIZE)", [&]() { return SetAttr(m_connection, SQL_ATTR_PACKET_SIZE, 4096); },
                SQL_ERROR, "HY011"},
            {"SQLGetFunctions", [&]() { return Functions(m_connection); }, SQL_SUCCESS, ""},
        });

    // The existence of a statement, not its use, turns C4 into C5.
    SQLHSTMT statement = NewStatement(m_connection);
    ASSERT_NE(nullptr, statement);
    Run("C5", SQL_HANDLE_DBC, m_connection,
        {
            {"SQLDriverConnect", [&]() { return DriverConnect(m_connection); }, SQL_ERROR, "08002"},
            {"SQLSetConnectAttr(PACKET_SIZE)", [&]() { return SetAttr(m_connection, SQL_ATTR_PACKET_SIZE, 4096); },
                SQL_ERROR, "HY011"},
        });
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, c2));
}

TEST_F(ExportedStateTables, EnvironmentStates)
{
    // The fixture's open connection puts its environment in E2 from the start. The completion type
    // 2 is neither SQL_COMMIT (0) nor SQL_ROLLBACK (1), hence HY012.
    Run("E2", SQL_HANDLE_ENV, m_environment,
        {
            {"SQLSetEnvAttr(ODBC_VERSION)", [&]() {
                 return ORVEX_ODBC(SQLSetEnvAttr)(
                     m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
             },
                SQL_ERROR, "HY010"},
            {"SQLEndTran(2)", [&]() { return ORVEX_ODBC(SQLEndTran)(SQL_HANDLE_ENV, m_environment, 2); }, SQL_ERROR,
                "HY012"},
            {"SQLEndTran(COMMIT)", [&]() { return ORVEX_ODBC(SQLEndTran)(SQL_HANDLE_ENV, m_environment, SQL_COMMIT); },
                SQL_SUCCESS, ""},
        });
}

// The rows the connection tables above leave out: C3 reached by a browse step, C6 by an open
// cursor under autocommit, and the attribute and connect refusals of each state.
TEST_F(ExportedStateTables, ConnectionStatesByRow)
{
    // This one connection goes through the states in turn: C2, C3 by browsing, C4, C5 with a
    // statement, C6 with a cursor, back to C5 and, by disconnecting, to C2. Each table depends on
    // where the one before ended.
    SQLHDBC dbc = nullptr;
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DBC, m_environment, &dbc));
    SQLHANDLE unused = nullptr;
    SQLULEN value = 0;
    SQLINTEGER length = 0;
    const auto getAttr = [&](SQLINTEGER in_attribute) {
        return ORVEX_ODBC(SQLGetConnectAttr)(dbc, in_attribute, &value, sizeof(value), &length);
    };
    std::string browseResult;
    const auto browse = [&](const char* in_text) {
        std::string text(in_text);
        SQLCHAR out[256] = {0};
        SQLSMALLINT outLength = 0;
        const SQLRETURN rc = ORVEX_ODBC(SQLBrowseConnect)(
            dbc, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS, out, sizeof(out), &outLength);
        browseResult = reinterpret_cast<char*>(out);
        return rc;
    };
    const auto connect = [&]() {
        SQLCHAR dsn[] = "orvextest";
        SQLCHAR user[] = "tester";
        SQLCHAR password[] = "secret";
        return ORVEX_ODBC(SQLConnect)(dbc, dsn, SQL_NTS, user, SQL_NTS, password, SQL_NTS);
    };
    const auto nativeSql = [&]() {
        SQLCHAR in[] = "select 1";
        SQLCHAR out[32];
        SQLINTEGER outLength = 0;
        return ORVEX_ODBC(SQLNativeSql)(dbc, in, SQL_NTS, out, 32, &outLength);
    };
    // The rows capture dbc by reference and are refused without changing anything, so the same
    // table serves C4, C5 and C6.
    const std::vector<Row> connectRefusals = {
        {"SQLConnect", connect, SQL_ERROR, "08002"},
        {"SQLDriverConnect", [&]() { return DriverConnect(dbc); }, SQL_ERROR, "08002"},
        {"SQLBrowseConnect", [&]() { return browse("DSN=orvextest;UID=tester;PWD=secret"); }, SQL_ERROR, "08002"},
    };

    Run("C2", SQL_HANDLE_DBC, dbc,
        {
            {"SQLSetConnectAttr(TRANSLATE_LIB)", [&]() { return SetAttr(dbc, SQL_ATTR_TRANSLATE_LIB, 0); }, SQL_ERROR,
                "08003"},
            {"SQLAllocHandle(DESC)", [&]() { return ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DESC, dbc, &unused); },
                SQL_ERROR, "08003"},
            {"SQLSetConnectAttr(LOGIN_TIMEOUT)", [&]() { return SetAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, 7); }, SQL_SUCCESS,
                ""},
        });

    // A browse step that lacks the password: C3.
    ASSERT_EQ(SQL_NEED_DATA, browse("DSN=orvextest;UID=tester")) << Diagnostic(SQL_HANDLE_DBC, dbc);
    // The browse string asks for the missing required key and offers the optional one.
    EXPECT_EQ("PWD:PWD=?;*ROLE:ROLE={admin,reader};", browseResult);
    // The label fits only the first rows. SQLDisconnect takes the connection to C2, the browse
    // after it back to C3, and the last row, sending just the password, to C4, where the next
    // tables start. SQLGetFunctions gives HY010 in C2 as well as in C3, so that row shows that no
    // connection exists, not which of the two states it is.
    Run("C3", SQL_HANDLE_DBC, dbc,
        {
            {"SQLGetFunctions", [&]() { return Functions(dbc); }, SQL_ERROR, "HY010"},
            {"SQLNativeSql", nativeSql, SQL_ERROR, "08003"},
            {"SQLGetConnectAttr(LOGIN_TIMEOUT)", [&]() { return getAttr(SQL_ATTR_LOGIN_TIMEOUT); }, SQL_ERROR, "HY010"},
            {"SQLSetConnectAttr(LOGIN_TIMEOUT)", [&]() { return SetAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, 7); }, SQL_ERROR,
                "HY010"},
            {"SQLAllocHandle(STMT)", [&]() { return ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_STMT, dbc, &unused); },
                SQL_ERROR, "08003"},
            {"SQLConnect", connect, SQL_ERROR, "08002"},
            {"SQLDriverConnect", [&]() { return DriverConnect(dbc); }, SQL_ERROR, "08002"},
            {"SQLEndTran", [&]() { return ORVEX_ODBC(SQLEndTran)(SQL_HANDLE_DBC, dbc, SQL_COMMIT); }, SQL_SUCCESS, ""},
            // Disconnecting leaves C3 for C2, where the next browse starts afresh.
            {"SQLDisconnect", [&]() { return ORVEX_ODBC(SQLDisconnect)(dbc); }, SQL_SUCCESS, ""},
            {"SQLGetFunctions after disconnect", [&]() { return Functions(dbc); }, SQL_ERROR, "HY010"},
            {"SQLBrowseConnect afresh", [&]() { return browse("DSN=orvextest;UID=tester"); }, SQL_NEED_DATA, ""},
            {"SQLBrowseConnect completes", [&]() { return browse("PWD=secret"); }, SQL_SUCCESS, ""},
        });

    Run("C4", SQL_HANDLE_DBC, dbc, connectRefusals);
    // The allocating row puts the new descriptor into unused and the next row frees it, so these
    // two belong together in this order.
    Run("C4", SQL_HANDLE_DBC, dbc,
        {
            {"SQLNativeSql", nativeSql, SQL_SUCCESS, ""},
            {"SQLGetConnectAttr(LOGIN_TIMEOUT)", [&]() { return getAttr(SQL_ATTR_LOGIN_TIMEOUT); }, SQL_SUCCESS, ""},
            {"SQLEndTran", [&]() { return ORVEX_ODBC(SQLEndTran)(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK); }, SQL_SUCCESS, ""},
            {"SQLAllocHandle(DESC)", [&]() { return ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DESC, dbc, &unused); },
                SQL_SUCCESS, ""},
            {"SQLFreeHandle(DESC explicit)", [&]() { return ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DESC, unused); },
                SQL_SUCCESS, ""},
        });

    SQLHSTMT statement = NewStatement(dbc);
    ASSERT_NE(nullptr, statement);
    // The parameter descriptor the statement brought with it. It belongs to the statement, so
    // freeing it by hand must fail with HY017, whereas the descriptor allocated explicitly in C4
    // could be freed.
    SQLHANDLE implicitApd = nullptr;
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLGetStmtAttr)(statement, SQL_ATTR_APP_PARAM_DESC, &implicitApd, 0, nullptr));
    Run("C5", SQL_HANDLE_DBC, dbc, connectRefusals);
    // The HY017 is looked up on the connection, because that is the handle given to Run, not on
    // the descriptor. The catalog row marks the difference between the states: allowed here,
    // refused with 24000 in C6, allowed again after the cursor closes.
    Run("C5", SQL_HANDLE_DBC, dbc,
        {
            {"SQLFreeHandle(DESC implicit)", [&]() { return ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DESC, implicitApd); },
                SQL_ERROR, "HY017"},
            {"SQLSetConnectAttr(PACKET_SIZE)", [&]() { return SetAttr(dbc, SQL_ATTR_PACKET_SIZE, 4096); }, SQL_ERROR,
                "HY011"},
            {"SQLSetConnectAttr(CURRENT_CATALOG)", [&]() {
                 SQLCHAR catalog[] = "c";
                 return ORVEX_ODBC(SQLSetConnectAttr)(dbc, SQL_ATTR_CURRENT_CATALOG, catalog, SQL_NTS);
             },
                SQL_SUCCESS, ""},
        });

    // An open cursor under autocommit: C6.
    SQLCHAR query[] = "SELECT id, name FROM people";
    // The result is neither fetched nor closed here, so the cursor stays open for both C6 tables.
    // SQL_SUCCEEDED also lets SQL_SUCCESS_WITH_INFO pass.
    ASSERT_TRUE(SQL_SUCCEEDED(ORVEX_ODBC(SQLExecDirect)(statement, query, SQL_NTS))) << Diagnostic(SQL_HANDLE_STMT, statement);
    Run("C6", SQL_HANDLE_DBC, dbc, connectRefusals);
    // An open cursor blocks the isolation level and the catalog, while SQLGetFunctions and
    // SQLNativeSql go on working as in C4.
    Run("C6", SQL_HANDLE_DBC, dbc,
        {
            {"SQLSetConnectAttr(TXN_ISOLATION)", [&]() { return SetAttr(dbc, SQL_ATTR_TXN_ISOLATION, SQL_TXN_READ_COMMITTED); },
                SQL_ERROR, "HY011"},
            {"SQLSetConnectAttr(PACKET_SIZE)", [&]() { return SetAttr(dbc, SQL_ATTR_PACKET_SIZE, 4096); }, SQL_ERROR,
                "HY011"},
            {"SQLSetConnectAttr(CURRENT_CATALOG)", [&]() {
                 SQLCHAR catalog[] = "c";
                 return ORVEX_ODBC(SQLSetConnectAttr)(dbc, SQL_ATTR_CURRENT_CATALOG, catalog, SQL_NTS);
             },
                SQL_ERROR, "24000"},
            {"SQLGetFunctions", [&]() { return Functions(dbc); }, SQL_SUCCESS, ""},
            {"SQLNativeSql", nativeSql, SQL_SUCCESS, ""},
        });
    // Closing the cursor brings C5 back: the isolation level can be set again.
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLCloseCursor)(statement));
    Run("C5 again", SQL_HANDLE_DBC, dbc,
        {
            {"SQLSetConnectAttr(CURRENT_CATALOG)", [&]() {
                 SQLCHAR catalog[] = "c";
                 return ORVEX_ODBC(SQLSetConnectAttr)(dbc, SQL_ATTR_CURRENT_CATALOG, catalog, SQL_NTS);
             },
                SQL_SUCCESS, ""},
        });
    // Disconnecting in C5 takes the statement with it.
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLDisconnect)(dbc));
    SQLSMALLINT count = 0;
    // SQL_INVALID_HANDLE shows that the disconnect freed the statement, so the test must not free
    // it again.
    EXPECT_EQ(SQL_INVALID_HANDLE, ORVEX_ODBC(SQLNumResultCols)(statement, &count));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, dbc));
}

// A second environment in E1 and E2, through the exports.
TEST_F(ExportedStateTables, EnvironmentE1AndBack)
{
    SQLHENV env = nullptr;
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_ENV, nullptr, &env));
    // Shared by the allocating and the freeing rows. It is overwritten when the second connection
    // is allocated, so at the end it names the one that goes with the environment.
    SQLHDBC dbc = nullptr;
    const auto setVersion = [&](SQLULEN in_version) {
        return ORVEX_ODBC(SQLSetEnvAttr)(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(in_version), 0);
    };
    const auto allocConnection = [&]() { return ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DBC, env, &dbc); };
    // While no connection exists the version can be set repeatedly, first to 2 and then to 3. The
    // last row allocates a connection and so opens E2 for the table that follows.
    Run("E1", SQL_HANDLE_ENV, env,
        {
            {"SQLEndTran", [&]() { return ORVEX_ODBC(SQLEndTran)(SQL_HANDLE_ENV, env, SQL_COMMIT); }, SQL_SUCCESS, ""},
            {"SQLSetEnvAttr(ODBC_VERSION 2)", [&]() { return setVersion(SQL_OV_ODBC2); }, SQL_SUCCESS, ""},
            {"SQLSetEnvAttr(ODBC_VERSION 3)", [&]() { return setVersion(SQL_OV_ODBC3); }, SQL_SUCCESS, ""},
            {"SQLAllocHandle(DBC)", allocConnection, SQL_SUCCESS, ""},
        });
    // The version is refused as soon as one connection exists. The last row frees that connection
    // and leads back to E1.
    Run("E2", SQL_HANDLE_ENV, env,
        {
            {"SQLSetEnvAttr(ODBC_VERSION)", [&]() { return setVersion(SQL_OV_ODBC3); }, SQL_ERROR, "HY010"},
            {"SQLEndTran(ROLLBACK)", [&]() { return ORVEX_ODBC(SQLEndTran)(SQL_HANDLE_ENV, env, SQL_ROLLBACK); },
                SQL_SUCCESS, ""},
            {"SQLEndTran(9)", [&]() { return ORVEX_ODBC(SQLEndTran)(SQL_HANDLE_ENV, env, 9); }, SQL_ERROR, "HY012"},
            {"SQLFreeHandle(DBC) of the last connection", [&]() { return ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, dbc); },
                SQL_SUCCESS, ""},
        });
    // Back in E1: the version can be set again.
    Run("E1 again", SQL_HANDLE_ENV, env,
        {
            {"SQLSetEnvAttr(ODBC_VERSION)", [&]() { return setVersion(SQL_OV_ODBC3); }, SQL_SUCCESS, ""},
            {"SQLAllocHandle(DBC)", allocConnection, SQL_SUCCESS, ""},
        });
    // Freeing the environment takes its connection with it: the connection's handle is stale.
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_ENV, env));
    EXPECT_EQ(SQL_INVALID_HANDLE, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, dbc));
    EXPECT_EQ(SQL_INVALID_HANDLE, setVersion(SQL_OV_ODBC3));
}

TEST_F(ExportedStateTables, StaleAndWrongKindHandlesAreInvalid)
{
    SQLHSTMT statement = NewStatement(m_connection);
    ASSERT_NE(nullptr, statement);
    SQLSMALLINT count = 0;
    // Live handles passed as the wrong kind: a connection as a statement, then a statement as a
    // connection. Both values are in use, so only a check of the kind can reject them. The third
    // call uses a number that belongs to no handle.
    EXPECT_EQ(SQL_INVALID_HANDLE, ORVEX_ODBC(SQLNumResultCols)(static_cast<SQLHSTMT>(m_connection), &count));
    EXPECT_EQ(SQL_INVALID_HANDLE, ORVEX_ODBC(SQLDisconnect)(static_cast<SQLHDBC>(statement)));
    EXPECT_EQ(SQL_INVALID_HANDLE,
        ORVEX_ODBC(SQLNumResultCols)(reinterpret_cast<SQLHSTMT>(static_cast<std::uintptr_t>(100000)), &count));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
    EXPECT_EQ(SQL_INVALID_HANDLE, ORVEX_ODBC(SQLNumResultCols)(statement, &count));
    // Handles are small numbers, not addresses, which would lie far above 100. Only the value is
    // compared, so it does not matter that the handle has been freed.
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(statement), 100u);
}

} // namespace
