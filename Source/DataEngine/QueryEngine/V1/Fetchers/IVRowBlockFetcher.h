// A fetcher whose next rows can be taken as one block, and their cells read from several threads
// at once.
#pragma once

#include <cstdint>

namespace Orvex {
namespace Support {
class SqlData;
struct SqlRunCell;
}
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class IVRowBlockFetcher
{
public:
    virtual ~IVRowBlockFetcher() {}

    // Moves past up to in_rows rows of the page being read, as as many moves to the next row
    // would, and keeps them readable in in_lanes lanes until the next move; returns how many (0
    // when the next row is on another page, or no page is being read).
    virtual std::uint32_t MoveToRowBlock(std::uint32_t in_rows, std::uint32_t in_lanes) = 0;

    // As RetrieveDataFromCell for the block's row in_row (0-based), read in lane in_lane. Calls
    // for different columns or lanes may run at once.
    virtual bool RetrieveBlockCell(std::uint32_t in_lane,
                                   std::uint32_t in_row,
                                   std::uint16_t in_column,
                                   Support::SqlData* io_data,
                                   std::int32_t in_offset,
                                   std::int32_t in_maxSize) = 0;

    // As DSI::IRowBlockResult::RetrieveBlockColumn, for rows of the block.
    virtual bool RetrieveBlockColumn(std::uint32_t in_lane,
                                     std::uint32_t in_row,
                                     std::uint32_t in_rows,
                                     std::uint16_t in_column,
                                     Support::SqlRunCell* out_cells) = 0;

    // As DSI::IRowBlockResult::RetrieveCurrentCell, for the row RetrieveDataFromCell reads.
    virtual bool RetrieveCurrentCell(std::uint16_t in_column, Support::SqlRunCell& out_cell) = 0;

    // As DSI::IRowBlockResult::SetTextTarget.
    virtual void SetTextTarget(std::uint16_t in_column, bool in_textOnly) = 0;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
