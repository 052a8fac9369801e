/*
 * Spreads rows over blocks and moves blocks between memory and a swap device when the memory
 * budget runs out. Between calls a block belongs to the free pool, the in-service list or the
 * cache slot m_cacheDS, and its memory is charged to the manager's token. AppendRow fills
 * m_mraBlock and fetches a further block when it is full; MoveToRow finds or reloads the block of
 * a row. With compression a single encoder travels between the block being written and the cache
 * block, so one block must give it up before another can be written. The swap assistant picks the
 * block that gives way.
 */
#include "DSI/TemporaryTable/SwapManager.h"

#include "../Core/DSIErrorSites.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/IDriver.h"
#include "DSI/MemoryManager.h"
#include "DSI/TemporaryTable/ISwapAssistant.h"
#include "DSI/TemporaryTable/RowBlock.h"
#include "DSI/TemporaryTable/SwapDevice.h"
#include "DSI/TemporaryTable/SwapDeviceFactory.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include <algorithm>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

MemoryManager& Budget()
{
    return *MemoryManager::GetInstance();
}

[[noreturn]] void ThrowMemoryError()
{
    ErrorSites::Raise(DSIMessageKey::DSIMemAllocErr);
}

} // namespace

// Reserves memory for the minimum number of blocks but creates none; they come with the first
// append. With compression one more is reserved for the cache block, so a minimum of 3 reserves 4.
SwapManager::SwapManager(const IMemoryContext& in_memoryContext, std::uint32_t in_hintBlockSize, IColumns* in_columns,
    IColumn* in_extraColumn, std::uint32_t in_maxCachedLOBSize, std::uint32_t in_minBlockCount,
    AutoPtr<ISwapAssistant> in_swapAssistant, bool in_useCompression) :
    m_rowCount(0),
    m_blockCount(0),
    m_swapAssistant(std::move(in_swapAssistant)),
    m_mraBlock(nullptr),
    m_mrrBlock(nullptr),
    m_blockProperties(in_columns, in_extraColumn, in_maxCachedLOBSize, in_hintBlockSize, in_useCompression),
    m_minBlockCount(in_minBlockCount),
    m_memoryContext(in_memoryContext),
    m_memoryToken(Budget().GetUniqueMemoryToken()),
    m_isFinishedWriting(false)
{
    try
    {
        ORVEX_ASSERT_THROW(0 < in_hintBlockSize);
        ORVEX_ASSERT_THROW(!m_swapAssistant.IsNull());
        Budget().ReserveBlocks(
            m_memoryContext, m_memoryToken, m_minBlockCount + (IsCompressing() ? 1 : 0), BlockMemorySize());
        LogBlockStatistics("SwapManager", nullptr);
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the token has to
        // be released by hand.
        Budget().ReleaseMemoryToken(m_memoryToken);
        ORVEX_RETHROW;
    }
}

// Wraps the raw pointer at once, so the manager owns the assistant from here on.
SwapManager::SwapManager(const IMemoryContext& in_memoryContext, std::uint32_t in_hintBlockSize, IColumns* in_columns,
    IColumn* in_extraColumn, std::uint32_t in_maxCachedLOBSize, std::uint32_t in_minBlockCount,
    ISwapAssistant* in_swapAssistant, bool in_useCompression) :
    SwapManager(in_memoryContext, in_hintBlockSize, in_columns, in_extraColumn, in_maxCachedLOBSize, in_minBlockCount,
        AutoPtr<ISwapAssistant>(in_swapAssistant), in_useCompression)
{
}

// Makes an empty manager with the source's layout and a clone of its assistant; no rows come
// along. Blocks come first from the budget, then from the source, which may have to swap out
// blocks of its own to supply them.
SwapManager::SwapManager(SwapManager& io_source, std::uint32_t in_minBlockCount) :
    m_rowCount(0),
    m_blockCount(0),
    m_swapAssistant(io_source.m_swapAssistant->Clone()),
    m_mraBlock(nullptr),
    m_mrrBlock(nullptr),
    m_blockProperties(io_source.m_blockProperties),
    m_minBlockCount(in_minBlockCount),
    m_memoryContext(io_source.m_memoryContext),
    m_memoryToken(Budget().GetUniqueMemoryToken()),
    m_isFinishedWriting(false)
{
    try
    {
        DEBUG_LOG(GetDriverLog(), "Orvex", "SwapManager", "SwapManager", "From %p, To %p, Min Block count %zu.",
            static_cast<void*>(&io_source), static_cast<void*>(this), static_cast<std::size_t>(m_minBlockCount));
        // The source's cache block may be taken only after it has finished writing, as its appends
        // depend on it until then. The charge moves with the block, so it is not counted twice.
        if (io_source.m_isFinishedWriting && io_source.m_cacheDS)
        {
            m_cacheDS = std::move(io_source.m_cacheDS);
            m_cacheDS->SetProperties(m_blockProperties);
            Budget().TransferAllocationBetweenRequesters(
                io_source.m_memoryToken, m_memoryToken, m_memoryContext, BlockMemorySize());
        }
        const bool needCacheBlock = IsCompressing() && !m_cacheDS;
        const std::uint32_t wanted = m_minBlockCount + (needCacheBlock ? 1 : 0);
        const std::uint32_t granted =
            Budget().AllocateBlocks(m_memoryContext, m_memoryToken, wanted, BlockMemorySize(), false);
        AllocateBlocks(granted, needCacheBlock);
        // With compression, a minimum of 3 and no cache block taken over, 4 are wanted. If 2 are
        // granted, they become the cache block and one free block, and the source must supply 2
        // more or construction fails.
        if ((granted != wanted) && !io_source.TransferBlocksUntilDestinationReachesNumber(*this, m_minBlockCount))
        {
            ThrowMemoryError();
        }
        LogBlockStatistics("SwapManager", nullptr);
    }
    catch (...)
    {
        Budget().ReleaseMemoryToken(m_memoryToken);
        ORVEX_RETHROW;
    }
}

SwapManager::~SwapManager()
{
    Budget().ReleaseMemoryToken(m_memoryToken);
    m_cacheDS.reset();
    m_freePool.clear();
    m_blocksInService.clear();
}

// Does not touch the budget: callers charge the block beforehand and give the charge back if this
// throws.
SwapManager::OwnedBlock SwapManager::NewBlock() const
{
    return OwnedBlock(new RowBlock(m_blockProperties));
}

std::uint64_t SwapManager::GetResidentBlockCount() const
{
    return m_swapAssistant->GetResidentBlockCount();
}

ILogger* SwapManager::GetDriverLog()
{
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    return driver ? driver->GetDriverLog() : nullptr;
}

// Called after blocks have changed hands, hence the macro that swallows exceptions from logging.
void SwapManager::LogBlockStatistics(const char* in_functionName, const char* in_result) const
{
    TRACE_LOG_SWALLOW_EXCEPTIONS(GetDriverLog(), "Orvex", "SwapManager", in_functionName,
        "Owned blocks %llu, Minimum blocks %zu%s%s", static_cast<unsigned long long>(GetOwnedBlockCount()),
        static_cast<std::size_t>(m_minBlockCount), in_result ? ", Result " : "", in_result ? in_result : "");
}

// Creates the device when the first swap needs it. The factory can return none, in which case the
// member stays empty and GetBlockBySwapping reports it.
void SwapManager::InitializeSwapDevice()
{
    if (!m_swapDevice)
    {
        m_swapDevice = SwapDeviceFactory::CreateSwapDevice(this);
    }
}

// Creates blocks whose memory the caller has already charged. The cache block is made first and
// counts towards in_count, so a count of 4 gives it and 3 free blocks. Returns true if a cache
// block is still needed, which happens when the count is 0.
bool SwapManager::AllocateBlocks(std::uint32_t in_count, bool in_needCacheBlock)
{
    const std::size_t poolBefore = m_freePool.size();
    bool madeCacheBlock = false;
    try
    {
        std::uint32_t made = 0;
        if ((0 < in_count) && in_needCacheBlock)
        {
            m_cacheDS = NewBlock();
            madeCacheBlock = true;
            made = 1;
            in_needCacheBlock = false;
        }
        for (; made < in_count; ++made)
        {
            m_freePool.push_back(NewBlock());
        }
    }
    catch (...)
    {
        ErrorException::LogCurrentException(GetDriverLog(), __FILE__, "Orvex::DSI", "SwapManager", "AllocateBlocks", __LINE__);
        // Drops just the blocks made in this call, so the caller can give back the whole charge.
        m_freePool.resize(poolBefore);
        if (madeCacheBlock)
        {
            m_cacheDS.reset();
        }
        ORVEX_RETHROW;
    }
    LogBlockStatistics("AllocateBlocks", nullptr);
    return in_needCacheBlock && !m_cacheDS;
}

// Brings the manager up to its minimum, plus the cache block with compression. A manager that owns
// nothing first draws on its reservation in one go; what is still lacking is requested block by
// block. False means that the minimum was not reached, but the blocks gained are kept, and
// AppendRow carries on with those.
bool SwapManager::AllocateToMinimumNumberOfOwnedBlocks()
{
    static const char* const NAME = "AllocateToMinimumNumberOfOwnedBlocks";
    const bool needCacheBlock = IsCompressing() && !m_cacheDS;
    if (!needCacheBlock && (GetOwnedBlockCount() >= m_minBlockCount))
    {
        LogBlockStatistics(NAME, "Already above minimum blocks");
        return true;
    }
    bool makeCacheBlock = needCacheBlock;
    if (0 == GetOwnedBlockCount())
    {
        const std::uint32_t granted = Budget().AllocateBlocks(
            m_memoryContext, m_memoryToken, m_minBlockCount + (needCacheBlock ? 1 : 0), BlockMemorySize(), true);
        try
        {
            makeCacheBlock = AllocateBlocks(granted, needCacheBlock);
        }
        catch (...)
        {
            Budget().ReleaseBlock(m_memoryToken, granted * BlockMemorySize());
            ORVEX_RETHROW;
        }
    }
    const std::uint64_t owned = GetOwnedBlockCount();
    // The comparison keeps the unsigned subtraction from wrapping when more than the minimum is
    // owned. With a minimum of 3, 1 owned and no cache block, 2 + 1 = 3 are still needed.
    const std::uint64_t stillNeeded = ((owned < m_minBlockCount) ? m_minBlockCount - owned : 0) + (makeCacheBlock ? 1 : 0);
    DEBUG_LOG(GetDriverLog(), "Orvex", "SwapManager", NAME, "Blocks to allocate %zu", static_cast<std::size_t>(stillNeeded));
    for (std::uint64_t i = 0; i < stillNeeded; ++i)
    {
        // The assistant is asked first, so its refusal leaves nothing charged to the budget.
        if (!m_swapAssistant->CanAllocateBlock(m_blockProperties) ||
            !Budget().AllocateUnreservedBlock(m_memoryContext, m_memoryToken, BlockMemorySize()))
        {
            LogBlockStatistics(NAME, "Failed");
            return false;
        }
        try
        {
            if (makeCacheBlock)
            {
                m_cacheDS = NewBlock();
                makeCacheBlock = false;
            }
            else
            {
                m_freePool.push_back(NewBlock());
            }
        }
        catch (...)
        {
            Budget().ReleaseBlock(m_memoryToken, BlockMemorySize());
            ORVEX_RETHROW;
        }
    }
    LogBlockStatistics(NAME, "Success");
    return true;
}

// Tries the cheapest source first: a free block, then a new one if assistant and budget agree,
// then one taken from service by swapping. The block returned is in m_blocksInService, which owns
// it, so callers must not delete it. The assistant does not know of it until the caller calls
// AddBlock.
RowBlock* SwapManager::GetFreeBlock()
{
    if (!m_freePool.empty())
    {
        m_blocksInService.push_back(std::move(m_freePool.back()));
        m_freePool.pop_back();
        return m_blocksInService.back().get();
    }
    if (m_swapAssistant->CanAllocateBlock(m_blockProperties) &&
        Budget().AllocateUnreservedBlock(m_memoryContext, m_memoryToken, BlockMemorySize()))
    {
        try
        {
            m_blocksInService.push_back(NewBlock());
        }
        catch (...)
        {
            Budget().ReleaseBlock(m_memoryToken, BlockMemorySize());
            ORVEX_RETHROW;
        }
        return m_blocksInService.back().get();
    }
    if (!m_blocksInService.empty() && Budget().CanSwap())
    {
        return GetBlockBySwapping();
    }
    ThrowMemoryError();
}

// Empties a block chosen by the assistant and returns it for reuse. It stays in m_blocksInService
// throughout, so neither list nor charge changes; TransferBlock has to take it out itself.
RowBlock* SwapManager::GetBlockBySwapping()
{
    InitializeSwapDevice();
    RowBlock* victim = m_swapAssistant->ReleaseBlock();
    if (!victim)
    {
        ERROR_LOG(GetDriverLog(), "Orvex::Support", "SwapManager", "GetBlockBySwapping", "%s",
            "m_swapAssistant->ReleaseBlock() returned NULL.");
        ThrowMemoryError();
    }
    ORVEX_ASSERT_THROW(m_swapDevice);
    // A block still being written holds the encoder. Its rows must be serialized and the encoder
    // saved before the flush and the reset below.
    if (IsCompressing() && victim->IsWritable())
    {
        CacheWriteDS(*victim);
    }
    // A block already flushed is not written again. The flush must come before Reset, or the rows
    // would be lost.
    if (!victim->IsFlushed())
    {
        m_swapDevice->FlushBlock(*victim);
    }
    victim->Reset();
    return victim;
}

// Ends writing to a block: its rows are serialized while it still has the encoder, which then
// moves to the cache block. Valid only with compression, an existing cache block and a writable
// block, so callers test IsWritable first.
void SwapManager::CacheWriteDS(RowBlock& io_block)
{
    ENTRANCE_LOG(GetDriverLog(), "Orvex::DSI", "SwapManager", "CacheWriteDS");
    if (!IsCompressing())
    {
        ErrorSites::ThrowInvalidOperation("SwapManager::CacheWriteDS", __FILE__, __LINE__);
    }
    if (!m_cacheDS)
    {
        ThrowMemoryError();
    }
    if (!io_block.IsWritable())
    {
        ErrorSites::ThrowInvalidOperation("SwapManager::CacheWriteDS", __FILE__, __LINE__);
    }
    io_block.Serialize();
    m_cacheDS->TransferSlick(io_block);
}

// Makes room for one more row and returns the block whose last row it is; the caller fills in the
// values. After MarkFinishedWriting it throws until Reset.
RowBlock* SwapManager::AppendRow()
{
    if (m_isFinishedWriting)
    {
        ErrorSites::ThrowInvalidOperation("SwapManager::AppendRow", __FILE__, __LINE__);
    }
    // An append ends the current read. Clearing the pointer keeps the same block from being
    // reported as finished again later.
    if (m_mrrBlock)
    {
        m_swapAssistant->MarkFinishRetrieving(m_mrrBlock);
        m_mrrBlock = nullptr;
    }
    if (m_mraBlock && m_mraBlock->AppendRow())
    {
        ++m_rowCount;
        return m_mraBlock;
    }
    if (0 == GetOwnedBlockCount())
    {
        AllocateToMinimumNumberOfOwnedBlocks();
    }
    if (m_mraBlock)
    {
        ORVEX_ASSERT_THROW(m_mraBlock->IsWritable());
        // The encoder has to be in the cache block before AppendRowInNewBlock passes it on to the
        // next block.
        if (IsCompressing())
        {
            CacheWriteDS(*m_mraBlock);
        }
        m_swapAssistant->MarkFinishAppending(m_mraBlock);
        // A failed new block leaves no full block to append to.
        m_mraBlock = nullptr;
    }
    return AppendRowInNewBlock(m_rowCount);
}

// Opens a block whose first row has the given number: if the first block took 41 rows, numbered 0
// to 40, the second starts at 41. The counters change only after the block has accepted its row,
// so a failure before that leaves them correct.
RowBlock* SwapManager::AppendRowInNewBlock(std::uint64_t in_firstRowNumber)
{
    RowBlock* block = GetFreeBlock();
    if (IsCompressing())
    {
        ORVEX_ASSERT_THROW(m_cacheDS);
        block->TransferSlick(*m_cacheDS);
    }
    block->PrepareWrite();
    block->Update(in_firstRowNumber, 0);
    ORVEX_ASSERT_THROW(block->AppendRow());
    ++m_rowCount;
    ++m_blockCount;
    m_mraBlock = block;
    m_swapAssistant->AddBlock(block);
    return block;
}

// Closes the current block even if it has room left, so the next append starts a new one.
void SwapManager::MarkFinishAppending()
{
    if (!m_mraBlock)
    {
        return;
    }
    // The block's rows become its chunk now, so that the one encoder goes back to the cache block
    // and the next block gets it.
    if (IsCompressing() && m_mraBlock->IsWritable())
    {
        CacheWriteDS(*m_mraBlock);
    }
    m_swapAssistant->MarkFinishAppending(m_mraBlock);
    m_mraBlock = nullptr;
}

// Points io_block at the block holding the row. Returns false if the block passed in already holds
// it and true if the block was replaced, in which case pointers into the old one should be fetched
// anew. Any append in progress is ended first, so switching between appending and reading leaves
// partly filled blocks.
bool SwapManager::MoveToRow(RowBlock*& io_block, std::uint64_t in_rowNumber, bool in_finishRetrieving)
{
    if (in_rowNumber >= m_rowCount)
    {
        ErrorSites::Raise(DSIMessageKey::SwapInvalidRowNum);
    }
    MarkFinishAppending();
    if (io_block && io_block->HasRow(in_rowNumber))
    {
        if (!io_block->IsReadable())
        {
            MakeBlockReadable(*io_block);
        }
        m_mrrBlock = io_block;
        return false;
    }
    // Without this flag the old block stays marked as in use, and the caller ends that later
    // through MarkFinishRetrieving.
    if (io_block && in_finishRetrieving)
    {
        m_swapAssistant->MarkFinishRetrieving(io_block);
    }
    io_block = GetBlockForRead(in_rowNumber);
    ORVEX_ASSERT_THROW(io_block->HasRow(in_rowNumber));
    m_mrrBlock = io_block;
    return true;
}

RowBlock* SwapManager::GetBlockForRead(std::uint64_t in_rowNumber)
{
    RowBlock* block = m_swapAssistant->GetBlock(in_rowNumber);
    if (block)
    {
        if (!block->IsReadable())
        {
            MakeBlockReadable(*block);
        }
        return block;
    }
    // A valid row that is in no resident block must have been swapped out, and the first swap
    // created the device.
    ORVEX_ASSERT_THROW(m_swapDevice);
    // This may in turn swap out another block to make room.
    block = GetFreeBlock();
    try
    {
        std::uint64_t startRow = 0;
        std::uint32_t rowCount = 0;
        m_swapDevice->ReadBlock(in_rowNumber, *block, startRow, rowCount);
        block->Update(startRow, rowCount);
        // The contents are checked before they are prepared for reading, and the assistant learns
        // of the block only once it is usable.
        block->Validate();
        block->PrepareRead();
        m_swapAssistant->AddBlock(block);
    }
    catch (...)
    {
        // The block goes back to the free pool empty. It stays owned and charged, so a failed read
        // costs no memory.
        OwnedBlock failed = RemoveBlockFromService(*block);
        failed->Reset();
        m_freePool.push_back(std::move(failed));
        ORVEX_RETHROW;
    }
    return block;
}

// A block being written gives up its encoder first, which also turns its rows into readable form.
void SwapManager::MakeBlockReadable(RowBlock& io_block)
{
    if (IsCompressing() && io_block.IsWritable())
    {
        CacheWriteDS(io_block);
    }
    io_block.PrepareRead();
}

void SwapManager::MarkFinishedWriting(bool in_releaseCacheBlock)
{
    m_isFinishedWriting = true;
    if (IsCompressing())
    {
        if (m_mraBlock && m_mraBlock->IsWritable())
        {
            // Must precede the release below, since it needs the cache block to exist.
            CacheWriteDS(*m_mraBlock);
        }
        if (in_releaseCacheBlock && m_cacheDS)
        {
            // Trades the cache block for an ordinary free one, so the charge stays the same. The
            // old one is destroyed first, so the two never take up memory together. Reset takes a
            // free block back for the cache.
            m_cacheDS.reset();
            m_freePool.push_back(NewBlock());
        }
    }
    if (m_mraBlock)
    {
        m_swapAssistant->MarkFinishAppending(m_mraBlock);
        m_mraBlock = nullptr;
    }
}

// Null stands for the block last read. For that block the pointer is cleared as well, so a second
// call does nothing; another block is simply reported to the assistant.
void SwapManager::MarkFinishRetrieving(RowBlock* in_block)
{
    if (!in_block || (in_block == m_mrrBlock))
    {
        if (m_mrrBlock)
        {
            m_swapAssistant->MarkFinishRetrieving(m_mrrBlock);
            m_mrrBlock = nullptr;
        }
        return;
    }
    m_swapAssistant->MarkFinishRetrieving(in_block);
}

void SwapManager::CloseBlockForWrite(RowBlock* in_block)
{
    ORVEX_ASSERT_THROW(nullptr != in_block);
    in_block->CloseForAppend();
}

// Hands ownership of the block to the caller and leaves its charge as it is. The block is swapped
// to the end before it is popped, so the order of the list is not kept.
SwapManager::OwnedBlock SwapManager::RemoveBlockFromService(RowBlock& in_toRemove)
{
    if (m_blocksInService.size() <= 1)
    {
        ORVEX_ASSERT_THROW(1 == m_blocksInService.size());
        ORVEX_ASSERT_THROW(&in_toRemove == m_blocksInService.front().get());
    }
    const auto found = std::find_if(m_blocksInService.begin(), m_blocksInService.end(),
        [&in_toRemove](const OwnedBlock& in_block) { return in_block.get() == &in_toRemove; });
    ORVEX_ASSERT_THROW(m_blocksInService.end() != found);
    std::iter_swap(found, m_blocksInService.end() - 1);
    OwnedBlock removed = std::move(m_blocksInService.back());
    m_blocksInService.pop_back();
    return removed;
}

// Moves one empty block to another manager with the same layout, without settling the budget; the
// calling loop does that. A manager at or below its own minimum gives nothing.
bool SwapManager::TransferBlock(SwapManager& io_dest)
{
    ORVEX_ASSERT_THROW(m_blockProperties.GetColumnCount() == io_dest.m_blockProperties.GetColumnCount());
    ORVEX_ASSERT_THROW(m_blockProperties.GetMaxBlockSize() == io_dest.m_blockProperties.GetMaxBlockSize());
    if (GetOwnedBlockCount() <= m_minBlockCount)
    {
        LogBlockStatistics("TransferBlock", "At minimum block level");
        return false;
    }
    OwnedBlock block;
    if (!m_freePool.empty())
    {
        block = std::move(m_freePool.back());
        m_freePool.pop_back();
    }
    else if (m_blocksInService.empty() || !Budget().CanSwap())
    {
        LogBlockStatistics("TransferBlock", "Failed");
        return false;
    }
    else
    {
        // The swapped block has been written out and reset but is still in service, so it has to
        // be removed before it can change owner.
        block = RemoveBlockFromService(*GetBlockBySwapping());
    }
    block->SetProperties(io_dest.m_blockProperties);
    // A missing cache block is supplied first, as the destination cannot write compressed rows
    // without one.
    if (IsCompressing() && !io_dest.m_cacheDS)
    {
        io_dest.m_cacheDS = std::move(block);
    }
    else
    {
        io_dest.m_freePool.push_back(std::move(block));
    }
    LogBlockStatistics("TransferBlock", "Success");
    return true;
}

// Moves blocks until the destination has its target number and, with compression, a cache block.
// Returns false if this manager runs out first.
bool SwapManager::TransferBlocksUntilDestinationReachesNumber(SwapManager& io_dest, std::uint64_t in_target)
{
    std::uint64_t moved = 0;
    bool reached = false;
    for (;;)
    {
        if ((!io_dest.IsCompressing() || io_dest.m_cacheDS) && (io_dest.GetOwnedBlockCount() >= in_target))
        {
            reached = true;
            break;
        }
        if (!TransferBlock(io_dest))
        {
            break;
        }
        ++moved;
    }
    // The charge follows the blocks actually moved, even if the target was missed: 2 blocks of
    // 1096 bytes move 2192.
    if (0 < moved)
    {
        Budget().TransferAllocationBetweenRequesters(
            m_memoryToken, io_dest.m_memoryToken, io_dest.m_memoryContext, moved * BlockMemorySize());
    }
    return reached;
}

// Drops all rows but keeps the blocks, which return to the free pool for the next round of
// appends. Blocks under way are reported as finished before the assistant is reset, while it still
// knows them.
void SwapManager::Reset()
{
    if (m_swapDevice)
    {
        m_swapDevice->Reset();
    }
    m_blockCount = 0;
    m_rowCount = 0;
    m_isFinishedWriting = false;
    if (m_mraBlock)
    {
        m_swapAssistant->MarkFinishAppending(m_mraBlock);
        m_mraBlock = nullptr;
    }
    if (m_mrrBlock)
    {
        m_swapAssistant->MarkFinishRetrieving(m_mrrBlock);
        m_mrrBlock = nullptr;
    }
    m_swapAssistant->Reset();
    while (!m_blocksInService.empty())
    {
        OwnedBlock block = std::move(m_blocksInService.back());
        m_blocksInService.pop_back();
        // A block dropped while being written still holds the encoder; without this step later
        // blocks would have none.
        if (IsCompressing() && block->IsWritable())
        {
            ORVEX_ASSERT_THROW(m_cacheDS);
            m_cacheDS->TransferSlick(*block);
            // The rows of the dropped block must not open the next one.
            m_cacheDS->DiscardEncodedRows();
        }
        block->Reset();
        m_freePool.push_back(std::move(block));
    }
    // A cache block given up when writing finished comes back from the free blocks.
    if (IsCompressing() && !m_cacheDS && !m_freePool.empty())
    {
        m_cacheDS = std::move(m_freePool.back());
        m_freePool.pop_back();
    }
    LogBlockStatistics("Reset", nullptr);
}

// Releases free blocks above the minimum; blocks in service are not touched. With compression and
// no cache block, one block is set aside for that slot: a minimum of 3, 6 owned and 5 of them free
// releases 2 and keeps 4.
void SwapManager::FreePool()
{
    std::uint64_t owned = GetOwnedBlockCount();
    if (IsCompressing() && !m_cacheDS)
    {
        owned = (0 == owned) ? 0 : owned - 1;
    }
    std::uint64_t freed = 0;
    while (!m_freePool.empty() && (m_minBlockCount < owned - freed))
    {
        m_freePool.pop_back();
        ++freed;
    }
    Budget().ReleaseBlock(m_memoryToken, freed * BlockMemorySize());
    LogBlockStatistics("FreePool", nullptr);
}

// Gives the device the bytes to write out. A compressed block still being written is serialized
// first, since its buffer is not complete before that.
void SwapManager::SerializeRowBlock(RowBlock& in_block, unsigned char*& out_buffer, std::int64_t& out_length)
{
    if (IsCompressing() && in_block.IsWritable())
    {
        CacheWriteDS(in_block);
    }
    out_length = -1;
    out_buffer = in_block.GetBuffer(out_length);
}

// Provides a buffer of exactly the given length for a block to be read into. Zero and lengths
// above 2147483647 are refused, and a block that changes the length fails the check.
unsigned char* SwapManager::GetRowBlockBuffer(RowBlock& in_block, std::int64_t in_length)
{
    if ((0 == in_length) || (in_length > 2147483647))
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    std::int64_t length = in_length;
    unsigned char* buffer = in_block.GetBuffer(length);
    ORVEX_ASSERT_THROW(length == in_length);
    return buffer;
}

// Forwards to the manager, so a device gets compressed rows serialized without knowing about the
// encoder.
void SwapDevice::SerializeRowBlock(SwapManager& in_manager, RowBlock& in_block, unsigned char*& out_buffer,
    std::int64_t& out_length)
{
    in_manager.SerializeRowBlock(in_block, out_buffer, out_length);
}

unsigned char* SwapDevice::GetRowBlockBuffer(SwapManager& in_manager, RowBlock& in_block, std::int64_t in_length)
{
    return in_manager.GetRowBlockBuffer(in_block, in_length);
}

} // namespace DSI
} // namespace Orvex
