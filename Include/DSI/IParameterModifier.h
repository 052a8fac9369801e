// Hands out parameters that a data store may adjust before an execution.
#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

class IParameterSource;

class IParameterModifier
{
public:
    virtual ~IParameterModifier() {}

    // The source of parameter in_number (1-based), owned by the modifier; null beyond the count.
    virtual IParameterSource* GetParameter(std::uint16_t in_number) = 0;
};

} // namespace DSI
} // namespace Orvex
