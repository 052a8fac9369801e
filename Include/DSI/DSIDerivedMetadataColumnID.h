#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

// Where the value of a catalog result's output column comes from.
enum DSIDerivedMetadataColumnID : std::int32_t
{
    // The source's GetMetadata for the column's tag.
    DSI_SOURCE_DERIVED_COLUMN = 200,
    // Always NULL: the result answers without the source.
    DSI_NULL_DERIVED_COLUMN = 201
};

} // namespace DSI
} // namespace Orvex
