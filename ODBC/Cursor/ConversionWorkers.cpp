#include "Cursor/ConversionWorkers.h"

#include "Support/AsyncSignalBlock.h"
#include "Support/UsableProcessors.h"

#include <algorithm>
#include <chrono>

#include <unistd.h>

namespace Orvex {
namespace ODBC {

namespace {

// How long a helper spins for the next job before it sleeps, and the caller for the helpers' last
// items. The next block comes only after the application has read the rowset, which takes far
// longer than a wake-up; a spinning helper meanwhile takes a core from the threads that read the
// pages. The caller waits only for the items the helpers hold, a lane of one column each: it spins
// that long, and sleeps when a helper has lost its core.
constexpr std::chrono::microseconds HELPER_SPIN(5);
constexpr std::chrono::microseconds CALLER_SPIN(20);
// Pauses between looks at the clock.
constexpr unsigned PAUSES_PER_LOOK = 16;

void Pause()
{
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until in_done() holds or the time is over; whether it holds.
template <typename Done>
bool SpinUntil(const Done& in_done, std::chrono::microseconds in_time)
{
    const auto end = std::chrono::steady_clock::now() + in_time;
    for (;;)
    {
        for (unsigned i = 0; i < PAUSES_PER_LOOK; ++i)
        {
            if (in_done())
            {
                return true;
            }
            Pause();
        }
        if (std::chrono::steady_clock::now() >= end)
        {
            return in_done();
        }
    }
}

} // namespace

ConversionWorkers::ConversionWorkers(unsigned in_helpers) :
    m_signals(new Signals()), m_work(nullptr), m_items(0), m_next(0), m_job(0), m_busy(0), m_open(false),
    m_sleepers(0), m_callerWaits(false), m_stop(false), m_running(false), m_process(::getpid())
{
    try
    {
        const Support::AsyncSignalBlock blocked;
        for (unsigned i = 0; i < in_helpers; ++i)
        {
            m_threads.emplace_back(&ConversionWorkers::Serve, this);
        }
    }
    catch (...)
    {
        // Fewer helpers than asked for; none at worst.
    }
}

ConversionWorkers::~ConversionWorkers()
{
    if (::getpid() != m_process)
    {
        // A forked copy: its threads stayed in the parent, which may have held the lock at the
        // fork, and they wait on the signals. Joining them or ending those would wait forever.
        for (std::thread& thread : m_threads)
        {
            thread.detach();
        }
        static_cast<void>(m_signals.release());
        return;
    }
    m_stop.store(true);
    Signal(m_signals->m_wake, true);
    for (std::thread& thread : m_threads)
    {
        thread.join();
    }
}

unsigned ConversionWorkers::DefaultHelpers()
{
    const unsigned hardware = Support::UsableProcessors();
    // On two, the other one is the page readers': a helper would wait for it there, and the
    // caller for the helper, while the caller alone keeps up with them.
    return (hardware <= 2) ? 0 : std::min(hardware - 1, 7u);
}

ConversionWorkers* ConversionWorkers::Shared()
{
    static const unsigned s_helpers = DefaultHelpers();
    if (0 == s_helpers)
    {
        return nullptr;
    }
    static ConversionWorkers s_workers(s_helpers);
    return &s_workers;
}

bool ConversionWorkers::TryRun(std::size_t in_items, const std::function<void(std::size_t)>& in_work)
{
    if (m_threads.empty() || (::getpid() != m_process))
    {
        return false;
    }
    if (m_running.exchange(true, std::memory_order_acquire))
    {
        return false;
    }
    try
    {
        Run(in_items, in_work);
    }
    catch (...)
    {
        m_running.store(false, std::memory_order_release);
        throw;
    }
    m_running.store(false, std::memory_order_release);
    return true;
}

void ConversionWorkers::Run(std::size_t in_items, const std::function<void(std::size_t)>& in_work)
{
    m_work = &in_work;
    m_items = in_items;
    m_next.store(0);
    m_open.store(true);
    m_job.fetch_add(1);
    // A helper that counted itself asleep after this looks at m_job under the lock and sees the job.
    if (0 != m_sleepers.load())
    {
        Signal(m_signals->m_wake, true);
    }
    Work();
    // Every item is taken: the helpers that have not joined stay out, and the caller waits only
    // for those that did.
    m_open.store(false);
    if (!SpinUntil([this] { return 0 == m_busy.load(); }, CALLER_SPIN))
    {
        std::unique_lock<std::mutex> lock(m_signals->m_lock);
        m_callerWaits.store(true);
        m_signals->m_finished.wait(lock, [this] { return 0 == m_busy.load(); });
        m_callerWaits.store(false);
    }
    m_work = nullptr;
}

void ConversionWorkers::Signal(std::condition_variable& io_condition, bool in_all)
{
    // Through the lock once: a waiter that saw the old state under it is waiting by now.
    {
        std::lock_guard<std::mutex> lock(m_signals->m_lock);
    }
    in_all ? io_condition.notify_all() : io_condition.notify_one();
}

bool ConversionWorkers::AwaitJob(std::uint64_t in_seen)
{
    const auto ready = [this, in_seen] { return m_stop.load() || (m_job.load() != in_seen); };
    if (!SpinUntil(ready, HELPER_SPIN))
    {
        std::unique_lock<std::mutex> lock(m_signals->m_lock);
        m_sleepers.fetch_add(1);
        m_signals->m_wake.wait(lock, ready);
        m_sleepers.fetch_sub(1);
    }
    return !m_stop.load();
}

void ConversionWorkers::Serve()
{
    std::uint64_t seen = 0;
    while (AwaitJob(seen))
    {
        seen = m_job.load();
        m_busy.fetch_add(1);
        if (m_open.load())
        {
            Work();
        }
        // The caller that closed the job and sleeps until the last helper is out.
        if ((1 == m_busy.fetch_sub(1)) && !m_open.load() && m_callerWaits.load())
        {
            Signal(m_signals->m_finished, false);
        }
    }
}

void ConversionWorkers::Work()
{
    for (;;)
    {
        const std::size_t item = m_next.fetch_add(1, std::memory_order_relaxed);
        if (item >= m_items)
        {
            return;
        }
        (*m_work)(item);
    }
}

} // namespace ODBC
} // namespace Orvex
