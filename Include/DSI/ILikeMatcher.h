#pragma once

#include <cstdint>

namespace Orvex {
namespace DSI {

// Tests values against the SQL LIKE pattern it was made for. One thread at a time.
class ILikeMatcher
{
public:
    virtual ~ILikeMatcher() {}

    // The value is text in the matcher's encoding; its length is in bytes.
    virtual bool Match(const unsigned char* in_value, std::uint32_t in_length) = 0;
};

} // namespace DSI
} // namespace Orvex
