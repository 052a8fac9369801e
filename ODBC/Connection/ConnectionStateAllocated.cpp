#include "Connection/ConnectionStateAllocated.h"

#include "Connection/Connection.h"
#include "Exceptions/ODBCInternalException.h"

namespace Orvex
{
namespace ODBC
{
    SQLRETURN ConnectionStateAllocated::SQLAllocHandle(Connection&, SQLSMALLINT HandleType, SQLHANDLE, SQLHANDLE*)
    {
        if ((SQL_HANDLE_STMT == HandleType) || (SQL_HANDLE_DESC == HandleType))
        {
            ThrowNoEstConn();
        }
        throw ODBCInternalException(L"AllocNonStmtDescInConn");
    }

    SQLRETURN ConnectionStateAllocated::SQLDisconnect(Connection&)
    {
        ThrowNoEstConn();
    }

    SQLRETURN ConnectionStateAllocated::ExecuteCatalogFunction(
        Connection&,
        Statement&,
        CatalogFunctionId,
        const std::vector<Support::Variant>&)
    {
        ThrowFuncSeqErr();
    }
}
}
