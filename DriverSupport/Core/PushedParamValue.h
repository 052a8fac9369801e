#pragma once

#include "DriverSupport/Core/PushedParamValuePiece.h"
#include "Support/AutoArrayPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvex {
namespace DriverSupport {

// One parameter's value: its pieces in arrival order and, once joined, the whole value.
struct PushedParamValue
{
    PushedParamValue(std::int16_t in_sqlType, bool in_isNull)
        : m_bufferSize(0), m_length(0), m_sqlType(in_sqlType), m_isNull(in_isNull)
    {
    }

    std::vector<std::unique_ptr<PushedParamValuePiece>> m_pieces;
    std::uint32_t m_bufferSize;
    Support::AutoArrayPtr<unsigned char> m_buffer;
    std::uint32_t m_length;
    std::int16_t m_sqlType;
    bool m_isNull;
    // An integer value held unsigned (the application bound an unsigned C integer type).
    bool m_isUnsigned = false;
};

} // namespace DriverSupport
} // namespace Orvex
