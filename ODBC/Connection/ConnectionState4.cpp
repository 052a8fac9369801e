#include "Connection/ConnectionState4.h"

#include "Connection/Connection.h"
#include "Exceptions/ODBCInternalException.h"
#include "Support/OrvexAbort.h"

#include <sqlext.h>

namespace Orvex
{
namespace ODBC
{
    const char* ConnectionState4::GetName() const
    {
        return "C4";
    }

    SQLRETURN ConnectionState4::SQLAllocHandle(
        Connection& in_connection,
        SQLSMALLINT HandleType,
        SQLHANDLE InputHandle,
        SQLHANDLE* OutputHandlePtr)
    {
        const SQLRETURN result = ConnectionState::SQLAllocHandle(in_connection, HandleType, InputHandle, OutputHandlePtr);
        ORVEX_ASSERT_THROW((SQL_SUCCESS == result) || !(SQL_HANDLE_STMT == HandleType));
        return result;
    }

    SQLRETURN ConnectionState4::SQLBrowseConnectW(Connection&, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*)
    {
        ThrowConnAlreadyEst();
    }

    SQLRETURN ConnectionState4::SQLDisconnect(Connection& in_connection)
    {
        return DoDisconnect(in_connection);
    }

    SQLRETURN ConnectionState4::SQLExecute(Connection&, Statement&)
    {
        return SQL_INVALID_HANDLE;
    }

    SQLRETURN ConnectionState4::SQLExecDirectW(Connection&, Statement&, SQLWCHAR*, SQLINTEGER)
    {
        return SQL_INVALID_HANDLE;
    }

    void ConnectionState4::SQLFreeHandle(Connection& in_connection, SQLSMALLINT HandleType, SQLHANDLE Handle)
    {
        if (SQL_HANDLE_STMT == HandleType)
        {
            throw ODBCInternalException(L"FreeStmtWithoutAllocStmt");
        }
        if (SQL_HANDLE_DESC == HandleType)
        {
            ConnectionState::SQLFreeHandle(in_connection, HandleType, Handle);
            return;
        }
        throw ODBCInternalException(L"FreeNonStmtDescInConn");
    }

    void ConnectionState4::SQLSetConnectAttr(
        Connection& in_connection,
        SQLINTEGER Attribute,
        SQLPOINTER ValuePtr,
        SQLINTEGER StringLength)
    {
        if (SQL_ATTR_PACKET_SIZE == Attribute)
        {
            ThrowAttrCantBeSetNow();
        }
        ConnectionState::SQLSetConnectAttr(in_connection, Attribute, ValuePtr, StringLength);
    }
}
}
