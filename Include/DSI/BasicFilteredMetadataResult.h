#pragma once

#include "DSI/FilteredMetadataResult.h"

namespace Orvex {
namespace DSI {

// A filtered result whose layout has no always-NULL columns: asking for one raises
// "CannotGetDerivedDataOnBasicResult".
class BasicFilteredMetadataResult : public FilteredMetadataResult
{
public:
    using FilteredMetadataResult::FilteredMetadataResult;

    bool GetDerivedMetadata(
        DSIDerivedMetadataColumnID in_derivedId,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
};

} // namespace DSI
} // namespace Orvex
