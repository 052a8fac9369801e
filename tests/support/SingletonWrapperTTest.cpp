/*
 * Walks a static slot that owns one object through empty, set, replaced and destroyed, counting
 * deletions on the way. Misuse raises a runtime_error whose text ends with the checked expression.
 */
#include "Support/SingletonWrapperT.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvex::Support;
using testing::EndsWith;

namespace
{
    struct Slotted
    {
        explicit Slotted(int in_id) : m_id(in_id)
        {
        }

        virtual ~Slotted()
        {
            ++s_deleted;
        }

        int m_id;
        static int s_deleted;
    };

    int Slotted::s_deleted = 0;

    typedef SingletonWrapperT<Slotted> Slot;

    std::string AssertionText(void (*in_call)())
    {
        try
        {
            in_call();
        }
        catch (const std::runtime_error& e)
        {
            return e.what();
        }
        // Matches neither expected ending, so a missing assertion fails the test.
        return "no exception";
    }
}

TEST(SingletonWrapperTTest, SlotLifecycle)
{
    // The counter is static and would carry over when the test is repeated in one process.
    Slotted::s_deleted = 0;
    EXPECT_FALSE(Slot::HasInstance());
    EXPECT_THAT(AssertionText([]() { Slot::GetInstance(); }), EndsWith(": s_instance"));
    EXPECT_THAT(AssertionText([]() { Slot::SetInstance(nullptr); }), EndsWith(": in_instance"));

    Slot::SetInstance(new Slotted(1));
    EXPECT_EQ(1, Slot::GetInstance().m_id);

    // Setting a second object deletes the first.
    Slot::SetInstance(new Slotted(2));
    EXPECT_EQ(1, Slotted::s_deleted);
    EXPECT_EQ(2, Slot::GetInstance().m_id);

    Slot::DestroyInstance();
    EXPECT_EQ(2, Slotted::s_deleted);
    EXPECT_FALSE(Slot::HasInstance());
    // Destroying an empty slot deletes nothing more.
    Slot::DestroyInstance();
    EXPECT_EQ(2, Slotted::s_deleted);
}
