// A query's time limit counts from the start of the call that runs it, a login's from when it is
// set; a call's start is its outermost one.
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "Support/CallStart.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using Orvex::Support::CallStart;
using Orvex::Vantu::CorvantaApi::V3::VTransferDeadline;

namespace {

// Long enough to tell the two starting points apart: with a limit of 2 seconds, 1600 ms is the
// line between them.
const auto SPENT = std::chrono::milliseconds(400);

TEST(TransferDeadline, AQueryGetsWhatTheCallHasLeftAndALoginItsWholeTime)
{
    struct Case
    {
        const char* m_label;
        VTransferDeadline::Kind m_kind;
        bool m_inCall;
        bool m_countsFromTheCall;
    };
    const Case cases[] = {
        {"query in a call", VTransferDeadline::QUERY, true, true},
        {"query outside a call", VTransferDeadline::QUERY, false, false},
        {"login in a call", VTransferDeadline::LOGIN, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        std::int64_t remaining = 0;
        {
            // A null pointer leaves the row outside a call. The scope lives until the block ends,
            // after the limit declared below it is gone.
            std::unique_ptr<CallStart::Scope> call(c.m_inCall ? new CallStart::Scope() : nullptr);
            std::this_thread::sleep_for(SPENT);
            // Set after the sleep, so the time already spent shows only if the limit counts back
            // to the call's start. The 2 is in seconds, as the bounds of 2000 ms show.
            const VTransferDeadline::Scope limit(c.m_kind, 2);
            ASSERT_NE(nullptr, VTransferDeadline::Current());
            remaining = VTransferDeadline::Current()->RemainingMs();
        }
        EXPECT_EQ(nullptr, VTransferDeadline::Current());
        EXPECT_GT(remaining, 0);
        if (c.m_countsFromTheCall)
        {
            // sleep_for never returns early, so this bound holds however slow the machine is; the
            // other one gives way only if setting and reading the limit take 400 ms.
            EXPECT_LE(remaining, 2000 - SPENT.count());
        }
        else
        {
            EXPECT_GT(remaining, 2000 - SPENT.count());
        }
    }
}

TEST(TransferDeadline, ALimitTheCallHasSpentHasExpiredAtOnce)
{
    const CallStart::Scope call;
    const auto start = CallStart::Get();
    // Longer than the 1 second limit, so nothing is left when it is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    {
        // A nested call keeps the outer start.
        const CallStart::Scope inner;
        EXPECT_EQ(start, CallStart::Get());
        const VTransferDeadline::Scope limit(VTransferDeadline::QUERY, 1);
        ASSERT_NE(nullptr, VTransferDeadline::Current());
        EXPECT_TRUE(VTransferDeadline::Current()->HasExpired());
        EXPECT_THROW(VTransferDeadline::Check(), Orvex::Support::ErrorException);
    }
    // Ending the nested call must not clear or move the outer start.
    EXPECT_EQ(start, CallStart::Get());
}

} // namespace
