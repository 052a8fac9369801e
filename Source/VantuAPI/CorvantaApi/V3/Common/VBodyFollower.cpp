#include "Source/VantuAPI/CorvantaApi/V3/Common/VBodyFollower.h"

#include "Support/AsyncSignalBlock.h"
#include "Support/UsableProcessors.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
// The copy's room, which the thread fills as far as the bytes published allow; a room below the
// allocator's threshold for mappings of their own, taken before the thread starts: the thread
// allocates nothing.
const std::size_t COPY_BYTES = 96 << 10;
// The bytes published that make a skim step worth its while.
const std::size_t SKIM_BYTES = 32 << 10;
// The room made a step at a time, so that the skim is not held up long, and no further ahead of
// the bytes published than this: a length that promises more than comes takes no more memory
// than the bytes that came.
const std::size_t MAKE_BYTES = 256 << 10;
const std::size_t AHEAD_BYTES = 4 << 20;
// How long the thread rests when there was nothing to do: a wake from the transfer's thread would
// cost it a system call every time. The rest doubles up to the longest while nothing comes.
const std::chrono::microseconds SHORTEST_REST(100);
const std::chrono::microseconds LONGEST_REST(5000);
} // namespace

bool VBodyFollower::IsWorthFollowing(std::size_t in_room)
{
    if (in_room < MIN_ROOM)
    {
        return false;
    }
    // On one processor the thread would only take turns with the transfer.
    return Support::UsableProcessors() > 1;
}

VBodyFollower::VBodyFollower(char* in_text, std::size_t in_room, std::size_t in_every) :
    m_text(in_text), m_room(in_room), m_every(in_every)
{
    m_copy.reserve(COPY_BYTES);
    // Room for the marks of rows as short as they come, so that the thread rarely allocates.
    m_progress.m_marks.reserve(in_room / (8 * std::max<std::size_t>(in_every, 1)) + 2);
#if defined(__linux__)
    m_transferCpu = ::sched_getcpu();
#endif
    const Support::AsyncSignalBlock blocked;
    m_thread = std::thread(&VBodyFollower::Run, this);
}

VBodyFollower::~VBodyFollower()
{
    Finish();
}

VJsonSkimmer::RowsProgress VBodyFollower::Finish()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_done = true;
    }
    m_doneCondition.notify_one();
    if (m_thread.joinable())
    {
        m_thread.join();
    }
    VJsonSkimmer::RowsProgress progress;
    // A follow that failed part way leaves the whole skim to the caller.
    if (!m_failed)
    {
        std::swap(progress, m_progress);
    }
    std::string().swap(m_copy);
    return progress;
}

bool VBodyFollower::MakeRoomAhead(bool& io_going)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(m_text);
    const std::size_t published = m_published.load(std::memory_order_acquire);
    // Only whole pages of the room, from the first the transfer has not reached.
    const std::uintptr_t first = (base + std::max(m_madeUpTo, published) + page - 1) / page * page;
    const std::uintptr_t end = (base + m_room) / page * page;
    if (first >= end)
    {
        io_going = false;
        return false;
    }
    const std::uintptr_t last =
        std::min<std::uintptr_t>({end, first + MAKE_BYTES, (base + published + AHEAD_BYTES) / page * page});
    if (last <= first)
    {
        return false;
    }
    // The pages come as a first write would make them, their bytes untouched: the transfer's own
    // writes then find them there.
    if (0 != ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE))
    {
        io_going = false;
        return false;
    }
    m_madeUpTo = last - base;
    return true;
#else
    io_going = false;
    return false;
#endif
}

bool VBodyFollower::SkimPublished(bool in_all, bool& io_going)
{
    const std::size_t published = std::min(m_published.load(std::memory_order_acquire), m_room);
    const std::size_t free = m_copy.capacity() - m_copy.size();
    const std::size_t upTo = std::min(published, m_taken + free);
    if ((upTo == m_taken) || ((upTo < m_taken + std::min(SKIM_BYTES, free)) && !in_all))
    {
        if (0 == free)
        {
            // A value longer than the copy's room: the whole skim takes it.
            io_going = false;
        }
        return false;
    }
    const char* const bytes = m_text + m_taken;
    const std::size_t length = upTo - m_taken;
    m_copy.append(bytes, length);
    m_taken = upTo;
    if (nullptr != std::memchr(bytes, 0, length))
    {
        // A 0 byte ends the text that the whole skim reads: the skim so far stands before it.
        io_going = false;
        return false;
    }
    VJsonSkimmer::AdvanceRows(m_copy.data(), m_copy.size(), m_progress, m_every, m_copyOffset);
    // A step of the skim starts where the last one ended: the bytes before it are not read again.
    m_copy.erase(0, m_progress.m_at - m_copyOffset);
    m_copyOffset = m_progress.m_at;
    return true;
}

void VBodyFollower::Run()
{
    try
    {
        Follow();
    }
    catch (...)
    {
        // Out of memory for a mark: the progress may stand half way through a step.
        m_failed = true;
    }
}

void VBodyFollower::Follow()
{
#if defined(__linux__)
    // Off the processor the transfer's thread ran on when the follow began, where the scheduler
    // would otherwise often leave this thread beside it while another processor idles.
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if ((m_transferCpu >= 0) && (0 == ::sched_getaffinity(0, sizeof(usable), &usable)) &&
        CPU_ISSET(m_transferCpu, &usable) && (CPU_COUNT(&usable) > 1))
    {
        CPU_CLR(m_transferCpu, &usable);
        ::sched_setaffinity(0, sizeof(usable), &usable);
    }
#endif
    bool skimming = true;
    bool making = true;
    std::chrono::microseconds rest = SHORTEST_REST;
    for (;;)
    {
        // The skim first, as the room is made far ahead of the transfer after the first steps.
        const bool skimmed = skimming && SkimPublished(false, skimming);
        const bool made = making && MakeRoomAhead(making);
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_done)
        {
            break;
        }
        if (!(skimming || making))
        {
            return;
        }
        if (skimmed || made)
        {
            rest = SHORTEST_REST;
            continue;
        }
        m_doneCondition.wait_for(lock, rest, [this] { return m_done; });
        rest = std::min(rest * 2, LONGEST_REST);
    }
    // The bytes published by the end; the rest is skimmed with the whole text.
    while (skimming && SkimPublished(true, skimming))
    {
    }
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
