// Handle values, their reuse and validation, for the generated and the pointer registries.
#include "HandlesTestSupport.h"

#include "Driver/GeneratedHandleMap.h"
#include "Driver/HandleGenerator.h"
#include "Driver/PointerToHandleMap.h"
#include "Include/HandleHold.h"
#include "Support/ErrorException.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Orvex::ODBC;

namespace {

struct Thing : public ObjectWithHandle
{
    bool m_failOnSet = false;
    int m_handleSets = 0;

protected:
    void OnHandleSet() override
    {
        ++m_handleSets;
        if (m_failOnSet)
        {
            throw std::runtime_error("refused");
        }
    }
};

struct Other : public ObjectWithHandle
{
};

std::uintptr_t Value(SQLHANDLE in_handle)
{
    return reinterpret_cast<std::uintptr_t>(in_handle);
}

TEST(HandleRegistry, ReturnedValuesAreReusedOldestFirstBeforeNewOnes)
{
    HandleGenerator<void*> generator(1, 4294967295U);
    GeneratedHandleMap<Thing> map(&generator);
    Thing things[10];
    SQLHANDLE handles[7];
    for (int i = 0; i < 7; ++i)
    {
        handles[i] = map.GenerateHandle(&things[i]);
        EXPECT_EQ(static_cast<std::uintptr_t>(i + 1), Value(handles[i]));
        EXPECT_EQ(handles[i], things[i].GetHandle());
    }
    map.RemoveHandle(handles[2]);
    map.RemoveHandle(handles[4]);
    map.RemoveHandle(handles[3]);
    EXPECT_EQ(3u, Value(map.GenerateHandle(&things[7])));
    EXPECT_EQ(5u, Value(map.GenerateHandle(&things[8])));
    EXPECT_EQ(4u, Value(map.GenerateHandle(&things[9])));
    Thing last;
    EXPECT_EQ(8u, Value(map.GenerateHandle(&last)));
    EXPECT_EQ(&things[8], map.MapHandle(HandleGenerator<void*>::ToHandle(5)));
}

TEST(HandleRegistry, NeverIssuedWithdrawnAndForeignHandlesResolveToNothing)
{
    HandleGenerator<void*> generator(1, 4294967295U);
    GeneratedHandleMap<Thing> things(&generator);
    GeneratedHandleMap<Other> others(&generator);
    Thing thing;
    Other other;
    const SQLHANDLE thingHandle = things.GenerateHandle(&thing);
    const SQLHANDLE otherHandle = others.GenerateHandle(&other);
    EXPECT_NE(thingHandle, otherHandle);

    EXPECT_EQ(nullptr, things.MapHandle(otherHandle));
    EXPECT_EQ(nullptr, others.MapHandle(thingHandle));
    EXPECT_EQ(nullptr, things.MapHandle(nullptr));
    EXPECT_EQ(nullptr, things.MapHandle(HandleGenerator<void*>::ToHandle(1000)));
    EXPECT_EQ(nullptr, things.MapHandle(reinterpret_cast<SQLHANDLE>(&thing)));
    things.RemoveHandle(thingHandle);
    EXPECT_EQ(nullptr, things.MapHandle(thingHandle));
}

TEST(HandleRegistry, PointerRegistryTakesHandlesAtTheirWord)
{
    PointerToHandleMap<Thing> map;
    Thing thing;
    const SQLHANDLE handle = map.GenerateHandle(&thing);
    EXPECT_EQ(static_cast<void*>(&thing), handle);
    EXPECT_EQ(&thing, map.MapHandle(handle));
    map.RemoveHandle(handle);
    EXPECT_EQ(&thing, map.MapHandle(handle));
    EXPECT_EQ(nullptr, map.MapHandle(nullptr));
}

TEST(HandleRegistry, FailedRegistrationLeavesTheValueFreeAndTheEntryEmpty)
{
    HandleGenerator<void*> generator(1, 4294967295U);
    GeneratedHandleMap<Thing> map(&generator);
    Thing refusing;
    refusing.m_failOnSet = true;
    EXPECT_THROW(map.GenerateHandle(&refusing), std::runtime_error);
    EXPECT_EQ(nullptr, map.MapHandle(HandleGenerator<void*>::ToHandle(1)));
    Thing next;
    EXPECT_EQ(1u, Value(map.GenerateHandle(&next)));
}

TEST(HandleRegistry, ExhaustedGeneratorRaisesTooManyHandles)
{
    HandleGenerator<void*> generator(1, 3);
    GeneratedHandleMap<Thing> map(&generator);
    Thing things[4];
    for (int i = 0; i < 3; ++i)
    {
        map.GenerateHandle(&things[i]);
    }
    try
    {
        map.GenerateHandle(&things[3]);
        FAIL() << "no error";
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        EXPECT_EQ(Orvex::Support::DIAG_TOO_MANY_HANDLES, e.GetStateKey());
        EXPECT_EQ("TooManyHandles", e.GetMessageKeyOrText().GetAsUTF8());
    }
    map.RemoveHandle(HandleGenerator<void*>::ToHandle(2));
    EXPECT_EQ(2u, Value(map.GenerateHandle(&things[3])));
}

TEST(HandleRegistry, InvalidHandleValueCannotBeSet)
{
    Thing thing;
    EXPECT_THROW(thing.SetHandle(ObjectWithHandle::InvalidHandleValue()), std::runtime_error);
    EXPECT_EQ(0, thing.m_handleSets);
}

// Calls counted on the objects the registries resolve, refused once a release marked the object.
struct RegistryKind
{
    const char* m_name;
    std::function<std::unique_ptr<HandleMap<Thing>>(HandleGenerator<void*>&)> m_make;
};

const RegistryKind REGISTRIES[] = {
    {"generated", [](HandleGenerator<void*>& g) { return std::unique_ptr<HandleMap<Thing>>(new GeneratedHandleMap<Thing>(&g)); }},
    {"pointer", [](HandleGenerator<void*>&) { return std::unique_ptr<HandleMap<Thing>>(new PointerToHandleMap<Thing>()); }},
};

TEST(HandleCalls, CountedUntilTheHoldGoesAndRefusedWhileAReleaseMarksTheObject)
{
    for (const RegistryKind& kind : REGISTRIES)
    {
        SCOPED_TRACE(kind.m_name);
        HandleGenerator<void*> generator(1, 4294967295U);
        std::unique_ptr<HandleMap<Thing>> map = kind.m_make(generator);
        Thing thing;
        const SQLHANDLE handle = map->GenerateHandle(&thing);
        {
            HandleHold first;
            HandleHold second;
            EXPECT_EQ(&thing, map->EnterCall(handle, first));
            EXPECT_EQ(&thing, map->EnterCall(handle, second));
            EXPECT_EQ(static_cast<ObjectWithHandle*>(&thing), first.Get());
            EXPECT_EQ(2u, thing.GetCallCount());
        }
        EXPECT_EQ(0u, thing.GetCallCount());

        EXPECT_TRUE(thing.BeginRelease());
        EXPECT_FALSE(thing.BeginRelease());
        HandleHold refused;
        EXPECT_EQ(nullptr, map->EnterCall(handle, refused));
        EXPECT_EQ(nullptr, refused.Get());
        EXPECT_EQ(0u, thing.GetCallCount());
        thing.EndRelease();
        EXPECT_TRUE(thing.IsReleasing());
        thing.EndRelease();
        EXPECT_FALSE(thing.IsReleasing());
        HandleHold again;
        EXPECT_EQ(&thing, map->EnterCall(handle, again));
        HandleHold none;
        EXPECT_EQ(nullptr, map->EnterCall(nullptr, none));
    }
}

// The findings of a forked process, one bit of its exit code each, which the parent reports.
int ForkedFindings(const std::function<int()>& in_child)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (0 == child)
    {
        _exit(in_child());
    }
    if (child < 0)
    {
        return -1;
    }
    int status = 0;
    if ((child != waitpid(child, &status, 0)) || !WIFEXITED(status))
    {
        return -2;
    }
    return WEXITSTATUS(status);
}

// Objects made before a fork are inherited in the child and in the child's child, the child's own
// ones in its child alone, none in the parent; an abandoned one is refused by the registry, which
// the parent's copy still resolves.
TEST(HandleCalls, AForkedProcessTellsInheritedObjectsAndAbandonedOnesAreRefused)
{
    for (const RegistryKind& kind : REGISTRIES)
    {
        SCOPED_TRACE(kind.m_name);
        HandleGenerator<void*> generator(1, 4294967295U);
        std::unique_ptr<HandleMap<Thing>> map = kind.m_make(generator);
        Thing before;
        const SQLHANDLE handle = map->GenerateHandle(&before);
        EXPECT_FALSE(before.IsInherited());
        const int findings = ForkedFindings([&]() {
            int failed = 0;
            Thing own;
            failed |= before.IsInherited() ? 0 : 1;
            failed |= own.IsInherited() ? 2 : 0;
            {
                HandleHold hold;
                failed |= (&before == map->EnterCall(handle, hold)) ? 0 : 4;
            }
            before.Abandon();
            HandleHold refused;
            failed |= (nullptr == map->EnterCall(handle, refused)) ? 0 : 8;
            failed |= before.IsReleasing() ? 0 : 16;
            const int grandchild = ForkedFindings([&]() { return (before.IsInherited() && own.IsInherited()) ? 0 : 1; });
            failed |= (0 == grandchild) ? 0 : 32;
            return failed;
        });
        EXPECT_EQ(0, findings);
        EXPECT_FALSE(before.IsInherited());
        EXPECT_FALSE(before.IsReleasing());
        HandleHold hold;
        EXPECT_EQ(&before, map->EnterCall(handle, hold));
    }
}

TEST(HandleCalls, AReleaseWaitsForTheCallsOfOtherThreadsOnly)
{
    Thing thing;
    std::unique_ptr<HandleHold> other(new HandleHold());
    ASSERT_TRUE(thing.EnterCall());
    other->Adopt(&thing);
    std::atomic<bool> marked{false};
    std::atomic<bool> left{false};
    std::atomic<bool> sawLeft{false};
    std::atomic<unsigned> countAfter{99};
    // The releasing thread's own call is not waited for (else it would wait for itself); the other
    // thread's call is.
    std::thread releaser([&] {
        HandleHold own;
        if (!thing.EnterCall())
        {
            return;
        }
        own.Adopt(&thing);
        marked = own.BeginRelease();
        thing.WaitForCallsToLeave();
        sawLeft = left.load();
        countAfter = thing.GetCallCount();
    });
    while (!marked.load())
    {
        std::this_thread::yield();
    }
    left = true;
    other.reset();
    releaser.join();
    EXPECT_TRUE(sawLeft.load());
    EXPECT_EQ(1u, countAfter.load());
    EXPECT_FALSE(thing.IsReleasing());
    EXPECT_EQ(0u, thing.GetCallCount());
}

TEST(HandleCalls, TheReleasingHoldGivesTheMarkBackOrIsEmptiedByTheDestruction)
{
    // A release that does not destroy the object: calls enter again afterwards.
    Thing kept;
    {
        HandleHold hold;
        ASSERT_TRUE(kept.EnterCall());
        hold.Adopt(&kept);
        ASSERT_TRUE(hold.BeginRelease());
        EXPECT_FALSE(hold.BeginRelease());
        EXPECT_FALSE(kept.EnterCall());
    }
    EXPECT_FALSE(kept.IsReleasing());
    EXPECT_EQ(0u, kept.GetCallCount());

    // Another release came first: the hold marks nothing and leaves that mark alone.
    {
        HandleHold hold;
        ASSERT_TRUE(kept.EnterCall());
        hold.Adopt(&kept);
        ASSERT_TRUE(kept.BeginRelease());
        EXPECT_FALSE(hold.BeginRelease());
    }
    EXPECT_TRUE(kept.IsReleasing());
    kept.EndRelease();

    // The release destroys the object: the hold is emptied and touches nothing afterwards.
    HandleHold hold;
    Thing* destroyed = new Thing();
    ASSERT_TRUE(destroyed->EnterCall());
    hold.Adopt(destroyed);
    ASSERT_TRUE(hold.BeginRelease());
    destroyed->WaitForCallsToLeave();
    delete destroyed;
    EXPECT_EQ(nullptr, hold.Get());
}

// Threads look the handle up again and again while another releases and destroys the object: each
// lookup finds the object with its call counted, or nothing; none touches it after its destruction
// (the sanitizer builds see that).
TEST(HandleCalls, LookupsRacingTheReleaseFindTheObjectOrNothing)
{
    HandleGenerator<void*> generator(1, 4294967295U);
    GeneratedHandleMap<Thing> map(&generator);
    for (int round = 0; round < 50; ++round)
    {
        Thing* thing = new Thing();
        const SQLHANDLE handle = map.GenerateHandle(thing);
        std::atomic<int> started{0};
        std::atomic<long> found{0};
        std::vector<std::thread> callers;
        for (int i = 0; i < 3; ++i)
        {
            callers.emplace_back([&] {
                started.fetch_add(1);
                for (;;)
                {
                    HandleHold hold;
                    Thing* seen = map.EnterCall(handle, hold);
                    if (nullptr == seen)
                    {
                        return;
                    }
                    EXPECT_EQ(handle, seen->GetHandle());
                    found.fetch_add(1);
                }
            });
        }
        while (started.load() < 3)
        {
            std::this_thread::yield();
        }
        thing->BeginRelease();
        map.RemoveHandle(handle);
        thing->WaitForCallsToLeave();
        EXPECT_EQ(0u, thing->GetCallCount());
        delete thing;
        for (std::thread& caller : callers)
        {
            caller.join();
        }
    }
}

class DriverRegistry : public HandlesTest::HandlesFixture
{
};

TEST_F(DriverRegistry, WithValidationHandlesAreSmallNumbersAcrossKinds)
{
    m_configuration.Write({{"EnableODBCHandleValidation", "1"}});
    SQLHANDLE env = AllocEnvironment();
    EXPECT_EQ(1u, Value(env));
    SQLHANDLE dbc = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Env(env).SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc));
    EXPECT_EQ(2u, Value(dbc));

    Driver* driver = Driver::GetDriverUnchecked();
    EXPECT_EQ(nullptr, driver->m_statementHandleMap->MapHandle(dbc));
    EXPECT_EQ(nullptr, driver->GetEnvironment(dbc));
    EXPECT_EQ(nullptr, driver->m_connectionHandleMap->MapHandle(env));
    EXPECT_EQ(&Env(env), driver->GetEnvironment(env));

    ASSERT_EQ(SQL_SUCCESS, Env(env).SQLFreeHandle(SQL_HANDLE_DBC, dbc));
    EXPECT_EQ(nullptr, driver->m_connectionHandleMap->MapHandle(dbc));
    SQLHANDLE again = nullptr;
    ASSERT_EQ(SQL_SUCCESS, Env(env).SQLAllocHandle(SQL_HANDLE_DBC, env, &again));
    EXPECT_EQ(2u, Value(again));
}

TEST_F(DriverRegistry, FreeingANullOrStaleEnvironmentIsAnInvalidHandle)
{
    m_configuration.Write({{"EnableODBCHandleValidation", "1"}});
    SQLHANDLE env = AllocEnvironment();
    Orvex::Support::AutoPtr<Driver> owner;
    EXPECT_EQ(SQL_INVALID_HANDLE, Driver::GetDriverUnchecked()->FreeEnvironment(nullptr, owner));
    EXPECT_EQ(SQL_INVALID_HANDLE,
        Driver::GetDriverUnchecked()->FreeEnvironment(HandleGenerator<void*>::ToHandle(77), owner));
    EXPECT_TRUE(owner.IsNull());
    EXPECT_EQ(&Env(env), Driver::GetDriverUnchecked()->GetEnvironment(env));
}

} // namespace
