#pragma once

#include "DSI/DSIFileLogger.h"

namespace Orvex {
namespace DriverSupport {

// The rotating file logger of the driver support.
class DSFileLogger : public DSI::DSIFileLogger
{
public:
    using DSI::DSIFileLogger::DSIFileLogger;
    ~DSFileLogger() override;
};

} // namespace DriverSupport
} // namespace Orvex
