#ifndef ORVEX_ODBC_CONNECTION_H
#define ORVEX_ODBC_CONNECTION_H

#include "CatalogFunctions/CatalogFunctionId.h"
#include "Connection/ConnectionStateManager.h"
#include "Connection/ConnectionTransactionManager.h"
#include "Connection/OdbcContextImpl.h"
#include "Connection/StatementCallGate.h"
#include "DSI/IConnection.h"
#include "Include/DiagManager.h"
#include "Include/ObjectWithHandle.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/ICredentials.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"
#include "Task/ODBCTaskContainer.h"

#include <sql.h>
#include <sqlext.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Orvex
{
namespace Support
{
    class ILogger;
}
namespace ODBC
{
    class AppDescriptor;
    class ConnectionAttributes;
    class ConnectionSettings;
    class Environment;
    class Statement;

    // The object behind an ODBC connection handle.
    class Connection : public ODBCTaskContainer, public ObjectWithHandle, public OdbcContextImpl
    {
    public:
        Connection(
            Environment* in_parentEnvironment,
            Support::AutoPtr<DSI::IConnection> in_dsiConnection,
            Support::AutoPtr<Support::ICredentials> in_credentials);
        ~Connection() override;

        // ---- access
        Support::ILogger* GetLog() const override { return m_log; }
        Support::CriticalSection& GetCriticalSection() { return m_callLock; }
        Environment* GetParentEnvironment() { return m_parentEnvironment; }
        ConnectionAttributes* GetAttributes() { return m_attributes.Get(); }
        ConnectionSettings* GetSettings() { return m_settings.Get(); }
        void SetSettings(Support::AutoPtr<ConnectionSettings> in_settings);
        DiagManager& GetDiagManager() { return m_diagManager; }
        DSI::IConnection* GetDSIConnection() { return m_dsiConnection.Get(); }
        ConnectionStateManager& GetStateManager() { return m_stateManager; }
        ConnectionTransactionManager& GetTransactionManager() { return m_transactionManager; }
        // Whether a cancelable call runs on the connection (read under the cancel lock).
        bool IsInCancelableFunction() const { return 0 != m_cancelableCalls; }
        // The executions and catalog functions running without the call lock.
        StatementCallGate& GetStatementCallGate() { return m_statementCallGate; }
        // Whether the connection's statements run one at a time: in a session of the data store,
        // or in a transaction of manual commit, their order on the service is the application's.
        bool RunsStatementsInTurn();

        // ---- entry methods
        SQLRETURN SQLAllocHandle(SQLSMALLINT in_handleType, SQLHANDLE in_inputHandle, SQLHANDLE* out_outputHandle);
        SQLRETURN SQLDisconnect();
        SQLRETURN SQLEndTran(SQLSMALLINT in_originHandleType, SQLSMALLINT in_completionType, DiagManager* in_parentEnvDiagManager);
        SQLRETURN SQLGetConnectAttr(
            SQLINTEGER in_attribute,
            SQLPOINTER out_value,
            SQLINTEGER in_bufferLength,
            SQLINTEGER* out_stringLength);
        SQLRETURN SQLGetInfoW(
            SQLUSMALLINT in_infoType,
            SQLPOINTER out_value,
            SQLSMALLINT in_bufferLength,
            SQLSMALLINT* out_stringLength);
        SQLRETURN SQLNativeSqlW(
            SQLWCHAR* in_statementText,
            SQLINTEGER in_textLength,
            SQLWCHAR* out_statementText,
            SQLINTEGER in_bufferLength,
            SQLINTEGER* out_textLength);
        SQLRETURN SQLSetConnectAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength);
        SQLRETURN ExecuteCatalogFunction(
            Statement* in_statement,
            CatalogFunctionId in_functionId,
            const std::vector<Support::Variant>& in_arguments);
        SQLRETURN SQLExecute(Statement* in_statement);
        SQLRETURN SQLExecDirectW(Statement* in_statement, SQLWCHAR* in_statementText, SQLINTEGER in_textLength);
        // The execution that the last SQLParamData of a data-at-execution call completes: counted
        // and taken in turn with the connection's other statements, as SQLExecute is.
        SQLRETURN CompleteExecution(Statement* in_statement, const std::function<SQLRETURN()>& in_execution);
        SQLRETURN SQLDriverConnectW(
            SQLHWND in_windowHandle,
            SQLWCHAR* in_connectionString,
            SQLSMALLINT in_stringLength,
            SQLWCHAR* out_connectionString,
            SQLSMALLINT in_bufferLength,
            SQLSMALLINT* out_stringLength,
            SQLUSMALLINT in_driverCompletion);
        SQLRETURN SQLConnectW(
            SQLWCHAR* in_serverName,
            SQLSMALLINT in_nameLength1,
            SQLWCHAR* in_userName,
            SQLSMALLINT in_nameLength2,
            SQLWCHAR* in_authentication,
            SQLSMALLINT in_nameLength3);
        SQLRETURN SQLBrowseConnectW(
            SQLWCHAR* in_connectionString,
            SQLSMALLINT in_stringLength,
            SQLWCHAR* out_connectionString,
            SQLSMALLINT in_bufferLength,
            SQLSMALLINT* out_stringLength);
        SQLRETURN SQLFreeHandle(SQLSMALLINT in_handleType, SQLHANDLE in_handle);
        SQLRETURN SQLGetFunctions(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported);
        SQLRETURN SQLCancelHandle();

        // ---- statement list
        void AddStatement(Statement* in_statement);
        void DeleteStatement(Statement* in_statement);
        void DeleteAllStatements();
        bool HasStatements();
        void CloseOpenCursors();
        void SetStatementExecutionMode(bool in_asyncEnabled);
        bool GetStatementExecutionMode() const { return m_statementExecutionMode; }

        // ---- explicit application descriptors
        void AddExplicitAppDescriptor(AppDescriptor* in_descriptor);
        void DeleteExplicitAppDescriptor(AppDescriptor* in_descriptor);

        // ---- cursor names
        void SetCursorNameForStatement(const Support::orvex_wstring& in_name, Statement* in_statement);

        // ---- child-statement counters
        void OnChildStatementStartAsync();
        void OnChildStatementFinishAsync();
        void OnChildStatementEnteringNeedData();
        void OnChildStatementExitingNeedData();
        bool HasStatementsInAsyncOrNeedData(std::uint32_t& out_numAsync, std::uint32_t& out_numNeedData);

        // ---- transactions, autocommit and state
        bool BeginTransaction(Statement* in_statement);
        void CommitAllTransactions(bool in_flag);
        void RollbackAllTransactions(bool in_flag);
        void CompleteStatementTransactions();
        // Hands an end of transaction to every statement, in list order, under the list lock.
        void EndStatementTransactions(SQLSMALLINT in_completionType, bool in_flag);
        bool IsTransactionInProgress();
        bool IsInSuspendedState();
        bool IsAutocommitEnabled();
        void SetAutocommitEnabled(bool in_enabled);
        void NotifyCursorOpened();
        void NotifyCursorClosed();
        bool HasOpenCursors();
        bool IsConnected();
        bool IsTransactionsSupported();
        void GetAndSetAutocommitEnabled();
        void SetDelayedAutocommitOff(bool in_autocommitSetting);
        void ApplyDelayedAutocommitSetting();

        // ---- information values, connect completion and locale
        const Support::AttributeData* GetInfo(SQLUSMALLINT in_infoType);
        void SetDataSourceName();
        void CompleteConnection(ConnectionSettings& in_settings);
        void SetConnectionLocale();
        const std::string& GetConnectionLocale() const { return m_locale; }
        void SetDefaultQueryTimeout(std::uint32_t in_seconds) { m_defaultQueryTimeout = in_seconds; }
        std::uint32_t GetDefaultQueryTimeout() const { return m_defaultQueryTimeout; }

        // ---- call sections
        class CancelableConnectionSection
        {
        public:
            CancelableConnectionSection(Connection& in_connection, bool in_clearPendingCancel);
            ~CancelableConnectionSection();

        private:
            Connection& m_connection;
        };

        class NonCancelableConnectionSection
        {
        public:
            explicit NonCancelableConnectionSection(Connection& in_connection);
            ~NonCancelableConnectionSection();

        private:
            Connection& m_connection;
        };

    private:
        void PreloadInformationValues();
        void ClearPendingCancel();
        SQLRETURN ApplyReturnCodeRule(SQLRETURN in_result);
        SQLRETURN PostCurrentException(const char* in_function);
        void AfterConnect(SQLRETURN in_result, bool in_isConnectW, bool in_isBrowse);

        ConnectionTransactionManager m_transactionManager;
        ConnectionStateManager m_stateManager;
        Support::AutoPtr<DSI::IConnection> m_dsiConnection;
        DiagManager m_diagManager;
        Support::AutoPtr<ConnectionAttributes> m_attributes;
        Support::AutoPtr<ConnectionSettings> m_settings;
        Environment* m_parentEnvironment;
        Support::ILogger* m_log;
        std::vector<AppDescriptor*> m_explicitAppDescriptors;
        Support::CriticalSection m_callLock;
        // Taken by CompleteExecution in the call lock's place: it runs inside the statement's own
        // call, and executions take the call lock before a statement's, so it never takes that one.
        Support::CriticalSection m_completionLock;
        StatementCallGate m_statementCallGate;
        Support::CriticalSection m_descriptorListLock;
        Support::CriticalSection m_cancelLock;
        Support::CriticalSection m_informationLock;
        Support::CriticalSection m_statementListLock;
        // Guards the list's membership for the cursor-name check, which must not take the list
        // lock (statement locks are taken after the list lock); never held while a statement
        // lock is taken.
        Support::CriticalSection m_cursorNameLock;
        std::vector<Statement*> m_statements;
        std::map<SQLUSMALLINT, Support::AttributeData*> m_informationValues;
        std::string m_locale;
        std::uint32_t m_defaultQueryTimeout;
        // Cancelable calls in their section, under the cancel lock.
        std::uint32_t m_cancelableCalls;
        Support::AutoPtr<Support::ICredentials> m_credentials;
        bool m_delayedAutocommitOff;
        Support::CriticalSection m_counterLock;
        std::uint32_t m_numChildStatementsInAsync;
        std::uint32_t m_numChildStatementsInNeedData;
        // Written under the statement list's lock; read by a statement being made without it.
        std::atomic<bool> m_statementExecutionMode;
        bool m_cancelPending;

        friend class ConnectionTransactionManager;
    };
}
}

#endif
