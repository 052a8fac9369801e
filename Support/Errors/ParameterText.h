#pragma once

// Numbers as message-parameter text.

#include "Support/orvex_wstring.h"

#include <cstdint>

namespace Orvex {
namespace Support {
namespace ParameterText {

orvex_wstring FromInt64(std::int64_t in_value);
orvex_wstring FromUInt64(std::uint64_t in_value);
orvex_wstring FromDouble(double in_value);

} // namespace ParameterText
} // namespace Support
} // namespace Orvex
