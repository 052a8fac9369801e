#include "DriverSupport/Core/DSFileLogger.h"

namespace Orvex {
namespace DriverSupport {

DSFileLogger::~DSFileLogger() {}

} // namespace DriverSupport
} // namespace Orvex
