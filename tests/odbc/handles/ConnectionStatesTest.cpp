// The connection handle in its states C2 to C6: the refusal table, the state changes, and the
// connect and browse-connect roads against the test data store.
#include "HandlesTestSupport.h"

#include <algorithm>
#include <functional>

using namespace Orvex::ODBC;
using HandlesTest::FirstState;
using HandlesTest::States;
using HandlesTest::W;

namespace {

// The connection object is called directly here, and its behaviour in each state is written down
// as rows: a call, the return code it must give and the SQLSTATE of the first diagnostic record
// afterwards. RunTable in the fixture plays such rows against one connection and checks the state
// name ahead of each. Small wrappers supply the buffers and lengths the ODBC functions want, so
// that a row stays short. The tests move a connection on by connecting, browsing or notifying its
// state manager, then run the table for the state reached.
struct Case
{
    const char* m_name;
    std::function<SQLRETURN(Connection&)> m_call;
    SQLRETURN m_rc;
    const char* m_state;
};

SQLRETURN SetAttr(Connection& io_c, SQLINTEGER in_attribute, SQLULEN in_value)
{
    // ODBC takes an integer attribute in the pointer argument itself, not behind it, hence the
    // cast of the number.
    return io_c.SQLSetConnectAttr(in_attribute, reinterpret_cast<SQLPOINTER>(in_value), SQL_IS_UINTEGER);
}

SQLRETURN Functions(Connection& io_c, SQLUSMALLINT in_function)
{
    // Sized for the largest answer: SQL_API_ODBC3_ALL_FUNCTIONS fills a bitmap of this many
    // elements, while a single function id writes only the first one.
    SQLUSMALLINT supported[SQL_API_ODBC3_ALL_FUNCTIONS_SIZE] = {0};
    return io_c.SQLGetFunctions(in_function, supported);
}

SQLRETURN Info(Connection& io_c, SQLUSMALLINT in_infoType)
{
    SQLWCHAR buffer[256];
    SQLSMALLINT length = 0;
    // SQLGetInfoW counts its buffer in bytes, so sizeof is right here, where the other wide calls
    // in these helpers pass a number of characters.
    return io_c.SQLGetInfoW(in_infoType, buffer, sizeof(buffer), &length);
}

SQLRETURN NativeSql(Connection& io_c)
{
    std::vector<SQLWCHAR> in = W("select 1");
    SQLWCHAR out[64];
    SQLINTEGER length = 0;
    return io_c.SQLNativeSqlW(in.data(), SQL_NTS, out, 64, &length);
}

SQLRETURN Connect(Connection& io_c, const std::string& in_dsn)
{
    std::vector<SQLWCHAR> dsn = W(in_dsn);
    return io_c.SQLConnectW(dsn.data(), SQL_NTS, nullptr, 0, nullptr, 0);
}

SQLRETURN DriverConnectC(Connection& io_c, const std::string& in_text)
{
    std::vector<SQLWCHAR> text = W(in_text);
    SQLWCHAR out[256];
    SQLSMALLINT length = 0;
    return io_c.SQLDriverConnectW(nullptr, text.data(), SQL_NTS, out, 256, &length, SQL_DRIVER_NOPROMPT);
}

// in_size is the capacity reported to the driver, not the real one: passing 5 forces truncation
// while 256 characters stand behind it. It must not exceed 256. The buffer starts zeroed, so
// out_result becomes an empty string when the call writes nothing.
SQLRETURN Browse(Connection& io_c, const std::string& in_text, std::string* out_result = nullptr, SQLSMALLINT in_size = 256)
{
    std::vector<SQLWCHAR> text = W(in_text);
    SQLWCHAR out[256] = {0};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = io_c.SQLBrowseConnectW(text.data(), SQL_NTS, out, in_size, &length);
    if (out_result)
    {
        *out_result = HandlesTest::Narrow(out);
    }
    return rc;
}

// Enough to connect in one call. Without PWD, SQLDriverConnectW fails and SQLBrowseConnectW
// answers SQL_NEED_DATA.
const char* const kComplete = "DRIVER={Test};UID=u;PWD=p";

class ConnectionStates : public HandlesTest::HandlesFixture
{
protected:
    // The state is checked before a row, not after it, so a call that moves the connection is
    // caught by the next row, and a move made by the last row goes unnoticed here. A failed
    // ASSERT_EQ leaves only RunTable; the calling test carries on.
    void RunTable(SQLHANDLE in_dbc, const char* in_stateName, const std::vector<Case>& in_cases)
    {
        Connection& c = Conn(in_dbc);
        for (const Case& entry : in_cases)
        {
            ASSERT_EQ(in_stateName, StateName(in_dbc)) << entry.m_name;
            EXPECT_EQ(entry.m_rc, entry.m_call(c)) << in_stateName << " " << entry.m_name;
            EXPECT_EQ(entry.m_state, FirstState(c.GetDiagManager()))
                << in_stateName << " " << entry.m_name << "\n" << HandlesTest::Records(c.GetDiagManager());
        }
    }
};

TEST_F(ConnectionStates, C2Table)
{
    SQLHANDLE dbc = AllocConnection();
    SQLHANDLE unused = nullptr;
    // No row may leave C2, so the connecting row at the end has to fail too. The unknown info type
    // must stay directly before SQLCancelHandle, whose expected HY096 is the record that row left
    // behind.
    RunTable(dbc, "C2",
        {
            {"SQLGetFunctions", [](Connection& c) { return Functions(c, SQL_API_SQLTABLES); }, SQL_ERROR, "HY010"},
            {"SQLNativeSqlW", NativeSql, SQL_ERROR, "08003"},
            {"SQLDisconnect", [](Connection& c) { return c.SQLDisconnect(); }, SQL_ERROR, "08003"},
            {"SQLEndTran", [](Connection& c) { return c.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr); },
                SQL_SUCCESS, ""},
            {"SQLSetConnectAttr(TRANSLATE_LIB)", [](Connection& c) { return SetAttr(c, SQL_ATTR_TRANSLATE_LIB, 0); },
                SQL_ERROR, "08003"},
            {"SQLSetConnectAttr(TRANSLATE_OPTION)",
                [](Connection& c) { return SetAttr(c, SQL_ATTR_TRANSLATE_OPTION, 0); }, SQL_ERROR, "08003"},
            {"SQLAllocHandle(STMT)",
                [&](Connection& c) { return c.SQLAllocHandle(SQL_HANDLE_STMT, dbc, &unused); }, SQL_ERROR, "08003"},
            {"SQLAllocHandle(DESC)",
                [&](Connection& c) { return c.SQLAllocHandle(SQL_HANDLE_DESC, dbc, &unused); }, SQL_ERROR, "08003"},
            {"SQLAllocHandle(ENV)", [&](Connection& c) { return c.SQLAllocHandle(SQL_HANDLE_ENV, dbc, &unused); },
                SQL_ERROR, "HY000"},
            {"SQLFreeHandle(STMT)", [&](Connection& c) { return c.SQLFreeHandle(SQL_HANDLE_STMT, dbc); }, SQL_ERROR,
                "HY000"},
            {"SQLGetInfoW(10024)", [](Connection& c) { return Info(c, SQL_DRIVER_AWARE_POOLING_SUPPORTED); },
                SQL_SUCCESS, ""},
            {"SQLGetInfoW(1750)", [](Connection& c) { return Info(c, SQL_DTC_TRANSITION_COST); }, SQL_ERROR, "HYC00"},
            {"SQLGetInfoW(unknown)", [](Connection& c) { return Info(c, 9999); }, SQL_ERROR, "HY096"},
            // SQLCancelHandle neither clears nor adds records.
            {"SQLCancelHandle", [](Connection& c) { return c.SQLCancelHandle(); }, SQL_SUCCESS, "HY096"},
            {"SQLConnectW(empty DSN)", [](Connection& c) { return Connect(c, ""); }, SQL_ERROR, "IM002"},
        });
}

TEST_F(ConnectionStates, PoolingAndNotificationInfoAreAFourByteZero)
{
    SQLHANDLE dbc = AllocConnection();
    for (SQLUSMALLINT type : {SQLUSMALLINT(10024), SQLUSMALLINT(10025)})
    {
        // Starts at 99 so that the expected 0 can only come from the call. The buffer length of 0
        // does not matter, because ODBC ignores it for fixed-size integers, and the returned
        // length is still the 4 bytes of a SQLUINTEGER.
        SQLUINTEGER value = 99;
        SQLSMALLINT length = 0;
        EXPECT_EQ(SQL_SUCCESS, Conn(dbc).SQLGetInfoW(type, &value, 0, &length));
        EXPECT_EQ(0u, value);
        EXPECT_EQ(4, length);
    }
}

TEST_F(ConnectionStates, ConnectedTablesC4C5C6)
{
    SQLHANDLE dbc = AllocConnection();
    ASSERT_EQ(SQL_SUCCESS, DriverConnectC(Conn(dbc), kComplete)) << HandlesTest::Records(Conn(dbc).GetDiagManager());
    const std::vector<Case> connectRefusals = {
        {"SQLConnectW", [](Connection& c) { return Connect(c, "X"); }, SQL_ERROR, "08002"},
        {"SQLDriverConnectW", [](Connection& c) { return DriverConnectC(c, kComplete); }, SQL_ERROR, "08002"},
        {"SQLBrowseConnectW", [](Connection& c) { return Browse(c, kComplete); }, SQL_ERROR, "08002"},
    };
    RunTable(dbc, "C4", connectRefusals);
    RunTable(dbc, "C4",
        {
            {"SQLSetConnectAttr(PACKET_SIZE)", [](Connection& c) { return SetAttr(c, SQL_ATTR_PACKET_SIZE, 4096); },
                SQL_ERROR, "HY011"},
            {"SQLGetFunctions", [](Connection& c) { return Functions(c, SQL_API_SQLTABLES); }, SQL_SUCCESS, ""},
            {"SQLGetFunctions(all 3)", [](Connection& c) { return Functions(c, SQL_API_ODBC3_ALL_FUNCTIONS); },
                SQL_SUCCESS, ""},
            {"SQLNativeSqlW", NativeSql, SQL_SUCCESS, ""},
            {"SQLGetInfoW(1750)", [](Connection& c) { return Info(c, SQL_DTC_TRANSITION_COST); }, SQL_ERROR, "HYC00"},
            {"SQLEndTran", [](Connection& c) { return c.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr); },
                SQL_SUCCESS, ""},
        });

    // A statement counted on the connection: C5.
    ConnectionStateManager& states = Conn(dbc).GetStateManager();
    // No statement handle exists here; the state manager is told of one directly, which is enough
    // to turn C4 into C5. Nothing else will report its end, so the test has to give the matching
    // notifications later.
    states.NotifyStatementAllocated();
    RunTable(dbc, "C5", connectRefusals);
    RunTable(dbc, "C5",
        {
            {"SQLSetConnectAttr(PACKET_SIZE)", [](Connection& c) { return SetAttr(c, SQL_ATTR_PACKET_SIZE, 4096); },
                SQL_ERROR, "HY011"},
            {"SQLGetFunctions", [](Connection& c) { return Functions(c, SQL_API_SQLTABLES); }, SQL_SUCCESS, ""},
        });

    // An open cursor under autocommit: C6.
    states.NotifyCursorOpened();
    RunTable(dbc, "C6", connectRefusals);
    // The first row expects SQLDisconnect to be refused, and the state check ahead of the second
    // row shows that the refusal left the connection in C6.
    RunTable(dbc, "C6",
        {
            {"SQLDisconnect", [](Connection& c) { return c.SQLDisconnect(); }, SQL_ERROR, "25000"},
            {"SQLSetConnectAttr(TXN_ISOLATION)",
                [](Connection& c) { return SetAttr(c, SQL_ATTR_TXN_ISOLATION, SQL_TXN_READ_COMMITTED); }, SQL_ERROR,
                "HY011"},
            {"SQLSetConnectAttr(PACKET_SIZE)", [](Connection& c) { return SetAttr(c, SQL_ATTR_PACKET_SIZE, 4096); },
                SQL_ERROR, "HY011"},
        });
    // The notifications are taken back in reverse order, cursor before statement, and each steps
    // one state down. With the cursor gone, SQLDisconnect no longer meets the 25000 of the C6
    // table.
    states.NotifyCursorClosed(1);
    EXPECT_EQ("C5", StateName(dbc));
    states.NotifyStatementFreed(1);
    EXPECT_EQ("C4", StateName(dbc));
    EXPECT_EQ(SQL_SUCCESS, Conn(dbc).SQLDisconnect());
    EXPECT_EQ("C2", StateName(dbc));
}

TEST_F(ConnectionStates, DriverConnectRoads)
{
    SQLHANDLE dbc = AllocConnection();
    Connection& c = Conn(dbc);

    EXPECT_EQ(SQL_ERROR, DriverConnectC(c, "DRIVER={Test};UID=u"));
    const std::vector<std::string> states = States(c.GetDiagManager());
    EXPECT_NE(states.end(), std::find(states.begin(), states.end(), "08001"));
    EXPECT_EQ("C2", StateName(dbc));

    std::vector<SQLWCHAR> text = W(kComplete);
    // Room for five characters and the terminator. The completed connection string is longer, so
    // the call warns with 01004, yet the connection is made. length reports the full size, not the
    // part written, which is why it must exceed 5.
    SQLWCHAR small[6] = {0};
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
        c.SQLDriverConnectW(nullptr, text.data(), SQL_NTS, small, 6, &length, SQL_DRIVER_NOPROMPT));
    EXPECT_EQ("01004", FirstState(c.GetDiagManager()));
    EXPECT_GT(length, 5);
    EXPECT_EQ("C4", StateName(dbc));
    EXPECT_TRUE(c.IsConnected());
    EXPECT_EQ(SQL_SUCCESS, c.SQLDisconnect());
    EXPECT_EQ("C2", StateName(dbc));

    SQLWCHAR out[256] = {0};
    EXPECT_EQ(SQL_SUCCESS, c.SQLDriverConnectW(nullptr, text.data(), SQL_NTS, out, 256, &length, SQL_DRIVER_NOPROMPT));
    const std::string completed = HandlesTest::Narrow(out);
    EXPECT_EQ(0u, completed.find("DRIVER=")) << completed;
    EXPECT_NE(std::string::npos, completed.find("UID=u")) << completed;
    EXPECT_EQ(static_cast<SQLSMALLINT>(completed.size()), length);
}

TEST_F(ConnectionStates, BrowseConnectRoundTrip)
{
    SQLHANDLE dbc = AllocConnection();
    Connection& c = Conn(dbc);
    std::string result;
    EXPECT_EQ(SQL_NEED_DATA, Browse(c, "DRIVER={Test};UID=u", &result));
    EXPECT_NE(std::string::npos, result.find("PWD")) << result;
    EXPECT_EQ("C3", StateName(dbc));

    // C3 lies between the two: connecting has begun, so another connect is refused with 08002 as
    // in C4, but SQLGetFunctions and SQLNativeSqlW are still refused as in C2. These rows must
    // leave the browse untouched, because the next step continues it.
    RunTable(dbc, "C3",
        {
            {"SQLGetFunctions", [](Connection& x) { return Functions(x, SQL_API_SQLTABLES); }, SQL_ERROR, "HY010"},
            {"SQLNativeSqlW", NativeSql, SQL_ERROR, "08003"},
            {"SQLGetConnectAttr", [](Connection& x) {
                 SQLUINTEGER value = 0;
                 return x.SQLGetConnectAttr(SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr);
             },
                SQL_ERROR, "HY010"},
            {"SQLSetConnectAttr", [](Connection& x) { return SetAttr(x, SQL_ATTR_AUTOCOMMIT, 1); }, SQL_ERROR,
                "HY010"},
            {"SQLConnectW", [](Connection& x) { return Connect(x, "X"); }, SQL_ERROR, "08002"},
            {"SQLDriverConnectW", [](Connection& x) { return DriverConnectC(x, kComplete); }, SQL_ERROR, "08002"},
        });

    // Only the missing key is sent: the driver has kept what the first step gave it, and the
    // browse ends in C4.
    EXPECT_EQ(SQL_SUCCESS, Browse(c, "PWD=p", &result));
    EXPECT_EQ("C4", StateName(dbc));
    EXPECT_EQ(SQL_SUCCESS, c.SQLDisconnect());
    EXPECT_EQ("C2", StateName(dbc));

    // Disconnecting in C3 starts browsing afresh.
    EXPECT_EQ(SQL_NEED_DATA, Browse(c, "DRIVER={Test};UID=u"));
    EXPECT_EQ(SQL_SUCCESS, c.SQLDisconnect());
    EXPECT_EQ("C2", StateName(dbc));
    EXPECT_EQ(SQL_NEED_DATA, Browse(c, "DRIVER={Test};UID=u"));
    EXPECT_EQ("C3", StateName(dbc));
}

TEST_F(ConnectionStates, CompleteFirstBrowseStepWithSmallBufferConnects)
{
    SQLHANDLE dbc = AllocConnection();
    Connection& c = Conn(dbc);
    // A first step with all the keys connects at once, with no SQL_NEED_DATA between. The stated
    // capacity of 5 holds four characters and the terminator, so the outcome is a warning, not a
    // refusal.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Browse(c, kComplete, nullptr, 5));
    EXPECT_EQ("01004", FirstState(c.GetDiagManager()));
    EXPECT_EQ("C4", StateName(dbc));
}

TEST_F(ConnectionStates, SetConnectAttrRefusedWhileAChildWaitsForData)
{
    SQLHANDLE dbc = AllocConnection();
    Connection& c = Conn(dbc);
    SQLUINTEGER before = 0;
    // The current value is read first, so that before + 7 is certain to differ and the final
    // comparison can show that the refused call stored nothing.
    ASSERT_EQ(SQL_SUCCESS, c.SQLGetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, &before, 0, nullptr));
    // The connection is only told that a child waits for data; no statement is allocated for it.
    c.OnChildStatementEnteringNeedData();
    EXPECT_EQ(SQL_ERROR, SetAttr(c, SQL_ATTR_LOGIN_TIMEOUT, before + 7));
    EXPECT_EQ(std::vector<std::string>{"HY010"}, States(c.GetDiagManager()));
    c.OnChildStatementExitingNeedData();
    SQLUINTEGER after = 0;
    ASSERT_EQ(SQL_SUCCESS, c.SQLGetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, &after, 0, nullptr));
    EXPECT_EQ(before, after);
    // Entering and exiting must balance. The one entry was already taken back above, so a second
    // exit throws.
    EXPECT_THROW(c.OnChildStatementExitingNeedData(), std::runtime_error);
}

} // namespace
