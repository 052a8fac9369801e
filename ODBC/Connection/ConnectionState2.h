#ifndef ORVEX_ODBC_CONNECTIONSTATE2_H
#define ORVEX_ODBC_CONNECTIONSTATE2_H

#include "Connection/ConnectionStateAllocated.h"
#include "Support/ErrorException.h"

namespace Orvex
{
namespace ODBC
{
    class ConnectionSettings;

    // C2: allocated, not connected.
    class ConnectionState2 : public ConnectionStateAllocated
    {
    public:
        const char* GetName() const override;

        // The 08001 error for settings still missing; posts 28000 first when credentials are
        // missing. Returned, not thrown.
        static Support::ErrorException GetAndPostErrorsOnCannotConnect(ConnectionSettings& in_settings, Connection& in_connection);

        // Whether the data store is asked for missing settings before connecting without prompt.
        static bool CallUpdateConnectionSettings();

        SQLRETURN SQLBrowseConnectW(
            Connection& in_connection,
            SQLWCHAR* InConnectionString,
            SQLSMALLINT StringLength1,
            SQLWCHAR* OutConnectionString,
            SQLSMALLINT BufferLength,
            SQLSMALLINT* StringLength2Ptr) override;

        SQLRETURN SQLConnectW(
            Connection& in_connection,
            SQLWCHAR* ServerName,
            SQLSMALLINT NameLength1,
            SQLWCHAR* UserName,
            SQLSMALLINT NameLength2,
            SQLWCHAR* Authentication,
            SQLSMALLINT NameLength3) override;

        SQLRETURN SQLDriverConnectW(
            Connection& in_connection,
            SQLHWND WindowHandle,
            SQLWCHAR* InConnectionString,
            SQLSMALLINT StringLength1,
            SQLWCHAR* OutConnectionString,
            SQLSMALLINT BufferLength,
            SQLSMALLINT* StringLength2Ptr,
            SQLUSMALLINT DriverCompletion) override;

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
