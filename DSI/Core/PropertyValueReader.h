// Reading stored property values whose integer type the caller does not control.
#pragma once

#include "Support/AttributeData.h"

#include <cstdint>

namespace Orvex {
namespace DSI {
namespace PropertyValueReader {

// The value as a signed 32-bit integer: the 16-bit and 32-bit types as their value, an unsigned
// 32-bit or native value by its low 32 bits (so 4294967295 reads as -1). Other types raise the
// attribute's invalid-operation error.
inline std::int32_t ReadInt32(const Support::AttributeData& in_value)
{
    switch (in_value.GetType())
    {
        case Support::ATTR_UINT32:
            return static_cast<std::int32_t>(in_value.GetUInt32Value());
        case Support::ATTR_INT_NATIVE:
            return static_cast<std::int32_t>(in_value.GetIntNativeValue());
        case Support::ATTR_UINT_NATIVE:
            return static_cast<std::int32_t>(in_value.GetUIntNativeValue());
        default:
            return in_value.GetInt32Value();
    }
}

} // namespace PropertyValueReader
} // namespace DSI
} // namespace Orvex
