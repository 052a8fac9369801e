#pragma once

#include "Support/Platform.h"

namespace Orvex {
namespace DSI {

// The counted start-up and shutdown of everything the data-store layer shares across the
// process. The first Initialize brings up the platform, the settings, the driver (through
// DSIDriverFactory), the trace, the driver-manager description, the thread pool, the security
// object and the conversion singletons; the last Uninitialize tears them down again. A failed
// start-up rolls back what it built and passes the exception on; the caller must not call
// Uninitialize for it.
class SharedSingletonManager
{
public:
    static void Initialize(Support::Platform::DriverType in_driverType);

    // SERVER when the process is a server, else an ODBC driver.
    static void Initialize(bool in_isServer);

    // Never throws. A call without a matching Initialize ends the process.
    static void Uninitialize();

    SharedSingletonManager() = delete;
};

} // namespace DSI
} // namespace Orvex
