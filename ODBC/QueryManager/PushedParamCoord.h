// One data-at-execution value: parameter set (data-store numbering from 1) and parameter number.
#pragma once

#include <cstdint>

namespace Orvex {
namespace ODBC {

struct PushedParamCoord
{
    std::uint32_t m_paramSet = 0;
    std::uint16_t m_paramNum = 0;
};

// Answers of LocateNextNeedDataParam.
enum NeedDataLocation
{
    NEED_DATA_FOUND = 0,
    NEED_DATA_FOUND_DISCARD = 1,
    NEED_DATA_NONE = 2
};

} // namespace ODBC
} // namespace Orvex
