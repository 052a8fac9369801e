#pragma once

namespace Orvex {
namespace DSI {

class IConnection;

// Reads and writes the groups of connection properties that together say whether the data store
// has catalogs, schemas, stored procedures and transactions, and whether it is read-only. Every
// operation goes through the connection's virtual GetProperty and SetProperty; a null connection
// is an assertion failure.
class DSIPropertyUtilities
{
public:
    // False when DSI_CONN_CATALOG_NAME is "N" or DSI_CONN_CATALOG_TERM is empty; otherwise
    // whether DSI_CONN_CATALOG_USAGE is not 0.
    static bool HasCatalogSupport(IConnection* in_connection);

    // False when DSI_CONN_SCHEMA_TERM is empty; otherwise whether DSI_CONN_SCHEMA_USAGE is not 0.
    static bool HasSchemaSupport(IConnection* in_connection);

    // DSI_CONN_PROCEDURE_TERM is not empty and DSI_CONN_PROCEDURES is "Y".
    static bool HasStoredProcedureSupport(IConnection* in_connection);

    // DSI_CONN_TXN_CAPABLE is not 0.
    static bool HasTransactionSupport(IConnection* in_connection);

    // DSI_CONN_DATA_SOURCE_READ_ONLY is "Y" or DSI_CONN_ACCESS_MODE is 1.
    static bool IsReadOnly(IConnection* in_connection);

    // On: "Y", "catalog", 31; off: "N", empty, 0.
    static void SetCatalogSupport(IConnection* in_connection, bool in_hasSupport);

    // DSI_CONN_ACCESS_MODE 0 either way, then DSI_CONN_DATA_SOURCE_READ_ONLY "Y" or "N".
    static void SetReadOnly(IConnection* in_connection, bool in_isReadOnly);

    // On: "schema", 31, a name length of 256; off: empty, 0, 0.
    static void SetSchemaSupport(IConnection* in_connection, bool in_hasSupport);

    // On: "procedure", "Y"; off: empty, "N".
    static void SetStoredProcedureSupport(IConnection* in_connection, bool in_hasSupport);

    // DSI_CONN_TXN_CAPABLE; the level is one of the DSI_TC_ values.
    static void SetTransactionSupport(IConnection* in_connection, unsigned int in_txnLevel);

private:
    DSIPropertyUtilities() = delete;
};

} // namespace DSI
} // namespace Orvex
