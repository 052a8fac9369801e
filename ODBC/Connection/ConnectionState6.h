#ifndef ORVEX_ODBC_CONNECTIONSTATE6_H
#define ORVEX_ODBC_CONNECTIONSTATE6_H

#include "Connection/ConnectionStateStatement.h"

namespace Orvex
{
namespace ODBC
{
    // C6: connected, a transaction is open or a cursor is open under autocommit.
    class ConnectionState6 : public ConnectionStateStatement
    {
    public:
        const char* GetName() const override;

        SQLRETURN SQLDisconnect(Connection& in_connection) override;

        SQLRETURN SQLEndTran(Connection& in_connection, SQLSMALLINT OriginHandleType, SQLSMALLINT CompletionType) override;

        SQLRETURN SQLExecute(Connection& in_connection, Statement& in_statement) override;

        SQLRETURN SQLExecDirectW(
            Connection& in_connection,
            Statement& in_statement,
            SQLWCHAR* StatementText,
            SQLINTEGER TextLength) override;

        void SQLSetConnectAttr(
            Connection& in_connection,
            SQLINTEGER Attribute,
            SQLPOINTER ValuePtr,
            SQLINTEGER StringLength) override;

    };
}
}

#endif
