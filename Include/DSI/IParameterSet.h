// The parameters of one parameter set.
#pragma once

#include <cstdint>
#include <vector>

namespace Orvex {
namespace DSI {

class IParameterSource;

class IParameterSet
{
public:
    virtual ~IParameterSet() {}

    // Fills the list with the set's parameter sources (not owned).
    virtual void GetParamSources(std::vector<IParameterSource*>& out_sources) = 0;
    virtual std::uint16_t GetTotalNumParams() = 0;
};

} // namespace DSI
} // namespace Orvex
