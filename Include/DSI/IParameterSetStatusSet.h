// The status of every parameter set of one execution.
#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

// The status of one parameter set.
enum DSIParamSetStatus
{
    DSI_PARAMSET_SUCCESS = 0,
    DSI_PARAMSET_SUCCESS_WITH_INFO = 1,
    DSI_PARAMSET_UNUSED = 2,
    DSI_PARAMSET_DIAG_UNAVAILABLE = 3,
    DSI_PARAMSET_ERROR = 4
};

class IParameterSetStatusSet
{
public:
    virtual ~IParameterSetStatusSet() {}

    // Parameter sets are numbered from 1.
    virtual DSIParamSetStatus GetStatus(std::uint32_t in_statusIndex) = 0;
    virtual void SetStatus(std::uint32_t in_statusIndex, DSIParamSetStatus in_status) = 0;
    virtual std::uint32_t GetStatusSetCount() = 0;
    virtual bool IsEmpty() = 0;
};

} // namespace DSI
} // namespace Orvex
