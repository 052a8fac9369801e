/*
 * Hands out growing, randomised waits until a time budget runs out. Reset sets the interval back
 * and starts the budget; GetNextBackOff then checks the budget, draws a wait around the current
 * interval and enlarges the interval for the next call. With the defaults the interval runs 250,
 * 500, 1000 and so on to 32000, then stays at 60000. The class does not sleep; waiting is up to
 * the caller.
 */
#include "VExponentialBackoff.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuClock.h"

#include <chrono>
#include <cmath>
#include <random>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {

const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VExponentialBackoff";

// A function-local static is built on first use, so the clock also works during static
// initialization of other files.
std::function<std::int64_t()>& TestClock()
{
    static std::function<std::int64_t()> s_clock;
    return s_clock;
}

std::uint32_t SeedFromDevice()
{
    try
    {
        std::random_device device;
        return static_cast<std::uint32_t>(device());
    }
    catch (const std::exception&)
    {
        // Without a random device the time gives the seed.
        return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

} // namespace

const std::int64_t VExponentialBackoff::s_EXP_BACOKFF_DEFAULT_INITIALINTERVAL;
const std::int64_t VExponentialBackoff::s_EXP_BACOKFF_DEFAULT_MAXINTERVAL;
const std::int64_t VExponentialBackoff::s_EXP_BACOKFF_DEFAULT_TIMEOUT;
constexpr double VExponentialBackoff::s_EXP_BACOKFF_DEFAULT_RANDOMIZATIONFACTOR;
constexpr double VExponentialBackoff::s_EXP_BACOKFF_DEFAULT_MULTIPLIER;
const std::int64_t VExponentialBackoff::STOP;

VExponentialBackoff::VExponentialBackoff(ILogger* in_logger) :
    VExponentialBackoff(
        s_EXP_BACOKFF_DEFAULT_INITIALINTERVAL, s_EXP_BACOKFF_DEFAULT_MAXINTERVAL, s_EXP_BACOKFF_DEFAULT_TIMEOUT,
        s_EXP_BACOKFF_DEFAULT_MULTIPLIER, s_EXP_BACOKFF_DEFAULT_RANDOMIZATIONFACTOR, in_logger)
{
}

VExponentialBackoff::VExponentialBackoff(
    std::int64_t in_initialInterval,
    std::int64_t in_maxInterval,
    std::int64_t in_maxElapsedTime,
    double in_multiplier,
    double in_randomizationFactor,
    ILogger* in_logger) :
    m_multiplier(in_multiplier),
    m_randomizationFactor(in_randomizationFactor),
    m_currentInterval(in_initialInterval),
    m_initialInterval(in_initialInterval),
    m_maxInterval(in_maxInterval),
    m_startTime(0),
    m_maxElapsedTime(in_maxElapsedTime),
    m_logger(in_logger)
{
    // The budget starts running at construction, not at the first GetNextBackOff.
    Reset();
}

VExponentialBackoff* VExponentialBackoff::CreateDefaultExponentialBackoff(ILogger* in_logger)
{
    // The caller owns the returned object and must delete it.
    return new VExponentialBackoff(in_logger);
}

std::int64_t VExponentialBackoff::Now()
{
    const std::function<std::int64_t()>& clock = TestClock();
    return clock ? clock() : VantuClock::NowInMillis();
}

void VExponentialBackoff::SetClockForTesting(std::function<std::int64_t()> in_clock)
{
    // Applies to all instances and takes no lock, so set it before other threads use the class.
    // Existing instances need a Reset, as their start time came from the former clock.
    TestClock() = std::move(in_clock);
}

void VExponentialBackoff::Reset()
{
    m_currentInterval = m_initialInterval;
    m_startTime = Now();
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Reset", "StartTime: %lld", static_cast<long long>(m_startTime));
}

std::int64_t VExponentialBackoff::GetElapsedTime() const
{
    return Now() - m_startTime;
}

bool VExponentialBackoff::IsTimedOut() const
{
    // Strictly greater: at exactly the budget one more wait is still given.
    return (m_maxElapsedTime > 0) && (GetElapsedTime() > m_maxElapsedTime);
}

// An interval of 250 with factor 0.15 spans 212.5 to 287.5, and truncation gives 212 to 288. The
// cap limits the interval, not the wait: 60000 can yield up to 69000.
std::int64_t VExponentialBackoff::GetRandomValueFromInterval() const
{
    const double current = static_cast<double>(m_currentInterval);
    const double delta = m_randomizationFactor * current;
    const double low = current - delta;
    const double high = current + delta;
    std::minstd_rand0 engine(SeedFromDevice());
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    double u = uniform(engine);
    // Rounding in some libraries can return 1.0 itself. For an interval of 1000 that would give
    // 1151, one past the upper bound of 1150.
    if (u >= 1.0)
    {
        u = std::nextafter(1.0, 0.0);
    }
    return static_cast<std::int64_t>(low + u * (high - low + 1));
}

void VExponentialBackoff::IncrementCurrentInterval()
{
    const std::int64_t next = static_cast<std::int64_t>(static_cast<double>(m_currentInterval) * m_multiplier);
    // The cap applies from the first increment on; an initial interval above the maximum is used
    // as given for the first wait.
    m_currentInterval = (next < m_maxInterval) ? next : m_maxInterval;
}

std::int64_t VExponentialBackoff::GetNextBackOff()
{
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetNextBackOff", "ElapsedTime: %lld Timeout: %lld",
        static_cast<long long>(GetElapsedTime()), static_cast<long long>(m_maxElapsedTime));
    if (IsTimedOut())
    {
        return STOP;
    }
    const std::int64_t wait = GetRandomValueFromInterval();
    // Comes after the draw, so the first wait is based on the initial interval.
    IncrementCurrentInterval();
    return wait;
}

} // namespace Vantu
} // namespace Orvex
