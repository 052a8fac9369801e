// A result whose next rows can be taken as one block, and their cells read from several threads
// at once: the block's rows are split into lanes, and each lane's cells of a column are read on
// one thread.
#pragma once

#include <cstdint>

namespace Orvex {
namespace Support {
class SqlData;
struct SqlRunCell;
} // namespace Support

namespace DSI {

class IRowBlockResult
{
public:
    virtual ~IRowBlockResult() {}

    // Moves past up to in_rows rows, as as many moves to the next row would, and keeps them
    // readable in in_lanes lanes (at least one) until the next move; returns how many (0 when the
    // next row must be reached by a move). Fewer rows than asked for do not mean the end of the
    // result.
    virtual std::uint32_t MoveToRowBlock(std::uint32_t in_rows, std::uint32_t in_lanes) = 0;

    // As IResult::RetrieveData with the 32-bit offset, for the cell of the block's row in_row
    // (0-based), read in lane in_lane. Calls for different columns or lanes may run at once.
    virtual bool RetrieveBlockData(std::uint32_t in_lane, std::uint32_t in_row, std::uint16_t in_column,
        Support::SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize) = 0;

    // Sets out the cells of rows in_row to in_row + in_rows - 1 of column in_column in lane in_lane,
    // one SqlRunCell each (value, length, alone; the rest is the caller's): every cell whole, as
    // RetrieveBlockData would store it, or marked alone for the caller to read by
    // RetrieveBlockData. False, having set nothing, when the result sets out no runs of the column.
    virtual bool RetrieveBlockColumn(std::uint32_t in_lane, std::uint32_t in_row, std::uint32_t in_rows,
        std::uint16_t in_column, Support::SqlRunCell* out_cells)
    {
        return false;
    }

    // Sets out the cell of column in_column of the current row (the one IResult::RetrieveData
    // reads) as RetrieveBlockColumn sets out a block's cells; false, having set nothing, when the
    // result sets out no such cell of the column.
    virtual bool RetrieveCurrentCell(std::uint16_t in_column, Support::SqlRunCell& out_cell)
    {
        return false;
    }

    // Whether the application reads column in_column only as text (SQL_C_CHAR, SQL_C_WCHAR) from
    // now on: the result may then leave out the values of its cells where it reads its pages
    // ahead. Any read of the column still gets the same data either way.
    virtual void SetTextTarget(std::uint16_t in_column, bool in_textOnly)
    {
    }

    // As IResult::RetrieveData with the 64-bit offset (the total, DSI_RETRIEVE_NO_TOTAL when more
    // remains, 0 for NULL), through the form above.
    std::int64_t RetrieveBlockData(std::uint32_t in_lane, std::uint32_t in_row, std::uint16_t in_column,
        Support::SqlData& io_data, std::uint64_t in_offset, std::int32_t in_maxSize);
};

} // namespace DSI
} // namespace Orvex
