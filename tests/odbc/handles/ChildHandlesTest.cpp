// Statements and explicit descriptors allocated on a connection: handle values, the C4/C5
// changes, freeing, and the cursor-name rules of the connection.
#include "HandlesTestSupport.h"

#include "Descriptor/AppDescriptor.h"
#include "Statement/Statement.h"

#include <atomic>
#include <thread>

using namespace Orvex::ODBC;
using HandlesTest::FirstState;

namespace {

std::uintptr_t Value(SQLHANDLE in_handle)
{
    return reinterpret_cast<std::uintptr_t>(in_handle);
}

class ChildHandles : public HandlesTest::HandlesFixture
{
protected:
    SQLHANDLE Connected()
    {
        SQLHANDLE dbc = AllocConnection();
        EXPECT_EQ(SQL_SUCCESS, DriverConnect(dbc, "DRIVER={Test};UID=u;PWD=p"));
        return dbc;
    }

    Statement& Stmt(SQLHANDLE in_handle)
    {
        return *Driver::GetDriverUnchecked()->m_statementHandleMap->MapHandle(in_handle);
    }
};

TEST_F(ChildHandles, StatementTakesItsDescriptorsValuesFirst)
{
    m_configuration.Write({{"EnableODBCHandleValidation", "1"}});
    SQLHANDLE dbc = Connected();
    EXPECT_EQ(2u, Value(dbc));
    SQLHANDLE stmt = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
    EXPECT_EQ(7u, Value(stmt));
    Driver* driver = Driver::GetDriverUnchecked();
    for (std::uintptr_t v = 3; v <= 6; ++v)
    {
        EXPECT_NE(nullptr, driver->GetDescriptor(reinterpret_cast<SQLHANDLE>(v))) << v;
        EXPECT_EQ(nullptr, driver->m_statementHandleMap->MapHandle(reinterpret_cast<SQLHANDLE>(v))) << v;
    }
    EXPECT_EQ(nullptr, driver->GetDescriptor(stmt));
}

TEST_F(ChildHandles, StatementsMoveBetweenC4AndC5)
{
    SQLHANDLE dbc = Connected();
    EXPECT_EQ("C4", StateName(dbc));
    SQLHANDLE first = nullptr;
    SQLHANDLE second = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_STMT, dbc, &first));
    EXPECT_EQ("C5", StateName(dbc));
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_STMT, dbc, &second));
    EXPECT_TRUE(Conn(dbc).HasStatements());
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLFreeHandle(SQL_HANDLE_STMT, first));
    EXPECT_EQ("C5", StateName(dbc));
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLFreeHandle(SQL_HANDLE_STMT, second));
    EXPECT_EQ("C4", StateName(dbc));

    // Disconnecting in C5 frees the statements.
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_STMT, dbc, &first));
    EXPECT_EQ(SQL_SUCCESS, Conn(dbc).SQLDisconnect());
    EXPECT_EQ("C2", StateName(dbc));
    EXPECT_FALSE(Conn(dbc).HasStatements());
}

TEST_F(ChildHandles, ExplicitAndImplicitDescriptors)
{
    m_configuration.Write({{"EnableODBCHandleValidation", "1"}});
    SQLHANDLE dbc = Connected();
    SQLHANDLE desc = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_DESC, dbc, &desc));
    Driver* driver = Driver::GetDriverUnchecked();
    ASSERT_NE(nullptr, driver->GetAppDescriptor(desc));
    EXPECT_TRUE(driver->GetAppDescriptor(desc)->IsExplicit());
    EXPECT_EQ("C4", StateName(dbc));

    SQLHANDLE stmt = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
    AppDescriptor* implicitArd = Stmt(stmt).GetCurrentARD();
    ASSERT_NE(nullptr, implicitArd);
    EXPECT_EQ(SQL_ERROR, Conn(dbc).SQLFreeHandle(SQL_HANDLE_DESC, implicitArd->GetHandle()));
    EXPECT_EQ("HY017", FirstState(Conn(dbc).GetDiagManager()));

    EXPECT_EQ(SQL_SUCCESS, Conn(dbc).SQLFreeHandle(SQL_HANDLE_DESC, desc));
    EXPECT_EQ(nullptr, driver->GetAppDescriptor(desc));
    EXPECT_EQ(SQL_ERROR, Conn(dbc).SQLFreeHandle(SQL_HANDLE_DESC, desc));
    EXPECT_EQ("HY000", FirstState(Conn(dbc).GetDiagManager()));
}

TEST_F(ChildHandles, CursorNamesAreUniqueAndBounded)
{
    SQLHANDLE dbc = Connected();
    SQLHANDLE a = nullptr;
    SQLHANDLE b = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_STMT, dbc, &a));
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_STMT, dbc, &b));
    Connection& c = Conn(dbc);
    using Orvex::Support::orvex_wstring;
    c.SetCursorNameForStatement(orvex_wstring(L"orders"), &Stmt(a));
    c.SetCursorNameForStatement(orvex_wstring(L"orders"), &Stmt(a));
    EXPECT_EQ(orvex_wstring(L"orders"), Stmt(a).GetCursorName());
    EXPECT_THROW(c.SetCursorNameForStatement(orvex_wstring(L"orders"), &Stmt(b)), Orvex::Support::ErrorException);
    c.SetCursorNameForStatement(orvex_wstring(L"ORDERS"), &Stmt(b));

    c.GetDSIConnection()->SetProperty(
        Orvex::DSI::DSI_CONN_MAX_CURSOR_NAME_LEN, Orvex::Support::AttributeData::MakeNewUInt16AttributeData(6));
    c.SetCursorNameForStatement(orvex_wstring(L"sixsix"), &Stmt(b));
    try
    {
        c.SetCursorNameForStatement(orvex_wstring(L"sevenss"), &Stmt(b));
        ADD_FAILURE() << "too long a name accepted";
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        EXPECT_EQ(Orvex::Support::DIAG_INVALID_CURSOR_NAME, e.GetStateKey());
        EXPECT_EQ("CursorNameTooLong", e.GetMessageKeyOrText().GetAsUTF8());
    }
    EXPECT_EQ(orvex_wstring(L"sixsix"), Stmt(b).GetCursorName());
}

// Naming a cursor (statement lock, then the connection) beside an end of transaction handed to
// every statement (the connection's list, then each statement's lock) must not deadlock.
TEST_F(ChildHandles, CursorNamingBesideEndOfTransactionDoesNotDeadlock)
{
    SQLHANDLE dbc = Connected();
    SQLHANDLE a = nullptr;
    SQLHANDLE b = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_STMT, dbc, &a));
    ASSERT_EQ(SQL_SUCCESS, Conn(dbc).SQLAllocHandle(SQL_HANDLE_STMT, dbc, &b));
    Connection& c = Conn(dbc);
    Statement& first = Stmt(a);
    std::atomic<bool> done(false);
    std::thread namer([&]() {
        for (int i = 0; i < 2000; ++i)
        {
            std::vector<SQLWCHAR> name = HandlesTest::W("cursor" + std::to_string(i % 7));
            first.SQLSetCursorNameW(name.data(), SQL_NTS);
        }
        done = true;
    });
    int rounds = 0;
    while (!done || rounds < 10)
    {
        c.EndStatementTransactions(SQL_COMMIT, false);
        ++rounds;
    }
    namer.join();
    EXPECT_GT(rounds, 0);
}

class DataSources : public HandlesTest::HandlesFixture
{
};

TEST_F(DataSources, ConnectByDataSourceNameThroughTheInstallerLibrary)
{
    m_configuration.WriteOdbcIni("[Shop]\nDriver=Test\nUID=u\nPWD=p\n\n[NoPassword]\nDriver=Test\nUID=u\n");
    SQLHANDLE dbc = AllocConnection();
    Connection& c = Conn(dbc);
    std::vector<SQLWCHAR> shop = HandlesTest::W("Shop");
    EXPECT_EQ(SQL_SUCCESS, c.SQLConnectW(shop.data(), SQL_NTS, nullptr, 0, nullptr, 0))
        << HandlesTest::Records(c.GetDiagManager());
    EXPECT_EQ("C4", StateName(dbc));
    EXPECT_EQ(SQL_SUCCESS, c.SQLDisconnect());

    std::vector<SQLWCHAR> noPassword = HandlesTest::W("NoPassword");
    EXPECT_EQ(SQL_ERROR, c.SQLConnectW(noPassword.data(), SQL_NTS, nullptr, 0, nullptr, 0));
    const std::vector<std::string> states = HandlesTest::States(c.GetDiagManager());
    EXPECT_EQ(std::vector<std::string>{"08001"}, states) << HandlesTest::Records(c.GetDiagManager());
    EXPECT_EQ("C2", StateName(dbc));

    std::vector<SQLWCHAR> password = HandlesTest::W("p");
    EXPECT_EQ(SQL_SUCCESS, c.SQLConnectW(noPassword.data(), SQL_NTS, nullptr, 0, password.data(), SQL_NTS))
        << HandlesTest::Records(c.GetDiagManager());
    EXPECT_EQ("C4", StateName(dbc));
}

TEST_F(DataSources, DriverConnectWithDataSourceNameCompletesFromTheEntry)
{
    m_configuration.WriteOdbcIni("[Shop]\nDriver=Test\nUID=u\nPWD=p\n");
    SQLHANDLE dbc = AllocConnection();
    std::vector<SQLWCHAR> text = HandlesTest::W("DSN=Shop;UID=v");
    SQLWCHAR out[512] = {0};
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS,
        Conn(dbc).SQLDriverConnectW(nullptr, text.data(), SQL_NTS, out, 512, &length, SQL_DRIVER_NOPROMPT))
        << HandlesTest::Records(Conn(dbc).GetDiagManager());
    const std::string completed = HandlesTest::Narrow(out);
    EXPECT_EQ(0u, completed.find("DSN=Shop;")) << completed;
    EXPECT_NE(std::string::npos, completed.find("UID=v")) << completed;
    EXPECT_EQ(std::string::npos, completed.find("UID=u")) << completed;
}

} // namespace
