// The process-wide table of the catalog functions: their names and metadata tables.
#ifndef ORVEX_ODBC_CATALOGFUNCTIONINFO_H
#define ORVEX_ODBC_CATALOGFUNCTIONINFO_H

#include "CatalogFunctions/CatalogFunctionId.h"
#include "DSI/DSIMetadataTableID.h"

#include <map>

namespace Orvex {
namespace ODBC {

class CatalogFunctionInfo
{
public:
    static const CatalogFunctionInfo& GetInstance();

    // The ODBC function name, for log lines; callers pass 0 to 13.
    const char* GetString(CatalogFunctionId in_id) const;

    // Raises ODBCInternalException "MetadataTableIDNotFoundForCatalogFunctionId" for an unknown id.
    DSI::DSIMetadataTableID GetDSIMetadataTableIdForCatalogFunctionId(CatalogFunctionId in_id) const;

    CatalogFunctionInfo(const CatalogFunctionInfo&) = delete;
    CatalogFunctionInfo& operator=(const CatalogFunctionInfo&) = delete;

private:
    CatalogFunctionInfo();

    std::map<CatalogFunctionId, DSI::DSIMetadataTableID> m_metadataTables;
};

} // namespace ODBC
} // namespace Orvex

#endif
