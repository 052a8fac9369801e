/*
 * Brings one ODBC connection up before a test and takes it down afterwards, calling the driver's
 * exports directly. SetUp writes the configuration, loads the driver, then allocates the
 * environment and the connection; TearDown frees them in reverse. The driver object goes last,
 * because each ODBC call looks its export up through it.
 */
#include "Connected.h"

namespace OrvexTest {

void ConnectedTest::SetUp()
{
    PrepareDriverEnvironment(Settings());
    m_driver.reset(new DirectDriver());
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_ENV, nullptr, &m_environment));
    // ODBC wants the version set before a connection handle is allocated; the number travels in
    // the pointer argument itself.
    ASSERT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLSetEnvAttr)(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    m_connection = Connect();
    ASSERT_NE(nullptr, m_connection);
}

void ConnectedTest::TearDown()
{
    // gtest runs TearDown even after a failed assertion in SetUp, so either handle can still be
    // null here.
    if (nullptr != m_connection)
    {
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLDisconnect)(m_connection));
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_DBC, m_connection));
    }
    if (nullptr != m_environment)
    {
        EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_ENV, m_environment));
    }
    m_driver.reset();
}

SQLHDBC ConnectedTest::Connect()
{
    SQLHDBC connection = nullptr;
    // ASSERT macros need a void function, so a failure here is recorded and execution goes on.
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_DBC, m_environment, &connection));
    SQLCHAR text[] = "DSN=orvextest;UID=tester;PWD=secret";
    const SQLRETURN result =
        ORVEX_ODBC(SQLDriverConnect)(connection, nullptr, text, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    EXPECT_TRUE(SQL_SUCCEEDED(result)) << Diagnostic(SQL_HANDLE_DBC, connection);
    return connection;
}

SQLHSTMT ConnectedTest::NewStatement(SQLHDBC in_connection)
{
    SQLHSTMT statement = nullptr;
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLAllocHandle)(SQL_HANDLE_STMT, in_connection, &statement));
    return statement;
}

std::string ConnectedTest::State(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    const std::string diagnostic = Diagnostic(in_type, in_handle);
    // "42S02: No such table" gives "42S02"; without a record, find returns npos and the empty text
    // stays empty.
    return diagnostic.substr(0, diagnostic.find(':'));
}

std::string ConnectedTest::Diagnostic(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[512] = {0};
    SQLSMALLINT length = 0;
    const SQLRETURN result = ORVEX_ODBC(SQLGetDiagRec)(in_type, in_handle, 1, state, &native, message, sizeof(message), &length);
    if (!SQL_SUCCEEDED(result))
    {
        return std::string();
    }
    return std::string(reinterpret_cast<char*>(state)) + ": " + reinterpret_cast<char*>(message);
}

} // namespace OrvexTest
