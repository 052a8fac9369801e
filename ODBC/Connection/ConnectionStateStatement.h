/*
 * Gives a connection in ODBC states C5 and C6 one shared answer to the three connect calls and to
 * catalog functions. Each method receives the Connection it works on and the class declares no
 * fields, so it adds no per-connection data. Calls not overridden here keep the behavior of
 * ConnectionState.
 */
#ifndef ORVEX_ODBC_CONNECTIONSTATESTATEMENT_H
#define ORVEX_ODBC_CONNECTIONSTATESTATEMENT_H

#include "Connection/ConnectionState.h"

namespace Orvex
{
namespace ODBC
{
    // Group of C5 and C6.
    class ConnectionStateStatement : public ConnectionState
    {
    public:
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

        // Catalog calls share this one entry: in_functionId tells them apart and in_arguments
        // carries their differing parameters as Variants.
        SQLRETURN ExecuteCatalogFunction(
            Connection& in_connection,
            Statement& in_statement,
            CatalogFunctionId in_functionId,
            const std::vector<Support::Variant>& in_arguments) override;
    };
}
}

#endif
