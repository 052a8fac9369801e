#pragma once

#include "DriverSupport/Core/PushedParamValue.h"

#include <memory>
#include <vector>

namespace Orvex {
namespace DriverSupport {

// The values of one parameter set; entry k belongs to parameter k+1 and is null until a value
// for it arrives.
struct PushedParamSet
{
    explicit PushedParamSet(std::size_t in_numParams) : m_values(in_numParams) {}

    std::vector<std::unique_ptr<PushedParamValue>> m_values;
};

} // namespace DriverSupport
} // namespace Orvex
