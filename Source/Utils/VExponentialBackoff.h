// Randomised exponential back-off within a time budget: each GetNextBackOff returns the next wait
// in milliseconds, or STOP once the budget counted from the last Reset is spent.
#pragma once

#include <cstdint>
#include <functional>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {

class VExponentialBackoff
{
public:
    static const std::int64_t s_EXP_BACOKFF_DEFAULT_INITIALINTERVAL = 250;
    static const std::int64_t s_EXP_BACOKFF_DEFAULT_MAXINTERVAL = 60000;
    static const std::int64_t s_EXP_BACOKFF_DEFAULT_TIMEOUT = 300000;
    static constexpr double s_EXP_BACOKFF_DEFAULT_RANDOMIZATIONFACTOR = 0.15;
    static constexpr double s_EXP_BACOKFF_DEFAULT_MULTIPLIER = 2.0;
    static const std::int64_t STOP = -1;

    explicit VExponentialBackoff(Support::ILogger* in_logger);

    VExponentialBackoff(
        std::int64_t in_initialInterval,
        std::int64_t in_maxInterval,
        std::int64_t in_maxElapsedTime,
        double in_multiplier,
        double in_randomizationFactor,
        Support::ILogger* in_logger);

    static VExponentialBackoff* CreateDefaultExponentialBackoff(Support::ILogger* in_logger);

    void Reset();

    std::int64_t GetElapsedTime() const;

    bool IsTimedOut() const;

    std::int64_t GetRandomValueFromInterval() const;

    void IncrementCurrentInterval();

    std::int64_t GetNextBackOff();

    std::int64_t GetCurrentInterval() const { return m_currentInterval; }

    std::int64_t GetMaxElapsedTime() const { return m_maxElapsedTime; }

    // The owner may replace the budget after construction; 0 or less means none.
    void SetMaxElapsedTime(std::int64_t in_maxElapsedTime) { m_maxElapsedTime = in_maxElapsedTime; }

    // Replaces the wall clock (milliseconds since the epoch); an empty function restores it.
    static void SetClockForTesting(std::function<std::int64_t()> in_clock);

private:
    static std::int64_t Now();

    double m_multiplier;
    double m_randomizationFactor;
    std::int64_t m_currentInterval;
    std::int64_t m_initialInterval;
    std::int64_t m_maxInterval;
    std::int64_t m_startTime;
    std::int64_t m_maxElapsedTime;
    Support::ILogger* m_logger;
};

} // namespace Vantu
} // namespace Orvex
