#ifndef ORVEX_ODBC_CONNECTIONTRANSACTIONMANAGER_H
#define ORVEX_ODBC_CONNECTIONTRANSACTIONMANAGER_H

#include "DSI/ITransactionStateListener.h"
#include "Support/CriticalSection.h"
#include "Support/ErrorException.h"

#include <sql.h>
#include <atomic>
#include <cstdint>
#include <functional>

namespace Orvex
{
namespace ODBC
{
    class Connection;
    class Statement;

    // The connection's autocommit and transaction bookkeeping.
    class ConnectionTransactionManager : public DSI::ITransactionStateListener
    {
    public:
        // Counts one execution inside the connection's execution bracket.
        class NotifyExecuting
        {
        public:
            explicit NotifyExecuting(ConnectionTransactionManager& in_parent);
            ~NotifyExecuting();

            NotifyExecuting(const NotifyExecuting&) = delete;
            NotifyExecuting& operator=(const NotifyExecuting&) = delete;

        private:
            ConnectionTransactionManager& m_parent;
        };

        explicit ConnectionTransactionManager(Connection& in_parent);
        ~ConnectionTransactionManager() override;

        ConnectionTransactionManager(const ConnectionTransactionManager&) = delete;
        ConnectionTransactionManager& operator=(const ConnectionTransactionManager&) = delete;

        bool GetAutoCommitEnabled() const;
        void SetAutoCommitEnabled(bool in_enabled);
        bool GetTransactionInProgress() const;
        void SetTransactionInProgress(bool in_inProgress);
        void GetTransactionAndAutoCommitStatus(bool& out_inTransaction, bool& out_autocommit) const;
        bool IsInSuspendedState() const;
        bool ExecutionInProgress() const;

        // Implicit begin; posts failures and answers false.
        bool BeginTransaction(Statement* in_statement);

        void CommitAllTransactions(bool in_flag);
        void RollbackAllTransactions(bool in_flag);
        void CompleteStatementTransactions();

        // A disconnect in the suspended state: the transaction is dropped (and no longer counted
        // by the environment) and autocommit is switched back on.
        void AbandonSuspendedTransaction();

        // Before a reset of the connection: an open transaction is rolled back. When the rollback
        // fails its error is posted as a warning and the transaction is dropped, as the reset
        // leaves nothing through which it could still be ended.
        void RollbackBeforeReset();

        // Inside a handler of a failed commit or rollback: decides rolled back, still active or
        // suspended.
        void OnEndTranError();

        // Runs the action; when it fails, calls OnEndTranError and lets the error continue.
        void DoEndTransaction(const std::function<void()>& in_action);

        void NotifyBegin() override;
        void NotifyCommit(bool in_flag) override;
        void NotifyRollback(bool in_flag) override;

        // HYC00 "TransNotSupported", made once.
        static const Support::ErrorException& GetTransactionNotSupportedError();

    private:
        void RecordEndOfTransaction(SQLSMALLINT in_completionType, bool in_flag);
        void BeginInEnvironment();
        void EndTransaction(SQLSMALLINT in_completionType, bool in_flag);
        // Commits or rolls back in the data store and records the end, under the lock.
        void EndInDataStore(SQLSMALLINT in_completionType, bool in_flag);

        Support::CriticalSection m_lock;
        Connection& m_parent;
        SQLSMALLINT m_pendingCompletionType;
        bool m_autocommit;
        bool m_transactionInProgress;
        bool m_endOfTransactionPending;
        bool m_pendingFlag;
        bool m_suspended;
        std::atomic<std::uint32_t> m_executionsInProgress;
    };
}
}

#endif
