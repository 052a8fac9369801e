// A result that carries only a row count and refuses every cursor and data operation.
#pragma once

#include "DSI/IResult.h"

namespace Orvex {
namespace DSI {

class DSIRowCountResult : public IResult
{
public:
    // "FuncNotSupported".
    std::uint32_t BulkFetch(std::uint32_t in_rowCount, const std::vector<IBulkProcessor*>& in_processors) override;
    // Each of these: "CannotPerformCursorOrDataRetrievalOperationOnRowCountResult".
    void CloseCursor() override;
    void SetDataNeeded(std::uint16_t in_column, bool in_needed) override;
    bool GetDataNeeded(std::uint16_t in_column) override;
    bool RetrieveData(
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    using IResult::RetrieveData;
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(std::uint32_t in_rowsetSize) override;
    bool Move(DSIDirection in_direction, std::int32_t in_offset) override;
    // "CellmarkingNotSupported".
    void MarkCell(std::uint16_t in_column) override;

    DSIResultType GetResultType() override;
    IColumns* GetSelectColumns() override;
    bool IsBulkFetchSupported(std::set<std::uint32_t>& in_columns) override;
};

} // namespace DSI
} // namespace Orvex
