#ifndef ORVEX_ODBC_CONNECTIONSTATEALLOCATED_H
#define ORVEX_ODBC_CONNECTIONSTATEALLOCATED_H

#include "Connection/ConnectionState.h"

namespace Orvex
{
namespace ODBC
{
    // Group of C2: allocated, not connected.
    class ConnectionStateAllocated : public ConnectionState
    {
    public:
        SQLRETURN SQLAllocHandle(
            Connection& in_connection,
            SQLSMALLINT HandleType,
            SQLHANDLE InputHandle,
            SQLHANDLE* OutputHandlePtr) override;

        SQLRETURN SQLDisconnect(Connection& in_connection) override;

        SQLRETURN ExecuteCatalogFunction(
            Connection& in_connection,
            Statement& in_statement,
            CatalogFunctionId in_functionId,
            const std::vector<Support::Variant>& in_arguments) override;
    };
}
}

#endif
