// Receives the segments of one column during a result's bulk fetch.
#pragma once

#include <cstdint>

namespace Orvex {
namespace Support {
struct AbstractColumnSegment;
} // namespace Support

namespace DSI {

class IBulkProcessor
{
public:
    virtual ~IBulkProcessor() {}
    // 0-based result column.
    virtual std::uint16_t GetColumnIndex() = 0;
    // Converts the segment's rows after those of the earlier segments; returns the rows converted.
    virtual std::uint32_t Process(const Support::AbstractColumnSegment& in_segment) = 0;
};

} // namespace DSI
} // namespace Orvex
