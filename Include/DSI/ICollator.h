#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

// Three-way comparison of two values of one encoding. One thread at a time.
class ICollator
{
public:
    virtual ~ICollator() {}

    // Negative when the left value sorts first, 0 when equal, positive when the right one does.
    virtual int Compare(const unsigned char* in_string1, std::uint32_t in_length1, const unsigned char* in_string2,
        std::uint32_t in_length2) = 0;
};

} // namespace DSI
} // namespace Orvex
