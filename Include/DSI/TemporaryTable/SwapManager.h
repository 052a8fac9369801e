// The rows of one temporary table in row blocks of one size under the process's memory budget:
// blocks are appended to one after another, found again by row number and reused; when no more
// memory may be taken, the swap assistant names a block to give up, its rows go to the swap device
// and come back into a free block when they are wanted. A compressing manager owns one more block,
// the cache block, that holds the one encoder between two blocks.
#pragma once

#include "DSI/TemporaryTable/RowBlockProperties.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
} // namespace Support

namespace DSI {

class IColumn;
class IColumns;
class IMemoryContext;
class ISwapAssistant;
class RowBlock;
class SwapDevice;

class SwapManager
{
public:
    // Reserves the minimum block count (one more when compressing) of the budget, which may wait
    // up to the query's time-out; makes no block yet. The context outlives the manager.
    SwapManager(const IMemoryContext& in_memoryContext, std::uint32_t in_hintBlockSize, IColumns* in_columns,
        IColumn* in_extraColumn, std::uint32_t in_maxCachedLOBSize, std::uint32_t in_minBlockCount,
        Support::AutoPtr<ISwapAssistant> in_swapAssistant, bool in_useCompression);
    // The assistant is the manager's even when construction fails.
    SwapManager(const IMemoryContext& in_memoryContext, std::uint32_t in_hintBlockSize, IColumns* in_columns,
        IColumn* in_extraColumn, std::uint32_t in_maxCachedLOBSize, std::uint32_t in_minBlockCount,
        ISwapAssistant* in_swapAssistant, bool in_useCompression);
    // Splits a manager off the source: free memory first, then blocks of the source, up to the
    // minimum; "DSIMemAllocErr" when the source cannot give them.
    SwapManager(SwapManager& io_source, std::uint32_t in_minBlockCount);
    ~SwapManager();

    SwapManager(const SwapManager&) = delete;
    SwapManager& operator=(const SwapManager&) = delete;

    // Rows -----------------------------------------------------------------------------------------

    // The block whose new last row the caller now writes.
    RowBlock* AppendRow();
    // Makes io_block the readable block holding the row; true when it was replaced.
    // "SwapInvalidRowNum" at or past the row count.
    bool MoveToRow(RowBlock*& io_block, std::uint64_t in_rowNumber, bool in_finishRetrieving);
    void MarkFinishedWriting(bool in_releaseCacheBlock);
    void MarkFinishAppending();
    void MarkFinishRetrieving(RowBlock* in_block);
    void CloseBlockForWrite(RowBlock* in_block);

    std::uint64_t GetRowCount() const { return m_rowCount; }
    std::uint64_t GetBlockCount() const { return m_blockCount; }
    // Blocks in service and free; the cache block is not counted.
    std::uint64_t GetOwnedBlockCount() const { return m_blocksInService.size() + m_freePool.size(); }
    std::uint64_t GetResidentBlockCount() const;

    // Drops every row and keeps the blocks and the budget.
    void Reset();
    // Gives free blocks back to the budget, down to the minimum.
    void FreePool();

    // Blocks between managers --------------------------------------------------------------------

    // One block without its budget; false at the minimum or when none can be had.
    bool TransferBlock(SwapManager& io_dest);
    // Blocks and their budget until the destination owns the target count.
    bool TransferBlocksUntilDestinationReachesNumber(SwapManager& io_dest, std::uint64_t in_target);

    // For swap devices ---------------------------------------------------------------------------

    void SerializeRowBlock(RowBlock& in_block, unsigned char*& out_buffer, std::int64_t& out_length);
    // "InvalidArgument" for 0 or more than 2^31 - 1 bytes.
    unsigned char* GetRowBlockBuffer(RowBlock& in_block, std::int64_t in_length);

    const RowBlockProperties& GetBlockProperties() const { return m_blockProperties; }
    // Whether a swap device was made.
    bool HasSwapDevice() const { return !m_swapDevice.IsNull(); }
    const RowBlock* GetCacheBlock() const { return m_cacheDS.get(); }

private:
    typedef std::unique_ptr<RowBlock> OwnedBlock;

    bool IsCompressing() const { return m_blockProperties.UsesCompression(); }
    std::uint64_t BlockMemorySize() const { return m_blockProperties.GetBlockMemorySize(); }
    OwnedBlock NewBlock() const;
    void InitializeSwapDevice();
    RowBlock* GetFreeBlock();
    RowBlock* GetBlockBySwapping();
    void CacheWriteDS(RowBlock& io_block);
    RowBlock* AppendRowInNewBlock(std::uint64_t in_firstRowNumber);
    RowBlock* GetBlockForRead(std::uint64_t in_rowNumber);
    void MakeBlockReadable(RowBlock& io_block);
    // True when a cache block was still needed and none was made.
    bool AllocateBlocks(std::uint32_t in_count, bool in_needCacheBlock);
    bool AllocateToMinimumNumberOfOwnedBlocks();
    OwnedBlock RemoveBlockFromService(RowBlock& in_toRemove);
    void LogBlockStatistics(const char* in_functionName, const char* in_result) const;
    static Support::ILogger* GetDriverLog();

    Support::AutoPtr<SwapDevice> m_swapDevice;
    std::uint64_t m_rowCount;
    std::uint64_t m_blockCount;
    Support::AutoPtr<ISwapAssistant> m_swapAssistant;
    RowBlock* m_mraBlock;
    RowBlock* m_mrrBlock;
    RowBlockProperties m_blockProperties;
    std::vector<OwnedBlock> m_blocksInService;
    std::vector<OwnedBlock> m_freePool;
    std::uint32_t m_minBlockCount;
    OwnedBlock m_cacheDS;
    const IMemoryContext& m_memoryContext;
    const void* m_memoryToken;
    bool m_isFinishedWriting;
};

} // namespace DSI
} // namespace Orvex
