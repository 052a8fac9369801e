// Slick chunks: the first byte picks up to four column types, the rest is the chunk. A chunk
// that loads must map and read back row by row within the decoder's widths; a refused one
// leaves the decoder empty.
#include <cstdint>
#include <new>
#include <vector>

#include "Support/Slick/slick.h"

using namespace Orvex;

// Allocations a chunk asks for beyond this fail as bad_alloc instead of ending the run.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=256"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size < 2)
    {
        return 0;
    }
    const uint32_t ncols = 1 + in_data[0] % 4;
    COLTYPE types[4];
    for (uint32_t c = 0; c < ncols; ++c)
    {
        types[c] = static_cast<COLTYPE>(((in_data[0] >> 2) + 3 * c) % SLICK_TYPES);
    }
    const std::vector<unsigned char> chunk(in_data + 1, in_data + in_size);
    // Large row counts decode legitimately from a few bytes; keep the runs small.
    if (deslick_preload_row_count_from_chunk(chunk.data(), chunk.size()) > 4096)
    {
        return 0;
    }
    deslick_s* dec = deslick_create(ncols, types, 0);
    try
    {
        if (0 == deslick_load(dec, chunk.data(), chunk.size()))
        {
            const uint32_t rows = deslick_rows(dec);
            std::vector<std::vector<char>> buffers(ncols);
            std::vector<val_s> vals(ncols);
            for (uint32_t r = 0; r < rows; ++r)
            {
                for (uint32_t c = 0; c < ncols; ++c)
                {
                    buffers[c].resize(deslick_width(dec, c));
                    vals[c] = val_s{buffers[c].data(), 0};
                }
                deslick_get(dec, r, vals.data());
                for (uint32_t c = 0; c < ncols; ++c)
                {
                    if (vals[c].len > static_cast<int>(buffers[c].size()))
                    {
                        __builtin_trap();
                    }
                }
            }
            std::vector<val_s> all(size_t(ncols) * rows);
            deslick_map(dec, all.data());
        }
        else if (0 != deslick_rows(dec))
        {
            __builtin_trap();
        }
    }
    catch (const std::bad_alloc&)
    {
    }
    deslick_destroy(dec);
    return 0;
}
