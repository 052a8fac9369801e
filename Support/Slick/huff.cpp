// Count encoding, bit vectors, length vectors, byte buffers, the canonical Huffman coder and its
// table-driven decoder of the column compression.
#include "Support/Slick/huff.h"

#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Support/OrvexAbort.h"
#include "orvextools/buf.h"
#include "orvextools/trace.h"

namespace Orvex {

namespace {

// At four bytes per entry this keeps the size of a vector just under 4 GB.
const uint32_t MAX_VEC_ENTRIES = 0x3FFFFFFF;

// Zero is handled apart because __builtin_clz is undefined for it. 5 gives 3.
uint32_t BitLength(uint32_t v) { return 0 == v ? 0 : 32 - static_cast<uint32_t>(__builtin_clz(v)); }

// Doubles least until it covers need, so least must be a nonzero power of two. Returns 0 if the
// result does not fit 32 bits, which callers have to test. A need of 9 with least 8 gives 16.
uint32_t PowerOfTwoAtLeast(uint64_t need, uint32_t least) {
    uint64_t p = least;
    while (p < need)
        p <<= 1;
    return p > 0xFFFFFFFFULL ? 0 : static_cast<uint32_t>(p);
}

}  // namespace

// ---- count encoding -------------------------------------------------------------------------

unsigned char* count_put(unsigned char* out, uint32_t n) {
    // 0 and 1 stand for themselves. From 2 on the low bit of a byte means "last byte", so 2 is
    // written as 5 and cannot be confused with them.
    if (n <= 1) {
        *out++ = static_cast<unsigned char>(n);
        return out;
    }
    if (n < 128) {
        *out++ = static_cast<unsigned char>(2 * n + 1);
        return out;
    }
    // Larger counts are cut into groups of 7 bits, highest first, each shifted left by one with
    // the low bit set on the last. 300 has 9 bits, hence two groups, 2 and 44, stored as 4 and 89.
    // The top group is not zero, so the first byte is never the lone 0.
    int groups = static_cast<int>((BitLength(n) + 6) / 7);
    for (int g = groups - 1; g >= 0; --g) {
        unsigned char b = static_cast<unsigned char>(((n >> (7 * g)) & 0x7F) << 1);
        if (0 == g)
            b |= 1;
        *out++ = b;
    }
    return out;
}

const unsigned char* count_get(const unsigned char* inp, const unsigned char* end, uint32_t* n) {
    // Returns the position after the count, or nullptr if the input ends before a byte with its
    // low bit set.
    if (inp >= end)
        return nullptr;
    uint64_t a = *inp++;
    if (a <= 1) {
        *n = static_cast<uint32_t>(a);
        return inp;
    }
    // An even value still lacks its last group. For the bytes 4 and 89, a becomes 4 * 128 + 89 =
    // 601, which is odd, and the final shift drops the marker to give 300.
    while (0 == (a & 1)) {
        if (inp >= end)
            return nullptr;
        a = a * 128 + *inp++;
    }
    *n = static_cast<uint32_t>(a >> 1);
    return inp;
}

// ---- BITVEC ---------------------------------------------------------------------------------

void bitvec_fit_(BITVEC* bp, uint32_t bytes) {
    // bytes is a total, not an addition. Capacity grows in powers of two, and the old buffer stays
    // in place if realloc fails.
    if (bp->size >= bytes)
        return;
    const uint32_t have = bp->size;
    const uint32_t want = PowerOfTwoAtLeast(bytes, 8);
    if (0 == want)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    void* grown = std::realloc(bp->bits, want);
    if (nullptr == grown)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    bp->bits = static_cast<unsigned char*>(grown);
    bp->size = want;
    ORVEX_ASSERT_THROW(bp->size >= have);
    // realloc leaves the new tail undefined, while the code that sets and counts bits expects
    // untouched bits to be 0.
    std::memset(bp->bits + have, 0, want - have);
}

// Bits are numbered from the lowest of each byte: bit 10 is mask 4 in byte 1. The vector is not
// grown here, so bitvec_fit_ must come first.
void bitvec_set(BITVEC* bp, uint32_t bit) {
    const uint32_t bytepos = bit / 8;
    ORVEX_ASSERT_THROW(bp->size > bytepos);
    bp->bits[bytepos] = static_cast<unsigned char>(bp->bits[bytepos] | (1u << (bit % 8)));
}

// Bits past the allocated size read as 0, in line with the zero bytes that bitvec_save leaves off.
bool bitvec_get(const BITVEC* bp, uint32_t bit) {
    return bit / 8 < bp->size && 0 != (bp->bits[bit / 8] & (1u << (bit % 8)));
}

// Counts whole bytes, so bits after nbits in the last byte must be 0 for the result to be right.
uint32_t bitvec_count(const BITVEC* bp, uint32_t nbits) {
    const uint32_t bytes = std::min<uint32_t>(bp->size, static_cast<uint32_t>((uint64_t(nbits) + 7) / 8));
    uint32_t count = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        count += static_cast<uint32_t>(__builtin_popcount(bp->bits[i]));
    return count;
}

unsigned char* bitvec_save(const BITVEC* bp, unsigned char* out, uint32_t nbits) {
    // Zero bytes at the end are not stored. A single null at row 3 of 1000 takes a count of 1 and
    // one byte instead of 125 bytes of bits.
    uint32_t k = std::min<uint32_t>(bp->size, static_cast<uint32_t>((uint64_t(nbits) + 7) / 8));
    while (k > 0 && 0 == bp->bits[k - 1])
        --k;
    out = count_put(out, k);
    if (k > 0) {
        std::memcpy(out, bp->bits, k);
        out += k;
    }
    return out;
}

const unsigned char* bitvec_load(BITVEC* bp, const unsigned char* inp, size_t inplen, uint32_t nbits) {
    const uint32_t need = static_cast<uint32_t>((uint64_t(nbits) + 7) / 8);
    bitvec_fit_(bp, need);
    uint32_t k = 0;
    const unsigned char* end = inp + inplen;
    const unsigned char* p = count_get(inp, end, &k);
    // A count beyond the remaining input or beyond the bytes needed for nbits is refused before
    // anything is copied.
    if (nullptr == p || k > static_cast<size_t>(end - p) || k > need)
        return nullptr;
    if (k > 0)
        std::memcpy(bp->bits, p, k);
    // Restores the zero bytes that were left off, which also wipes bits from an earlier use of the
    // vector.
    if (need > k)
        std::memset(bp->bits + k, 0, need - k);
    return p + k;
}

void bitvec_free(BITVEC* bp) {
    std::free(bp->bits);
    bp->bits = nullptr;
    bp->size = 0;
}

// ---- ULENVEC --------------------------------------------------------------------------------

void ulenvec_fit(ULENVEC* my, uint32_t n) {
    // n is the number of entries to add to those present, unlike mem_fit and bitvec_fit_, which
    // take a total.
    const uint64_t need = uint64_t(my->count) + n;
    if (need <= my->limit)
        return;
    if (need > MAX_VEC_ENTRIES)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    uint32_t want = PowerOfTwoAtLeast(need, 8);
    // Near the top the next power of two would pass the maximum, so the exact need is taken:
    // 0x20000001 entries would otherwise round up to 0x40000000.
    if (0 == want || want > MAX_VEC_ENTRIES)
        want = static_cast<uint32_t>(need);
    void* grown = std::realloc(my->elem, size_t(want) * sizeof(uint32_t));
    if (nullptr == grown)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    my->elem = static_cast<uint32_t*>(grown);
    my->limit = want;
}

void ulenvec_put(ULENVEC* my, uint32_t entry) {
    // Does not grow the vector. The caller must have reserved the entry with ulenvec_fit.
    ORVEX_ASSERT_THROW(my->limit > my->count);
    my->elem[my->count++] = entry;
}

uint32_t ulenvec_sum(const ULENVEC* my) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < my->count; ++i)
        sum += my->elem[i];
    return sum;
}

uint32_t ulenvec_max(const ULENVEC* my) { return ulenvec_sum(my); }

// Writes the count, the minimum, a field width and then each entry minus the minimum in that many
// bits. 5, 7, 6 gives count byte 7, minimum byte 11, width 2 and the fields 0, 2, 1 packed into
// the one byte 24.
unsigned char* ulenvec_save(const ULENVEC* my, unsigned char* out) {
    out = count_put(out, my->count);
    if (0 == my->count)
        return out;
    uint32_t lo = my->elem[0], hi = my->elem[0];
    for (uint32_t i = 1; i < my->count; ++i) {
        lo = std::min(lo, my->elem[i]);
        hi = std::max(hi, my->elem[i]);
    }
    out = count_put(out, lo);
    const uint32_t w = BitLength(hi - lo);
    *out++ = static_cast<unsigned char>(w);
    // Equal entries need no fields, the minimum already tells them all.
    if (0 == w)
        return out;
    // Fewer than 32 bits are left over between rounds and a field has at most 32, so the sum fits
    // the 64-bit accumulator.
    uint64_t acc = 0;  // bits not yet stored, least significant first
    uint32_t nb = 0;
    for (uint32_t i = 0; i < my->count; ++i) {
        acc |= uint64_t(my->elem[i] - lo) << nb;
        nb += w;
        if (nb >= 32) {
            for (int b = 0; b < 4; ++b)
                *out++ = static_cast<unsigned char>(acc >> (8 * b));
            acc >>= 32;
            nb -= 32;
        }
    }
    // Stores the remaining bits, with the last byte filled up with zeros.
    for (uint32_t b = 0; b < (nb + 7) / 8; ++b)
        *out++ = static_cast<unsigned char>(acc >> (8 * b));
    return out;
}

// Reads what ulenvec_save wrote and returns the position after it, or nullptr on bad input. An
// empty vector is refused, although ulenvec_save can write one, so callers must not expect one
// here.
const unsigned char* ulenvec_load(ULENVEC* my, const unsigned char* inp, size_t inplen, bool grow) {
    const unsigned char* end = inp + inplen;
    uint32_t count = 0;
    const unsigned char* p = count_get(inp, end, &count);
    if (nullptr == p) {
        ORVEX_TRACE(1, "Failed to load count");
        return nullptr;
    }
    if (0 == count) {
        ORVEX_TRACE(1, "Invalid count of 0");
        return nullptr;
    }
    uint32_t lo = 0;
    const unsigned char* q = count_get(p, end, &lo);
    if (nullptr == q) {
        ORVEX_TRACE(1, "Failed to load minimum value");
        return nullptr;
    }
    if (q >= end) {
        ORVEX_TRACE(1, "Ran out of data before reading width");
        return nullptr;
    }
    const uint32_t w = *q++;
    if (w > 32) {
        ORVEX_TRACE(1, "Invalid width %u", w);
        return nullptr;
    }
    // The product is taken in 64 bits so that it cannot wrap, and the check comes before the
    // vector is grown or filled.
    const uint64_t fieldBytes = (uint64_t(count) * w + 7) / 8;
    if (fieldBytes > static_cast<uint64_t>(end - q)) {
        ORVEX_TRACE(1, "Ran out of data reading %u fields of %u bits", count, w);
        return nullptr;
    }
    if (count > my->limit) {
        if (!grow) {
            ORVEX_TRACE(1, "More elements (%u) to load than space available (%u) and reallocation not allowed",
                        count, my->limit);
            return nullptr;
        }
        // ulenvec_fit adds to count, so the old count is dropped first or too much would be
        // reserved.
        my->count = 0;
        ulenvec_fit(my, count);
    }
    my->count = count;
    if (0 == w) {
        for (uint32_t i = 0; i < count; ++i)
            my->elem[i] = lo;
        return q;
    }
    uint64_t acc = 0;
    uint32_t nb = 0;
    const uint64_t fieldMask = (uint64_t(1) << w) - 1;
    for (uint32_t i = 0; i < count; ++i) {
        // Takes bytes only as a field needs them, so q ends exactly after the packed fields and
        // can be returned as it is.
        while (nb < w) {
            ORVEX_ASSERT_THROW(q < end);
            acc |= uint64_t(*q++) << nb;
            nb += 8;
        }
        my->elem[i] = lo + static_cast<uint32_t>(acc & fieldMask);
        acc >>= w;
        nb -= w;
    }
    return q;
}

void ulenvec_dump(const ULENVEC* my, FILE* fp) {
    if (nullptr == fp)
        fp = stderr;
    std::fprintf(fp, "\t[%u of %u] {", my->count, my->limit);
    for (uint32_t i = 0; i < my->count; ++i)
        std::fprintf(fp, "%s %u", (my->count > 16 && 0 == i % 16) ? "\n\t" : "", my->elem[i]);
    std::fprintf(fp, "%s}\n",
                 (my->count > 17 && my->count > 0 && 0 == (my->count - 1) % 16) ? "\n\t" : " ");
}

// The fields are reset as well, so the vector can be filled again or freed twice.
void ulenvec_free(ULENVEC* my) {
    std::free(my->elem);
    my->elem = nullptr;
    my->limit = my->count = 0;
}

// ---- MEMBUF ---------------------------------------------------------------------------------

void mem_fit(MEMBUF* my, uint32_t bytes) {
    // bytes is the total capacity wanted, so callers add the current length themselves, as
    // encol_fit does.
    if (my->size >= bytes)
        return;
    const uint32_t want = PowerOfTwoAtLeast(bytes, 16);
    if (0 == want)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    void* grown = std::realloc(my->data, want);
    if (nullptr == grown)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    my->data = static_cast<unsigned char*>(grown);
    my->size = want;
}

void mem_put(MEMBUF* my, const void* bytes, uint32_t leng) {
    ORVEX_ASSERT_THROW(my->size >= my->leng + leng);
    // With length 0 both pointers may be null, which memcpy does not allow.
    if (leng > 0)
        std::memcpy(my->data + my->leng, bytes, leng);
    my->leng += leng;
}

void mem_free(MEMBUF* my) {
    std::free(my->data);
    my->data = nullptr;
    my->size = my->leng = 0;
}

// ---- Huffman coder --------------------------------------------------------------------------

namespace {

// A min-heap of tree nodes ordered by count. 256 leaves need at most 255 pair nodes, so 512
// entries suffice. Neither push nor pack changes n; that is left to the caller, which lets one pop
// and one insert share a hole.
struct HuffHeap {
    uint32_t count[512];   // by node: byte values 0..255, pair nodes 256 + i
    uint32_t child[512][2];
    uint32_t item[256];    // heap of node numbers
    uint32_t n = 0;

    // Inserts node at position pos, moving it up past every parent whose count is at least its own.
    void push(uint32_t pos, uint32_t node) {
        while (pos > 0) {
            const uint32_t parent = (pos - 1) / 2;
            if (count[item[parent]] < count[node])
                break;
            item[pos] = item[parent];
            pos = parent;
        }
        item[pos] = node;
    }

    // Moves the hole at the top down to a leaf along the smaller child (the right one on a tie).
    uint32_t pack() {
        uint32_t pos = 0;
        for (;;) {
            const uint32_t left = 2 * pos + 1;
            if (left >= n)
                return pos;
            uint32_t next = left;
            // The child with the smaller count moves up, so the heap order holds along the path.
            // The hole ends at a leaf, where the caller must place a node or drop the last
            // position.
            if (left + 1 < n && count[item[left + 1]] <= count[item[left]])
                next = left + 1;
            item[pos] = item[next];
            pos = next;
        }
    }
};

// The depth of a leaf is its code length. More than 31 bits would not fit the shifts on 32-bit
// codes, so such a tree is only flagged and enhuff gives up on it.
void Depths(const HuffHeap& h, uint32_t node, uint32_t depth, unsigned char* lens, uint32_t& maxlen,
            bool& tooDeep) {
    if (node < 256) {
        if (depth > 31)
            tooDeep = true;
        lens[node] = static_cast<unsigned char>(std::min<uint32_t>(depth, 255));
        maxlen = std::max(maxlen, depth);
        return;
    }
    Depths(h, h.child[node][0], depth + 1, lens, maxlen, tooDeep);
    Depths(h, h.child[node][1], depth + 1, lens, maxlen, tooDeep);
}

}  // namespace

// Derives the codes from their lengths alone, by length and then by value. Encoder and decoder
// both call it, so the table needs to carry only lengths, and any change to the order here breaks
// data already written.
void canonic(const unsigned char* codelens, uint32_t* codes, uint32_t first, uint32_t last) {
    ORVEX_TRACE(3, "<codelens[%02X..%02X]:", first, last);
    uint32_t maxlen = 0;
    uint32_t lastValue = first;
    for (uint32_t v = first; v <= last; ++v)
        if (0 != codelens[v] && codelens[v] < 32) {
            maxlen = std::max<uint32_t>(maxlen, codelens[v]);
        }
    // The very last value to receive a code: the largest value of the largest length.
    for (uint32_t v = first; v <= last; ++v)
        if (codelens[v] == maxlen && 0 != maxlen)
            lastValue = v;
    uint32_t code = 0;
    for (uint32_t len = 1; len <= maxlen; ++len) {
        for (uint32_t v = first; v <= last; ++v) {
            if (codelens[v] != len)
                continue;
            codes[v] = code;
            if (ORVEX_TRACE_ON(3))
                ORVEX_TRACE(3, "   %02X '%c' %4u %04X", v, (v >= 0x20 && v < 0x7F) ? static_cast<int>(v) : '.',
                            len, code);
            // The last code consists of ones only. Stepping on from it would wrap to 0, and no
            // value is left to use the result.
            if (len == maxlen && v == lastValue)
                continue;
            // Adds one with the bits mirrored, as codes are read from their lowest bit. Lengths 1,
            // 2, 2 give the codes 0, 1 and 3: after 0 bit 0 flips to give 1, then bit 1 flips to
            // give 3. Going to a longer length appends a zero above.
            for (int bit = static_cast<int>(len) - 1; bit >= 0; --bit) {
                code ^= (1u << bit);
                if (0 != (code & (1u << bit)))
                    break;
            }
        }
    }
}

// Returns the end of the coded data, or out + inplen if coding does not pay, so a caller compares
// the length with inplen. out may have been written to even then.
unsigned char* enhuff(unsigned char* out, const unsigned char* inp, uint32_t inplen, int huffiness) {
    ORVEX_ASSERT_THROW(inplen > 0);
    unsigned char* const notCoded = out + inplen;
    if (0 == huffiness) {
        ORVEX_TRACE(3, "huffiness=%d", huffiness);
        return notCoded;
    }
    ORVEX_TDUMP(4, inp, inplen, "inp_");
    HuffHeap h;
    std::memset(h.count, 0, sizeof h.count);
    for (uint32_t i = 0; i < inplen; ++i)
        ++h.count[inp[i]];
    uint32_t lo = 0, hi = 255;
    // Both searches stop because the input is not empty, so some count is above 0.
    while (0 == h.count[lo])
        ++lo;
    while (0 == h.count[hi])
        --hi;
    // A single repeated value has no tree. A zero mask and the byte make 5 bytes for any length,
    // and no table with codes starts with a zero mask.
    if (lo == hi) {
        std::memset(out, 0, 4);
        out[4] = static_cast<unsigned char>(lo);
        return out + 5;
    }
    for (uint32_t v = lo; v <= hi; ++v)
        if (0 != h.count[v]) {
            h.push(h.n, v);
            ++h.n;
        }
    // Each round joins the two nodes with the smallest counts. The first is removed by moving the
    // last item into its hole, the second is replaced by the new pair node, so the heap shrinks by
    // one until just the root is left.
    for (uint32_t i = 0; h.n > 1; ++i) {
        const uint32_t a = h.item[0];
        uint32_t hole = h.pack();
        const uint32_t lastItem = h.item[h.n - 1];
        --h.n;
        // If the hole is the last position itself, lowering n has already removed it.
        if (hole != h.n)
            h.push(hole, lastItem);
        const uint32_t b = h.item[0];
        hole = h.pack();
        const uint32_t node = 256 + i;
        h.count[node] = h.count[a] + h.count[b];
        h.child[node][0] = a;
        h.child[node][1] = b;
        h.push(hole, node);
    }
    unsigned char lens[256];
    std::memset(lens, 0, sizeof lens);
    uint32_t maxlen = 0;
    bool tooDeep = false;
    Depths(h, h.item[0], 0, lens, maxlen, tooDeep);
    uint64_t nbits = 0;
    // The exact size of the coded bits: each count times its code length.
    for (uint32_t v = lo; v <= hi; ++v)
        nbits += uint64_t(h.count[v]) * lens[v];
    // The number of bits allowed, so 1000 bytes at a huffiness of 80 may use 6400.
    const uint64_t g = uint64_t(inplen) * 8 * static_cast<uint64_t>(huffiness) / 100;
    ORVEX_TRACE(2, "maxlen %u/%u nbits=%" PRIu64 " vs inplen(%u)*8*huffiness(%u)/100 = %" PRIu64, maxlen,
                static_cast<unsigned>(MaxCodeLen), nbits, inplen, static_cast<unsigned>(huffiness), g);
    // With two or more values the table takes at least 4 + 1 + 2 = 7 bytes, or 56 bits. Testing
    // with this lower bound avoids building codes for data that cannot pass the exact test below.
    if (tooDeep || maxlen > MaxCodeLen || g < nbits + 56)
        return notCoded;
    uint32_t codes[256];
    canonic(lens, codes, lo, hi);
    unsigned char* p = out;
    uint32_t mask1 = 0;
    // The table has two levels of masks: one bit for each block of 8 values, then a byte for each
    // block in use. Value 65 sets bit 8 of the first mask and bit 1 in the byte of block 8.
    for (uint32_t v = lo; v <= hi; ++v)
        if (0 != lens[v])
            mask1 |= 1u << (v / 8);
    for (int b = 0; b < 4; ++b)
        *p++ = static_cast<unsigned char>(mask1 >> (8 * b));
    for (uint32_t k = 0; k < 32; ++k) {
        if (0 == (mask1 & (1u << k)))
            continue;
        unsigned char m = 0;
        for (uint32_t j = 0; j < 8; ++j)
            if (0 != lens[8 * k + j])
                m = static_cast<unsigned char>(m | (1u << j));
        *p++ = m;
    }
    // Lengths follow in rising order of value, the order in which BuildDecoderTable hands them
    // out.
    for (uint32_t v = lo; v <= hi; ++v)
        if (0 != lens[v])
            *p++ = lens[v];
    const uint64_t hdr = static_cast<uint64_t>(p - out);
    const uint64_t v = hdr + nbits / 8;
    const uint64_t limit = uint64_t(inplen) * static_cast<uint64_t>(huffiness) / 100;
    ORVEX_TRACE(2, "nohuff if (%" PRIu64 " + %" PRIu64 "/8 == %" PRIu64 ") >= (%" PRIu64 " == %u * %d%%)", hdr, nbits,
                v, limit, inplen, huffiness);
    // The size of the table is known only now, so the limit is checked again with it before the
    // data is coded.
    if (v >= limit)
        return notCoded;
    uint64_t acc = 0;
    uint32_t nb = 0;
    for (uint32_t i = 0; i < inplen; ++i) {
        const uint32_t len = lens[inp[i]];
        // Whole bytes are flushed only when the next code does not fit, leaving at most 7 bits
        // behind.
        if (nb + len > 64) {
            for (uint32_t b = 0; b < nb / 8; ++b)
                *p++ = static_cast<unsigned char>(acc >> (8 * b));
            // With all 64 bits in use the shift would be by 64, which is undefined, so the
            // accumulator is set to 0 directly.
            acc = (nb / 8 >= 8) ? 0 : acc >> (8 * (nb / 8));
            nb %= 8;
        }
        acc |= uint64_t(codes[inp[i]]) << nb;
        nb += len;
    }
    for (uint32_t b = 0; b < (nb + 7) / 8; ++b)
        *p++ = static_cast<unsigned char>(acc >> (8 * b));
    ORVEX_TRACE(2, "> in:%u out:%zu %u%%", inplen, static_cast<size_t>(p - out),
                static_cast<unsigned>(uint64_t(p - out) * 100 / inplen));
    ORVEX_TDUMP(4, out, static_cast<unsigned>(p - out), "out_");
    return p;
}

// ---- Huffman decoder ------------------------------------------------------------------------

int HuffmanDecoder::BuildDecoderTable() {
    // Returns 0 for bad input, 1 when the table is ready, and 2 when the output was filled with
    // one repeated byte and nothing is left to decode.
    ORVEX_ASSERT_THROW(m_inp && (m_inp <= m_inpEnd));
    const size_t avail = static_cast<size_t>(m_inpEnd - m_inp);
    if (avail < 4) {
        ORVEX_TRACE(1, "Couldn't read lengthMaskL1 (only %zu bytes available)", avail);
        return 0;
    }
    const uint32_t mask1 = uint32_t(m_inp[0]) | (uint32_t(m_inp[1]) << 8) | (uint32_t(m_inp[2]) << 16) |
                           (uint32_t(m_inp[3]) << 24);
    m_inp += 4;
    if (0 == mask1) {
        if (m_inp >= m_inpEnd) {
            ORVEX_TRACE(1, "Couldn't read single repeated byte");
            return 0;
        }
        const unsigned char symbol = *m_inp++;
        if (m_out != m_outEnd)
            std::memset(m_out, symbol, static_cast<size_t>(m_outEnd - m_out));
        m_out = m_outEnd;
        return 2;
    }
    if (m_out == m_outEnd) {
        ORVEX_TRACE(1, "outlen was 0 w/ non-zero lengthMaskL1?");
        return 0;
    }
    unsigned char mask2[32];
    std::memset(mask2, 0, sizeof mask2);
    for (uint32_t k = 0; k < 32; ++k) {
        if (0 == (mask1 & (1u << k)))
            continue;
        if (m_inp >= m_inpEnd) {
            ORVEX_TRACE(1, "Couldn't read lengthMaskL2");
            return 0;
        }
        mask2[k] = *m_inp++;
        // The first mask names only blocks that hold a value, so an empty block mask means damaged
        // input.
        if (0 == mask2[k]) {
            ORVEX_TRACE(1, "mask of 0?");
            return 0;
        }
    }
    if (m_inp >= m_inpEnd) {
        ORVEX_TRACE(1, "Not enough input");
        return 0;
    }
    ORVEX_TRACE(3, "lengthMaskL2[32]");
    ORVEX_TDUMP(4, mask2, 32, "lengthMaskL2");
    unsigned char lens[256];
    std::memset(lens, 0, sizeof lens);
    uint32_t first = 256, last = 0;
    m_maxLen = 0;
    for (uint32_t v = 0; v < 256; ++v) {
        if (0 == (mask2[v / 8] & (1u << (v % 8))))
            continue;
        if (m_inp >= m_inpEnd) {
            ORVEX_TRACE(1, "Couldn't read codelen");
            return 0;
        }
        lens[v] = *m_inp++;
        if (0 == lens[v]) {
            ORVEX_TRACE(1, "codelen of 0?");
            return 0;
        }
        first = std::min(first, v);
        last = v;
        m_maxLen = std::max<uint32_t>(m_maxLen, lens[v]);
    }
    if (256 == first) {
        ORVEX_TRACE(1, "No symbols present");
        return 0;
    }
    // Must come before the table is sized, because the length read from the input is used as a
    // shift and decides how much memory is taken.
    if (m_maxLen > MaxCodeLen) {
        ORVEX_TRACE(1, "maxlen == %u > MaxCodeLen == %u!", m_maxLen, static_cast<unsigned>(MaxCodeLen));
        return 0;
    }
    uint32_t codes[256];
    canonic(lens, codes, first, last);
    const uint32_t entries = 1u << m_maxLen;
    m_mask = entries - 1;
    // Codes of up to 8 bits use the table inside the decoder and need no allocation. The larger
    // one is released by Decode.
    if (entries <= 256) {
        m_table = m_small;
    } else {
        m_big = static_cast<uint16_t*>(std::malloc(entries * sizeof(uint16_t)));
        if (nullptr == m_big)
            ORVEX_TOOLS_THROW(std::bad_alloc());
        m_table = m_big;
    }
    // Entries no code reaches (an incomplete code in damaged input) keep length 0 and fail.
    std::memset(m_table, 0, entries * sizeof(uint16_t));
    for (uint32_t v = first; v <= last; ++v) {
        if (0 == lens[v])
            continue;
        // Fills the entries whose low bits equal the code, so one lookup with the next m_maxLen
        // bits finds value and length whatever follows. With lengths 1, 2, 2 the code 0 goes to
        // entries 0 and 2, code 1 to entry 1 and code 3 to entry 3.
        for (uint32_t i = codes[v]; i < entries; i += 1u << lens[v])
            m_table[i] = static_cast<uint16_t>(v * 256 + lens[v]);
    }
    return 1;
}

// Returns the position after the last input byte used, or nullptr if the input is bad or ends too
// early. Part of the output may have been written by then.
const unsigned char* HuffmanDecoder::Decode(const unsigned char* inp, const unsigned char* inpEnd,
                                            unsigned char* out, unsigned char* outEnd) {
    m_inp = inp;
    m_inpEnd = inpEnd;
    m_out = out;
    m_outEnd = outEnd;
    // Frees the large table on each way out, including an exception, so it has to be set up before
    // the table is built.
    struct Release {
        HuffmanDecoder* d;
        ~Release() {
            std::free(d->m_big);
            d->m_big = nullptr;
        }
    } release{this};
    const int built = BuildDecoderTable();
    if (0 == built)
        return nullptr;
    if (2 == built)
        return m_inp;
    uint64_t buf = 0;
    uint32_t nb = 0;
    while (m_out < m_outEnd) {
        // At 56 bits or fewer another byte still fits into 64. This reads ahead of what the output
        // needs, which the return value corrects.
        while (nb <= 56 && m_inp < m_inpEnd) {
            buf |= uint64_t(*m_inp++) << nb;
            nb += 8;
        }
        const uint16_t entry = m_table[buf & m_mask];
        const uint32_t len = entry & 0xFF;
        // Near the end the missing high bits of buf are 0 and may match an entry. A length above
        // nb shows that the code used bits that were not in the input.
        if (0 == len || len > nb) {
            if (0 != len)
                ORVEX_TRACE(1, "Needed %u bits, had %u", len, nb);
            ORVEX_TRACE(1, "Ran out of input before extracting all expected output (%zu bytes remaining)",
                        static_cast<size_t>(m_outEnd - m_out));
            return nullptr;
        }
        *m_out++ = static_cast<unsigned char>(entry >> 8);
        buf >>= len;
        nb -= len;
    }
    ORVEX_ASSERT_THROW(m_inp <= m_inpEnd);
    ORVEX_TDUMP(4, out, static_cast<unsigned>(outEnd - out), "dehuff");
    // Gives back whole bytes that were read but not used. With 19 bits left, two bytes go back and
    // the other 3 bits are padding.
    return m_inp - nb / 8;
}

const unsigned char* dehuff(unsigned char* out, const unsigned char* inp, size_t inplen, size_t outlen) {
    HuffmanDecoder decoder;
    return decoder.Decode(inp, inp + inplen, out, out + outlen);
}

// ---- value texts ----------------------------------------------------------------------------

char* avalstr(COLTYPE type, val_s val) {
    // Fixed texts are duplicated too, so the caller owns the result in the same way as a formatted
    // one.
    if (val.len < 0 || nullptr == val.ptr)
        return strdup("nullptr");
    char* text = nullptr;
    int rc = 0;
    // The argument only selects the type. Copying the bytes avoids a read through a pointer that
    // may not be aligned.
    auto load = [&](auto v) {
        decltype(v) x;
        std::memcpy(&x, val.ptr, sizeof x);
        return x;
    };
    switch (type) {
    case COLTYPE_BYTES: {
        // One byte of 0x80 or above switches the whole value to hex.
        bool high = false;
        for (int32_t i = 0; i < val.len; ++i)
            high = high || static_cast<unsigned char>(val.ptr[i]) >= 0x80;
        if (!high) {
            // The precision bounds the read, since the value need not end in a zero byte.
            rc = orvex_asprintf(&text, "\"%.*s\"", static_cast<int>(val.len), val.ptr);
            break;
        }
        // Each byte takes a space and two digits, then come the closing brace and the terminator:
        // the bytes C3 A9 need 3 * 2 + 2 = 8 for "{C3 A9}".
        text = static_cast<char*>(std::malloc(3 * size_t(val.len) + 2));
        if (nullptr == text)
            return nullptr;
        for (int32_t i = 0; i < val.len; ++i)
            std::snprintf(text + 3 * i, 4, " %02X", static_cast<unsigned char>(val.ptr[i]));
        // The opening brace replaces the first space, and the closing one replaces the terminator
        // left by the last snprintf.
        text[0] = '{';
        text[3 * val.len] = '}';
        text[3 * val.len + 1] = '\0';
        return text;
    }
    case COLTYPE_INT8: rc = orvex_asprintf(&text, "%d", load(int8_t())); break;
    case COLTYPE_INT16: rc = orvex_asprintf(&text, "%d", load(int16_t())); break;
    case COLTYPE_INT32: rc = orvex_asprintf(&text, "%d", load(int32_t())); break;
    case COLTYPE_UINT8: rc = orvex_asprintf(&text, "%u", load(uint8_t())); break;
    case COLTYPE_UINT16: rc = orvex_asprintf(&text, "%u", load(uint16_t())); break;
    case COLTYPE_UINT32: rc = orvex_asprintf(&text, "%u", load(uint32_t())); break;
    case COLTYPE_INT64: rc = orvex_asprintf(&text, "%lld", static_cast<long long>(load(int64_t()))); break;
    case COLTYPE_UINT64:
        rc = orvex_asprintf(&text, "%llu", static_cast<unsigned long long>(load(uint64_t())));
        break;
    case COLTYPE_DOUBLE: {
        const double d = load(double());
        // Infinity and NaN are spelled out here, so their text does not depend on how the platform
        // prints them.
        if (std::isinf(d))
            return strdup(d > 0 ? "INF" : "-INF");
        if (std::isnan(d))
            return strdup("NAN");
        rc = orvex_asprintf(&text, "%g", d);
        break;
    }
    case COLTYPE_FLOAT: rc = orvex_asprintf(&text, "%g", static_cast<double>(load(float()))); break;
    default: return strdup("<INVALID>");
    }
    return rc < 0 ? nullptr : text;
}

}  // namespace Orvex
