// The process-wide tables of the connection keys: their names (canonical name, then aliases) and
// the defaults of the keys that have one in the table (17, 19 and 41 get theirs from the
// connection). Built on first use, read-only afterwards.
#pragma once

#include "Source/Core/VConnectionPropertyKey.h"
#include "Support/Variant.h"

#include <map>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {

const std::map<VConnectionPropertyKey, std::vector<std::string>>& V_CONNECTION_PROPERTY_NAMES_MAP();

const std::map<VConnectionPropertyKey, Support::Variant>& V_CONNECTION_PROPERTY_DEFAULT_MAP();

// Whether the key's values are secrets.
bool IsSensitiveConnectionKey(VConnectionPropertyKey in_key);

} // namespace Vantu
} // namespace Orvex
