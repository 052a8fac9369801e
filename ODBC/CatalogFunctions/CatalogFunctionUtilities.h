// Argument checks of the catalog functions, run before any metadata is asked for.
#ifndef ORVEX_ODBC_CATALOGFUNCTIONUTILITIES_H
#define ORVEX_ODBC_CATALOGFUNCTIONUTILITIES_H

#include "CatalogFunctions/CatalogFunctionId.h"
#include "DSI/DSIMetadataTableID.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace ODBC {

class Statement;

class CatalogFunctionUtilities
{
public:
    // Null-pointer (HY009) and length (HY090, 22019) checks; raises on the first failure.
    static void ValidateParametersForCatalogFunction(
        Statement& in_statement,
        CatalogFunctionId in_id,
        const std::vector<Support::Variant>& in_parameters,
        bool in_isMetadataId);

    // Catalog and schema support (HYC00), then the bookmark check.
    static void CheckOptionalFeaturesSupportedForCatalogFunction(
        Statement& in_statement,
        CatalogFunctionId in_id,
        const std::vector<Support::Variant>& in_parameters,
        bool in_isMetadataId);

    // Whether the output-column tag of the function takes a search pattern.
    static bool SupportsSearchPattern(CatalogFunctionId in_id, std::int32_t in_columnTag);

    // The catalog value that an absent catalog stands for, escaped when asked.
    static Support::orvex_wstring GetFilterForNullCatalog(
        DSI::DSIMetadataTableID in_table,
        Statement& in_statement,
        bool in_escape);

    // The length of a search pattern with the given escape text (22019 unless one character).
    static std::int32_t GetActualLength(const Support::orvex_wstring& in_pattern, const Support::orvex_wstring& in_escape);

    // Doubles the escape text, then escapes every "%" and "_".
    static Support::orvex_wstring EscapeFilter(const Support::orvex_wstring& in_filter, const Support::orvex_wstring& in_escape);
};

} // namespace ODBC
} // namespace Orvex

#endif
