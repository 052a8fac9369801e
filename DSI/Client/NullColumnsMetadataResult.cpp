/*
 * Answers one derived metadata column, DSI_NULL_DERIVED_COLUMN, with NULL and leaves the row
 * filtering to FilteredMetadataResult.
 */
#include "DSI/NullColumnsMetadataResult.h"

#include "../Core/DSIErrorSites.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex {
namespace DSI {

NullColumnsMetadataResult::NullColumnsMetadataResult(
    DSIMetadataSource* in_source,
    std::vector<DSIOutputMetadataColumn*>& io_outputColumns,
    std::vector<DSIMetadataFilter*>& io_filters,
    Support::ILogger* in_log) :
    FilteredMetadataResult(in_source, io_outputColumns, io_filters, in_log, true)
{
}

bool NullColumnsMetadataResult::GetDerivedMetadata(
    DSIDerivedMetadataColumnID in_derivedId,
    Support::SqlData* io_data,
    std::int32_t,
    std::int32_t)
{
    // Another ID means that the source and this result disagree about the columns, so it is raised
    // as an error.
    if (DSI_NULL_DERIVED_COLUMN != in_derivedId)
    {
        ErrorSites::Raise("InvalidDerivedColumnID");
    }
    io_data->SetNull(true);
    return false;
}

} // namespace DSI
} // namespace Orvex
