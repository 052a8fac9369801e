/*
 * Keeps the calling thread's deadline in a thread-local pointer that Scope and Lifted replace and
 * put back when they end. They therefore have to end on the thread that made them, in reverse
 * order. The static methods read that pointer and impose no limit when it is null.
 */
#include "VTransferDeadline.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/CallStart.h"
#include "Support/ErrorException.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
thread_local const VTransferDeadline* t_current = nullptr;
} // namespace

// A query's limit counts from the start of the call that runs it: the call's wait for the
// connection has used part of it.
VTransferDeadline::VTransferDeadline(Kind in_kind, std::uint32_t in_seconds) :
    m_kind(in_kind),
    m_seconds(in_seconds),
    m_end(((QUERY == in_kind) ? CallStart::Get() : std::chrono::steady_clock::now()) + std::chrono::seconds(in_seconds))
{
}

VTransferDeadline::Scope::Scope(Kind in_kind, std::uint32_t in_seconds) : m_previous(t_current), m_own(nullptr)
{
    if (0 == in_seconds)
    {
        return;
    }
    m_own = new VTransferDeadline(in_kind, in_seconds);
    // The earlier end wins: inside a scope with 10 seconds left, a login scope of 30 seconds
    // changes nothing, while one of 5 takes over until it ends.
    if ((nullptr == m_previous) || (m_own->m_end < m_previous->m_end))
    {
        t_current = m_own;
    }
}

VTransferDeadline::Scope::~Scope()
{
    // Restored before the delete, so that t_current does not point to a freed deadline.
    t_current = m_previous;
    delete m_own;
}

VTransferDeadline::Lifted::Lifted() : m_previous(t_current)
{
    t_current = nullptr;
}

VTransferDeadline::Lifted::~Lifted()
{
    t_current = m_previous;
}

const VTransferDeadline* VTransferDeadline::Current()
{
    return t_current;
}

std::int64_t VTransferDeadline::RemainingMs() const
{
    // The cast drops fractions, so less than one millisecond left already counts as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
    return std::max<std::int64_t>(0, left.count());
}

void VTransferDeadline::ThrowExpired() const
{
    const std::vector<orvex_wstring> parameters{orvex_wstring(std::to_string(m_seconds))};
    throw ErrorException(DIAG_TIMEOUT_EXPIRED, V_ERROR,
        orvex_wstring((LOGIN == m_kind) ? "VLoginTimeoutExpired" : "VQueryTimeoutExpired"), parameters);
}

void VTransferDeadline::Check()
{
    if ((nullptr != t_current) && t_current->HasExpired())
    {
        t_current->ThrowExpired();
    }
}

std::int64_t VTransferDeadline::Clamp(std::int64_t in_waitMs)
{
    return (nullptr == t_current) ? in_waitMs : std::min(in_waitMs, t_current->RemainingMs());
}

std::int64_t VTransferDeadline::TransferLimitMs(std::int64_t in_ownMs, bool& out_byDeadline)
{
    const std::int64_t own = std::max<std::int64_t>(in_ownMs, 0);
    out_byDeadline = false;
    if (nullptr == t_current)
    {
        return own;
    }
    const std::int64_t left = t_current->RemainingMs();
    // A result of 0 would mean "no limit" to the caller, so a used-up deadline has to throw
    // instead.
    if (0 == left)
    {
        t_current->ThrowExpired();
    }
    // With 3000 ms left, an own limit of 0 or 5000 gives 3000 set by the deadline, and one of 2000
    // stays 2000. A tie counts as the deadline's.
    out_byDeadline = (0 == own) || (left <= own);
    return out_byDeadline ? left : own;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
