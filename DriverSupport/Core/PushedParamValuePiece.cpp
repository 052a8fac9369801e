/*
 * Copies the caller's bytes into the piece's own array; given a null pointer, it keeps the length
 * but copies nothing.
 */
#include "DriverSupport/Core/PushedParamValuePiece.h"

#include <cstring>

namespace Orvex {
namespace DriverSupport {

PushedParamValuePiece::PushedParamValuePiece(const void* in_data, std::uint32_t in_length)
    : m_data(in_length), m_length(in_length)
{
    if (0 != in_length && nullptr != in_data)
    {
        std::memcpy(m_data.Get(), in_data, in_length);
    }
}

} // namespace DriverSupport
} // namespace Orvex
