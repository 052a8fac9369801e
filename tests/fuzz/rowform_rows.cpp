// Row format: the input gives column alignments and values; the row built from them must map
// back to the same values, column by column and all at once, at the alignment of each column.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "orvextools/rowform.h"

using namespace Orvex;

// Builds one row from the input and takes it through create, size, put, map, length and
// single-column lookup, trapping on the first disagreement. Columns the input doesn't reach keep
// the initial NULL, length -1, and alignment 1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size < 1)
    {
        return 0;
    }
    const uint32_t ncols = 1 + in_data[0] % 40;
    const bool packed = 0 != (in_data[0] & 0x80);
    std::vector<unsigned char> aligns(ncols, 1);
    std::vector<val_s> vals(ncols, val_s{nullptr, -1});
    size_t at = 1;
    for (uint32_t c = 0; c < ncols && at < in_size; ++c)
    {
        const unsigned char b = in_data[at++];
        aligns[c] = static_cast<unsigned char>(1u << (b & 3));
        if (0 == (b & 4))
        {
            continue;  // NULL
        }
        // The low two bits gave an alignment of 1 to 8, and the top five give a length of 0 to 31.
        // Unless packed, the length must stay a multiple of the alignment, so it is rounded again
        // after the cut to the bytes left: 94 means alignment 4 and length 11, rounded to 8; with
        // 6 bytes left it becomes 4.
        size_t n = b >> 3;
        n = packed ? n : n / aligns[c] * aligns[c];
        n = std::min(n, in_size - at);
        n = packed ? n : n / aligns[c] * aligns[c];
        vals[c] = val_s{reinterpret_cast<const char*>(in_data + at), static_cast<int>(n)};
        at += n;
    }
    rowform_s* rf = rowform_create(ncols, packed ? nullptr : aligns.data());
    const uint32_t len = rowform_size(rf, vals.data());
    // Whole 64-bit words start the row on an 8-byte boundary, the largest alignment a column can
    // ask for, and the extra word keeps the store non-empty at length 0.
    std::vector<uint64_t> store(len / 8 + 1);
    const uint32_t built = rowform_put(rf, vals.data(), val_s{reinterpret_cast<const char*>(store.data()), static_cast<int>(len)});
    std::vector<val_s> back(ncols);
    if (built != len || rowform_map(rf, back.data(), store.data()) != len || rowform_leng(rf, store.data(), len) != len)
    {
        __builtin_trap();
    }
    for (uint32_t c = 0; c < ncols; ++c)
    {
        const val_s one = rowform_val(rf, store.data(), c);
        if ((vals[c].len < 0) != (back[c].len < 0) || back[c].len != one.len)
        {
            __builtin_trap();
        }
        // A NULL has no bytes to compare, and its -1 cast to size_t would be a huge memcmp length.
        if (vals[c].len < 0)
        {
            continue;
        }
        if (back[c].len != vals[c].len || one.ptr != back[c].ptr ||
            0 != std::memcmp(back[c].ptr, vals[c].ptr, static_cast<size_t>(vals[c].len)))
        {
            __builtin_trap();
        }
        if (!packed && 0 != reinterpret_cast<uintptr_t>(back[c].ptr) % aligns[c] && back[c].len > 0)
        {
            __builtin_trap();
        }
    }
    rowform_destroy(rf);
    return 0;
}
