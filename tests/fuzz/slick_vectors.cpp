// Saved counts, bit vectors, length vectors and Huffman streams: the first byte picks the decoder
// and the output length; no decoder may read past its input or write past its vector, and a
// Huffman stream that decodes must decode the same again.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Support/Slick/huff.h"

using namespace Orvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size < 2)
    {
        return 0;
    }
    const unsigned char choice = in_data[0];
    const std::vector<unsigned char> input(in_data + 1, in_data + in_size);
    const unsigned char* p = input.data();
    const size_t n = input.size();
    switch (choice % 4)
    {
    case 0:
    {
        uint32_t value = 0;
        (void)count_get(p, p + n, &value);
        break;
    }
    case 1:
    {
        BITVEC bv{0, nullptr};
        const unsigned char* end = bitvec_load(&bv, p, n, choice * 7u);
        if (nullptr != end && (end < p || end > p + n))
        {
            __builtin_trap();
        }
        bitvec_free(&bv);
        break;
    }
    case 2:
    {
        ULENVEC v{0, 0, nullptr};
        // Growth is for counts a caller has checked against its row count: cap them here.
        uint32_t announced = 0;
        const bool grow = 0 != (choice & 4) && nullptr != count_get(p, p + n, &announced) && announced <= 65536;
        if (!grow)
        {
            ulenvec_fit(&v, choice);
        }
        const unsigned char* end = ulenvec_load(&v, p, n, grow);
        if (nullptr != end && (end < p || end > p + n || v.count > v.limit))
        {
            __builtin_trap();
        }
        ulenvec_free(&v);
        break;
    }
    default:
    {
        const size_t outlen = (choice >> 2) * 37u;
        std::vector<unsigned char> out(outlen), again(outlen);
        const unsigned char* end = dehuff(out.data(), p, n, outlen);
        if (nullptr != end)
        {
            if (end < p || end > p + n || dehuff(again.data(), p, n, outlen) != end || out != again)
            {
                __builtin_trap();
            }
        }
        break;
    }
    }
    return 0;
}
