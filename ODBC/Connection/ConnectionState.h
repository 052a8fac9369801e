#ifndef ORVEX_ODBC_CONNECTIONSTATE_H
#define ORVEX_ODBC_CONNECTIONSTATE_H

#include "CatalogFunctions/CatalogFunctionId.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace Orvex
{
namespace ODBC
{
    class Connection;
    class Statement;

    // One state of the connection state table; stateless, shared by all connections.
    class ConnectionState
    {
    public:
        ConnectionState() = default;
        virtual ~ConnectionState() = default;

        ConnectionState(const ConnectionState&) = delete;
        ConnectionState& operator=(const ConnectionState&) = delete;

        // The state's name ("C2" to "C6"), for logs and tests.
        virtual const char* GetName() const = 0;

        virtual SQLRETURN SQLAllocHandle(
            Connection& in_connection,
            SQLSMALLINT HandleType,
            SQLHANDLE InputHandle,
            SQLHANDLE* OutputHandlePtr);

        virtual SQLRETURN SQLBrowseConnectW(
            Connection& in_connection,
            SQLWCHAR* InConnectionString,
            SQLSMALLINT StringLength1,
            SQLWCHAR* OutConnectionString,
            SQLSMALLINT BufferLength,
            SQLSMALLINT* StringLength2Ptr) = 0;

        virtual SQLRETURN SQLCancelHandle(Connection& in_connection);

        virtual SQLRETURN SQLConnectW(
            Connection& in_connection,
            SQLWCHAR* ServerName,
            SQLSMALLINT NameLength1,
            SQLWCHAR* UserName,
            SQLSMALLINT NameLength2,
            SQLWCHAR* Authentication,
            SQLSMALLINT NameLength3) = 0;

        virtual SQLRETURN SQLDisconnect(Connection& in_connection) = 0;

        virtual SQLRETURN SQLDriverConnectW(
            Connection& in_connection,
            SQLHWND WindowHandle,
            SQLWCHAR* InConnectionString,
            SQLSMALLINT StringLength1,
            SQLWCHAR* OutConnectionString,
            SQLSMALLINT BufferLength,
            SQLSMALLINT* StringLength2Ptr,
            SQLUSMALLINT DriverCompletion) = 0;

        virtual SQLRETURN SQLEndTran(Connection& in_connection, SQLSMALLINT OriginHandleType, SQLSMALLINT CompletionType);

        virtual SQLRETURN SQLExecute(Connection& in_connection, Statement& in_statement);

        virtual SQLRETURN SQLExecDirectW(
            Connection& in_connection,
            Statement& in_statement,
            SQLWCHAR* StatementText,
            SQLINTEGER TextLength);

        virtual void SQLFreeHandle(Connection& in_connection, SQLSMALLINT HandleType, SQLHANDLE Handle);

        virtual SQLRETURN SQLGetFunctions(Connection& in_connection, SQLUSMALLINT FunctionId, SQLUSMALLINT* SupportedPtr);

        virtual SQLRETURN SQLGetInfoW(
            Connection& in_connection,
            SQLUSMALLINT InfoType,
            SQLPOINTER InfoValuePtr,
            SQLSMALLINT BufferLength,
            SQLSMALLINT* StringLengthPtr);

        virtual void SQLNativeSqlW(
            Connection& in_connection,
            SQLWCHAR* InStatementText,
            SQLINTEGER TextLength1,
            SQLWCHAR* OutStatementText,
            SQLINTEGER BufferLength,
            SQLINTEGER* TextLength2Ptr);

        virtual void SQLGetConnectAttr(
            Connection& in_connection,
            SQLINTEGER Attribute,
            SQLPOINTER ValuePtr,
            SQLINTEGER BufferLength,
            SQLINTEGER* StringLengthPtr);

        virtual void SQLSetConnectAttr(
            Connection& in_connection,
            SQLINTEGER Attribute,
            SQLPOINTER ValuePtr,
            SQLINTEGER StringLength);

        virtual SQLRETURN ExecuteCatalogFunction(
            Connection& in_connection,
            Statement& in_statement,
            CatalogFunctionId in_functionId,
            const std::vector<Support::Variant>& in_arguments) = 0;

        // Application text (SQL_NTS or a length in characters) as a wide string; null stays null.
        static Support::orvex_wstring ToWString(const SQLWCHAR* in_text, SQLINTEGER in_length);
        // The text of a connection string: HY090 "StringTooLong" past the 32767 characters its
        // 16-bit lengths can tell.
        static Support::orvex_wstring ConnectionStringOf(const SQLWCHAR* in_text, SQLSMALLINT in_length);

    protected:
        // Shared bodies the concrete states call.
        SQLRETURN DoExecutionBracket(
            Connection& in_connection,
            Statement& in_statement,
            bool in_direct,
            SQLWCHAR* StatementText,
            SQLINTEGER TextLength);
        SQLRETURN DoCatalogBracket(
            Connection& in_connection,
            Statement& in_statement,
            CatalogFunctionId in_functionId,
            const std::vector<Support::Variant>& in_arguments);
        SQLRETURN DoDisconnect(Connection& in_connection);
        // Whether the attribute and value are SQL_ATTR_RESET_CONNECTION's reset.
        static bool IsReset(SQLINTEGER Attribute, SQLPOINTER ValuePtr);
        // Before that reset: frees the statements that the connection's last user left allocated,
        // as its disconnect does, so that none stays for the next user.
        static void FreeStatementsBeforeReset(Connection& in_connection);
        SQLRETURN DoEndTran(Connection& in_connection, SQLSMALLINT OriginHandleType, SQLSMALLINT CompletionType, bool in_c6);

        // The refusals of the state table, thrown.
        [[noreturn]] static void ThrowNoEstConn();
        [[noreturn]] static void ThrowConnAlreadyEst();
        [[noreturn]] static void ThrowFuncSeqErr();
        [[noreturn]] static void ThrowAttrCantBeSetNow();
        [[noreturn]] static void ThrowInvalidTransState();
        [[noreturn]] static void ThrowInvalidTransType();
    };
}
}

#endif
