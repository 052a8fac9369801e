// A result that a part of the data-store layer fills row by row and reads back like any other.
#pragma once

#include "DSI/IResult.h"

#include <cstdint>

namespace Orvex {
namespace DSI {

class ITemporaryTable : public IResult
{
public:
    ~ITemporaryTable() override {}

    // Opens the next row for writing.
    virtual void AppendRow() = 0;
    // One column of the row opened last; a long value may go on at offsets above 0. False: no
    // value is ever cut.
    virtual bool WriteData(std::uint16_t in_column, Support::SqlData* in_sqlData, std::uint32_t in_offset) = 0;

    // The movement rule of every temporary table over in_rowCount rows from io_currentRow (rows
    // from 0): true when io_currentRow now names a row. A failed move leaves it on the nearest
    // end row. Directions other than first, last, next, prior, absolute and relative fail the
    // assertion "Invalid enum value".
    static bool MoveRow(DSIDirection in_direction, std::int32_t in_offset, std::uint64_t in_rowCount,
        std::uint64_t& io_currentRow);
};

} // namespace DSI
} // namespace Orvex
