/*
 * Checks the ownership rules of the smart pointers and owning containers by counting objects. Most
 * test objects raise a counter in the test when built and lower it when destroyed, so a leak
 * leaves it too high and an early delete too low. Hooked counts final releases instead, which
 * shows that the last reference is given up exactly once. Misuse of the reference counts is
 * checked in death tests by the text of the assertion that fires.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"
#include "Support/AutoVector.h"
#include "Support/SharedPtr.h"
#include "Support/UnsafeSharedObject.h"

using namespace Orvex::Support;

namespace {

// Counts live instances.
struct Tracked
{
    explicit Tracked(int& io_live) : m_live(io_live) { ++m_live; }
    // Virtual, so that deleting through a Tracked pointer also destroys a derived object properly.
    virtual ~Tracked() { --m_live; }
    // Refers to a variable of the test, which must outlive every object that counts in it.
    int& m_live;
};

struct Shared : ThreadSafeSharedObject, Tracked
{
    explicit Shared(int& io_live) : Tracked(io_live) {}
};

struct Hooked : ThreadSafeSharedObject
{
    explicit Hooked(int& io_finalReleases) : m_finalReleases(io_finalReleases) {}
    // Takes over the last step of the object's life, so it must delete the object itself;
    // otherwise the object would leak after its final release.
    void OnFinalRelease() override
    {
        ++m_finalReleases;
        delete this;
    }
    int& m_finalReleases;
};

struct Local : UnsafeSharedObject, Tracked
{
    explicit Local(int& io_live) : Tracked(io_live) {}
};

// A key whose copy can be made to fail.
struct FragileKey
{
    FragileKey(int in_value, bool in_failCopy) : m_value(in_value), m_failCopy(in_failCopy) {}
    // Only copying can throw. The constructor taking values does not, so a test can build the key
    // and have the failure happen inside the map.
    FragileKey(const FragileKey& in_other) : m_value(in_other.m_value), m_failCopy(in_other.m_failCopy)
    {
        if (m_failCopy)
        {
            throw std::runtime_error("copy failed");
        }
    }
    bool operator<(const FragileKey& in_other) const { return m_value < in_other.m_value; }
    int m_value;
    bool m_failCopy;
};

}

TEST(SharedPtr, CountsReferences)
{
    int live = 0;
    {
        SharedPtr<Shared> first(new Shared(live));
        EXPECT_TRUE(first->HasReferences());
        {
            SharedPtr<Shared> second = first;
            SharedPtr<Shared>& same = first;
            first = same;                                    // self-assignment keeps it
            // Wrapping the raw pointer again is fine because the count lives in the object: it
            // goes from 2 to 3 for the temporary and back to 2 after the assignment.
            second = SharedPtr<Shared>(first.Get());         // the same object keeps it
            // Count drops from 2 to 1, so second alone keeps the object alive until the inner
            // scope ends.
            first.Reset();
            EXPECT_EQ(1, live);
            EXPECT_TRUE(first.IsNull());
        }
        EXPECT_EQ(0, live);
    }
    // Copying and assigning null pointers must work with no object to count on.
    SharedPtr<Shared> empty;
    SharedPtr<Shared> alsoEmpty(empty);
    empty = alsoEmpty;
    EXPECT_TRUE(empty.IsNull());

    int finalReleases = 0;
    {
        SharedPtr<Hooked> a(new Hooked(finalReleases));
        // Shares one count with a through the base type. Moving a hands over its reference, so two
        // remain; moved is destroyed before base, and the final release through the base pointer
        // still has to reach the override in Hooked.
        SharedPtr<ThreadSafeSharedObject> base(a);
        SharedPtr<Hooked> moved(std::move(a));
        EXPECT_TRUE(a.IsNull());
    }
    EXPECT_EQ(1, finalReleases);

    // Exactly one of many threads releases the last reference.
    {
        SharedPtr<Hooked> shared(new Hooked(finalReleases));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
        {
            // Capturing by value gives each thread a reference of its own. The 4 threads make
            // 40000 copies between them, so a count that is not atomic would probably drift.
            threads.emplace_back([shared] {
                for (int i = 0; i < 10000; ++i)
                {
                    SharedPtr<Hooked> copy(shared);
                }
            });
        }
        for (std::thread& thread : threads)
        {
            thread.join();
        }
    }
    // One final release comes from the block with the moved pointer and one from the threads.
    EXPECT_EQ(2, finalReleases);

    int localLive = 0;
    Local* local = new Local(localLive);
    // A new object starts with no references: two calls of Retain make 2, the first Release leaves
    // 1 and the second deletes the object.
    local->Retain();
    local->Retain();
    local->Release();
    EXPECT_EQ(1, localLive);
    local->Release();
    EXPECT_EQ(0, localLive);
}

// EXPECT_DEATH runs each block in a child process, so nothing it leaks or counts reaches this one.
// In the patterns the parentheses and the plus are escaped, and (.|\n)* spans the lines between
// the caller and the assertion.
TEST(SharedPtrDeathTest, BrokenCountsAbort)
{
    int live = 0;
    // 4294967295 is the largest 32-bit count; one more Retain wraps it to 0, which would make a
    // used object look unreferenced.
    EXPECT_DEATH(
        {
            Shared* object = new Shared(live);
            object->OverrideInitialReferenceCount(4294967295u);
            object->Retain();
        },
        "called from Retain\\(\\)(.|\n)*Assertion Failed: m_refCount.fetch_add\\(1u, std::memory_order_relaxed\\) \\+ 1 != 0");
    EXPECT_DEATH(
        {
            Shared* object = new Shared(live);
            new SharedPtr<Shared>(object);      // never released: the delete below must abort
            delete object;
        },
        "called from ~ThreadSafeSharedObject\\(\\)(.|\n)*Assertion Failed: !m_refCount.load\\(std::memory_order_relaxed\\)");
    // The initial count may be set only while nobody holds a reference, and keep already holds
    // one.
    EXPECT_DEATH(
        {
            SharedPtr<Shared> keep(new Shared(live));
            keep->OverrideInitialReferenceCount(1);
        },
        "Assertion Failed: !HasReferences\\(\\)");
    EXPECT_DEATH(
        {
            Local* object = new Local(live);
            object->Retain();
            delete object;
        },
        "Assertion Failed: !m_refCount");
}

TEST(AutoPtr, TransferLeavesTheSourceNull)
{
    int live = 0;
    AutoPtr<Tracked> first(new Tracked(live));
    AutoPtr<Tracked> second(std::move(first));
    EXPECT_TRUE(first.IsNull());
    EXPECT_EQ(1, live);
    auto take = [](AutoPtr<Tracked> in_owned) { return in_owned.IsNull(); };
    // The parameter takes ownership by value and is destroyed with the call, which deletes the
    // object and brings live to 0.
    EXPECT_FALSE(take(std::move(second)));
    EXPECT_TRUE(second.IsNull());
    EXPECT_EQ(0, live);

    AutoPtr<Tracked> owner(new Tracked(live));
    // The object held before is deleted when a new one is attached, so live ends at 1 and not 2.
    owner.Attach(new Tracked(live));
    EXPECT_EQ(1, live);
    // Detach gives up the object without deleting it; raw must go back to an owner or it would
    // leak.
    Tracked* raw = owner.Detach();
    EXPECT_TRUE(owner.IsNull());
    EXPECT_EQ(1, live);
    owner = AutoPtr<Tracked>(raw);
    owner = nullptr;
    EXPECT_EQ(0, live);

    // A growing vector moves its owners.
    std::vector<AutoPtr<Tracked>> owners;
    // No room is reserved, so the vector reallocates as it grows. A move that left its source
    // owning would delete objects early and live would fall below 20.
    for (int i = 0; i < 20; ++i)
    {
        owners.push_back(AutoPtr<Tracked>(new Tracked(live)));
    }
    EXPECT_EQ(20, live);
    owners.clear();
    EXPECT_EQ(0, live);
}

TEST(AutoArrayPtr, TransferAndResize)
{
    AutoArrayPtr<int> array(4);
    for (int i = 0; i < 4; ++i)
    {
        array[i] = i + 1;
    }
    AutoArrayPtr<int> moved(std::move(array));
    EXPECT_TRUE(array.IsNull());
    EXPECT_EQ(0u, array.GetLength());
    ASSERT_EQ(4u, moved.GetLength());

    const int* before = moved.Get();
    moved.Resize(4, false);
    EXPECT_EQ(before, moved.Get());                     // same count: the array stays
    // With true the leading elements survive: 1 2 3 4 becomes 1 2, and growing to 3 afterwards
    // still keeps them. With false only the new length is checked.
    moved.Resize(2, true);
    ASSERT_EQ(2u, moved.GetLength());
    EXPECT_EQ(1, moved[0]);
    EXPECT_EQ(2, moved[1]);
    moved.Resize(3, true);
    EXPECT_EQ(2, moved[1]);
    moved.Resize(8, false);
    EXPECT_EQ(8u, moved.GetLength());

    AutoArrayPtr<int> none;
    none.Resize(0, true);
    // Resizing to zero still gives a non-null array, unlike the state after a move.
    EXPECT_FALSE(none.IsNull());
    int* raw = moved.Detach();
    EXPECT_EQ(0u, moved.GetLength());
    // A raw pointer carries no length, so the 8 must be given again when the array is adopted.
    AutoArrayPtr<int> adopted(raw, 8);
    std::vector<AutoArrayPtr<unsigned char>> buffers;
    for (int i = 0; i < 10; ++i)
    {
        buffers.emplace_back(16);
    }
}

TEST(AutoVector, OwnsItsElements)
{
    int live = 0;
    {
        AutoVector<Tracked> vector;
        std::vector<Tracked*> raw = { new Tracked(live), nullptr, new Tracked(live) };
        vector.TakeOwnership(raw.begin(), raw.end());
        // Clearing plain pointers deletes nothing; from here on the AutoVector is the only owner.
        raw.clear();
        vector.push_back(AutoPtr<Tracked>(new Tracked(live)));
        // The null keeps its slot, hence 4 elements but only 3 live objects.
        EXPECT_EQ(4u, vector.size());
        EXPECT_EQ(3, live);
        // Detach removes the slot as well as the ownership, so the size drops to 3 while all 3
        // objects stay alive until the caller deletes this one.
        Tracked* detached = vector.Detach(0);
        EXPECT_EQ(3, live);
        EXPECT_EQ(3u, vector.size());
        delete detached;
        EXPECT_EQ(2, live);
    }
    EXPECT_EQ(0, live);
}

TEST(AutoValueMap, OwnsItsValues)
{
    int live = 0;
    {
        AutoValueMap<std::string, Tracked> map;
        map.TakeOwnership("a", new Tracked(live));
        // A null value is still an entry, which is why the size is 2 with a single live object.
        map.TakeOwnership("b", nullptr);
        auto it = map.TakeOwnership("a", new Tracked(live));   // replaces and deletes the old value
        EXPECT_EQ("a", it->first);
        EXPECT_EQ(1, live);
        EXPECT_EQ(2u, map.size());
    }
    EXPECT_EQ(0, live);

    // A map of maps deletes the inner maps' values too.
    typedef AutoValueMap<std::string, Tracked> Inner;
    AutoValueMap<std::string, Inner> outer;
    Inner* inner = new Inner();
    inner->TakeOwnership("en-US", new Tracked(live));
    inner->TakeOwnership("de-DE", new Tracked(live));
    outer.TakeOwnership("ODBCMessages", inner);
    EXPECT_EQ(2, live);
    // Deleting the inner map runs its destructor, which deletes the two values in turn.
    outer.DeleteClear();
    EXPECT_EQ(0, live);
    EXPECT_TRUE(outer.empty());

    // A failed insertion deletes the value it was given.
    AutoValueMap<FragileKey, Tracked> fragile;
    // The value is already allocated when copying the key throws, and the caller has no pointer
    // left to free it with, so the map must.
    EXPECT_THROW(fragile.TakeOwnership(FragileKey(1, true), new Tracked(live)), std::runtime_error);
    EXPECT_EQ(0, live);
    EXPECT_TRUE(fragile.empty());
}
