// Sets a statement type from the service's name; a name the driver does not know reads as UNKNOWN.
#pragma once

#include "Source/Utils/VJobStatementType.h"

#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}
}

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

void SetStatementTypeFromName(VJobStatementType& io_type, const std::string& in_name, Support::ILogger* in_log);

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
