// The threads that convert the columns of a row block: every item of a job runs once, one job at a
// time, and never in a forked process (which has none of the threads).
#include <gtest/gtest.h>

#include "Cursor/ConversionWorkers.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using Orvex::ODBC::ConversionWorkers;

TEST(ConversionWorkers, EveryItemRunsOnce)
{
    struct Case
    {
        unsigned helpers;
        std::size_t items;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 8}, Case{7, 1000}})
    {
        ConversionWorkers workers(c.helpers);
        ASSERT_EQ(c.helpers, workers.GetHelperCount());
        for (int job = 0; job < 50; ++job)
        {
            // Now and then the helpers fall asleep between jobs, or the caller waits long for the
            // helpers' last items.
            const bool pause = (0 == job % 7);
            if (pause)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            std::vector<std::atomic<int>> runs(c.items);
            std::vector<std::thread::id> threads(c.items);
            ASSERT_TRUE(workers.TryRun(c.items, [&](std::size_t in_item) {
                threads[in_item] = std::this_thread::get_id();
                runs[in_item].fetch_add(1);
                if (pause && (in_item + 1 == c.items))
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }));
            for (std::size_t i = 0; i < c.items; ++i)
            {
                ASSERT_EQ(1, runs[i].load()) << c.helpers << " helpers, item " << i << " of " << c.items;
                ASSERT_NE(std::thread::id(), threads[i]);
            }
        }
    }
}

TEST(ConversionWorkers, RunsNothingWithoutHelpersDuringAnotherJobOrAfterAFork)
{
    ConversionWorkers none(0);
    bool ran = false;
    EXPECT_FALSE(none.TryRun(3, [&](std::size_t) { ran = true; }));
    EXPECT_FALSE(ran);

    ConversionWorkers workers(2);
    std::atomic<int> inner(0);
    std::atomic<int> outer(0);
    EXPECT_TRUE(workers.TryRun(4, [&](std::size_t) {
        outer.fetch_add(1);
        if (workers.TryRun(1, [&](std::size_t) { inner.fetch_add(1); }))
        {
            inner.fetch_add(100);
        }
    }));
    EXPECT_EQ(4, outer.load());
    EXPECT_EQ(0, inner.load());

    // A set made and used here, which the forked process ends as its exit would.
    auto ended = std::make_unique<ConversionWorkers>(2);
    EXPECT_TRUE(ended->TryRun(8, [](std::size_t) {}));
    const pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (0 == child)
    {
        // The helpers stayed in the parent: a job here would wait for them forever, and so would
        // joining them.
        bool forkedRan = false;
        const bool taken = workers.TryRun(2, [&](std::size_t) { forkedRan = true; });
        ended.reset();
        ::_exit((taken || forkedRan) ? 1 : 0);
    }
    int status = 0;
    pid_t waited = 0;
    for (int i = 0; (i < 3000) && (0 == waited); ++i)
    {
        waited = ::waitpid(child, &status, WNOHANG);
        if (0 == waited)
        {
            ::usleep(10000);
        }
    }
    if (0 == waited)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the forked process did not end";
    }
    ASSERT_EQ(child, waited);
    EXPECT_TRUE(WIFEXITED(status) && (0 == WEXITSTATUS(status)));
    EXPECT_TRUE(workers.TryRun(1, [](std::size_t) {}));
    EXPECT_TRUE(ended->TryRun(1, [](std::size_t) {}));
}

TEST(ConversionWorkers, HelpersFollowTheProcessorsTheThreadMayRunOn)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(0, ::sched_getaffinity(0, sizeof(all), &all));
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &all))
        {
            cpus.push_back(cpu);
        }
    }
    struct Case
    {
        std::size_t cpus;
        unsigned helpers;
    };
    // Two processors leave none: the other one reads the pages.
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{3, 2}, Case{8, 7}, Case{9, 7}})
    {
        if (c.cpus > cpus.size())
        {
            continue;
        }
        unsigned helpers = 99;
        // On a thread of its own, whose affinity the case narrows.
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t i = 0; i < c.cpus; ++i)
            {
                CPU_SET(cpus[i], &some);
            }
            if (0 == ::pthread_setaffinity_np(::pthread_self(), sizeof(some), &some))
            {
                helpers = ConversionWorkers::DefaultHelpers();
            }
        }).join();
        EXPECT_EQ(c.helpers, helpers) << c.cpus << " processors";
    }
}
