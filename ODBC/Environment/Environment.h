#ifndef ORVEX_ODBC_ENVIRONMENT_H
#define ORVEX_ODBC_ENVIRONMENT_H

#include "DSI/IEnvironment.h"
#include "DSI/IMessageSource.h"
#include "Include/ObjectWithHandle.h"
#include "Include/DiagManager.h"
#include "Support/AutoPtr.h"
#include "Support/CriticalSection.h"
#include "Support/SharedPtr.h"

#include <sql.h>
#include <cstdint>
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
    class Connection;
    class EnvironmentAttributes;
    class EnvironmentState;

    // The object behind an ODBC environment handle.
    class Environment : public ObjectWithHandle
    {
    public:
        explicit Environment(Support::AutoPtr<DSI::IEnvironment> in_dsiEnvironment);
        ~Environment() override;

        // Entry methods.
        SQLRETURN SQLAllocHandle(SQLSMALLINT in_handleType, SQLHANDLE in_inputHandle, SQLHANDLE* out_outputHandle);
        SQLRETURN SQLFreeHandle(SQLSMALLINT in_handleType, SQLHANDLE in_handle);
        SQLRETURN SQLSetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_stringLength);
        SQLRETURN SQLGetEnvAttr(
            SQLINTEGER in_attribute,
            SQLPOINTER out_value,
            SQLINTEGER in_bufferLength,
            SQLINTEGER* out_stringLength);
        SQLRETURN SQLEndTran(SQLSMALLINT in_completionType);

        // Services.
        EnvironmentAttributes* GetAttributes() { return m_attributes.Get(); }
        Support::CriticalSection& GetCriticalSection() { return m_entryLock; }
        Support::SharedPtr<DSI::IMessageSource> GetMessageSource();
        DiagManager& GetDiagManager() { return m_diagManager; }
        DSI::IEnvironment* GetDSIEnvironment() { return m_dsiEnvironment.Get(); }
        Support::ILogger* GetLog() { return m_log; }

        std::size_t NumAssociatedConnections() const { return m_connections.size(); }
        void AddConnection(Connection* in_connection);
        void DeleteConnection(Connection* in_connection);

        void BeginTransaction(Connection& in_connection);
        void FinishTransaction();
        std::int32_t GetOpenTransactionCount() const;

        SQLRETURN CommitAllTransactions();
        SQLRETURN RollbackAllTransactions();

        // The ODBC version the application declared (SQL_ATTR_ODBC_VERSION).
        std::int32_t GetODBCVersion();

        static const std::map<std::int32_t, std::string> s_envAttrStrings;
        static const char* GetEnvAttrName(std::int32_t in_attribute);

    private:
        SQLRETURN CompleteAllTransactions(SQLSMALLINT in_completionType);
        void ApplyNextState(EnvironmentState* in_nextState);

        Support::AutoPtr<DSI::IEnvironment> m_dsiEnvironment;
        std::int32_t m_openTransactionCount;
        Support::CriticalSection m_transactionLock;
        Support::AutoPtr<EnvironmentState> m_state;
        Support::ILogger* m_log;
        DiagManager m_diagManager;
        Support::AutoPtr<EnvironmentAttributes> m_attributes;
        Support::CriticalSection m_entryLock;
        std::vector<Connection*> m_connections;
    };
}
}

#endif
