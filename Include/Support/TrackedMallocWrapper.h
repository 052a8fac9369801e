// Raw memory that is remembered: every block still recorded is freed when the wrapper is
// destroyed, also when its user stopped half-way through an exception.
#ifndef ORVEX_SUPPORT_TRACKEDMALLOCWRAPPER_H
#define ORVEX_SUPPORT_TRACKEDMALLOCWRAPPER_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Support/CriticalSection.h"

namespace Orvex { namespace Support {

class TrackedMallocWrapper
{
public:
    TrackedMallocWrapper();
    TrackedMallocWrapper(const TrackedMallocWrapper&) = delete;
    TrackedMallocWrapper& operator=(const TrackedMallocWrapper&) = delete;
    // Traces each block still recorded as "%p leaked" (level 1) and frees it.
    ~TrackedMallocWrapper();

    // A recorded block of in_size bytes. Exhaustion raises std::bad_alloc; a zero-byte request
    // may give null, which records nothing.
    void* Malloc(std::uint32_t in_size);
    // Resizes a recorded block (null behaves as Malloc). On failure the old block stays recorded
    // and valid and std::bad_alloc is raised; a zero size may free the block and give null.
    void* Realloc(void* in_block, std::uint32_t in_size);
    // Frees a recorded block; null does nothing. A block that is not recorded is a broken
    // invariant (abort).
    void Free(void* in_block);

private:
    struct FreeDeleter
    {
        void operator()(void* in_block) const { std::free(in_block); }
    };
    typedef std::unique_ptr<void, FreeDeleter> Block;

    // Records a block the runtime handed out; if recording fails the block is freed.
    void Record(void* in_block);
    // Takes a block out of the list without freeing it.
    void FindAndRemoveAllocation(void* in_block);

    CriticalSection m_criticalSection;
    std::vector<Block> m_allocatedBlocks;
};

namespace Impl {
// Test hook: the runtime functions behind Malloc and Realloc (null restores malloc and realloc).
void SetTrackedMallocFunctions(void* (*in_malloc)(std::size_t), void* (*in_realloc)(void*, std::size_t));
}

}}

#endif
