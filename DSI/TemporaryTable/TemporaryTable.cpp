#include "DSI/TemporaryTable/TemporaryTable.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/IColumns.h"
#include "DSI/TemporaryTable/ISwapAssistant.h"
#include "DSI/TemporaryTable/LongDataCacheTable.h"
#include "DSI/TemporaryTable/RowBlock.h"
#include "DSI/TemporaryTable/SwapManager.h"
#include "DSI/TemporaryTable/TemporaryTableInfo.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <algorithm>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

const std::uint32_t TemporaryTable::s_maxCachedLOBSize = 256;

TemporaryTable::TemporaryTable(const IMemoryContext& in_memoryContext, AutoPtr<TemporaryTableInfo> in_tableInfo,
    std::uint32_t in_maxCachedLOBSize, std::uint32_t in_hintBlockSize, std::uint32_t in_minBlockCount,
    AutoPtr<ISwapAssistant> in_swapAssistant, bool in_useCompression) :
    m_tableInfo(std::move(in_tableInfo)),
    m_currentBlock(nullptr),
    m_currentRow(0),
    m_lastAppendFilledBlock(false),
    m_isFetchStarted(false)
{
    m_swapManager.Reset(new SwapManager(in_memoryContext, in_hintBlockSize, m_tableInfo->m_columns,
        m_tableInfo->m_bookmarkColumn.Get(), in_maxCachedLOBSize, in_minBlockCount, std::move(in_swapAssistant),
        in_useCompression));
}

TemporaryTable::TemporaryTable(const IMemoryContext& in_memoryContext, AutoPtr<TemporaryTableInfo> in_tableInfo,
    std::uint32_t in_maxCachedLOBSize, std::uint32_t in_hintBlockSize, std::uint32_t in_minBlockCount,
    ISwapAssistant* in_swapAssistant, bool in_useCompression) :
    TemporaryTable(in_memoryContext, std::move(in_tableInfo), in_maxCachedLOBSize, in_hintBlockSize,
        in_minBlockCount, AutoPtr<ISwapAssistant>(in_swapAssistant), in_useCompression)
{
}

TemporaryTable::~TemporaryTable()
{
    m_swapManager.Reset();
    m_tableInfo.Reset();
}

void TemporaryTable::CloseCursor()
{
    m_currentBlock = nullptr;
    m_currentRow = 0;
    m_isFetchStarted = false;
    m_swapManager->Reset();
    m_swapManager->FreePool();
}

bool TemporaryTable::GetRowCount(std::uint64_t& out_rowCount)
{
    out_rowCount = m_swapManager->GetRowCount();
    return true;
}

IColumns* TemporaryTable::GetSelectColumns()
{
    return m_tableInfo->m_columns;
}

std::uint64_t TemporaryTable::Size() const
{
    return m_swapManager->GetRowCount();
}

void TemporaryTable::MoveToBeforeFirstRow()
{
    m_isFetchStarted = false;
    m_currentBlock = nullptr;
}

bool TemporaryTable::Move(DSIDirection in_direction, std::int32_t in_offset)
{
    bool moved = false;
    if (!m_isFetchStarted)
    {
        m_currentRow = 0;
        m_isFetchStarted = true;
        if (DSI_DIR_NEXT == in_direction)
        {
            moved = MoveRow(DSI_DIR_FIRST, 0, m_swapManager->GetRowCount(), m_currentRow);
        }
        else if (DSI_DIR_RELATIVE == in_direction)
        {
            // Relative n from before the first row is relative n - 1 from row 0.
            const std::int64_t by = std::max<std::int64_t>(static_cast<std::int64_t>(in_offset) - 1, INT32_MIN);
            moved = MoveRow(DSI_DIR_RELATIVE, static_cast<std::int32_t>(by), m_swapManager->GetRowCount(), m_currentRow);
        }
        else
        {
            moved = MoveRow(in_direction, in_offset, m_swapManager->GetRowCount(), m_currentRow);
        }
    }
    else
    {
        moved = MoveRow(in_direction, in_offset, m_swapManager->GetRowCount(), m_currentRow);
    }
    if (!moved)
    {
        m_currentBlock = nullptr;
        return false;
    }
    m_swapManager->MoveToRow(m_currentBlock, m_currentRow, true);
    return true;
}

void TemporaryTable::AppendRow()
{
    m_currentBlock = m_swapManager->AppendRow();
    m_lastAppendFilledBlock = m_currentBlock->GetRowCount() >= m_currentBlock->GetWritableRows();
    m_currentRow = m_swapManager->GetRowCount() - 1;
    if (m_tableInfo->m_cacheTable)
    {
        m_tableInfo->m_cacheTable->AppendRow();
    }
}

bool TemporaryTable::LastAppendFilledBlock()
{
    return m_lastAppendFilledBlock;
}

void TemporaryTable::CheckOnRow() const
{
    if (!m_currentBlock)
    {
        ErrorSites::Raise(DSIMessageKey::CannotAccessDataWithCursor);
    }
}

void TemporaryTable::CheckColumn(std::uint16_t in_column) const
{
    if (in_column >= m_tableInfo->m_columns->GetColumnCount())
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
}

bool TemporaryTable::WriteData(std::uint16_t in_column, SqlData* in_sqlData, std::uint32_t in_offset)
{
    CheckOnRow();
    ORVEX_ASSERT_THROW(nullptr != in_sqlData);
    CheckColumn(in_column);
    if (m_tableInfo->IsLongDataColumn(in_column) && !in_sqlData->IsNull())
    {
        if (0 == in_offset)
        {
            m_currentBlock->WriteData(in_column, in_sqlData->GetBuffer(), std::min(in_sqlData->GetLength(), s_maxCachedLOBSize));
        }
        WriteDataToCacheFromSource(in_column, in_column, in_sqlData, in_offset);
        return false;
    }
    if (0 != in_offset)
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    m_currentBlock->WriteData(in_column, in_sqlData);
    return false;
}

bool TemporaryTable::RetrieveData(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    CheckOnRow();
    ORVEX_ASSERT_THROW(nullptr != io_data);
    ORVEX_ASSERT_THROW(0 <= in_offset);
    CheckColumn(in_column);
    if (!m_tableInfo->IsLongDataColumn(in_column))
    {
        return m_currentBlock->RetrieveData(m_currentRow, in_column, io_data, in_offset, in_maxSize);
    }
    if (static_cast<std::uint32_t>(in_offset) < s_maxCachedLOBSize)
    {
        if (m_currentBlock->RetrieveData(m_currentRow, in_column, io_data, in_offset, in_maxSize))
        {
            ORVEX_ASSERT_THROW(static_cast<std::uint64_t>(in_offset) + io_data->GetLength() < s_maxCachedLOBSize);
            return true;
        }
        if (io_data->IsNull())
        {
            return false;
        }
    }
    SqlData* bookmark = m_tableInfo->m_bookmarkCache.Get();
    if (!bookmark)
    {
        io_data->SetNull(true);
        return false;
    }
    bookmark->SetNull(false);
    m_currentBlock->RetrieveData(m_currentRow, m_tableInfo->m_bookmarkColumnIndex, bookmark, 0, m_tableInfo->m_bookmarkSize);
    if (m_tableInfo->m_cacheTable)
    {
        m_tableInfo->m_cacheTable->GotoBookmark(bookmark->GetBuffer());
        return m_tableInfo->m_cacheTable->RetrieveData(in_column, io_data, in_offset, in_maxSize);
    }
    return RetrieveDataFromSource(in_column, io_data, in_offset, in_maxSize);
}

bool TemporaryTable::RetrieveDataFromSource(std::uint16_t, SqlData*, std::int32_t, std::int32_t)
{
    ErrorSites::ThrowInvalidOperation("TemporaryTable::RetrieveDataFromSource", __FILE__, __LINE__);
}

bool TemporaryTable::WriteDataToCacheFromSource(std::uint16_t, std::uint16_t, SqlData*, std::uint32_t)
{
    ErrorSites::ThrowInvalidOperation("TemporaryTable::WriteDataToCacheFromSource", __FILE__, __LINE__);
}

} // namespace DSI
} // namespace Orvex
