/*
 * Keeps the memory budget that queries and memory files share. Requesters obtain a token, then
 * reserve or allocate under it; the manager books the bytes per token, per query and in one total
 * that stays at or below the maximum. File blocks count only in the total. ReserveBlocks may wait
 * for room, and the paths that give memory back wake the waiters. One lock covers the books and
 * the tokens, while the instance has its own lock and is configured from driver properties on
 * first use. A query's tokens must be released before its status record is cleaned up.
 */
#include "DSI/MemoryManager.h"

#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/OperationCanceledException.h"
#include "DSIErrorSites.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ConditionVariable.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ErrorException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SwapFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

namespace {

typedef unsigned long long TraceU64;

const std::uint64_t MIB = 1048576;
const std::uint64_t DEFAULT_LIMIT = 1024 * MIB;
const std::uint64_t LARGEST_LIMIT_MIB = 4095;
const std::uint16_t DEFAULT_STRATEGY = 2;
const std::uint16_t DEFAULT_THRESHOLD_PERCENT = 80;
// What a file block costs beyond its bytes.
const std::uint64_t FILE_BLOCK_OVERHEAD = 16;

// The one lock of every manager and the condition reservations wait on.
ConditionVariable& TheLock()
{
    // A function-local static is built on first use, so code running during static initialisation
    // can already take the lock.
    static ConditionVariable s_criticalSection;
    return s_criticalSection;
}

// Shared by the whole process rather than held by a manager. Until an instance is created from the
// driver's properties, readers see the default.
std::atomic<std::uint16_t> g_memoryStrategy(DEFAULT_STRATEGY);

// Tokens are small integers; returned ones are reused last in, first out. Under TheLock().
class UniqueTokenGenerator
{
public:
    const void* Get()
    {
        // With 1, 2 and 3 handed out and 2 returned, the next calls give 2 and then 4.
        if (!m_tokenPool.empty())
        {
            const void* token = m_tokenPool.back();
            m_tokenPool.pop_back();
            return token;
        }
        const std::uintptr_t token = m_nextToken;
        // Counting starts at 1, so a token is never null. Zero can appear here only after the
        // counter has wrapped around.
        if (0 == token)
        {
            ORVEX_THROW_ASSERTION("%s",
                "_ALL_ memory tokens returned. This is impossible unless you have a token leak (... or are storing "
                "the tokens out-of-process?)");
        }
        if (token > m_tokenPool.capacity())
        {
            m_tokenPool.reserve(std::min<std::uintptr_t>(2 * m_tokenPool.capacity(), token));
        }
        ++m_nextToken;
        return reinterpret_cast<const void*>(token);
    }

    // Aborts the process on a null token, one beyond the counter, or one already in the pool. A
    // token returned twice would otherwise be handed to two requesters, whose bookings would then
    // mix. The search is linear in the number of pooled tokens.
    void CheckReturned(const void* in_token) const
    {
        if (!in_token)
        {
            ORVEX_ABORT("Assertion Failed: %s", "in_token");
        }
        if (reinterpret_cast<std::uintptr_t>(in_token) > m_nextToken)
        {
            ORVEX_ABORT("Assertion Failed: %s", "reinterpret_cast<uintptr_t>(in_token) <= m_nextToken");
        }
        if (m_tokenPool.end() != std::find(m_tokenPool.begin(), m_tokenPool.end(), in_token))
        {
            ORVEX_ABORT("Assertion Failed: %s",
                "m_tokenPool.end() == std::find(m_tokenPool.begin(), m_tokenPool.end(), in_token)");
        }
    }

    void Return(const void* in_token) { m_tokenPool.push_back(in_token); }

private:
    std::vector<const void*> m_tokenPool;
    std::uintptr_t m_nextToken = 1;
};

UniqueTokenGenerator s_uniqueTokenGenerator;

// The instance, made on first use; deleted with the process.
class MemoryManagerSingleton
{
public:
    ~MemoryManagerSingleton() { delete m_instance.load(); }

    MemoryManager* Get()
    {
        // The common case takes no lock: the acquire load pairs with the release store below, so a
        // pointer seen here refers to a fully built manager.
        MemoryManager* instance = m_instance.load(std::memory_order_acquire);
        if (instance)
        {
            return instance;
        }
        CriticalSectionLock lock(m_criticalSection);
        // Another thread may have created the instance while this one waited for the lock, so the
        // pointer is read again before building.
        instance = m_instance.load(std::memory_order_acquire);
        if (!instance)
        {
            instance = DoCreateInstance();
            m_instance.store(instance, std::memory_order_release);
        }
        return instance;
    }

    MemoryManager* Replace(MemoryManager* in_instance)
    {
        CriticalSectionLock lock(m_criticalSection);
        return m_instance.exchange(in_instance, std::memory_order_seq_cst);
    }

private:
    static MemoryManager* DoCreateInstance();

    CriticalSection m_criticalSection;
    std::atomic<MemoryManager*> m_instance{ nullptr };
};

MemoryManagerSingleton g_singleton;

// The driver's property, when the driver is there and has it.
AttributeData* DriverProperty(DSIDriverPropertyKey in_key)
{
    // A missing driver and a property lookup that raises ErrorException both come back as null, so
    // callers need a single test before using their default.
    IDriver* const driver = DSIDriverSingleton::GetDSIDriver();
    if (!driver)
    {
        return nullptr;
    }
    try
    {
        return driver->GetProperty(in_key);
    }
    catch (const ErrorException&)
    {
        return nullptr;
    }
}

MemoryManager* MemoryManagerSingleton::DoCreateInstance()
{
    const AttributeData* strategy = DriverProperty(DSI_DRIVER_MEMORY_MANAGER_STRATEGY);
    // The strategy is settled first because the threshold and the swap quota below depend on it.
    // An invalid value leaves the current strategy in place.
    if (strategy && MemoryManager::IsValidMemoryStrategy(strategy->GetUInt16Value()))
    {
        g_memoryStrategy.store(strategy->GetUInt16Value());
    }
    const bool inMemoryOnly = (1 == g_memoryStrategy.load());

    std::uint64_t limit = DEFAULT_LIMIT;
    if (const AttributeData* limitMiB = DriverProperty(DSI_DRIVER_MEMORY_LIMIT))
    {
        const std::uint64_t value = limitMiB->GetUIntNativeValue();
        // The property is in MiB: 2048 becomes 2147483648 bytes. Values of 0 or above 4095 are
        // ignored and the default of 1024 MiB stays.
        if ((0 < value) && (value <= LARGEST_LIMIT_MIB))
        {
            limit = value * MIB;
        }
    }

    // Strategy 1 keeps everything in memory, so the threshold is set to the whole limit and the
    // threshold property is not consulted.
    std::uint16_t percent = 100;
    if (!inMemoryOnly)
    {
        const AttributeData* threshold = DriverProperty(DSI_DRIVER_MEMORY_THRESHOLD_PERCENT);
        percent = threshold ? threshold->GetUInt16Value() : DEFAULT_THRESHOLD_PERCENT;
    }

    std::uint64_t swapQuota = 0;
    if (!inMemoryOnly)
    {
        if (const AttributeData* swapLimit = DriverProperty(DSI_DRIVER_SWAP_DISK_LIMIT))
        {
            swapQuota = static_cast<std::uint64_t>(swapLimit->GetUIntNativeValue()) * MIB;
        }
    }
    // Called for every strategy; the quota is 0 when the strategy is in-memory only or the
    // property is absent.
    SwapFile::SetSwapFileLimit(swapQuota);
    return new MemoryManager(limit, percent);
}

// The "DSIMemAllocErr" error of the data-store layer.
[[noreturn]] void ThrowMemAllocError()
{
    ErrorSites::Raise("DSIMemAllocErr");
}

} // namespace

// The sum covers used and reserved bytes as well as requests still waiting in ReserveBlocks.
MemoryManager::Status& MemoryManager::Status::operator+=(std::uint64_t in_addMem)
{
    m_memoryUsage += in_addMem;
    return *this;
}

MemoryManager::Status& MemoryManager::Status::operator-=(std::uint64_t in_remMem)
{
    // The usage is unsigned, so taking off more than was booked would wrap to a huge number and
    // block the query's later reservations.
    if (m_memoryUsage < in_remMem)
    {
        ORVEX_THROW_ASSERTION("%s", "m_memoryUsage >= remMem");
    }
    m_memoryUsage -= in_remMem;
    return *this;
}

// A percentage of 80 with a limit of 1000 gives a threshold of 800. A percentage of 100 or more
// makes the threshold equal to the limit.
MemoryManager::MemoryManager(std::uint64_t in_maximumMemorySize, std::uint16_t in_thresholdPercent) :
    m_maximumMemorySize(in_maximumMemorySize),
    m_lowMemoryThreshold(
        (in_thresholdPercent <= 99) ? (in_maximumMemorySize * in_thresholdPercent) / 100 : in_maximumMemorySize),
    m_allocatedMemorySize(0)
{
}

MemoryManager::~MemoryManager() = default;

MemoryManager* MemoryManager::GetInstance()
{
    return g_singleton.Get();
}

void MemoryManager::SetInstance(MemoryManager* in_instance)
{
    // The manager takes ownership of the given instance and deletes the one it replaces, so
    // pointers obtained earlier from GetInstance must no longer be in use. After passing null, the
    // next GetInstance builds a new manager from the driver's properties.
    MemoryManager* const previous = g_singleton.Replace(in_instance);
    if (previous && (previous != in_instance))
    {
        delete previous;
    }
}

const void* MemoryManager::GetUniqueMemoryToken()
{
    CriticalSectionLock lock(TheLock());
    const void* token = s_uniqueTokenGenerator.Get();
    ORVEX_TRACE(2, "Allocating memory token %p", token);
    return token;
}

void MemoryManager::ReleaseMemoryToken(const void* in_token)
{
    CriticalSectionLock lock(TheLock());
    ORVEX_TRACE(2, "Releasing memory token %p", in_token);
    // The check comes before any booking is touched, so a bad token aborts with the counters
    // intact. The token goes back to the pool last, once nothing is recorded under it.
    s_uniqueTokenGenerator.CheckReturned(in_token);
    DoReleaseMemoryResources(in_token);
    s_uniqueTokenGenerator.Return(in_token);
}

// Drops everything booked under the token but leaves the token itself with its holder, who may
// reserve again with it.
void MemoryManager::ReleaseMemoryResources(const void* in_token)
{
    CriticalSectionLock lock(TheLock());
    DoReleaseMemoryResources(in_token);
}

// The caller must hold the lock. A token without a record is not an error, since a requester may
// never have allocated anything.
void MemoryManager::DoReleaseMemoryResources(const void* in_token)
{
    const MemoryUsageMap::iterator record = m_memoryUsageMap.find(in_token);
    if (m_memoryUsageMap.end() == record)
    {
        return;
    }
    // Used and reserved bytes are both part of the total, so they leave it together.
    const std::uint64_t amount = record->second.usedMemory + record->second.reservedMemory;
    m_allocatedMemorySize -= amount;
    Status& status = StatusOf(record->second.queryID);
    status -= amount;
    status.Users().erase(in_token);
    m_memoryUsageMap.erase(record);
    // Waiters are woken only when the total really fell.
    if (0 != amount)
    {
        TheLock().NotifyAll();
    }
}

void MemoryManager::CleanupMemoryRecords(const void* in_queryID)
{
    CriticalSectionLock lock(TheLock());
    const StatusMap::iterator status = m_statusMap.find(in_queryID);
    if (m_statusMap.end() == status)
    {
        return;
    }
    // A token leaves this set only when its resources are released; handing back its blocks one by
    // one is not enough. Aborting here exposes a requester that outlives its query.
    if (!status->second.Users().empty())
    {
        ORVEX_ABORT("Status map for query ID %p still contains %zu sub-requesters.", in_queryID,
            status->second.Users().size());
    }
    m_statusMap.erase(status);
}

// The caller must hold the lock. The first use of a token ties it to the context's query ID, and
// use under another query ID raises an error until the record is erased. Callers run this before
// changing counters, so a failure leaves the totals as they were.
MemoryManager::MemoryUsage& MemoryManager::FindOrMakeRecord(const void* in_token, const IMemoryContext& in_context)
{
    const void* const queryID = in_context.GetQuerySpecificID();
    if (!in_token)
    {
        ORVEX_TRACE(1, "Received NULL reserve token (Query ID %p)", queryID);
        ThrowMemAllocError();
    }
    MemoryUsageMap::iterator record = m_memoryUsageMap.find(in_token);
    if (m_memoryUsageMap.end() == record)
    {
        ORVEX_TRACE(2, "Creating record for reserve token %p with query ID %p", in_token, queryID);
        record = m_memoryUsageMap.emplace(in_token, MemoryUsage{ queryID, 0, 0 }).first;
    }
    else if (record->second.queryID != queryID)
    {
        ORVEX_TRACE(1, "Unexpected query ID for reserve token %p: Expected %p, Got %p", in_token,
            record->second.queryID, queryID);
        ThrowMemAllocError();
    }
    return record->second;
}

MemoryManager::Status& MemoryManager::StatusOf(const void* in_queryID)
{
    // An existing entry is returned unchanged. A new one starts with a timeout of 0, unlike those
    // made by ReserveBlocks, which take the timeout from the query's context.
    return m_statusMap.emplace(in_queryID, Status(0)).first->second;
}

bool MemoryManager::FitsUnderThreshold(std::uint64_t in_size) const
{
    // The threshold decides whether anything more is granted, the maximum how much. With a maximum
    // of 100 and a threshold of 80, 21 bytes are granted at 79 allocated, but not even 1 byte at
    // 80. The subtraction cannot wrap because the total never exceeds the maximum.
    return (m_allocatedMemorySize < m_lowMemoryThreshold) && (m_maximumMemorySize - m_allocatedMemorySize >= in_size);
}

void MemoryManager::TransferAllocationBetweenRequesters(const void* in_sourceToken, const void* in_targetToken,
    const IMemoryContext& in_context, std::uint64_t in_bytesToTransfer)
{
    // Equal tokens are refused before the lock is taken; there would be nothing to move.
    if (in_sourceToken == in_targetToken)
    {
        ORVEX_TRACE(1, "Source & target tokens are equal (%p)", in_sourceToken);
        ThrowMemAllocError();
    }
    CriticalSectionLock lock(TheLock());
    const MemoryUsageMap::iterator source = m_memoryUsageMap.find(in_sourceToken);
    if (m_memoryUsageMap.end() == source)
    {
        ORVEX_TRACE(1, "No record for source token %p.", in_sourceToken);
        ThrowMemAllocError();
    }
    // Only used bytes can be transferred; what the source has merely reserved does not count.
    if (source->second.usedMemory < in_bytesToTransfer)
    {
        ORVEX_TRACE(1,
            "Source token %p (Query ID %p) doesn't have enough memory to transfer. Required: %lluu Available: %lluu",
            in_sourceToken, source->second.queryID, static_cast<TraceU64>(in_bytesToTransfer),
            static_cast<TraceU64>(source->second.usedMemory));
        ThrowMemAllocError();
    }
    MemoryUsage& target = FindOrMakeRecord(in_targetToken, in_context);
    Status& sourceStatus = StatusOf(source->second.queryID);
    if (sourceStatus.MemUsage() < in_bytesToTransfer)
    {
        ORVEX_THROW_ASSERTION("%s", "sourceStatus.MemUsage() >= in_bytesToTransfer");
    }
    // The bytes change owner but stay allocated, so the overall total is untouched and no waiter
    // needs waking. The two tokens may belong to different queries, hence the update of both
    // statuses.
    source->second.usedMemory -= in_bytesToTransfer;
    sourceStatus -= in_bytesToTransfer;
    Status& targetStatus = StatusOf(target.queryID);
    targetStatus.Users().insert(in_targetToken);
    target.usedMemory += in_bytesToTransfer;
    targetStatus += in_bytesToTransfer;
}

std::uint64_t MemoryManager::AvailableMemory()
{
    CriticalSectionLock lock(TheLock());
    // Up to the threshold the answer is all the room below the maximum, beyond it 0. With a
    // maximum of 100 and a threshold of 80, 80 allocated gives 20 and 81 gives 0.
    return (m_allocatedMemorySize <= m_lowMemoryThreshold) ? (m_maximumMemorySize - m_allocatedMemorySize) : 0;
}

bool MemoryManager::StatusMapContainsToken(const void* in_token) const
{
    // The caller gives no query ID, so every query's set is searched.
    for (const StatusMap::value_type& status : m_statusMap)
    {
        if (status.second.Users().count(in_token))
        {
            return true;
        }
    }
    return false;
}

// Books memory without a prior reservation and never waits. False means it does not fit now; a
// null token or one tied to another query raises an error instead.
bool MemoryManager::AllocateUnreservedBlock(const IMemoryContext& in_context, const void* in_token, std::uint64_t in_size)
{
    CriticalSectionLock lock(TheLock());
    if (!FitsUnderThreshold(in_size))
    {
        return false;
    }
    MemoryUsage& record = FindOrMakeRecord(in_token, in_context);
    m_allocatedMemorySize += in_size;
    record.usedMemory += in_size;
    Status& status = StatusOf(record.queryID);
    status += in_size;
    status.Users().insert(in_token);
    return true;
}

MemoryFileBlock* MemoryManager::AllocateMemoryFileBlock(std::uint32_t in_blockSize)
{
    if (0 == in_blockSize)
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    // The sum is computed in 64 bits, so even the largest block size does not wrap. A block of
    // 4096 bytes is booked as 4112.
    const std::uint64_t request = in_blockSize + FILE_BLOCK_OVERHEAD;
    // The lock is held from the check to the booking, so two threads cannot both claim the last
    // free bytes.
    CriticalSectionLock lock(TheLock());
    if (!FitsUnderThreshold(request))
    {
        ORVEX_TRACE(1,
            "Alloc failed. m_allocatedMemorySize=%lluu, m_lowMemoryThreshold=%lluu m_maximumMemorySize=%lluu "
            "requestSize=%lluu (in_blockSize=%zu)",
            static_cast<TraceU64>(m_allocatedMemorySize), static_cast<TraceU64>(m_lowMemoryThreshold),
            static_cast<TraceU64>(m_maximumMemorySize), static_cast<TraceU64>(request),
            static_cast<std::size_t>(in_blockSize));
        return nullptr;
    }
    MemoryFileBlock* block = nullptr;
    // Running out of real memory is reported like running out of budget, with null. The total is
    // raised only after the block exists, so a failure has nothing to undo.
    try
    {
        block = new MemoryFileBlock(in_blockSize);
    }
    catch (const std::bad_alloc&)
    {
        ORVEX_TRACE(1, "std::bad_alloc on alloc of %lluu (in_blockSize=%zu)", static_cast<TraceU64>(request),
            static_cast<std::size_t>(in_blockSize));
        return nullptr;
    }
    m_allocatedMemorySize += request;
    return block;
}

void MemoryManager::ReleaseBlock(MemoryFileBlock* in_block)
{
    if (!in_block)
    {
        return;
    }
    CriticalSectionLock lock(TheLock());
    // Takes off the same overhead that was added at allocation; the two must change together or
    // the total drifts. The size has to be read before the block is deleted.
    m_allocatedMemorySize -= in_block->GetSize() + FILE_BLOCK_OVERHEAD;
    delete in_block;
    TheLock().NotifyAll();
}

bool MemoryManager::IsMemoryAvailable(std::uint64_t in_size)
{
    if (0 == in_size)
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    CriticalSectionLock lock(TheLock());
    // The answer holds only while the lock is held, so a later allocation can still fail.
    return FitsUnderThreshold(in_size);
}

std::uint32_t MemoryManager::AllocateBlocks(const IMemoryContext& in_context, const void* in_token,
    std::uint32_t in_blockCount, std::uint64_t in_blockSize, bool in_useReservation)
{
    // A block size of 0 without a reservation to pay from has no count that fits.
    if ((0 == in_blockCount) || ((0 == in_blockSize) && !in_useReservation))
    {
        ErrorSites::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    CriticalSectionLock lock(TheLock());
    MemoryUsage& record = FindOrMakeRecord(in_token, in_context);
    if ((0 != in_blockSize) && in_useReservation && (0 == record.reservedMemory))
    {
        ORVEX_TRACE(1,
            "Trying to allocate the reserved space twice or to allocate unreserved memory for reserve token %p",
            in_token);
        ThrowMemAllocError();
    }
    std::uint64_t request = in_blockCount * in_blockSize;
    ORVEX_TRACE(1, "The reserve flag was set to %d so %lluu was reserved and %lluu is being requested for reserve token %p",
        in_useReservation ? 1 : 0, static_cast<TraceU64>(record.reservedMemory), static_cast<TraceU64>(request),
        in_token);
    // When the reservation covers the request, bytes only change from reserved to used. They are
    // already in the total and in the query's status, so neither changes.
    if (in_useReservation && (record.reservedMemory >= request))
    {
        record.reservedMemory -= request;
        record.usedMemory += request;
        return in_blockCount;
    }
    Status& status = StatusOf(record.queryID);
    // The reservation falls short, so it is given up as a whole and the request is fitted as if it
    // had never been made. With a maximum of 100, 90 allocated and 30 of them reserved here, base
    // is 60; five blocks of 10 are asked for, four fit, and the total becomes 100.
    std::uint64_t base = m_allocatedMemorySize;
    if (in_useReservation)
    {
        base -= record.reservedMemory;
        status -= record.reservedMemory;
        record.reservedMemory = 0;
    }
    const std::uint64_t fit = (m_maximumMemorySize - base) / in_blockSize;
    // Fewer blocks than asked for may be granted, even 0, so the caller must use the returned
    // count. The limit here is the maximum, not the threshold.
    const std::uint32_t granted = static_cast<std::uint32_t>(std::min<std::uint64_t>(in_blockCount, fit));
    request = granted * in_blockSize;
    // In the same example with two blocks of 25, one fits and the total drops from 90 to 85. This
    // is compared before the total is overwritten.
    const bool fell = (base + request < m_allocatedMemorySize);
    m_allocatedMemorySize = base + request;
    status += request;
    status.Users().insert(in_token);
    record.usedMemory += request;
    // A reservation given up for fewer blocks leaves room that waiters may take.
    if (fell)
    {
        TheLock().NotifyAll();
    }
    return granted;
}

void MemoryManager::ReleaseBlock(const void* in_token, std::uint64_t in_size)
{
    CriticalSectionLock lock(TheLock());
    // All checks run before the first counter changes, so a failed release leaves token, query and
    // total consistent. Only used bytes can be given back here, not reserved ones.
    const MemoryUsageMap::iterator record = m_memoryUsageMap.find(in_token);
    if (m_memoryUsageMap.end() == record)
    {
        ORVEX_THROW_ASSERTION("No entry in m_memoryUsageMap for reserve token %p", in_token);
    }
    if (record->second.usedMemory < in_size)
    {
        ORVEX_THROW_ASSERTION("%s", "itr->second.usedMemory >= in_size");
    }
    ORVEX_TRACE(2, "Record shows %lluu is is used for token %p, and %lluu is being freed.",
        static_cast<TraceU64>(record->second.usedMemory), in_token, static_cast<TraceU64>(in_size));
    const StatusMap::iterator status = m_statusMap.find(record->second.queryID);
    if (m_statusMap.end() == status)
    {
        ORVEX_THROW_ASSERTION("%s", "m_statusMap.end() != stat_itr");
    }
    record->second.usedMemory -= in_size;
    status->second -= in_size;
    m_allocatedMemorySize -= in_size;
    TheLock().NotifyAll();
}

// Books memory for later use by AllocateBlocks, waiting for others to release some if needed. It
// either reserves the full amount or throws, on a timeout, on cancellation or when the query could
// never fit.
void MemoryManager::ReserveBlocks(const IMemoryContext& in_context, const void* in_reserveToken,
    std::uint32_t in_blockCount, std::uint64_t in_blockSize)
{
    ORVEX_ASSERT_THROW(in_reserveToken);
    ConditionVariable& condition = TheLock();
    CriticalSectionLock lock(condition);
    const void* const queryID = in_context.GetQuerySpecificID();
    StatusMap::iterator found = m_statusMap.find(queryID);
    if (m_statusMap.end() == found)
    {
        // The query's timeout is taken from the context only when its status is first created;
        // later calls work with what remains of it.
        found = m_statusMap.emplace(queryID, Status(in_context.GetQueryTimeOut())).first;
    }
    Status& status = found->second;
    const std::uint64_t request = in_blockCount * in_blockSize;
    // Waiting is pointless if the query's own bookings plus this request pass the maximum. With a
    // maximum of 100 and 70 booked, a request for 40 fails at once. Comparing with the remainder
    // avoids an overflow in the sum.
    if ((status.MemUsage() > m_maximumMemorySize) || (request > m_maximumMemorySize - status.MemUsage()))
    {
        ORVEX_TRACE(1,
            "Fulfilling request for %lluu bytes for requester %p (Query ID %p, already consuming %lluu bytes), would "
            "exceed the memory limit (%lluu bytes)",
            static_cast<TraceU64>(request), in_reserveToken, queryID, static_cast<TraceU64>(status.MemUsage()),
            static_cast<TraceU64>(m_maximumMemorySize));
        ThrowMemAllocError();
    }
    // Counted at once, so that the query's other reservations see it while this one waits.
    status += request;
    try
    {
        // The budget counts from the start of this call: every pass waits for what is left of it.
        const std::uint32_t budget = status.RemainingTimeout();
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        bool lastWait = false;
        // The room is tested again after each wake-up, because another waiter may have taken what
        // was released.
        while (m_maximumMemorySize - m_allocatedMemorySize < request)
        {
            // A cancel that came before this wait finds no waiter to wake: it is seen here.
            if (in_context.IsCanceled().load())
            {
                ORVEX_THROW(OperationCanceledException(ODBC_ERROR, orvex_wstring("OperationCanceled")));
            }
            std::uint32_t wait = 0;
            // A budget of 0 skips the time keeping, and 0 is passed to the wait on every pass.
            if (0 != budget)
            {
                const std::uint64_t elapsed = static_cast<std::uint64_t>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                        .count());
                // Once the budget is used up, one more wait of 1 millisecond is allowed before the
                // request fails.
                if (elapsed >= budget)
                {
                    if (lastWait)
                    {
                        ORVEX_TRACE(1, "Wait timed out for allocation of %lluu bytes to requester %p (query ID %p)",
                            static_cast<TraceU64>(request), in_reserveToken, queryID);
                        ThrowMemAllocError();
                    }
                    lastWait = true;
                }
                // With a budget of 1000 and a wake-up after 400 that brings too little, the next
                // wait is 600. The value is at least 1, so the stored remainder never becomes 0,
                // which would read as having no budget.
                wait = (elapsed < budget) ? static_cast<std::uint32_t>(budget - elapsed) : 1;
                status.RemainingTimeout() = wait;
            }
            ORVEX_TRACE(1,
                "%lluu bytes requested for requester %p (query ID %p), only %lluu bytes available, waiting up to %u "
                "milliseconds...",
                static_cast<TraceU64>(request), in_reserveToken, queryID,
                static_cast<TraceU64>(m_maximumMemorySize - m_allocatedMemorySize), wait);
            if (!condition.Wait(wait))
            {
                ORVEX_TRACE(1, "Wait timed out for allocation of %lluu bytes to requester %p (query ID %p)",
                    static_cast<TraceU64>(request), in_reserveToken, queryID);
                ThrowMemAllocError();
            }
            // Cancellation wakes every waiter, so each looks at its own context to see whether it
            // was the one meant.
            if (in_context.IsCanceled().load())
            {
                ORVEX_THROW(OperationCanceledException(ODBC_ERROR, orvex_wstring("OperationCanceled")));
            }
        }
        // This can still throw if the token belongs to another query. It therefore comes before
        // the total is raised, and the handler below has only the status to undo.
        MemoryUsage& record = FindOrMakeRecord(in_reserveToken, in_context);
        status.Users().insert(in_reserveToken);
        m_allocatedMemorySize += request;
        record.reservedMemory += request;
    }
    catch (...)
    {
        // Takes back the early booking made before the wait. Without it the query would stay
        // charged for memory it never received.
        status -= request;
        ORVEX_RETHROW;
    }
}

std::uint64_t MemoryManager::ReserveMax(const void* in_reserveToken)
{
    ORVEX_ASSERT_THROW(in_reserveToken);
    CriticalSectionLock lock(TheLock());
    const MemoryUsageMap::iterator found = m_memoryUsageMap.find(in_reserveToken);
    if (m_memoryUsageMap.end() == found)
    {
        ORVEX_TRACE(1, "The memory requester %p has not reserved before.", in_reserveToken);
        ThrowMemAllocError();
    }
    MemoryUsage& record = found->second;
    // Takes a third of the free room, whatever the threshold, and leaves the rest to others. With
    // a maximum of 100 and 40 allocated it adds 20. The result can be 0, and the call never waits.
    const std::uint64_t amount = (m_maximumMemorySize - m_allocatedMemorySize) / 3;
    const StatusMap::iterator status = m_statusMap.find(record.queryID);
    // A token with a record is expected to be listed under its query. This is asserted before any
    // counter changes.
    if ((m_statusMap.end() == status) || !status->second.Users().count(in_reserveToken))
    {
        ORVEX_THROW_ASSERTION("%s",
            "m_statusMap.count(record.queryID) && m_statusMap[record.queryID].Users().count(in_reserveToken)");
    }
    m_allocatedMemorySize += amount;
    record.reservedMemory += amount;
    status->second += amount;
    return amount;
}

std::uint16_t MemoryManager::GetMemoryStrategy()
{
    return g_memoryStrategy.load();
}

std::uint64_t MemoryManager::ChooseBlockCount(std::uint64_t in_blockCount)
{
    const std::uint16_t strategy = g_memoryStrategy.load();
    // Strategies 1 and 3 turn any count into 0; the others pass it through.
    return ((1 == strategy) || (3 == strategy)) ? 0 : in_blockCount;
}

bool MemoryManager::CanSwap()
{
    return 1 != g_memoryStrategy.load();
}

void MemoryManager::NotifyCancellation()
{
    // Taking the lock keeps the wake-up from falling between a waiter's look at its cancel flag
    // and the start of its wait. The flag must be set before this call, or the woken thread finds
    // nothing and waits again.
    CriticalSectionLock lock(TheLock());
    TheLock().NotifyAll();
}

} // namespace DSI
} // namespace Orvex
