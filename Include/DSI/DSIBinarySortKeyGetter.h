#pragma once

#include "Support/TypedDataWrapper/ISortKeyGetter.h"

namespace Orvex {
namespace DSI {

// Byte-wise sort keys: the value's bits in groups of seven, each as a byte 0x80 plus the bits,
// then one 0x00; keys compared as unsigned bytes order as the values do, and turn back into
// the value. Stateless.
class DSIBinarySortKeyGetter : public Support::ISortKeyGetter
{
public:
    // Writes ceil(8n / 7) + 1 bytes and returns that count; the destination must hold them.
    std::uint32_t GetSortKey(const void* in_value, std::uint32_t in_valueLength, unsigned char* out_buffer,
        std::uint32_t in_bufferLength) override;

    std::uint32_t GetSortKeyLength(const void* in_value, std::uint32_t in_valueLength) override;

    // Retrievable: true; property 0: false; any other fails an assertion.
    bool GetSortKeyProperty(Support::SortKeyProperties in_property) override;

    // The value from the key (terminator included in its length), from the byte offset on and
    // at most in_maxLength bytes of it (-1: all); true when cut to the maximum.
    bool RetrieveData(const unsigned char* in_key, std::uint32_t in_keyLength, Support::SqlData* out_target,
        std::int32_t in_offset, std::int32_t in_maxLength) override;
};

} // namespace DSI
} // namespace Orvex
