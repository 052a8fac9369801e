// A few threads that share the items of one job with the calling thread: each item runs on one
// thread, and the call returns when every item is done.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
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

    // Helpers for this machine: one fewer than its hardware threads, at most three.
    static unsigned DefaultHelpers();

    unsigned GetHelperCount() const { return static_cast<unsigned>(m_threads.size()); }

    // Runs in_work(i) for every i below in_items; in_work must not throw.
    void Run(std::size_t in_items, const std::function<void(std::size_t)>& in_work);

private:
    void Serve();
    // Takes items of the current job until none is left.
    void Work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    // The job: set under m_lock before a new job number is; read by the helpers after they saw it.
    const std::function<void(std::size_t)>* m_work;
    std::size_t m_items;
    std::atomic<std::size_t> m_next;
    std::uint64_t m_job;
    unsigned m_busy;
    bool m_stop;
    std::vector<std::thread> m_threads;
};

} // namespace ODBC
} // namespace Orvex
