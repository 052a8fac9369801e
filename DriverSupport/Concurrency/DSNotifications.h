#pragma once

namespace Orvex {
namespace DriverSupport {
namespace DSNotifications {

// The notification policy of promises that need none.
struct DoNothing
{
    void operator()() const {}
};

} // namespace DSNotifications
} // namespace DriverSupport
} // namespace Orvex
