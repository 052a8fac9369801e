#ifndef ORVEX_TESTS_TESTSYNC_H
#define ORVEX_TESTS_TESTSYNC_H

// Small helpers for the synchronisation tests, built on the standard library so that they do not
// depend on the classes under test.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace OrvexTest
{
    /// Polls in_condition until it holds; false when it did not within 30 seconds (a hang guard,
    /// not a timing assertion).
    inline bool Eventually(const std::function<bool()>& in_condition)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!in_condition())
        {
            if (std::chrono::steady_clock::now() > giveUp)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// Threads arrive and wait until the gate opens; the test can wait for a number of arrivals.
    class Gate
    {
    public:
        void ArriveAndWait()
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_arrivals;
            m_changed.notify_all();
            m_changed.wait(lock, [this]() { return m_isOpen; });
        }

        /// False when fewer arrived within the hang guard's time.
        bool WaitForArrivals(int in_count)
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            return m_changed.wait_for(lock, std::chrono::seconds(30), [this, in_count]() {
                return m_arrivals >= in_count;
            });
        }

        void Open()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_isOpen = true;
            m_changed.notify_all();
        }

        int Arrivals()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_arrivals;
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_changed;
        int m_arrivals = 0;
        bool m_isOpen = false;
    };
}

#endif
