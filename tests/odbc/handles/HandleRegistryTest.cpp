// Handle values, their reuse and validation, for the generated and the pointer registries.
#include "HandlesTestSupport.h"

#include "Driver/GeneratedHandleMap.h"
#include "Driver/HandleGenerator.h"
#include "Driver/PointerToHandleMap.h"
#include "Support/ErrorException.h"

#include <cstdint>
#include <stdexcept>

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
