#include "Connection/ConnectionStateStatement.h"

#include "Connection/Connection.h"

namespace Orvex
{
namespace ODBC
{
    SQLRETURN ConnectionStateStatement::SQLBrowseConnectW(
        Connection&, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*)
    {
        ThrowConnAlreadyEst();
    }

    SQLRETURN ConnectionStateStatement::SQLConnectW(
        Connection&, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT)
    {
        ThrowConnAlreadyEst();
    }

    SQLRETURN ConnectionStateStatement::SQLDriverConnectW(
        Connection&, SQLHWND, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLUSMALLINT)
    {
        ThrowConnAlreadyEst();
    }

    SQLRETURN ConnectionStateStatement::ExecuteCatalogFunction(
        Connection& in_connection,
        Statement& in_statement,
        CatalogFunctionId in_functionId,
        const std::vector<Support::Variant>& in_arguments)
    {
        return DoCatalogBracket(in_connection, in_statement, in_functionId, in_arguments);
    }
}
}
