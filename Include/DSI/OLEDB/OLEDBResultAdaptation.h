#pragma once

#include "DSI/DSIMetadataTableID.h"
#include "DSI/IResult.h"
#include "Support/AutoPtr.h"
#include "Support/Variant.h"

#include <vector>

namespace Orvex {
namespace DSI {

// The data engine's reshaping of catalog results for an OLE DB caller (API kind 3).
class OLEDBResultAdaptation
{
public:
    // The adapter of the table, owning the result, or the result itself for a table without one.
    // A failing adapter destroys the result with itself.
    static Support::AutoPtr<IResult> Adapt(
        DSIMetadataTableID in_tableId,
        const std::vector<Support::Variant>& in_restrictions,
        Support::AutoPtr<IResult> in_result);
};

} // namespace DSI
} // namespace Orvex
