/*
 * Tracks whether a connection is in a transaction and carries its end to the data store, the
 * environment and the statements. m_lock guards the flags, while the execution count is atomic and
 * read without it. Ending has two stages: under the lock the data store commits or rolls back and
 * the end is recorded as pending, then CompleteStatementTransactions tells the statements with the
 * lock released. Begins and ends reported from outside arrive through the Notify methods, which
 * demand a running execution. DoEndTransaction hands a failed end to OnEndTranError, which sorts
 * out what became of the transaction.
 */
#include "Connection/ConnectionTransactionManager.h"

#include "Connection/Connection.h"
#include "DSI/IConnection.h"
#include "Environment/Environment.h"
#include "Exceptions/ODBCInternalException.h"
#include "Statement/Statement.h"
#include "Support/ComponentId.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"

#include <sqlext.h>
#include <climits>
#include <exception>
#include <string>

using namespace Orvex::Support;

namespace Orvex
{
namespace ODBC
{
    namespace
    {
        const char* const NS = "Orvex::ODBC";
        const char* const CLS = "ConnectionTransactionManager";
    }

    const ErrorException& ConnectionTransactionManager::GetTransactionNotSupportedError()
    {
        // Built on the first call and shared afterwards; C++ makes that initialization
        // thread-safe. EndInDataStore throws a copy, so the shared object stays unchanged.
        static const ErrorException g_transactionNotSupportedEE(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, L"TransNotSupported");
        return g_transactionNotSupportedEE;
    }

    ConnectionTransactionManager::NotifyExecuting::NotifyExecuting(ConnectionTransactionManager& in_parent) :
        m_parent(in_parent)
    {
        ORVEX_ASSERT_THROW(m_parent.m_executionsInProgress.fetch_add(1, std::memory_order_relaxed) != UINT_MAX);
    }

    ConnectionTransactionManager::NotifyExecuting::~NotifyExecuting()
    {
        const std::uint32_t previous = m_parent.m_executionsInProgress.fetch_sub(1, std::memory_order_relaxed);
        // fetch_sub returns the old count: 1 means the last execution just ended, 0 means the
        // subtraction wrapped to 4294967295.
        if (0 == previous)
        {
            // Put the count back; an execution that was never counted must not leave it wrapped.
            m_parent.m_executionsInProgress.fetch_add(1, std::memory_order_relaxed);
        }
    }

    ConnectionTransactionManager::ConnectionTransactionManager(Connection& in_parent) :
        m_parent(in_parent),
        m_pendingCompletionType(SQL_ROLLBACK),
        m_autocommit(true),
        m_transactionInProgress(false),
        m_endOfTransactionPending(false),
        m_pendingFlag(false),
        m_suspended(false),
        m_executionsInProgress(0)
    {
    }

    ConnectionTransactionManager::~ConnectionTransactionManager()
    {
    }

    bool ConnectionTransactionManager::GetAutoCommitEnabled() const
    {
        CriticalSectionLock lock(m_lock);
        return m_autocommit;
    }

    void ConnectionTransactionManager::SetAutoCommitEnabled(bool in_enabled)
    {
        CriticalSectionLock lock(m_lock);
        m_autocommit = in_enabled;
    }

    bool ConnectionTransactionManager::GetTransactionInProgress() const
    {
        CriticalSectionLock lock(m_lock);
        return m_transactionInProgress;
    }

    void ConnectionTransactionManager::SetTransactionInProgress(bool in_inProgress)
    {
        CriticalSectionLock lock(m_lock);
        m_transactionInProgress = in_inProgress;
    }

    void ConnectionTransactionManager::GetTransactionAndAutoCommitStatus(bool& out_inTransaction, bool& out_autocommit) const
    {
        // One lock covers both reads, so the pair belongs to the same moment; two separate getter
        // calls could straddle a change.
        CriticalSectionLock lock(m_lock);
        out_inTransaction = m_transactionInProgress;
        out_autocommit = m_autocommit;
    }

    bool ConnectionTransactionManager::IsInSuspendedState() const
    {
        CriticalSectionLock lock(m_lock);
        // m_suspended alone is not enough: OnEndTranError can set it after the transaction has
        // already been recorded as ended.
        return m_transactionInProgress && m_suspended;
    }

    bool ConnectionTransactionManager::ExecutionInProgress() const
    {
        return 0 != m_executionsInProgress.load(std::memory_order_relaxed);
    }

    void ConnectionTransactionManager::BeginInEnvironment()
    {
        // The environment is told first; if that throws, m_transactionInProgress stays false and
        // no matching FinishTransaction is owed. The caller holds m_lock.
        m_parent.GetParentEnvironment()->BeginTransaction(m_parent);
        m_transactionInProgress = true;
    }

    // True means the execution may go on, not that a transaction was started: an open transaction
    // or autocommit needs no begin. Errors that are not ErrorException are not posted here and
    // reach the caller.
    bool ConnectionTransactionManager::BeginTransaction(Statement* in_statement)
    {
        CriticalSectionLock lock(m_lock);
        if (m_transactionInProgress || m_autocommit)
        {
            return true;
        }
        m_suspended = false;
        if (!m_parent.IsTransactionsSupported())
        {
            if (nullptr != in_statement)
            {
                in_statement->PostErrorOfCall(GetTransactionNotSupportedError());
            }
            else
            {
                m_parent.GetDiagManager().PostError(GetTransactionNotSupportedError());
            }
            return false;
        }
        // Separates the two failure points. If the environment refuses, there is nothing to undo;
        // if the data store fails after it, the environment's begin must be balanced by
        // RecordEndOfTransaction.
        bool environmentTold = false;
        try
        {
            BeginInEnvironment();
            environmentTold = true;
            m_parent.GetDSIConnection()->BeginTransaction();
            return true;
        }
        catch (const ErrorException& e)
        {
            if (nullptr != in_statement)
            {
                in_statement->PostErrorOfCall(e);
            }
            else
            {
                m_parent.GetDiagManager().PostError(e);
            }
            // The error is already posted, so a failure while logging must not replace it or skip
            // the cleanup below.
            try
            {
                Impl::TraceError("", "BeginTransaction", __FILE__, __LINE__, e);
                ERROR_LOG(m_parent.GetLog(), NS, CLS, "BeginTransaction", e);
            }
            catch (...)
            {
            }
            if (environmentTold)
            {
                RecordEndOfTransaction(SQL_ROLLBACK, false);
            }
            return false;
        }
    }

    // Expects m_lock held and a begin that the environment knows of. The statements are not told
    // here; the end is parked in the pending fields until CompleteStatementTransactions picks it
    // up.
    void ConnectionTransactionManager::RecordEndOfTransaction(SQLSMALLINT in_completionType, bool in_flag)
    {
        m_parent.GetParentEnvironment()->FinishTransaction();
        m_transactionInProgress = false;
        m_endOfTransactionPending = true;
        m_pendingCompletionType = in_completionType;
        m_pendingFlag = in_flag;
    }

    void ConnectionTransactionManager::CompleteStatementTransactions()
    {
        // The statements are told without this lock: their calls take their own lock first and
        // this one second (an execution's implicit begin), so holding it here could deadlock.
        SQLSMALLINT completionType = SQL_COMMIT;
        bool flag = false;
        {
            CriticalSectionLock lock(m_lock);
            if (!m_endOfTransactionPending)
            {
                return;
            }
            completionType = m_pendingCompletionType;
            flag = m_pendingFlag;
            // Cleared before the statements are told, so a second caller arriving meanwhile
            // returns early instead of delivering the same end twice.
            m_endOfTransactionPending = false;
        }
        try
        {
            m_parent.EndStatementTransactions(completionType, flag);
        }
        catch (...)
        {
            CriticalSectionLock lock(m_lock);
            // A newer end may have been recorded while the lock was free; it wins, and only
            // otherwise is the undelivered one restored for a later call.
            if (!m_endOfTransactionPending)
            {
                m_endOfTransactionPending = true;
                m_pendingCompletionType = completionType;
                m_pendingFlag = flag;
            }
            throw;
        }
    }

    void ConnectionTransactionManager::AbandonSuspendedTransaction()
    {
        CriticalSectionLock lock(m_lock);
        // FinishTransaction runs only for an open transaction, which keeps the environment's
        // begins and ends paired. Neither the data store is called nor an end marked as pending.
        if (m_transactionInProgress)
        {
            m_parent.GetParentEnvironment()->FinishTransaction();
        }
        m_transactionInProgress = false;
        m_suspended = false;
        m_autocommit = true;
    }

    void ConnectionTransactionManager::RollbackBeforeReset()
    {
        if (!GetTransactionInProgress())
        {
            return;
        }
        try
        {
            EndTransaction(SQL_ROLLBACK, false);
        }
        catch (const ErrorException& e)
        {
            m_parent.GetDiagManager().PostWarning(e, DIAG_GENERAL_WARNING);
            try
            {
                WARNING_LOG(m_parent.GetLog(), NS, CLS, "RollbackBeforeReset", "%s",
                    "The rollback before the reset failed; the transaction is dropped");
            }
            catch (...)
            {
            }
            // If the rollback itself succeeded and only telling the statements failed,
            // m_transactionInProgress is already false and the environment is not told a second
            // time. Autocommit is switched on in either case.
            AbandonSuspendedTransaction();
        }
    }

    void ConnectionTransactionManager::EndTransaction(SQLSMALLINT in_completionType, bool in_flag)
    {
        EndInDataStore(in_completionType, in_flag);
        // Runs even when EndInDataStore found no open transaction, so an end recorded earlier by
        // NotifyCommit or NotifyRollback still reaches the statements.
        CompleteStatementTransactions();
    }

    void ConnectionTransactionManager::EndInDataStore(SQLSMALLINT in_completionType, bool in_flag)
    {
        CriticalSectionLock lock(m_lock);
        if (!m_transactionInProgress)
        {
            return;
        }
        if (!m_parent.IsTransactionsSupported())
        {
            throw ErrorException(GetTransactionNotSupportedError());
        }
        try
        {
            if (SQL_COMMIT == in_completionType)
            {
                m_parent.GetDSIConnection()->Commit();
            }
            else
            {
                m_parent.GetDSIConnection()->Rollback();
            }
        }
        catch (...)
        {
            // OnEndTranError receives no arguments; if it finds that the failed call rolled the
            // transaction back, it takes the flag from here.
            m_pendingFlag = in_flag;
            throw;
        }
        RecordEndOfTransaction(in_completionType, in_flag);
    }

    void ConnectionTransactionManager::CommitAllTransactions(bool in_flag)
    {
        EndTransaction(SQL_COMMIT, in_flag);
    }

    void ConnectionTransactionManager::RollbackAllTransactions(bool in_flag)
    {
        EndTransaction(SQL_ROLLBACK, in_flag);
    }

    // Must run inside a catch block, since the error is taken from std::current_exception and
    // rethrown locally just to sort it by type and state.
    void ConnectionTransactionManager::OnEndTranError()
    {
        std::exception_ptr currException = std::current_exception();
        ORVEX_ASSERT_THROW(currException);
        try
        {
            std::rethrow_exception(currException);
        }
        catch (const ErrorException& e)
        {
            const DiagState state = e.GetStateKey();
            if ((DIAG_TRANSACTION_STILL_ACTIVE == state) || (DIAG_TRANSACTION_ROLLED_BACK == state) ||
                (DIAG_TRANSACTION_SERIALIZATION_FAILURE == state) ||
                (DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION == state))
            {
                try
                {
                    const char* name = ToString(state);
                    INFO_LOG(m_parent.GetLog(), NS, CLS, "OnSQLEndTranError",
                        "Exception thrown from DSII during SQLEndTran(), but the DiagState(=%s) indicated the "
                        "transaction state, so not putting the connection into a suspended state",
                        name);
                }
                catch (...)
                {
                }
                // For a still active transaction nothing changes, so it can be ended again later.
                // The other three states mean it is gone, so a rollback is recorded even if a
                // commit was asked for.
                if (DIAG_TRANSACTION_STILL_ACTIVE != state)
                {
                    {
                        CriticalSectionLock lock(m_lock);
                        // The end may already be recorded, for example when the data store
                        // succeeded and a statement raised the error; recording again would call
                        // FinishTransaction twice for one begin.
                        if (m_transactionInProgress)
                        {
                            RecordEndOfTransaction(SQL_ROLLBACK, m_pendingFlag);
                        }
                    }
                    CompleteStatementTransactions();
                }
                return;
            }
        }
        catch (...)
        {
        }
        CriticalSectionLock lock(m_lock);
        if (m_transactionInProgress)
        {
            try
            {
                WARNING_LOG(m_parent.GetLog(), NS, CLS, "OnSQLEndTranError", "%s",
                    "Exception thrown from DSII during SQLEndTran(), putting the connection into a suspended state");
            }
            catch (...)
            {
            }
        }
        m_suspended = true;
    }

    void ConnectionTransactionManager::DoEndTransaction(const std::function<void()>& in_action)
    {
        try
        {
            in_action();
        }
        catch (...)
        {
            // OnEndTranError finishes with the error it rethrows internally, so the bare throw
            // below still sends on the action's own error. If it throws itself, that newer error
            // leaves instead.
            OnEndTranError();
            ORVEX_TRACE(3, "%s", "Rethrowing current exception");
            throw;
        }
    }

    void ConnectionTransactionManager::NotifyBegin()
    {
        CriticalSectionLock lock(m_lock);
        // A begin is also refused while the previous end is still undelivered, because the pending
        // fields hold just one end.
        if (m_transactionInProgress || m_endOfTransactionPending)
        {
            throw ODBCInternalException(L"InvalidTransState");
        }
        if (!ExecutionInProgress())
        {
            ORVEX_THROW_ASSERTION("%s", "Should only be called in the context of an execution.");
        }
        BeginInEnvironment();
    }

    void ConnectionTransactionManager::NotifyCommit(bool in_flag)
    {
        CriticalSectionLock lock(m_lock);
        if (!m_transactionInProgress)
        {
            throw ODBCInternalException(L"InvalidTransState");
        }
        if (!ExecutionInProgress())
        {
            ORVEX_THROW_ASSERTION("%s", "Should only be called in the context of an execution.");
        }
        // Only records the commit; the data store's Commit is not called. The statements learn of
        // it at the next CompleteStatementTransactions.
        RecordEndOfTransaction(SQL_COMMIT, in_flag);
    }

    void ConnectionTransactionManager::NotifyRollback(bool in_flag)
    {
        CriticalSectionLock lock(m_lock);
        if (!m_transactionInProgress)
        {
            throw ODBCInternalException(L"InvalidTransState");
        }
        if (!ExecutionInProgress())
        {
            ORVEX_THROW_ASSERTION("%s", "Should only be called in the context of an execution.");
        }
        RecordEndOfTransaction(SQL_ROLLBACK, in_flag);
    }
}
}
