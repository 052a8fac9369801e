// A temporary table over a swap manager: rows appended at the end, numbered from 0, read back in
// any order. Long values keep their first 256 bytes in the row and are read in full through the
// long-data cache table of the description, found by the row's bookmark.
#pragma once

#include "DSI/TemporaryTable/ITemporaryTable.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

class IMemoryContext;
class ISwapAssistant;
class RowBlock;
class SwapManager;
class TemporaryTableInfo;

class TemporaryTable : public ITemporaryTable
{
public:
    // The description and the assistant are released when construction fails.
    TemporaryTable(const IMemoryContext& in_memoryContext, Support::AutoPtr<TemporaryTableInfo> in_tableInfo,
        std::uint32_t in_maxCachedLOBSize, std::uint32_t in_hintBlockSize, std::uint32_t in_minBlockCount,
        Support::AutoPtr<ISwapAssistant> in_swapAssistant, bool in_useCompression);
    TemporaryTable(const IMemoryContext& in_memoryContext, Support::AutoPtr<TemporaryTableInfo> in_tableInfo,
        std::uint32_t in_maxCachedLOBSize, std::uint32_t in_hintBlockSize, std::uint32_t in_minBlockCount,
        ISwapAssistant* in_swapAssistant, bool in_useCompression);
    ~TemporaryTable() override;

    TemporaryTable(const TemporaryTable&) = delete;
    TemporaryTable& operator=(const TemporaryTable&) = delete;

    // Drops every row; the blocks beyond the minimum go back to the budget.
    void CloseCursor() override;

    using IResult::RetrieveData;
    // "CannotAccessDataWithCursor" off a row.
    bool RetrieveData(std::uint16_t in_column, Support::SqlData* io_data, std::int32_t in_offset,
        std::int32_t in_maxSize) override;

    using IResult::GetRowCount;
    bool GetRowCount(std::uint64_t& out_rowCount) override;
    IColumns* GetSelectColumns() override;
    // The first move after construction, CloseCursor or MoveToBeforeFirstRow starts before row 0.
    bool Move(DSIDirection in_direction, std::int32_t in_offset) override;

    void AppendRow() override;
    bool WriteData(std::uint16_t in_column, Support::SqlData* in_sqlData, std::uint32_t in_offset) override;

    // Whether the block of the last appended row is full.
    virtual bool LastAppendFilledBlock();
    // The hooks of a derived table to the place the rows came from; "InvalidOperation" here.
    virtual bool RetrieveDataFromSource(std::uint16_t in_column, Support::SqlData* io_data, std::int32_t in_offset,
        std::int32_t in_maxSize);
    virtual bool WriteDataToCacheFromSource(std::uint16_t in_column, std::uint16_t in_sourceColumn,
        Support::SqlData* in_sqlData, std::uint32_t in_offset);

    std::uint64_t GetCurrentRow() const { return m_currentRow; }
    void MoveToBeforeFirstRow();
    std::uint64_t Size() const;
    static std::uint32_t GetMaxCachedLOBSize() { return s_maxCachedLOBSize; }

protected:
    TemporaryTableInfo& GetTableInfo() const { return *m_tableInfo; }
    // The block of the current row, or null.
    RowBlock* GetCurrentBlock() const { return m_currentBlock; }
    SwapManager& GetSwapManager() const { return *m_swapManager; }

private:
    static const std::uint32_t s_maxCachedLOBSize;

    void CheckColumn(std::uint16_t in_column) const;
    void CheckOnRow() const;

    Support::AutoPtr<TemporaryTableInfo> m_tableInfo;
    Support::AutoPtr<SwapManager> m_swapManager;
    RowBlock* m_currentBlock;
    std::uint64_t m_currentRow;
    bool m_lastAppendFilledBlock;
    bool m_isFetchStarted;
};

} // namespace DSI
} // namespace Orvex
