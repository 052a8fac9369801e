#pragma once

#include "Support/AutoArrayPtr.h"

#include <cstdint>

namespace Orvex {
namespace DriverSupport {

// An owned copy of one piece of a parameter value.
struct PushedParamValuePiece
{
    PushedParamValuePiece(const void* in_data, std::uint32_t in_length);

    Support::AutoArrayPtr<unsigned char> m_data;
    std::uint32_t m_length;
};

} // namespace DriverSupport
} // namespace Orvex
