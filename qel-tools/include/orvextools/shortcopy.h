// Copies of a few bytes inline, where a call of the library's copy costs more than the copy.
#pragma once

#include <cstddef>
#include <cstring>

namespace Orvex {

// Copies in_count (0 to 32) bytes by two blocks of the largest power of two not above the count,
// from the front and from the back (they overlap where the count is not that power twice).
inline void CopyShort(void* out_target, const void* in_source, std::size_t in_count)
{
    unsigned char* const out = static_cast<unsigned char*>(out_target);
    const unsigned char* const in = static_cast<const unsigned char*>(in_source);
    unsigned char front[16];
    unsigned char back[16];
    if (in_count >= 16)
    {
        std::memcpy(front, in, 16);
        std::memcpy(back, in + in_count - 16, 16);
        std::memcpy(out, front, 16);
        std::memcpy(out + in_count - 16, back, 16);
    }
    else if (in_count >= 8)
    {
        std::memcpy(front, in, 8);
        std::memcpy(back, in + in_count - 8, 8);
        std::memcpy(out, front, 8);
        std::memcpy(out + in_count - 8, back, 8);
    }
    else if (in_count >= 4)
    {
        std::memcpy(front, in, 4);
        std::memcpy(back, in + in_count - 4, 4);
        std::memcpy(out, front, 4);
        std::memcpy(out + in_count - 4, back, 4);
    }
    else if (in_count > 0)
    {
        // One to three bytes: the first, the middle and the last.
        const unsigned char first = in[0];
        const unsigned char middle = in[in_count / 2];
        const unsigned char last = in[in_count - 1];
        out[0] = first;
        out[in_count / 2] = middle;
        out[in_count - 1] = last;
    }
}

// Copies in_count bytes of any count: inline where short, by the library's copy otherwise.
inline void CopyText(void* out_target, const void* in_source, std::size_t in_count)
{
    if (in_count <= 32)
    {
        CopyShort(out_target, in_source, in_count);
    }
    else
    {
        std::memcpy(out_target, in_source, in_count);
    }
}

} // namespace Orvex
