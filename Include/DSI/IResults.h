// The ordered results of one execution, with a current position.
#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

class IResult;

class IResults
{
public:
    virtual ~IResults() {}

    // Still owned by the collection; null past the last result.
    virtual IResult* GetCurrentResult() = 0;
    // The parameter set of the current result; false (out untouched) unless overridden.
    virtual bool GetSourceParameterSet(std::uint32_t& out_paramSet) const;
    virtual std::uint16_t GetResultsCount() = 0;
    // True when the new position holds a result.
    virtual bool Next() = 0;
    virtual void Reset() = 0;
};

} // namespace DSI
} // namespace Orvex
