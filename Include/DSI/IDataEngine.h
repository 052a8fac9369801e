#pragma once

#include "DSI/DSIMetadataTableID.h"
#include "Support/AutoPtr.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <vector>

namespace Orvex {
namespace DSI {

class IQueryExecutor;
class IResult;

// The data engine of one statement: prepares its SQL and makes its catalog results. The catalog
// frame of the data-store layer (DSIDataEngine) implements the catalog side.
class IDataEngine
{
public:
    virtual ~IDataEngine() {}

    // The result of a catalog function, owned by the caller: the restrictions are its arguments in
    // their ODBC order, the two characters the driver's SQL_SEARCH_PATTERN_ESCAPE and
    // SQL_IDENTIFIER_QUOTE_CHAR, the flag the statement's SQL_ATTR_METADATA_ID.
    virtual Support::AutoPtr<IResult> MakeNewMetadataResult(
        DSIMetadataTableID in_tableId,
        const std::vector<Support::Variant>& in_parameters,
        const Support::orvex_wstring& in_escapeChar,
        const Support::orvex_wstring& in_identifierQuoteChar,
        bool in_filterAsIdentifier) = 0;

    // Prepares the text; the flag is set when the statement populates its IPD automatically.
    virtual Support::AutoPtr<IQueryExecutor> Prepare(const Support::orvex_wstring& in_sqlQuery, bool in_autoIPD) = 0;

    // The next Prepare is for a direct execution.
    virtual void SetDirectExecute() {}
};

} // namespace DSI
} // namespace Orvex
