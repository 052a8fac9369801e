/*
 * Maps catalog function ids to printable names and to metadata table ids. The name is read
 * straight from an array by index, while the table id comes from a map that the constructor fills
 * once. The single shared instance is built on first use and is const from then on.
 */
#include "CatalogFunctions/CatalogFunctionInfo.h"

#include "Exceptions/ODBCInternalException.h"

namespace Orvex {
namespace ODBC {

namespace {

const char* const FUNCTION_NAMES[] = {
    "SQLTables",
    "SQLTables (catalogs)",
    "SQLTables (schemas)",
    "SQLTables (table types)",
    "SQLTablePrivileges",
    "SQLColumns",
    "SQLColumnPrivileges",
    "SQLForeignKeys",
    "SQLPrimaryKeys",
    "SQLSpecialColumns",
    "SQLStatistics",
    "SQLProcedures",
    "SQLProcedureColumns",
    "SQLGetTypeInfo",
};

const int FUNCTION_COUNT = static_cast<int>(sizeof(FUNCTION_NAMES) / sizeof(FUNCTION_NAMES[0]));

// Built at load, destroyed at unload.
const CatalogFunctionInfo& s_instance = CatalogFunctionInfo::GetInstance();

} // namespace

CatalogFunctionInfo::CatalogFunctionInfo()
{
    for (int id = 0; id < FUNCTION_COUNT; ++id)
    {
        // The table id carries the same number as the function id, so the array and both enums
        // must keep one order: "SQLColumns" stands at index 5 and id 5 gets metadata table id 5.
        m_metadataTables[static_cast<CatalogFunctionId>(id)] = static_cast<DSI::DSIMetadataTableID>(id);
    }
}

const CatalogFunctionInfo& CatalogFunctionInfo::GetInstance()
{
    static const CatalogFunctionInfo instance;
    return instance;
}

const char* CatalogFunctionInfo::GetString(CatalogFunctionId in_id) const
{
    (void)s_instance;
    return FUNCTION_NAMES[in_id];
}

DSI::DSIMetadataTableID CatalogFunctionInfo::GetDSIMetadataTableIdForCatalogFunctionId(CatalogFunctionId in_id) const
{
    const auto it = m_metadataTables.find(in_id);
    if (m_metadataTables.end() == it)
    {
        throw ODBCInternalException(Support::orvex_wstring("MetadataTableIDNotFoundForCatalogFunctionId"));
    }
    return it->second;
}

} // namespace ODBC
} // namespace Orvex
