// Walks the parameter sets of one execution.
#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

class IParameterSet;

class IParameterSetIter
{
public:
    virtual ~IParameterSetIter() {}

    // Moves to the next set; called before the first set is read.
    virtual bool Next() = 0;
    virtual IParameterSet* GetParameterSet() = 0;
    // 1-based.
    virtual std::uint32_t GetParameterSetIndex() = 0;
    virtual std::uint32_t GetParameterSetCount() = 0;
    virtual bool IsEmpty() = 0;
};

} // namespace DSI
} // namespace Orvex
