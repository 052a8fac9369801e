/*
 * Checks a holder that creates its object on first request under a lock, using small subclasses
 * whose creation hook returns a Counted object. Counted keeps one static tally of live objects,
 * and the fixture compares it with zero after each test, so a leaked or twice deleted object fails
 * the test that caused it. Flags on the holder slow the hook down or make it return null, and must
 * be set before the call they are meant to influence. Because the tally is shared, the tests
 * depend on running one after another within a process.
 */
#include "Support/NonDeleter.h"
#include "Support/ThreadSafeLazy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Orvex::Support;
using testing::EndsWith;

namespace
{
    struct Counted
    {
        explicit Counted(int in_value = 0) : m_value(in_value)
        {
            ++s_live;
        }

        ~Counted()
        {
            --s_live;
        }

        int m_value;
        static std::atomic<int> s_live;
    };

    std::atomic<int> Counted::s_live{0};

    template <class TDeallocator>
    class CountingHolderT : public ThreadSafeLazy<Counted, CountingHolderT<TDeallocator>, TDeallocator>
    {
    public:
        std::atomic<int> m_creations{0};
        std::atomic<bool> m_returnNull{false};
        std::atomic<bool> m_slowCreation{false};

    protected:
        Counted* DoCreateInstance() override
        {
            // Counting comes before the null decision, so a failed attempt counts too. The new
            // object's value is therefore the number of the attempt that made it: one null
            // followed by one success gives 2.
            ++m_creations;
            if (m_slowCreation)
            {
                // Lets the other callers pile up on the holder's lock.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return m_returnNull ? nullptr : new Counted(m_creations);
        }
    };

    typedef CountingHolderT<AutoPtr_DefaultDeallocator> CountingHolder;

    struct Factory
    {
        int m_value;
    };

    class CreatorHolder : public ThreadSafeLazy<Counted, CreatorHolder, AutoPtr_DefaultDeallocator, Factory>
    {
    protected:
        Counted* DoCreateInstance(const Factory* in_factory) override
        {
            return new Counted(in_factory->m_value);
        }
    };

    // Overrides neither hook, so both forms of GetInstance end in the base class's assertion.
    class HooklessHolder : public ThreadSafeLazy<Counted, HooklessHolder, AutoPtr_DefaultDeallocator, Factory>
    {
    };

    class ThreadSafeLazyTest : public testing::Test
    {
    protected:
        // Runs after the locals of the test body are gone, so holders and taken pointers have
        // already released their objects.
        void TearDown() override
        {
            EXPECT_EQ(0, Counted::s_live.load());
        }
    };

    // Returns a fixed text when nothing is thrown, which makes the suffix matchers fail with a
    // readable message. Exceptions not derived from std::runtime_error pass through.
    template <class F>
    std::string AssertionText(F in_call)
    {
        try
        {
            in_call();
        }
        catch (const std::runtime_error& e)
        {
            return e.what();
        }
        return "no exception";
    }
}

TEST_F(ThreadSafeLazyTest, ConcurrentFirstCallsCreateOnce)
{
    CountingHolder holder;
    holder.m_slowCreation = true;
    std::atomic<bool> go{false};
    // Sized before any thread starts: each thread writes only its own element, so the vector needs
    // no lock.
    std::vector<Counted*> seen(20, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        threads.emplace_back([&, i]() {
            // Threads spin here until all have been launched, so that their first calls overlap.
            while (!go)
            {
                std::this_thread::yield();
            }
            seen[i] = holder.GetInstance();
        });
    }
    go = true;
    for (std::thread& thread : threads)
    {
        thread.join();
    }

    EXPECT_EQ(1, holder.m_creations.load());
    ASSERT_NE(nullptr, seen[0]);
    for (Counted* instance : seen)
    {
        EXPECT_EQ(seen[0], instance);
    }
    // The unlocked getter is used only after every thread has been joined.
    EXPECT_EQ(seen[0], holder.GetInstanceUnlocked());
}

TEST_F(ThreadSafeLazyTest, NullFromTheHookIsRetriedByTheNextCall)
{
    CountingHolder holder;
    holder.m_returnNull = true;
    EXPECT_THAT(AssertionText([&]() { holder.GetInstance(); }), EndsWith(": result"));
    EXPECT_FALSE(holder.HasInstance());

    holder.m_returnNull = false;
    // The null attempt was number 1, so the retry yields 2.
    EXPECT_EQ(2, holder.GetInstance()->m_value);
    EXPECT_EQ(2, holder.m_creations.load());
}

TEST_F(ThreadSafeLazyTest, DestroyTakeAndRecreate)
{
    CountingHolder holder;
    EXPECT_THAT(AssertionText([&]() { holder.GetInstanceUnlocked(); }), EndsWith(": result"));
    // Destroying before anything was created is accepted and changes nothing.
    holder.DestroyInstance();
    EXPECT_FALSE(holder.HasInstance());

    holder.GetInstance();
    holder.DestroyInstance();
    EXPECT_EQ(0, Counted::s_live.load());
    EXPECT_FALSE(holder.HasInstance());

    EXPECT_EQ(2, holder.GetInstance()->m_value);
    // Ownership moves to the returned pointer: the holder is empty while one object stays alive
    // until the pointer leaves scope.
    CountingHolder::InstancePtr taken = holder.TakeInstance();
    ASSERT_FALSE(taken.IsNull());
    EXPECT_EQ(2, taken->m_value);
    EXPECT_FALSE(holder.HasInstance());
    EXPECT_EQ(1, Counted::s_live.load());
}

TEST_F(ThreadSafeLazyTest, DestructionFreesThroughTheDeallocator)
{
    {
        CountingHolder holder;
        holder.GetInstance();
    }
    EXPECT_EQ(0, Counted::s_live.load());

    Counted* survivor = nullptr;
    {
        CountingHolderT<NonDeleter> holder;
        survivor = holder.GetInstance();
    }
    EXPECT_EQ(1, Counted::s_live.load());
    // NonDeleter left the object alive, so the test must delete it or TearDown would count 1.
    delete survivor;
}

TEST_F(ThreadSafeLazyTest, CreatorFormAndMissingHooks)
{
    CreatorHolder holder;
    const Factory factory{42};
    EXPECT_EQ(42, holder.GetInstance(&factory)->m_value);
    // Once the instance exists, the form without a creator returns it, although this class has no
    // hook for that form.
    EXPECT_EQ(holder.GetInstance(&factory), holder.GetInstance());

    HooklessHolder hookless;
    EXPECT_THAT(
        AssertionText([&]() { hookless.GetInstance(); }),
        EndsWith(": Implement DoCreateInstance() in your ThreadSafeLazy subclass"));
    EXPECT_THAT(
        AssertionText([&]() { hookless.GetInstance(&factory); }),
        EndsWith(": Implement DoCreateInstance(const TConcreteCreator*) in your ThreadSafeLazy subclass"));
}
