// The environment handle in its states E1 and E2: refusals, transitions and transaction counts.
#include "HandlesTestSupport.h"

#include <functional>

using namespace Orvex::ODBC;
using HandlesTest::FirstState;

namespace {

// An environment is in E1 while it has no connection and in E2 from the first one on, so the tests
// change its state by allocating and freeing connections and read it from
// NumAssociatedConnections. The version can be set in E1 but not in E2, which serves as the
// outward sign of the state. The environment also counts open transactions, and the last test
// drives that count by hand through BeginTransaction and FinishTransaction.
class EnvironmentStates : public HandlesTest::HandlesFixture
{
protected:
    SQLRETURN SetVersion(SQLHANDLE in_env, SQLINTEGER in_version)
    {
        // The version travels in the pointer argument itself. Casting by way of SQLLEN first
        // widens it to pointer width.
        return Env(in_env).SQLSetEnvAttr(
            SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(in_version)), 0);
    }
};

// state x function -> return code and SQLSTATE
TEST_F(EnvironmentStates, RefusalTable)
{
    // Validation on, so that a handle of the wrong kind is recognised.
    m_configuration.Write({{"EnableODBCHandleValidation", "1"}});
    SQLHANDLE env = AllocEnvironment();
    ASSERT_EQ(SQL_SUCCESS, SetVersion(env, SQL_OV_ODBC3));
    Environment& e = Env(env);

    struct Case
    {
        const char* m_name;
        // The state expected before the call, not after it.
        bool m_inE2;
        std::function<SQLRETURN()> m_call;
        SQLRETURN m_rc;
        const char* m_state;
    };
    // Filled by the row that allocates the connection and used by the row that frees it. The
    // lambdas capture by reference, so the handle is read when the row runs, not when the table is
    // built.
    SQLHANDLE dbc = nullptr;
    SQLHANDLE unused = nullptr;
    // The rows are one script and cannot be reordered: allocating the connection moves the
    // environment to E2, and freeing it moves it back to E1, where setting the version succeeds
    // once more.
    const std::vector<Case> cases = {
        {"E1 SQLFreeHandle(DBC)", false, [&]() { return e.SQLFreeHandle(SQL_HANDLE_DBC, env); }, SQL_ERROR, "HY000"},
        {"E1 SQLEndTran(COMMIT)", false, [&]() { return e.SQLEndTran(SQL_COMMIT); }, SQL_SUCCESS, ""},
        {"E1 SQLAllocHandle(STMT)", false, [&]() { return e.SQLAllocHandle(SQL_HANDLE_STMT, env, &unused); },
            SQL_ERROR, "HY000"},
        {"E1 SQLSetEnvAttr(version 3)", false, [&]() { return SetVersion(env, SQL_OV_ODBC3); }, SQL_SUCCESS, ""},
        {"E1 SQLAllocHandle(DBC)", false, [&]() { return e.SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc); }, SQL_SUCCESS,
            ""},
        {"E2 SQLSetEnvAttr(version 3)", true, [&]() { return SetVersion(env, SQL_OV_ODBC3); }, SQL_ERROR, "HY010"},
        {"E2 SQLEndTran(2)", true, [&]() { return e.SQLEndTran(2); }, SQL_ERROR, "HY012"},
        {"E2 SQLEndTran(COMMIT), nothing open", true, [&]() { return e.SQLEndTran(SQL_COMMIT); }, SQL_SUCCESS, ""},
        {"E2 SQLEndTran(ROLLBACK), nothing open", true, [&]() { return e.SQLEndTran(SQL_ROLLBACK); }, SQL_SUCCESS, ""},
        {"E2 SQLFreeHandle(not a connection)", true, [&]() { return e.SQLFreeHandle(SQL_HANDLE_DBC, env); },
            SQL_ERROR, "HY000"},
        {"E2 SQLFreeHandle(DBC)", true, [&]() { return e.SQLFreeHandle(SQL_HANDLE_DBC, dbc); }, SQL_SUCCESS, ""},
        {"E1 again SQLSetEnvAttr(version 3)", false, [&]() { return SetVersion(env, SQL_OV_ODBC3); }, SQL_SUCCESS, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_inE2, 0 != e.NumAssociatedConnections()) << c.m_name;
        EXPECT_EQ(c.m_rc, c.m_call()) << c.m_name;
        EXPECT_EQ(c.m_state, FirstState(e.GetDiagManager())) << c.m_name;
    }
}

TEST_F(EnvironmentStates, LastConnectionFreedReturnsToE1)
{
    SQLHANDLE env = AllocEnvironment();
    Environment& e = Env(env);
    SQLHANDLE first = nullptr;
    SQLHANDLE second = nullptr;
    ASSERT_EQ(SQL_SUCCESS, e.SQLAllocHandle(SQL_HANDLE_DBC, env, &first));
    ASSERT_EQ(SQL_SUCCESS, e.SQLAllocHandle(SQL_HANDLE_DBC, env, &second));
    EXPECT_EQ(2u, e.NumAssociatedConnections());
    ASSERT_EQ(SQL_SUCCESS, e.SQLFreeHandle(SQL_HANDLE_DBC, first));
    // One of two connections is gone and the count is 1, so this is still E2.
    EXPECT_EQ(SQL_ERROR, SetVersion(env, SQL_OV_ODBC3));
    ASSERT_EQ(SQL_SUCCESS, e.SQLFreeHandle(SQL_HANDLE_DBC, second));
    EXPECT_EQ(SQL_SUCCESS, SetVersion(env, SQL_OV_ODBC3));
    EXPECT_EQ(0u, e.NumAssociatedConnections());
}

TEST_F(EnvironmentStates, ConnectionOfAnotherEnvironmentIsNotFreedHere)
{
    SQLHANDLE envA = AllocEnvironment();
    SQLHANDLE envB = AllocEnvironment();
    SQLHANDLE a = nullptr;
    SQLHANDLE b = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Env(envA).SQLAllocHandle(SQL_HANDLE_DBC, envA, &a));
    ASSERT_EQ(SQL_SUCCESS, Env(envB).SQLAllocHandle(SQL_HANDLE_DBC, envB, &b));
    // Each environment owns one connection, so freeing through the wrong parent would show in two
    // places: the map would lose b, or the count of envB would fall from 1 to 0.
    EXPECT_EQ(SQL_ERROR, Env(envA).SQLFreeHandle(SQL_HANDLE_DBC, b));
    EXPECT_EQ("HY000", FirstState(Env(envA).GetDiagManager()));
    EXPECT_EQ(&Conn(b), Driver::GetDriverUnchecked()->m_connectionHandleMap->MapHandle(b));
    EXPECT_EQ(1u, Env(envB).NumAssociatedConnections());
}

TEST_F(EnvironmentStates, UnknownAttributeIsNamedInTheLog)
{
    OrvexTest::TestDataStore::GetState().m_logLevel = Orvex::Support::LOG_INFO;
    SQLHANDLE env = AllocEnvironment();
    SQLINTEGER value = 0;
    // Only the log line is under test, so the return code is not looked at.
    Env(env).SQLGetEnvAttr(999, &value, 0, nullptr);
    bool found = false;
    for (const std::string& line : OrvexTest::TestDataStore::GetState().LogLines())
    {
        found = found || (line.find("Attribute: Unknown Attribute (999)") != std::string::npos);
    }
    EXPECT_TRUE(found);
}

TEST_F(EnvironmentStates, SecondTransactionNeedsMultipleActiveTransactions)
{
    SQLHANDLE env = nullptr;
    SQLHANDLE a = AllocConnection(&env);
    SQLHANDLE b = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Env(env).SQLAllocHandle(SQL_HANDLE_DBC, env, &b));
    Environment& e = Env(env);
    Conn(a).GetDSIConnection()->SetProperty(
        Orvex::DSI::DSI_CONN_TXN_CAPABLE, Orvex::Support::AttributeData::MakeNewUInt16AttributeData(SQL_TC_ALL));
    Conn(b).GetDSIConnection()->SetProperty(
        Orvex::DSI::DSI_CONN_TXN_CAPABLE, Orvex::Support::AttributeData::MakeNewUInt16AttributeData(SQL_TC_ALL));
    // Both connections can run transactions; b alone is set to "N". It is also the one that asks
    // while the transaction of a is open, so this property is what brings the exception.
    Conn(b).GetDSIConnection()->SetProperty(Orvex::DSI::DSI_CONN_MULTIPLE_ACTIVE_TXN,
        Orvex::Support::AttributeData::MakeNewWStringAttributeData(Orvex::Support::orvex_wstring(L"N")));
    e.BeginTransaction(Conn(a));
    EXPECT_EQ(1, e.GetOpenTransactionCount());
    try
    {
        e.BeginTransaction(Conn(b));
        ADD_FAILURE() << "second transaction allowed";
    }
    catch (const Orvex::Support::ErrorException& error)
    {
        EXPECT_EQ("MultipleTransNotSupported", error.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ(Orvex::Support::DIAG_GENERAL_ERROR, error.GetStateKey());
    }
    // Ends the transaction of a, bringing the count from 1 to 0; the refused attempt of b added
    // nothing. Now b may begin, although its property is unchanged.
    e.FinishTransaction();
    e.BeginTransaction(Conn(b));
    EXPECT_EQ(1, e.GetOpenTransactionCount());
    e.FinishTransaction();
    // One call more than there are transactions: the count is already 0 and must stay there
    // instead of turning to -1.
    e.FinishTransaction();
    EXPECT_EQ(0, e.GetOpenTransactionCount());
}

} // namespace
