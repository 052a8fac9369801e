// The E1/E2 and C2-C6 refusals and handle validation through the exported functions of the test
// driver, loaded directly.
#include "Connected.h"

#include <sqlext.h>
#include <functional>
#include <string>
#include <vector>

namespace {

class ExportedStateTables : public OrvexTest::ConnectedTest
{
protected:
    std::string Settings() const override { return "EnableODBCHandleValidation=1\n"; }

    struct Row
    {
        const char* m_name;
        std::function<SQLRETURN()> m_call;
        SQLRETURN m_rc;
        const char* m_state;
    };

    void Run(const char* in_stateName, SQLSMALLINT in_type, SQLHANDLE in_handle, const std::vector<Row>& in_rows)
    {
        for (const Row& row : in_rows)
        {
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
        SQLUSMALLINT supported = 0;
        return ORVEX_ODBC(SQLGetFunctions)(in_dbc, SQL_API_SQLTABLES, &supported);
    }

    SQLRETURN DriverConnect(SQLHDBC in_dbc)
    {
        SQLCHAR text[] = "DSN=orvextest;UID=tester;PWD=secret";
        return ORVEX_ODBC(SQLDriverConnect)(in_dbc, nullptr, text, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    }
};

TEST_F(ExportedStateTables, ConnectionStates)
{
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

TEST_F(ExportedStateTables, StaleAndWrongKindHandlesAreInvalid)
{
    SQLHSTMT statement = NewStatement(m_connection);
    ASSERT_NE(nullptr, statement);
    SQLSMALLINT count = 0;
    EXPECT_EQ(SQL_INVALID_HANDLE, ORVEX_ODBC(SQLNumResultCols)(static_cast<SQLHSTMT>(m_connection), &count));
    EXPECT_EQ(SQL_INVALID_HANDLE, ORVEX_ODBC(SQLDisconnect)(static_cast<SQLHDBC>(statement)));
    EXPECT_EQ(SQL_INVALID_HANDLE,
        ORVEX_ODBC(SQLNumResultCols)(reinterpret_cast<SQLHSTMT>(static_cast<std::uintptr_t>(100000)), &count));
    EXPECT_EQ(SQL_SUCCESS, ORVEX_ODBC(SQLFreeHandle)(SQL_HANDLE_STMT, statement));
    EXPECT_EQ(SQL_INVALID_HANDLE, ORVEX_ODBC(SQLNumResultCols)(statement, &count));
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(statement), 100u);
}

} // namespace
