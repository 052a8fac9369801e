#ifndef ORVEX_ODBC_CONNECTIONSTATE5_H
#define ORVEX_ODBC_CONNECTIONSTATE5_H

#include "Connection/ConnectionStateStatement.h"

namespace Orvex
{
namespace ODBC
{
    // C5: connected, statements allocated, no transaction open.
    class ConnectionState5 : public ConnectionStateStatement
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

        SQLRETURN ExecuteCatalogFunction(
            Connection& in_connection,
            Statement& in_statement,
            CatalogFunctionId in_functionId,
            const std::vector<Support::Variant>& in_arguments) override;

    };
}
}

#endif
