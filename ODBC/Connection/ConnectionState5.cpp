#include "Connection/ConnectionState5.h"

#include "Connection/Connection.h"
#include "Support/ILogger.h"

#include <sqlext.h>

namespace Orvex
{
namespace ODBC
{
    const char* ConnectionState5::GetName() const
    {
        return "C5";
    }

    SQLRETURN ConnectionState5::SQLDisconnect(Connection& in_connection)
    {
        ENTRANCE_LOG(in_connection.GetLog(), "Orvex::ODBC", "ConnectionState5", "SQLDisconnect");
        in_connection.DeleteAllStatements();
        return DoDisconnect(in_connection);
    }

    SQLRETURN ConnectionState5::SQLEndTran(Connection& in_connection, SQLSMALLINT OriginHandleType, SQLSMALLINT CompletionType)
    {
        ENTRANCE_LOG(in_connection.GetLog(), "Orvex::ODBC", "ConnectionState5", "SQLEndTran");
        return DoEndTran(in_connection, OriginHandleType, CompletionType, false);
    }

    SQLRETURN ConnectionState5::SQLExecute(Connection& in_connection, Statement& in_statement)
    {
        ENTRANCE_LOG(in_connection.GetLog(), "Orvex::ODBC", "ConnectionState5", "SQLExecute");
        return DoExecutionBracket(in_connection, in_statement, false, nullptr, 0);
    }

    SQLRETURN ConnectionState5::SQLExecDirectW(
        Connection& in_connection,
        Statement& in_statement,
        SQLWCHAR* StatementText,
        SQLINTEGER TextLength)
    {
        ENTRANCE_LOG(in_connection.GetLog(), "Orvex::ODBC", "ConnectionState5", "SQLExecDirectW");
        return DoExecutionBracket(in_connection, in_statement, true, StatementText, TextLength);
    }

    void ConnectionState5::SQLSetConnectAttr(
        Connection& in_connection,
        SQLINTEGER Attribute,
        SQLPOINTER ValuePtr,
        SQLINTEGER StringLength)
    {
        if (SQL_ATTR_PACKET_SIZE == Attribute)
        {
            ThrowAttrCantBeSetNow();
        }
        if (IsReset(Attribute, ValuePtr))
        {
            FreeStatementsBeforeReset(in_connection);
        }
        ConnectionState::SQLSetConnectAttr(in_connection, Attribute, ValuePtr, StringLength);
    }

    SQLRETURN ConnectionState5::ExecuteCatalogFunction(
        Connection& in_connection,
        Statement& in_statement,
        CatalogFunctionId in_functionId,
        const std::vector<Support::Variant>& in_arguments)
    {
        ENTRANCE_LOG(in_connection.GetLog(), "Orvex::ODBC", "ConnectionState5", "ExecuteCatalogFunction");
        return DoCatalogBracket(in_connection, in_statement, in_functionId, in_arguments);
    }
}
}
