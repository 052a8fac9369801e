// A result that a part of the data-store layer fills row by row and reads back like any other.
#pragma once

#include "DSI/IResult.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Orvex {
namespace DSI {

class ITemporaryTable : public IResult
{
public:
    ~ITemporaryTable() override {}

    // What every temporary table answers alike.
    // "FuncNotSupported".
    std::uint32_t BulkFetch(std::uint32_t in_rowCount, const std::vector<IBulkProcessor*>& in_processors) override;
    void SetDataNeeded(std::uint16_t, bool) override {}
    bool GetDataNeeded(std::uint16_t) override { return true; }
    void MarkCell(std::uint16_t) override {}
    DSIResultType GetResultType() override { return RESULT_SET; }
    bool HasRowCount() override { return true; }
    bool IsBulkFetchSupported(std::set<std::uint32_t>&) override { return false; }
    void SetCursorType(DSICursorType) override {}
    void SetFetchRowsetSize(std::uint32_t) override {}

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
