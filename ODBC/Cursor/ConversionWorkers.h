// A few threads that share the items of one job with the calling thread: each item runs on one
// thread, and the call returns when every item is done. The process has one set, which one job at
// a time uses.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvex {
namespace ODBC {

class ConversionWorkers
{
public:
    // in_helpers threads beside the caller's.
    explicit ConversionWorkers(unsigned in_helpers);
    ConversionWorkers(const ConversionWorkers&) = delete;
    ConversionWorkers& operator=(const ConversionWorkers&) = delete;
    ~ConversionWorkers();

    // Helpers for this process: one fewer than the hardware threads it may run on, at most seven,
    // and none on two or fewer.
    static unsigned DefaultHelpers();
    // The process's set, made on the first call; null where it would have no helpers.
    static ConversionWorkers* Shared();

    unsigned GetHelperCount() const { return static_cast<unsigned>(m_threads.size()); }

    // Runs in_work(i) for every i below in_items and gives true; false, having run nothing, while
    // another job runs, without helpers, and in a process forked from the one that made them.
    // in_work must not throw.
    bool TryRun(std::size_t in_items, const std::function<void(std::size_t)>& in_work);

private:
    void Run(std::size_t in_items, const std::function<void(std::size_t)>& in_work);
    void Serve();
    // Waits for a job after in_seen: spins a few microseconds, then sleeps. False when the set
    // stops.
    bool AwaitJob(std::uint64_t in_seen);
    // Wakes the waiters of a condition after a change of the atomic state it waits on.
    void Signal(std::condition_variable& io_condition, bool in_all);
    // Takes items of the current job until none is left.
    void Work();

    // On the heap, so that a forked copy can leave them be: the parent's helpers wait on them.
    struct Signals
    {
        std::mutex m_lock;
        std::condition_variable m_wake;
        std::condition_variable m_finished;
    };
    std::unique_ptr<Signals> m_signals;
    // The job: set before m_open is; read by a helper only after it joined and saw m_open.
    const std::function<void(std::size_t)>* m_work;
    std::size_t m_items;
    std::atomic<std::size_t> m_next;
    std::atomic<std::uint64_t> m_job;
    // The helpers in the job, and whether it takes more: until the caller has run out of items.
    // A helper counts itself in before it looks at m_open, so the caller, which closes the job
    // before it waits for the count to fall to zero, never misses one.
    std::atomic<unsigned> m_busy;
    std::atomic<bool> m_open;
    // Helpers asleep on m_wake, and whether the caller sleeps on m_finished: only then does the
    // other side take the lock to wake them.
    std::atomic<unsigned> m_sleepers;
    std::atomic<bool> m_callerWaits;
    std::atomic<bool> m_stop;
    std::vector<std::thread> m_threads;
    // Whether a job holds the set; taken and given back by any thread, the job's own included.
    std::atomic<bool> m_running;
    const long m_process;
};

} // namespace ODBC
} // namespace Orvex
