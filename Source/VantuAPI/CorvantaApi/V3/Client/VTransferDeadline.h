// The time limit of a call made on one thread (a connect bounded by SQL_ATTR_LOGIN_TIMEOUT, an
// execution bounded by SQL_ATTR_QUERY_TIMEOUT): while a scope lives, every exchange the thread
// makes ends by the deadline, waits between attempts stop at it, and what would start after it
// fails with HYT00.
#pragma once

#include <chrono>
#include <cstdint>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VTransferDeadline
{
public:
    enum Kind
    {
        LOGIN,
        QUERY
    };

    // Sets the calling thread's deadline in seconds (0: no limit) until it ends, counted from now
    // for a login and from the start of the thread's call for a query; an earlier deadline of an
    // outer scope stays in force.
    class Scope
    {
    public:
        Scope(Kind in_kind, std::uint32_t in_seconds);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const VTransferDeadline* m_previous;
        VTransferDeadline* m_own;
    };

    // Lifts the calling thread's deadline until it ends (for the exchange that stops a job after
    // the deadline has passed).
    class Lifted
    {
    public:
        Lifted();
        ~Lifted();
        Lifted(const Lifted&) = delete;
        Lifted& operator=(const Lifted&) = delete;

    private:
        const VTransferDeadline* m_previous;
    };

    // The calling thread's deadline; null when none.
    static const VTransferDeadline* Current();

    // Milliseconds left, at least 0.
    std::int64_t RemainingMs() const;

    bool HasExpired() const { return 0 == RemainingMs(); }

    // HYT00: the login or query time-out of the given seconds expired.
    [[noreturn]] void ThrowExpired() const;

    // Throws when the calling thread's deadline has passed.
    static void Check();

    // A wait shortened to the calling thread's deadline.
    static std::int64_t Clamp(std::int64_t in_waitMs);

    // The time limit of a transfer whose own limit is given (0 or less: none), shortened to the
    // rest of the calling thread's deadline; out_byDeadline tells whether the deadline set it.
    // Throws when the deadline has passed.
    static std::int64_t TransferLimitMs(std::int64_t in_ownMs, bool& out_byDeadline);

private:
    VTransferDeadline(Kind in_kind, std::uint32_t in_seconds);

    Kind m_kind;
    std::uint32_t m_seconds;
    std::chrono::steady_clock::time_point m_end;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
