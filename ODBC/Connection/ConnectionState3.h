#ifndef ORVEX_ODBC_CONNECTIONSTATE3_H
#define ORVEX_ODBC_CONNECTIONSTATE3_H

#include "Connection/ConnectionStateConnected.h"

namespace Orvex
{
namespace ODBC
{
    // C3: a browse connect waits for more input.
    class ConnectionState3 : public ConnectionStateConnected
    {
    public:
        const char* GetName() const override;

        SQLRETURN SQLAllocHandle(
            Connection& in_connection,
            SQLSMALLINT HandleType,
            SQLHANDLE InputHandle,
            SQLHANDLE* OutputHandlePtr) override;

        SQLRETURN SQLBrowseConnectW(
            Connection& in_connection,
            SQLWCHAR* InConnectionString,
            SQLSMALLINT StringLength1,
            SQLWCHAR* OutConnectionString,
            SQLSMALLINT BufferLength,
            SQLSMALLINT* StringLength2Ptr) override;

        SQLRETURN SQLDisconnect(Connection& in_connection) override;

        SQLRETURN SQLExecute(Connection& in_connection, Statement& in_statement) override;

        SQLRETURN SQLExecDirectW(
            Connection& in_connection,
            Statement& in_statement,
            SQLWCHAR* StatementText,
            SQLINTEGER TextLength) override;

        void SQLFreeHandle(Connection& in_connection, SQLSMALLINT HandleType, SQLHANDLE Handle) override;

        SQLRETURN SQLGetFunctions(Connection& in_connection, SQLUSMALLINT FunctionId, SQLUSMALLINT* SupportedPtr) override;

        void SQLNativeSqlW(
            Connection& in_connection,
            SQLWCHAR* InStatementText,
            SQLINTEGER TextLength1,
            SQLWCHAR* OutStatementText,
            SQLINTEGER BufferLength,
            SQLINTEGER* TextLength2Ptr) override;

        void SQLGetConnectAttr(
            Connection& in_connection,
            SQLINTEGER Attribute,
            SQLPOINTER ValuePtr,
            SQLINTEGER BufferLength,
            SQLINTEGER* StringLengthPtr) override;

        void SQLSetConnectAttr(
            Connection& in_connection,
            SQLINTEGER Attribute,
            SQLPOINTER ValuePtr,
            SQLINTEGER StringLength) override;

    };
}
}

#endif
