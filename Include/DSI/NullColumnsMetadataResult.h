#pragma once

#include "DSI/FilteredMetadataResult.h"

namespace Orvex {
namespace DSI {

// A filtered result that always filters rows and answers an unknown derived-column ID with
// "InvalidDerivedColumnID".
class NullColumnsMetadataResult : public FilteredMetadataResult
{
public:
    NullColumnsMetadataResult(
        DSIMetadataSource* in_source,
        std::vector<DSIOutputMetadataColumn*>& io_outputColumns,
        std::vector<DSIMetadataFilter*>& io_filters,
        Support::ILogger* in_log);

    bool GetDerivedMetadata(
        DSIDerivedMetadataColumnID in_derivedId,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
};

} // namespace DSI
} // namespace Orvex
