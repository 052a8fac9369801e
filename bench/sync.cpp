// Costs of the synchronisation primitives and the thread pool on their hot paths.

#include "Support/ConditionVariable.h"
#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ReadSectionLock.h"
#include "Support/RWLock.h"
#include "Support/ThreadPool.h"
#include "Support/ThreadSafeLazy.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

using namespace Orvex::Support;

namespace
{
    struct Object
    {
        int m_value = 1;
    };

    // Supplies the object that the base class creates on demand, here at the first GetInstance
    // call.
    class Holder : public ThreadSafeLazy<Object, Holder>
    {
    protected:
        Object* DoCreateInstance() override
        {
            return new Object();
        }
    };

    void BM_CriticalSectionUncontended(benchmark::State& io_state)
    {
        CriticalSection section;
        for (auto _ : io_state)
        {
            // The lock is released at the end of the body, so one iteration is one uncontended
            // enter and leave. The memory clobber keeps the compiler from assuming that memory is
            // unchanged between the two.
            CriticalSectionLock lock(section);
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_CriticalSectionUncontended);

    void BM_ReadSectionUncontended(benchmark::State& io_state)
    {
        RWLock lock;
        for (auto _ : io_state)
        {
            // A single reader and no writer, so the cost is that of entering and leaving the
            // shared side without waiting.
            ReadSectionLock read(lock);
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_ReadSectionUncontended);

    // Once created, GetInstance is one atomic load.
    void BM_ThreadSafeLazyExistingInstance(benchmark::State& io_state)
    {
        Holder holder;
        // The first call creates the object outside the timed loop.
        holder.GetInstance();
        for (auto _ : io_state)
        {
            benchmark::DoNotOptimize(holder.GetInstance());
        }
    }
    BENCHMARK(BM_ThreadSafeLazyExistingInstance);

    // One round trip: this thread notifies, the partner answers.
    void BM_ConditionVariablePingPong(benchmark::State& io_state)
    {
        // The condition variable is also the lock: both threads lock it, and turn and done are
        // read and written only while it is held.
        ConditionVariable condition;
        int turn = 0;
        bool done = false;
        std::thread partner([&]() {
            CriticalSectionLock lock(condition);
            for (;;)
            {
                // The state is tested under the lock before and after each wait. A notification
                // sent before the partner began to wait is therefore not lost, and a wakeup
                // without cause just waits again.
                while ((1 != turn) && !done)
                {
                    condition.Wait();
                }
                // done is set only after the last round has been answered, so leaving here
                // abandons no turn.
                if (done)
                {
                    return;
                }
                turn = 0;
                condition.NotifyAll();
            }
        });
        for (auto _ : io_state)
        {
            CriticalSectionLock lock(condition);
            turn = 1;
            condition.NotifyAll();
            while (0 != turn)
            {
                // Waiting gives up the lock, without which the partner could not set turn back to
                // 0.
                condition.Wait();
            }
        }
        {
            // The inner scope releases the lock before the join. Joining while holding it would
            // block forever, as the partner needs the lock to see done and return.
            CriticalSectionLock lock(condition);
            done = true;
            condition.NotifyAll();
        }
        partner.join();
    }
    // Wall time is used because much of a round trip is spent blocked or in the partner, which
    // this thread's CPU time leaves out.
    BENCHMARK(BM_ConditionVariablePingPong)->UseRealTime();

    class EmptyTask : public ITask
    {
    public:
        void Run() override
        {
            // Different pool threads may run the task in different batches, so the count is
            // atomic. Relaxed order is enough for a counter that orders no other data.
            m_runs.fetch_add(1, std::memory_order_relaxed);
        }

        std::atomic<long> m_runs{0};
    };

    // Posts of empty tasks; the pool's last Stop, which drains the queue, is part of the batch.
    void BM_ThreadPoolPostAndDrain(benchmark::State& io_state)
    {
        const int batch = 1000;
        // The vector is sized once, as tasks holding an atomic can be neither copied nor moved.
        // The tasks are declared before the pool, so they outlive it.
        std::vector<EmptyTask> tasks(batch);
        for (auto _ : io_state)
        {
            // A new pool for each batch, so creating and ending its threads is part of the time,
            // spread over 1000 tasks.
            ThreadPool pool(static_cast<unsigned int>(io_state.range(0)));
            pool.Start();
            for (EmptyTask& task : tasks)
            {
                pool.PostTask(task);
            }
            pool.Stop();
        }
        // Every task posted ran, once a batch.
        for (const EmptyTask& task : tasks)
        {
            // Each counter must equal the number of batches: after 50 iterations it is 50. A lost
            // task and one that ran twice both fail the comparison.
            if (static_cast<long>(io_state.iterations()) != task.m_runs.load())
            {
                io_state.SkipWithError("a posted task did not run");
                break;
            }
        }
        io_state.SetItemsProcessed(io_state.iterations() * batch);
    }
    // The argument is the number of threads. Wall time is needed because the tasks run on the
    // pool's threads.
    BENCHMARK(BM_ThreadPoolPostAndDrain)->Arg(1)->Arg(4)->UseRealTime();
}

BENCHMARK_MAIN();
