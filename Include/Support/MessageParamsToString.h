#pragma once

#include <string>
#include <vector>

namespace Orvex {
namespace Support {

class orvex_wstring;

// The parameters as UTF-8 text for failure reports: each in single quotes (a single quote inside
// doubled), joined with ", "; an empty list gives an empty string.
std::string MessageParamsToString(const std::vector<orvex_wstring>& in_parameters);

} // namespace Support
} // namespace Orvex
