// INTERIM: a minimal declaration of the data-engine interface, kept here until the catalog layer
// provides its own header; then this file goes and its includes point there.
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

// The data engine of one statement: prepares its SQL and makes its catalog results.
class IDataEngine
{
public:
    virtual ~IDataEngine() {}

    // The result of a catalog function, owned by the caller.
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
