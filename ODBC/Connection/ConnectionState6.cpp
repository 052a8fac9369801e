#include "Connection/ConnectionState6.h"

#include "Connection/Connection.h"
#include "Support/ILogger.h"

#include <sqlext.h>
#include <cstdint>

namespace Orvex
{
namespace ODBC
{
    const char* ConnectionState6::GetName() const
    {
        return "C6";
    }

    SQLRETURN ConnectionState6::SQLDisconnect(Connection&)
    {
        ThrowInvalidTransState();
    }

    SQLRETURN ConnectionState6::SQLEndTran(Connection& in_connection, SQLSMALLINT OriginHandleType, SQLSMALLINT CompletionType)
    {
        ENTRANCE_LOG(in_connection.GetLog(), "Orvex::ODBC", "ConnectionState6", "SQLEndTran");
        return DoEndTran(in_connection, OriginHandleType, CompletionType, true);
    }

    SQLRETURN ConnectionState6::SQLExecute(Connection& in_connection, Statement& in_statement)
    {
        ENTRANCE_LOG(in_connection.GetLog(), "Orvex::ODBC", "ConnectionState6", "SQLExecute");
        return DoExecutionBracket(in_connection, in_statement, false, nullptr, 0);
    }

    SQLRETURN ConnectionState6::SQLExecDirectW(
        Connection& in_connection,
        Statement& in_statement,
        SQLWCHAR* StatementText,
        SQLINTEGER TextLength)
    {
        ENTRANCE_LOG(in_connection.GetLog(), "Orvex::ODBC", "ConnectionState6", "SQLExecDirectW");
        return DoExecutionBracket(in_connection, in_statement, true, StatementText, TextLength);
    }

    void ConnectionState6::SQLSetConnectAttr(
        Connection& in_connection,
        SQLINTEGER Attribute,
        SQLPOINTER ValuePtr,
        SQLINTEGER StringLength)
    {
        if ((SQL_ATTR_TXN_ISOLATION == Attribute) || (SQL_ATTR_PACKET_SIZE == Attribute))
        {
            ThrowAttrCantBeSetNow();
        }
        if ((SQL_ATTR_AUTOCOMMIT == Attribute) &&
            (SQL_AUTOCOMMIT_ON == static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ValuePtr))))
        {
            in_connection.GetTransactionManager().DoEndTransaction(
                [&]() { in_connection.CommitAllTransactions(false); });
        }
        if (IsReset(Attribute, ValuePtr))
        {
            FreeStatementsBeforeReset(in_connection);
            // The reset gives the connection to its next user: the previous user's work does not
            // stay open for it, nor in the session the reset drops.
            in_connection.GetTransactionManager().RollbackBeforeReset();
        }
        ConnectionState::SQLSetConnectAttr(in_connection, Attribute, ValuePtr, StringLength);
    }
}
}
