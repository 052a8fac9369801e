#include "Connection/ConnectionStateConnected.h"

#include "Connection/Connection.h"

namespace Orvex
{
namespace ODBC
{
    SQLRETURN ConnectionStateConnected::SQLConnectW(
        Connection&, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT)
    {
        ThrowConnAlreadyEst();
    }

    SQLRETURN ConnectionStateConnected::SQLDriverConnectW(
        Connection&, SQLHWND, SQLWCHAR*, SQLSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLUSMALLINT)
    {
        ThrowConnAlreadyEst();
    }

    SQLRETURN ConnectionStateConnected::ExecuteCatalogFunction(
        Connection&,
        Statement&,
        CatalogFunctionId,
        const std::vector<Support::Variant>&)
    {
        ThrowFuncSeqErr();
    }
}
}
