/*
 * Hands out heap blocks and keeps a list of those still live, so that the destructor can trace the
 * ones left over. Malloc and Realloc enter blocks through Record, Realloc and Free take them out
 * through FindAndRemoveAllocation, and both helpers lock m_criticalSection around the list.
 */
#include "Support/TrackedMallocWrapper.h"

#include <algorithm>
#include <new>

#include "Support/CriticalSectionLock.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

namespace Orvex { namespace Support {

namespace {

void* (*s_malloc)(std::size_t) = &std::malloc;
void* (*s_realloc)(void*, std::size_t) = &std::realloc;

} // namespace

namespace Impl {
// Null restores the standard function. Free calls std::free in any case, so a replacement must
// return memory that std::free accepts.
void SetTrackedMallocFunctions(void* (*in_malloc)(std::size_t), void* (*in_realloc)(void*, std::size_t))
{
    s_malloc = in_malloc ? in_malloc : &std::malloc;
    s_realloc = in_realloc ? in_realloc : &std::realloc;
}
} // namespace Impl

TrackedMallocWrapper::TrackedMallocWrapper() {}

TrackedMallocWrapper::~TrackedMallocWrapper()
{
    if (ORVEX_TRACE_ON(1))
    {
        for (const Block& block : m_allocatedBlocks)
        {
            ORVEX_TRACE(1, "%p leaked", block.get());
        }
    }
}

void TrackedMallocWrapper::Record(void* in_block)
{
    Block block(in_block);
    CriticalSectionLock lock(m_criticalSection);
    m_allocatedBlocks.push_back(std::move(block));
}

void TrackedMallocWrapper::FindAndRemoveAllocation(void* in_block)
{
    CriticalSectionLock lock(m_criticalSection);
    std::vector<Block>::iterator it = std::find_if(m_allocatedBlocks.begin(), m_allocatedBlocks.end(),
        [in_block](const Block& in_entry) { return in_entry.get() == in_block; });
    ORVEX_ASSERT(it != m_allocatedBlocks.end());
    // Give up ownership first, or erasing the entry would release a block that Free or Realloc
    // still needs.
    it->release();
    m_allocatedBlocks.erase(it);
}

void* TrackedMallocWrapper::Malloc(std::uint32_t in_size)
{
    void* block = s_malloc(in_size);
    if (!block)
    {
        if (0 == in_size)
        {
            return nullptr;
        }
        ORVEX_TRACE(1, "malloc(%zu) failed", static_cast<std::size_t>(in_size));
        ORVEX_THROW(std::bad_alloc());
    }
    Record(block);
    return block;
}

void* TrackedMallocWrapper::Realloc(void* in_block, std::uint32_t in_size)
{
    if (!in_block)
    {
        return Malloc(in_size);
    }
    void* block = nullptr;
    {
        // One hold for the whole exchange: the entry taken out leaves room for the one put back,
        // so recording cannot fail here.
        CriticalSectionLock lock(m_criticalSection);
        // This helper and Record lock again, so m_criticalSection must be reentrant.
        FindAndRemoveAllocation(in_block);
        block = s_realloc(in_block, in_size);
        if (block)
        {
            Record(block);
            return block;
        }
        // Null for size zero is taken as freed, so the block stays out of the list.
        if (0 == in_size)
        {
            return nullptr;
        }
        // A failed realloc leaves the old block valid, so it is listed again.
        Record(in_block);
    }
    ORVEX_TRACE(1, "realloc(%p, %zu) failed", in_block, static_cast<std::size_t>(in_size));
    ORVEX_THROW(std::bad_alloc());
}

void TrackedMallocWrapper::Free(void* in_block)
{
    if (!in_block)
    {
        return;
    }
    // Unlist before freeing: once freed, the same address may be handed to another thread and
    // recorded anew.
    FindAndRemoveAllocation(in_block);
    std::free(in_block);
}

}}
