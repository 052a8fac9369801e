#pragma once

#include "DSI/IMemoryContext.h"
#include "DSI/MemoryFileBlock.h"

#include <cstdint>
#include <map>
#include <set>

namespace Orvex {
namespace DSI {

// The process-wide memory budget of the data-store layer. Requesters (row caches, swap managers)
// take a reserve token, reserve and take memory under it for a query (a memory context) and give
// it back; in-memory files take their blocks from it. What does not fit is refused, made smaller
// or, for a reservation, waited for within the query's time-out. One process-wide lock guards
// tokens, records and totals of every manager; it is also the condition reservations wait on.
class MemoryManager
{
public:
    // A limit in bytes and the percent of it below which unreserved grants and file blocks are made.
    MemoryManager(std::uint64_t in_maximumMemorySize, std::uint16_t in_thresholdPercent);
    virtual ~MemoryManager();

    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // Made on the first call from the data-store driver's properties 18, 19, 23 and 31, which
    // also set the strategy and the swap-disk quota.
    static MemoryManager* GetInstance();

    // Replaces the instance; the previous one is deleted. For tests: nothing may hold it then.
    static void SetInstance(MemoryManager* in_instance);

    // 1 keeps temporary data in memory, 2 and 3 may swap it to disk.
    static bool IsValidMemoryStrategy(std::uint16_t in_strategy)
    {
        return (1 <= in_strategy) && (in_strategy <= 3);
    }

    // A token no other requester holds: small integers, returned ones reused last in, first out.
    const void* GetUniqueMemoryToken();

    // Gives back what the token holds and returns the token to the pool. A token that was not
    // issued, or is returned twice, ends the process.
    void ReleaseMemoryToken(const void* in_token);

    // Gives back what the token holds; the token stays issued.
    void ReleaseMemoryResources(const void* in_token);

    // Drops the query's record when its context goes; a requester that still holds a token of
    // the query ends the process.
    void CleanupMemoryRecords(const void* in_queryID);

    // Moves used memory from one token to another, of this query or another.
    void TransferAllocationBetweenRequesters(const void* in_sourceToken, const void* in_targetToken,
        const IMemoryContext& in_context, std::uint64_t in_bytesToTransfer);

    // What is left under the maximum while the total is at most the threshold, else 0.
    std::uint64_t AvailableMemory();

    // Whether any query's requesters hold the token. Takes no lock: for code that holds it.
    bool StatusMapContainsToken(const void* in_token) const;

    // Grants the size at once when it fits under the threshold; never waits.
    virtual bool AllocateUnreservedBlock(const IMemoryContext& in_context, const void* in_token, std::uint64_t in_size);

    // A block of an in-memory file, charged at its size plus 16 bytes; null when it does not fit
    // under the threshold.
    virtual MemoryFileBlock* AllocateMemoryFileBlock(std::uint32_t in_blockSize);

    // Grants up to the block count (from the token's reservation with the flag), as many as fit
    // under the maximum; returns how many.
    virtual std::uint32_t AllocateBlocks(const IMemoryContext& in_context, const void* in_token,
        std::uint32_t in_blockCount, std::uint64_t in_blockSize, bool in_useReservation);

    // Gives back used memory of a token; its record stays.
    virtual void ReleaseBlock(const void* in_token, std::uint64_t in_size);

    // Frees an in-memory file block; null does nothing.
    virtual void ReleaseBlock(MemoryFileBlock* in_block);

    // Reserves count times size bytes for the token, waiting for others to release memory within
    // the query's time-out; fails at once when the query would hold more than the maximum.
    // Raises "DSIMemAllocErr", or HY008 "OperationCanceled" when the context is cancelled.
    virtual void ReserveBlocks(const IMemoryContext& in_context, const void* in_token, std::uint32_t in_blockCount,
        std::uint64_t in_blockSize);

    // Reserves a third of what is left under the maximum for a token that has a record.
    virtual std::uint64_t ReserveMax(const void* in_token);

    virtual bool IsMemoryAvailable(std::uint64_t in_size);

    virtual std::uint16_t GetMemoryStrategy();

    // 0 for the strategies 1 and 3, else the count.
    virtual std::uint64_t ChooseBlockCount(std::uint64_t in_blockCount);

    // Whether temporary data may go to disk: every strategy but 1.
    virtual bool CanSwap();

    // Wakes every waiting reservation to look at its context's cancel flag.
    virtual void NotifyCancellation();

private:
    struct MemoryUsage
    {
        const void* queryID;
        std::uint64_t usedMemory;
        std::uint64_t reservedMemory;
    };

    class Status
    {
    public:
        explicit Status(std::uint32_t in_remainingTimeout) : m_memoryUsage(0), m_remainingTimeout(in_remainingTimeout) {}

        std::uint64_t MemUsage() const { return m_memoryUsage; }
        Status& operator+=(std::uint64_t in_addMem);
        Status& operator-=(std::uint64_t in_remMem);
        std::uint32_t& RemainingTimeout() { return m_remainingTimeout; }
        std::set<const void*>& Users() { return m_users; }
        const std::set<const void*>& Users() const { return m_users; }

    private:
        std::uint64_t m_memoryUsage;
        std::uint32_t m_remainingTimeout;
        std::set<const void*> m_users;
    };

    typedef std::map<const void*, MemoryUsage> MemoryUsageMap;
    typedef std::map<const void*, Status> StatusMap;

    // The token's record, made for the context's query when missing; a null token or one of
    // another query raises "DSIMemAllocErr". The lock is held.
    MemoryUsage& FindOrMakeRecord(const void* in_token, const IMemoryContext& in_context);

    // The query's record, made with no wait budget when missing. The lock is held.
    Status& StatusOf(const void* in_queryID);

    // The lock is held.
    void DoReleaseMemoryResources(const void* in_token);

    // Whether a block of the size fits under the threshold. The lock is held.
    bool FitsUnderThreshold(std::uint64_t in_size) const;

    const std::uint64_t m_maximumMemorySize;
    const std::uint64_t m_lowMemoryThreshold;
    std::uint64_t m_allocatedMemorySize;
    MemoryUsageMap m_memoryUsageMap;
    StatusMap m_statusMap;
};

} // namespace DSI
} // namespace Orvex
