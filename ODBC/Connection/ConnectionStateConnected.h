#ifndef ORVEX_ODBC_CONNECTIONSTATECONNECTED_H
#define ORVEX_ODBC_CONNECTIONSTATECONNECTED_H

#include "Connection/ConnectionState.h"

namespace Orvex
{
namespace ODBC
{
    // Group of C3 and C4.
    class ConnectionStateConnected : public ConnectionState
    {
    public:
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

        SQLRETURN ExecuteCatalogFunction(
            Connection& in_connection,
            Statement& in_statement,
            CatalogFunctionId in_functionId,
            const std::vector<Support::Variant>& in_arguments) override;
    };
}
}

#endif
