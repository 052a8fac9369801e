#pragma once

#include "DSI/DSIMetadataTableID.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <vector>

namespace Orvex {
namespace DSI {

class DSIMetadataFilter;
class IConnection;

// Turns the arguments of a catalog call into its filters, one per argument that restricts the
// result, under the ODBC rules for ordinary, pattern, identifier and value-list arguments and for
// empty catalog and schema names.
class DSIMetadataFilterFactory
{
public:
    DSIMetadataFilterFactory() {}

    // Appends the filters, in the order of the arguments they consume, to io_filters (the caller
    // owns them); on failure appends nothing. The ODBC-3 flag is not consulted: the environment's
    // ODBC version decides. Raises "InvalidMetadataTableID" for a kind above 21 and
    // "CatFnTooFewFilters" when an argument that the kind needs is missing.
    static void PopulateDSIMetadataFilterList(
        const std::vector<Support::Variant>& in_restrictions,
        DSIMetadataTableID in_tableId,
        const Support::orvex_wstring& in_escape,
        const Support::orvex_wstring& in_quote,
        bool in_isMetadataId,
        bool in_isODBCVersion3,
        std::vector<DSIMetadataFilter*>& io_filters,
        IConnection* in_parentConnection);
};

} // namespace DSI
} // namespace Orvex
