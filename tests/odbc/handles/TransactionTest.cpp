// The connection's transaction manager: implicit begin, commit and rollback, failed ends of
// transaction and the suspended state, and the data store's own transaction notices.
#include "HandlesTestSupport.h"

#include "Statement/Statement.h"
#include "Support/ErrorException.h"

#include <memory>
#include <thread>
#include <vector>

using namespace Orvex::ODBC;
using Orvex::Support::DiagState;
using Orvex::Support::ErrorException;
using HandlesTest::FirstState;

namespace {

// A test connection with transactions; its commit fails with a chosen state when asked to.
class TransactingConnection : public OrvexTest::TestDataStore::TestConnection
{
public:
    // The capability is set at construction, before any connect, because SetUp of the Transactions
    // fixture needs autocommit to be switchable; the NoTransactions test shows the refusal without
    // it.
    explicit TransactingConnection(Orvex::DSI::IEnvironment* in_environment) : TestConnection(in_environment)
    {
        SetProperty(Orvex::DSI::DSI_CONN_TXN_CAPABLE, Orvex::Support::AttributeData::MakeNewUInt16AttributeData(SQL_TC_ALL));
    }

    void BeginTransaction() override
    {
        // Counted before the throw, here and in Commit and Rollback, so the counters tell how
        // often the data store was asked and not how often it succeeded.
        ++m_begins;
        if (m_failBegin)
        {
            throw ErrorException(Orvex::Support::DIAG_GENERAL_ERROR, 2, L"BeginFailed");
        }
    }

    void Commit() override
    {
        ++m_commits;
        if (m_commitFailure)
        {
            // The chosen state stays set after the throw: every commit fails until the test clears
            // the pointer.
            throw ErrorException(*m_commitFailure, 2, L"CommitFailed");
        }
    }

    void Rollback() override
    {
        ++m_rollbacks;
        if (m_failRollback)
        {
            throw ErrorException(Orvex::Support::DIAG_GENERAL_ERROR, 2, L"RollbackFailed");
        }
    }

    // A reset gives every property the data store's default: the transactions come back.
    void DoReset() override
    {
        // The base reset has to run first, as it would otherwise undo the property set after it.
        // The reset test depends on this: its second pass turns autocommit off again on the same
        // connection.
        TestConnection::DoReset();
        SetProperty(Orvex::DSI::DSI_CONN_TXN_CAPABLE, Orvex::Support::AttributeData::MakeNewUInt16AttributeData(SQL_TC_ALL));
    }

    Orvex::DSI::ITransactionStateListener* Listener() { return m_listener; }

    // Keeps a pointer for the tests to send notices through and still passes the listener on to
    // the base class. The pointer is not owned here.
    void RegisterTransactionStateListener(Orvex::DSI::ITransactionStateListener* in_listener) override
    {
        m_listener = in_listener;
        TestConnection::RegisterTransactionStateListener(in_listener);
    }

    int m_begins = 0;
    int m_commits = 0;
    int m_rollbacks = 0;
    bool m_failBegin = false;
    bool m_failRollback = false;
    // Null lets commits succeed; otherwise it holds the state that Commit throws with.
    std::unique_ptr<DiagState> m_commitFailure;

private:
    Orvex::DSI::ITransactionStateListener* m_listener = nullptr;
};

class TransactingEnvironment : public OrvexTest::TestDataStore::TestEnvironment
{
public:
    explicit TransactingEnvironment(Orvex::DSI::IDriver* in_driver) : TestEnvironment(in_driver) {}
    using TestEnvironment::CreateConnection;
    // The using declaration keeps base overloads of this name visible, which the override alone
    // would hide.
    Orvex::Support::AutoPtr<Orvex::DSI::IConnection> CreateConnection() override
    {
        return Orvex::Support::AutoPtr<Orvex::DSI::IConnection>(new TransactingConnection(this));
    }
};

class Transactions : public HandlesTest::HandlesFixture
{
protected:
    void SetUp() override
    {
        HandlesFixture::SetUp();
        // The hook has to be in place before AllocConnection, since the environment it makes
        // decides which kind of connection the handle gets. Set later, the cast in Data would
        // fail.
        OrvexTest::TestDataStore::GetState().m_makeEnvironment = [](Orvex::DSI::IDriver* in_driver) {
            return Orvex::Support::AutoPtr<Orvex::DSI::IEnvironment>(new TransactingEnvironment(in_driver));
        };
        m_dbc = AllocConnection(&m_env);
        ASSERT_EQ(SQL_SUCCESS, DriverConnect(m_dbc, "DRIVER={Test};UID=u;PWD=p"));
        // With autocommit off, a transaction that is begun stays open until it is ended
        // explicitly, which is the situation each test of this fixture starts from.
        ASSERT_EQ(SQL_SUCCESS, Conn(m_dbc).SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT,
            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)), SQL_IS_UINTEGER));
    }

    // The cast to a reference throws std::bad_cast when the connection is not a
    // TransactingConnection, so a test cannot go on with the wrong kind.
    TransactingConnection& Data() { return dynamic_cast<TransactingConnection&>(*Conn(m_dbc).GetDSIConnection()); }

    SQLHANDLE m_env = nullptr;
    SQLHANDLE m_dbc = nullptr;
};

TEST_F(Transactions, ImplicitBeginAndCommitThroughTheConnection)
{
    Connection& c = Conn(m_dbc);
    EXPECT_FALSE(c.IsAutocommitEnabled());
    // C4 is the ODBC state of a connected handle without statements; C6, expected below, is the
    // one with a transaction in progress.
    EXPECT_EQ("C4", StateName(m_dbc));
    EXPECT_TRUE(c.BeginTransaction(nullptr));
    EXPECT_EQ(1, Data().m_begins);
    EXPECT_EQ("C6", StateName(m_dbc));
    EXPECT_EQ(1, Env(m_env).GetOpenTransactionCount());
    // A begin inside an open transaction answers true without reaching the data store, so the
    // counter stays at 1.
    EXPECT_TRUE(c.BeginTransaction(nullptr));
    EXPECT_EQ(1, Data().m_begins);

    // An open transaction blocks the disconnect and survives it: the commit further down still
    // finds it.
    EXPECT_EQ(SQL_ERROR, c.SQLDisconnect());
    EXPECT_EQ("25000", FirstState(c.GetDiagManager()));

    // 2 is neither SQL_COMMIT (0) nor SQL_ROLLBACK (1). The refused call leaves the transaction
    // open as well.
    EXPECT_EQ(SQL_ERROR, c.SQLEndTran(SQL_HANDLE_DBC, 2, nullptr));
    EXPECT_EQ("HY012", FirstState(c.GetDiagManager()));
    EXPECT_EQ(SQL_SUCCESS, c.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr));
    EXPECT_EQ(1, Data().m_commits);
    EXPECT_EQ("C4", StateName(m_dbc));
    EXPECT_EQ(0, Env(m_env).GetOpenTransactionCount());

    // Without an open transaction the call succeeds and does not bother the data store, hence the
    // rollback count of 0.
    EXPECT_EQ(SQL_SUCCESS, c.SQLEndTran(SQL_HANDLE_DBC, SQL_ROLLBACK, nullptr));
    EXPECT_EQ(0, Data().m_rollbacks);
}

TEST_F(Transactions, EnvironmentEndsOnlyOpenTransactions)
{
    SQLHANDLE other = nullptr;
    // A second connection of the same environment that never begins a transaction; the
    // environment's rollback has to pass it by.
    ASSERT_EQ(SQL_SUCCESS, Env(m_env).SQLAllocHandle(SQL_HANDLE_DBC, m_env, &other));
    ASSERT_TRUE(Conn(m_dbc).BeginTransaction(nullptr));
    EXPECT_EQ(SQL_SUCCESS, Env(m_env).SQLEndTran(SQL_ROLLBACK));
    EXPECT_EQ(1, Data().m_rollbacks);
    EXPECT_EQ(0, dynamic_cast<TransactingConnection&>(*Conn(other).GetDSIConnection()).m_rollbacks);
    EXPECT_FALSE(Conn(m_dbc).IsTransactionInProgress());
}

TEST_F(Transactions, FailedCommitOutcomes)
{
    // The state of the failed commit decides what follows. The first two say that the transaction
    // is gone, the third that it is still active and can be ended again, and the general error
    // leaves its outcome unknown, so the connection is suspended. That case has to stay last: the
    // loop does not end its transaction, and the disconnect after the loop needs the suspended
    // state.
    const struct
    {
        DiagState m_state;
        bool m_stillOpen;
        bool m_suspended;
    } cases[] = {
        {Orvex::Support::DIAG_TRANSACTION_SERIALIZATION_FAILURE, false, false},
        {Orvex::Support::DIAG_TRANSACTION_ROLLED_BACK, false, false},
        {Orvex::Support::DIAG_TRANSACTION_STILL_ACTIVE, true, false},
        {Orvex::Support::DIAG_GENERAL_ERROR, true, true},
    };
    Connection& c = Conn(m_dbc);
    for (const auto& entry : cases)
    {
        ASSERT_TRUE(c.BeginTransaction(nullptr));
        Data().m_commitFailure.reset(new DiagState(entry.m_state));
        EXPECT_EQ(SQL_ERROR, c.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr)) << entry.m_state;
        EXPECT_EQ(entry.m_stillOpen, c.IsTransactionInProgress()) << entry.m_state;
        EXPECT_EQ(entry.m_suspended, c.IsInSuspendedState()) << entry.m_state;
        EXPECT_EQ(entry.m_stillOpen ? 1 : 0, Env(m_env).GetOpenTransactionCount()) << entry.m_state;
        // Cleared before the next commit, which has to succeed for the following pass to begin a
        // new transaction.
        Data().m_commitFailure.reset();
        if (entry.m_stillOpen && !entry.m_suspended)
        {
            EXPECT_EQ(SQL_SUCCESS, c.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr));
        }
    }
    // Suspended: disconnect drops the transaction, switches autocommit on and succeeds.
    EXPECT_EQ(SQL_SUCCESS, c.SQLDisconnect());
    EXPECT_TRUE(c.IsAutocommitEnabled());
    EXPECT_FALSE(c.IsTransactionInProgress());
    EXPECT_EQ(0, Env(m_env).GetOpenTransactionCount());
    // C2 is an allocated connection that is not connected.
    EXPECT_EQ("C2", StateName(m_dbc));
}

TEST_F(Transactions, FailedBeginIsPostedAndLeavesNoTransaction)
{
    Data().m_failBegin = true;
    Connection& c = Conn(m_dbc);
    // The data store's exception does not leave the call: it becomes a false answer and a record
    // on the connection, and the environment's count of open transactions stays at 0.
    EXPECT_FALSE(c.BeginTransaction(nullptr));
    EXPECT_EQ("HY000", FirstState(c.GetDiagManager()));
    EXPECT_FALSE(c.IsTransactionInProgress());
    EXPECT_EQ(0, Env(m_env).GetOpenTransactionCount());
}

// A watchdog thread that made the statement's last call cancels after an execution whose implicit
// begin failed: the failure's record stays for the thread that executed.
TEST_F(Transactions, AFailedBeginKeepsItsRecordFromAnotherThreadsCancel)
{
    Connection& c = Conn(m_dbc);
    SQLHANDLE handle = nullptr;
    ASSERT_EQ(SQL_SUCCESS, c.SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &handle));
    // The tests call the statement object directly, so the handle is mapped back to it first. The
    // reference is good until the handle is freed at the end.
    Statement& stmt = *Driver::GetDriverUnchecked()->m_statementHandleMap->MapHandle(handle);
    // Joining at once keeps the calls of the two threads strictly one after the other, so the test
    // checks which thread made them and not their timing.
    std::thread([&stmt]() {
        SQLLEN count = 0;
        stmt.SQLRowCount(&count);
    }).join();
    Data().m_failBegin = true;
    std::vector<SQLWCHAR> text = HandlesTest::W("SELECT 1");
    // The failed begin is reported as an error of the execution, with its record on the statement
    // and not on the connection.
    EXPECT_EQ(SQL_ERROR, c.SQLExecDirectW(&stmt, text.data(), SQL_NTS));
    EXPECT_EQ("HY000", FirstState(stmt.GetDiagManager()));
    std::thread([&stmt]() { stmt.SQLCancel(); }).join();
    EXPECT_EQ("HY000", FirstState(stmt.GetDiagManager()));
    Data().m_failBegin = false;
    EXPECT_EQ(SQL_SUCCESS, c.SQLFreeHandle(SQL_HANDLE_STMT, handle));
}

TEST_F(Transactions, DataStoreNoticesNeedAnExecutionAndTheRightOrder)
{
    Orvex::DSI::ITransactionStateListener* listener = Data().Listener();
    ASSERT_NE(nullptr, listener);
    ConnectionTransactionManager& manager = Conn(m_dbc).GetTransactionManager();
    // Outside an execution the listener refuses any begin of the data store's own.
    EXPECT_THROW(listener->NotifyBegin(), std::runtime_error);
    {
        // The guard marks an execution as running for the length of this block; the check after
        // the block shows that its destructor takes the mark back.
        ConnectionTransactionManager::NotifyExecuting executing(manager);
        // A commit needs a begin before it, and a second begin is refused while the first is open.
        // Neither refused notice changes the state: the valid commit below still ends the one
        // transaction.
        EXPECT_THROW(listener->NotifyCommit(false), ErrorException);
        listener->NotifyBegin();
        EXPECT_TRUE(manager.GetTransactionInProgress());
        EXPECT_THROW(listener->NotifyBegin(), ErrorException);
        listener->NotifyCommit(true);
        EXPECT_FALSE(manager.GetTransactionInProgress());
    }
    EXPECT_FALSE(manager.ExecutionInProgress());
    EXPECT_EQ(0, Env(m_env).GetOpenTransactionCount());
}

TEST_F(Transactions, AutocommitOnInC6CommitsFirst)
{
    Connection& c = Conn(m_dbc);
    ASSERT_TRUE(c.BeginTransaction(nullptr));
    EXPECT_EQ(SQL_SUCCESS, c.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT,
        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_ON)), SQL_IS_UINTEGER));
    // Switching autocommit on ends the open transaction by a commit, not by a rollback, and the
    // connection falls back from C6 to C4.
    EXPECT_EQ(1, Data().m_commits);
    EXPECT_TRUE(c.IsAutocommitEnabled());
    EXPECT_EQ("C4", StateName(m_dbc));
}

TEST_F(Transactions, ResetRollsBackTheOpenTransaction)
{
    // A refused rollback is a warning: the reset still gives the connection back without it.
    const struct
    {
        bool m_rollbackFails;
        SQLRETURN m_code;
    } cases[] = {{false, SQL_SUCCESS}, {true, SQL_SUCCESS_WITH_INFO}};
    Connection& c = Conn(m_dbc);
    for (const auto& entry : cases)
    {
        // Needed on every pass, because the reset of the pass before has switched autocommit back
        // on.
        ASSERT_EQ(SQL_SUCCESS, c.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT,
            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)), SQL_IS_UINTEGER));
        ASSERT_TRUE(c.BeginTransaction(nullptr));
        Data().m_failRollback = entry.m_rollbackFails;
        // The counter runs on over both passes, so each pass compares with the value it started
        // from.
        const int rollbacks = Data().m_rollbacks;
        EXPECT_EQ(entry.m_code, c.SQLSetConnectAttr(SQL_ATTR_RESET_CONNECTION,
            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_RESET_CONNECTION_YES)), SQL_IS_UINTEGER));
        EXPECT_EQ(rollbacks + 1, Data().m_rollbacks) << entry.m_rollbackFails;
        if (entry.m_rollbackFails)
        {
            EXPECT_EQ("01000", FirstState(c.GetDiagManager()));
        }
        EXPECT_FALSE(c.IsTransactionInProgress()) << entry.m_rollbackFails;
        EXPECT_FALSE(c.IsInSuspendedState()) << entry.m_rollbackFails;
        EXPECT_TRUE(c.IsAutocommitEnabled()) << entry.m_rollbackFails;
        EXPECT_EQ(0, Env(m_env).GetOpenTransactionCount()) << entry.m_rollbackFails;
        EXPECT_EQ("C4", StateName(m_dbc)) << entry.m_rollbackFails;
        // With no transaction left after the reset, this call succeeds without a further rollback,
        // even in the pass where the data store still refuses one.
        EXPECT_EQ(SQL_SUCCESS, c.SQLEndTran(SQL_HANDLE_DBC, SQL_ROLLBACK, nullptr));
        EXPECT_EQ(rollbacks + 1, Data().m_rollbacks) << entry.m_rollbackFails;
    }
    Data().m_failRollback = false;
    EXPECT_EQ(SQL_SUCCESS, c.SQLDisconnect());
}

// Sets no environment hook of its own, so its connections lack the transaction support that the
// other fixture adds.
class NoTransactions : public HandlesTest::HandlesFixture
{
};

TEST_F(NoTransactions, AutocommitOffWithoutTransactionSupport)
{
    SQLHANDLE dbc = AllocConnection();
    Connection& c = Conn(dbc);
    // An integer attribute travels in the pointer argument itself, not in memory it points to.
    const SQLPOINTER off = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF));
    EXPECT_EQ(SQL_ERROR, c.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, off, SQL_IS_UINTEGER));
    EXPECT_EQ("HYC00", FirstState(c.GetDiagManager()));
    ASSERT_EQ(SQL_SUCCESS, DriverConnect(dbc, "DRIVER={Test};UID=u;PWD=p"));
    // Transactions are still not supported, so the remembered request changes nothing.
    EXPECT_TRUE(c.IsAutocommitEnabled());
    // The answer depends on the read-only property. With N the request is refused with HYC00; with
    // Y it is accepted, and autocommit still stays on.
    c.GetDSIConnection()->SetProperty(Orvex::DSI::DSI_CONN_DATA_SOURCE_READ_ONLY,
        Orvex::Support::AttributeData::MakeNewWStringAttributeData(Orvex::Support::orvex_wstring(L"N")));
    EXPECT_EQ(SQL_ERROR, c.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, off, SQL_IS_UINTEGER));
    EXPECT_EQ("HYC00", FirstState(c.GetDiagManager()));
    c.GetDSIConnection()->SetProperty(Orvex::DSI::DSI_CONN_DATA_SOURCE_READ_ONLY,
        Orvex::Support::AttributeData::MakeNewWStringAttributeData(Orvex::Support::orvex_wstring(L"Y")));
    EXPECT_EQ(SQL_SUCCESS, c.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, off, SQL_IS_UINTEGER));
    EXPECT_TRUE(c.IsAutocommitEnabled());
}

} // namespace
