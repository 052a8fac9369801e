// Column-block encoder: integers as bit widths plus their bits below the leading one, short
// decimal doubles in one to seven bytes, byte strings de-duplicated, stripped of their common
// prefix and Huffman-coded while that pays.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Support/OrvexAbort.h"
#include "Support/Slick/slick.h"
#include "slick_bits.h"
#include "orvextools/city.h"
#include "orvextools/tools.h"
#include "orvextools/trace.h"

namespace Orvex {

// The width, store and format tables, as well as the letters in slick_type_codes, are indexed by
// the same COLTYPE value, so a new type needs its entry at the same position in each.
const char* const slick_type_names[SLICK_TYPES] = {"ETC", "I08", "I16", "I32", "I64", "DBL",
                                                   "U08", "U16", "U32", "U64", "FLT"};
const uint32_t slick_type_width[SLICK_TYPES] = {0, 1, 2, 4, 8, 8, 1, 2, 4, 8, 4};
// Bytes reserved per value in the values buffer before saving. Narrow integers are widened, so an
// int8_t has width 1 above but store 4 here. PutCoded writes and SaveIntegers reads in these
// steps, so both must use this table.
const uint32_t slick_type_store[SLICK_TYPES] = {0, 4, 4, 4, 8, 8, 4, 4, 4, 8, 4};
const uint32_t slick_type_offset[SLICK_TYPES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const char slick_type_codes[] = "echibdCHIBf";
const char* const slick_type_format[SLICK_TYPES] = {"%s", "%hhd", "%hd",  "%d", "%lld", "%llg",
                                                    "%hhu", "%hu", "%u", "%llu", "%g"};
// Entry d is the hex digit d repeated sixteen times. The entries for 9 and C end in A and D
// because a double with such a repeating fraction is rounded up in its last digit: 0.05 is
// 3FA999999999999A.
const uint64_t rehexit[16] = {
    0x0000000000000000ULL, 0x1111111111111111ULL, 0x2222222222222222ULL, 0x3333333333333333ULL,
    0x4444444444444444ULL, 0x5555555555555555ULL, 0x6666666666666666ULL, 0x7777777777777777ULL,
    0x8888888888888888ULL, 0x999999999999999AULL, 0xAAAAAAAAAAAAAAAAULL, 0xBBBBBBBBBBBBBBBBULL,
    0xCCCCCCCCCCCCCCCDULL, 0xDDDDDDDDDDDDDDDDULL, 0xEEEEEEEEEEEEEEEEULL, 0xFFFFFFFFFFFFFFFFULL};

namespace {

const uint32_t SHORT_STRING = 31;
const uint32_t HUFF_MINIMUM = 15;

uint32_t Fnv1a(const unsigned char* p, uint32_t n) {
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

// Dedup runs while uniq_next is below uniq_this. encol_clear raises uniq_this once per block, and
// a block where dedup did not pay sets it back to 1 and doubles uniq_next. After a first failure
// (next 2) one block is skipped, after a second in a row (next 4) three.
bool DedupOn(const ENCOL* c) { return c->uniq_next < c->uniq_this; }

void EmptySlots(ENCOL* c) {
    for (uint32_t i = 0; i < c->nslots; ++i)
        c->slots[i].index = -1;
}

HASHREF* NewSlots(uint32_t n) {
    HASHREF* s = static_cast<HASHREF*>(std::malloc(sizeof(HASHREF) * size_t(n)));
    if (nullptr == s)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    for (uint32_t i = 0; i < n; ++i)
        s[i].index = -1;
    return s;
}

// Linear probing for a free slot. nslots must be a power of two for the mask to work, and at least
// one slot must be empty or the loop would not end.
uint32_t Probe(const HASHREF* slots, uint32_t nslots, uint32_t hash) {
    uint32_t i = hash & (nslots - 1);
    while (-1 != slots[i].index)
        i = (i + 1) & (nslots - 1);
    return i;
}

void encol_clear(ENCOL* c) {
    c->nrows = 0;
    // Buffers keep their capacity for the next block. The null bits must be zeroed, because
    // putting a row only sets bits and does not clear them.
    if (c->nulls.size > 0)
        std::memset(c->nulls.bits, 0, c->nulls.size);
    c->values.leng = 0;
    c->width.count = 0;
    if (COLTYPE_BYTES != c->type)
        return;
    c->prefix = PREFIX_INIT;
    c->prefix_hash = 0;
    c->redups = 0;
    c->offset.count = 0;
    c->refs.count = 0;
    // Both counters step once per block, which is what lets Huffman coding and dedup come back
    // after a pause. The step must precede the DedupOn test, so that the slots are emptied for the
    // block about to start.
    ++c->huff_this;
    ++c->uniq_this;
    if (DedupOn(c))
        EmptySlots(c);
}

void encol_free(ENCOL* c) {
    bitvec_free(&c->nulls);
    mem_free(&c->values);
    ulenvec_free(&c->width);
    ulenvec_free(&c->offset);
    ulenvec_free(&c->refs);
    std::free(c->slots);
    c->slots = nullptr;
}

// Frees the first k columns, then the array and the object. enslick_create passes the number of
// columns finished so far when it fails half way.
void _enslick_destroy(enslick_s* my, uint32_t k) {
    for (uint32_t i = 0; i < k; ++i)
        encol_free(&my->cols[i]);
    std::free(my->cols);
    std::free(my);
}

// Makes room for n more rows and b more value bytes, as the put functions below it do not grow the
// vectors themselves. refs and offset exist for byte strings alone.
void encol_fit(ENCOL* c, uint32_t n, uint64_t b) {
    bitvec_fit_(&c->nulls, static_cast<uint32_t>((uint64_t(c->nrows) + n + 7) / 8));
    // Forces a first allocation even for an empty string, so that values.data is not null when
    // later code adds offsets to it or hands it to memcmp and memcpy.
    if (0 == b && 0 == c->values.size)
        b = 1;
    // Lengths and offsets into the values buffer are 32 bits wide, so the total has to stay below
    // 4 GB.
    if (uint64_t(c->values.leng) + b > 0xFFFFFFFFULL)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    mem_fit(&c->values, static_cast<uint32_t>(c->values.leng + b));
    ulenvec_fit(&c->width, n);
    if (COLTYPE_BYTES == c->type) {
        ulenvec_fit(&c->offset, n);
        ulenvec_fit(&c->refs, n);
    }
}

// A null leaves a bit and a row but no width or value entry, so width.count covers stored values
// only and readers need the bit vector to place them.
void PutNull(ENCOL* c) {
    bitvec_fit_(&c->nulls, (c->nrows + 8) / 8);
    bitvec_set(&c->nulls, c->nrows);
    ++c->nrows;
}

void PutCoded(ENCOL* c, const void* data) {
    uint64_t z = 0;
    switch (c->type) {
    case COLTYPE_INT8: z = slick_zigzag32(*static_cast<const int8_t*>(data)); break;
    case COLTYPE_INT16: { int16_t v; std::memcpy(&v, data, 2); z = slick_zigzag32(v); break; }
    case COLTYPE_INT32: { int32_t v; std::memcpy(&v, data, 4); z = slick_zigzag32(v); break; }
    case COLTYPE_INT64: { int64_t v; std::memcpy(&v, data, 8); z = slick_zigzag64(v); break; }
    case COLTYPE_UINT8: z = *static_cast<const uint8_t*>(data); break;
    case COLTYPE_UINT16: { uint16_t v; std::memcpy(&v, data, 2); z = v; break; }
    case COLTYPE_UINT32:
    case COLTYPE_FLOAT: { uint32_t v; std::memcpy(&v, data, 4); z = v; break; }
    default: { uint64_t v; std::memcpy(&v, data, 8); z = v; break; }
    }
    // The slot is 4 or 8 bytes whatever the bit length, and the width entry records how many of
    // its bits matter. For an unsigned 5 the width is 3, and SaveIntegers later writes the two
    // bits below the leading one.
    if (8 == slick_type_store[c->type]) {
        mem_put(&c->values, &z, 8);
    } else {
        const uint32_t z32 = static_cast<uint32_t>(z);
        mem_put(&c->values, &z32, 4);
    }
    ulenvec_put(&c->width, slick_bitlen64(z));
    ++c->nrows;
}

void put_DBL(ENCOL* c, const void* data) {
    double x;
    std::memcpy(&x, data, 8);
    uint32_t k = 0;
    unsigned char kept[8];
    // Zero takes no bytes at all, its width of 0 says everything. The negated test sends NaN into
    // the branch, since NaN compares unequal to everything.
    if (!(x == 0.0)) {
        // A short decimal times 5 often has a mantissa that ends in one repeated hex digit, which
        // can be cut off. 0.01 * 5 gives 3FA999999999999A, kept as the two bytes 3F A9.
        const double x5 = x * 5;
        uint64_t v;
        std::memcpy(&v, &x5, 8);
        // The scaled form is used only if dividing by 5 gives x back exactly. That fails for NaN
        // and for a product that overflows. Infinity passes the division, so it is caught by its
        // bit pattern, shifted left to drop the sign.
        bool raw = !(x5 / 5.0 == x) || 0xFFE0000000000000ULL == (v << 1);
        if (!raw) {
            // The second lowest digit picks the pattern, because the lowest may be the rounded one
            // (the A in ...999A).
            const uint64_t p = rehexit[(v >> 4) & 0xF];
            // Equality is handled apart because __builtin_ctzll is undefined for zero.
            if (v == p) {
                k = 1;
            } else {
                // l counts the low bits that agree with the pattern. Dropping (l - 4) / 8 bytes
                // leaves at least one agreeing digit at the end of the kept bytes, from which the
                // rest can be repeated. For 0.01, l is 52, so 6 bytes go and 2 stay.
                const uint32_t l = static_cast<uint32_t>(__builtin_ctzll(v ^ p));
                if (l >= 12)
                    k = 8 - ((l - 4) >> 3);
                else
                    raw = true;
            }
        }
        if (raw) {
            // Eight bytes mean x itself, not x * 5. The scaled form stays at seven or fewer, so
            // the width alone tells the two apart.
            std::memcpy(&v, &x, 8);
            k = 8;
        }
        for (uint32_t i = 0; i < k; ++i)
            kept[i] = static_cast<unsigned char>(v >> (56 - 8 * i));
    }
    mem_put(&c->values, kept, k);
    ulenvec_put(&c->width, k);
    ++c->nrows;
}

void StoreString(ENCOL* c, const unsigned char* p, uint32_t m) {
    ulenvec_put(&c->width, m);
    // The offset has to be taken before mem_put moves values.leng past the new string.
    ulenvec_put(&c->offset, c->values.leng);
    mem_put(&c->values, p, m);
}

void put_ETC(ENCOL* c, const unsigned char* p, uint32_t m) {
    // PREFIX_INIT marks a column without strings, so no real length may reach it.
    ORVEX_ASSERT_THROW(m < PREFIX_INIT);
    // The first string starts at offset 0 of the values buffer, so its leading bytes serve as the
    // prefix. Each later string can only shorten it: "abcd" gives 4, then "abxy" gives 2. Once it
    // is 0 the comparison is skipped for the rest of the block.
    if (0 == c->offset.count) {
        c->prefix = m;
    } else if (0 != c->prefix) {
        const uint32_t n = std::min(m, c->prefix);
        uint32_t same = 0;
        while (same < n && p[same] == c->values.data[same])
            ++same;
        c->prefix = same;
    }
    if (!DedupOn(c)) {
        ORVEX_TRACE(3, "uniq this=%u next=%u", c->uniq_this, c->uniq_next);
        StoreString(c, p, m);
        ++c->nrows;
        return;
    }
    // Counts the bytes of all rows, repeated or not. SaveStrings uses it as the size the block
    // would have without dedup.
    c->redups += m;
    const uint32_t hash = m <= SHORT_STRING ? Fnv1a(p, m) : CityHash32(p, m);
    uint32_t i = hash & (c->nslots - 1);
    for (; -1 != c->slots[i].index; i = (i + 1) & (c->nslots - 1)) {
        const HASHREF& s = c->slots[i];
        const uint32_t k = static_cast<uint32_t>(s.index);
        // Hash and length are cheap filters, but the bytes decide, so a hash collision just moves
        // the search to the next slot. A match adds a reference to the stored string and no new
        // data.
        if (s.hash == hash && c->width.elem[k] == m && 0 == std::memcmp(c->values.data + c->offset.elem[k], p, m)) {
            ulenvec_put(&c->refs, k);
            ++c->nrows;
            return;
        }
    }
    const uint32_t k = c->offset.count;
    c->slots[i].hash = hash;
    c->slots[i].index = static_cast<int32_t>(k);
    StoreString(c, p, m);
    // Growing right after the insert keeps a free slot for the next search. With 8 slots the
    // seventh distinct string gives 35 / 4 = 8 and nothing happens, the eighth gives 10 and the
    // table doubles to 16.
    if (c->nslots < (5 * (uint64_t(k) + 1)) / 4) {
        if (c->nslots > 0x0FFFFFFF)
            ORVEX_TOOLS_THROW(std::bad_alloc());
        HASHREF* grown = NewSlots(2 * c->nslots);
        // The slots hold their full hash, so moving them needs no look at the strings, but each
        // must be placed anew since the mask has one more bit.
        for (uint32_t s = c->nslots; s-- > 0;)
            if (-1 != c->slots[s].index)
                grown[Probe(grown, 2 * c->nslots, c->slots[s].hash)] = c->slots[s];
        std::free(c->slots);
        c->slots = grown;
        c->nslots *= 2;
    }
    ulenvec_put(&c->refs, k);
    ++c->nrows;
}

void encol_put(ENCOL* c, const void* data, int32_t leng) {
    // A negative length alone marks a null; data is not read then.
    if (leng < 0) {
        PutNull(c);
        return;
    }
    if (COLTYPE_BYTES == c->type) {
        encol_fit(c, 1, static_cast<uint32_t>(leng));
        put_ETC(c, static_cast<const unsigned char*>(data), static_cast<uint32_t>(leng));
        return;
    }
    encol_fit(c, 1, slick_type_store[c->type]);
    if (COLTYPE_DOUBLE == c->type)
        put_DBL(c, data);
    else
        PutCoded(c, data);
}

// Bytes the section of a column can take at most.
uint64_t encol_size(const ENCOL* c) {
    const uint64_t b = (uint64_t(c->nrows) + 7) / 8;
    const uint64_t v = c->width.count;
    if (COLTYPE_BYTES != c->type) {
        // signature, flags, null vector (count + bits), widths (count, minimum, field width,
        // at most 7 bits per entry), value bits (at most the slots)
        return 2 + 5 + b + 11 + v + c->values.leng;
    }
    // The prefix is written once instead of once per stored string: three strings sharing 4 bytes
    // save 8.
    const uint64_t cut = PREFIX_INIT == c->prefix || 0 == v ? 0 : uint64_t(c->prefix) * (v - 1);
    // as for typed columns, plus refs (11 + 4 per entry), the prefix count and 32-bit widths
    return 2 + 5 + b + 11 + 4 * uint64_t(c->refs.count) + 5 + 11 + 4 * v + c->values.leng - cut;
}

unsigned char* SaveIntegers(const ENCOL* c, unsigned char* out) {
    out = ulenvec_save(&c->width, out);
    SlickBitWriter bw(out);
    const bool wide = 8 == slick_type_store[c->type];
    for (uint32_t i = 0; i < c->width.count; ++i) {
        const uint32_t w = c->width.elem[i];
        // Widths 0 and 1 stand for the values 0 and 1, so no further bits are written.
        if (w < 2)
            continue;
        uint64_t z;
        if (wide) {
            std::memcpy(&z, c->values.data + 8 * size_t(i), 8);
        } else {
            uint32_t z32;
            std::memcpy(&z32, c->values.data + 4 * size_t(i), 4);
            z = z32;
        }
        bw.Put(z, w - 1);
    }
    return bw.Finish();
}

unsigned char* SaveStrings(ENCOL* c, unsigned char* out, unsigned char* flagsAt) {
    const uint32_t v = c->width.count;
    // Read once up front, because the code below resets uniq_this and a second call to DedupOn
    // could answer differently.
    const bool dedup = DedupOn(c);
    const uint32_t r = dedup ? c->refs.count : v;
    ORVEX_TRACE(2, "prefix %u uniq %u/%u huff %u/%u nvals=%u nrefs=%u", c->prefix, c->uniq_this, c->uniq_next,
                c->huff_this, c->huff_next, v, r);
    if (dedup) {
        // As many references as stored strings means that no string repeated. The references are
        // left out and dedup pauses.
        if (r == v) {
            c->uniq_this = 1;
            c->uniq_next *= 2;
        } else {
            *flagsAt |= FLAG_DICT;
            out = ulenvec_save(&c->refs, out);
            if (v >= 2) {
                // Estimates both sizes with the prefix counted once. For 100 rows alternating
                // "abc" and "abd": unq = 6 + 5 - 2 + 13 = 22 and dup = 300 - 198 = 102, so dedup
                // stays on. The references of this block are already written, the result only
                // steers later blocks.
                const uint64_t p = c->prefix;
                const uint64_t bits = slick_bitlen64(v - 1);
                const int64_t unq = int64_t(c->values.leng) + 5 - int64_t((v - 1) * p) + int64_t((bits * r + 7) / 8);
                const int64_t dup = int64_t(c->redups) - int64_t(p * (r - 1));
                ORVEX_TRACE(2, "unq_size:%lld dup_size:%lld ratio:%.2f%%", static_cast<long long>(unq),
                            static_cast<long long>(dup), 0 == dup ? 0.0 : 100.0 * double(unq) / double(dup));
                if (unq < dup) {
                    c->uniq_next = 1;
                } else {
                    c->uniq_this = 1;
                    c->uniq_next *= 2;
                }
            }
        }
    }
    // Same scheme of pauses as for dedup, with its own pair of counters. Short data and a
    // huffiness of 0 are not tried.
    const bool huff = c->huff_next < c->huff_this && c->values.leng > HUFF_MINIMUM && 0 != c->huffiness;
    const uint32_t p = c->prefix;
    if (0 != p) {
        *flagsAt |= FLAG_PREFIX;
        out = count_put(out, p);
        // Shortens the entries in place, which cannot go below zero since the prefix is no longer
        // than the shortest string. The column no longer matches its buffer rules afterwards and
        // must be cleared before the next put.
        for (uint32_t k = 0; k < v; ++k) {
            c->width.elem[k] -= p;
            c->offset.elem[k] += p;
        }
    }
    out = ulenvec_save(&c->width, out);
    // plain value data: the prefix, then what follows it in each stored value
    std::vector<unsigned char> joined;
    const unsigned char* plain = c->values.data;
    uint32_t plainLen = c->values.leng;
    if (0 != p) {
        // Gathers prefix and remainders into one run: "abc" and "abd" become "ab", "c", "d".
        // Without a prefix the values buffer already has this form.
        joined.reserve(c->values.leng);
        joined.insert(joined.end(), c->values.data, c->values.data + p);
        for (uint32_t k = 0; k < v; ++k)
            joined.insert(joined.end(), c->values.data + c->offset.elem[k],
                          c->values.data + c->offset.elem[k] + c->width.elem[k]);
        plain = joined.data();
        plainLen = static_cast<uint32_t>(joined.size());
    }
    if (huff) {
        const uint64_t scale = c->huffiness > 100 ? static_cast<uint64_t>(c->huffiness) / 100 : 1;
        // Coding goes to a scratch buffer because enhuff may write a table and then give up. That
        // table takes at most 4 + 32 + 256 = 292 bytes.
        std::vector<unsigned char> coded(size_t(plainLen) * scale + 292);
        const size_t codedLen = static_cast<size_t>(enhuff(coded.data(), plain, plainLen, c->huffiness) - coded.data());
        // enhuff reports data it did not code by returning a length equal to the input, so this
        // test covers that case as well as output that did not shrink.
        if (codedLen < plainLen) {
            *flagsAt |= FLAG_HUFF;
            std::memcpy(out, coded.data(), codedLen);
            c->huff_next = 1;
            return out + codedLen;
        }
        c->huff_this = 1;
        c->huff_next *= 2;
    }
    std::memcpy(out, plain, plainLen);
    return out + plainLen;
}

unsigned char* encol_save(ENCOL* c, unsigned char* out, uint32_t n) {
    *out++ = static_cast<unsigned char>(SLICK_SIGNATURE + c->type);
    unsigned char* flagsAt = out++;
    const uint32_t v = c->width.count;
    // A column of nulls ends after two bytes, the row count of the block being enough to rebuild
    // it.
    if (0 == v) {
        *flagsAt = FLAG_NULLS;
        return out;
    }
    // With dedup on, width.count holds distinct strings, so the rows that are not null must be
    // counted by their references. The flags are set before SaveStrings, which adds its own bits
    // to them.
    const uint32_t present = COLTYPE_BYTES == c->type && DedupOn(c) ? c->refs.count : v;
    *flagsAt = present < n ? FLAG_NONNULLS | FLAG_NULLS : FLAG_NONNULLS;
    if (present < n)
        out = bitvec_save(&c->nulls, out, n);
    if (COLTYPE_BYTES == c->type)
        return SaveStrings(c, out, flagsAt);
    if (COLTYPE_DOUBLE == c->type) {
        out = ulenvec_save(&c->width, out);
        std::memcpy(out, c->values.data, c->values.leng);
        return out + c->values.leng;
    }
    return SaveIntegers(c, out);
}

}  // namespace

enslick_s* enslick_create(uint32_t ncols, const COLTYPE* types, int32_t version) {
    // Bad arguments return nullptr with errno set to EINVAL, while running out of memory throws
    // std::bad_alloc.
    if (version > 0) {
        ORVEX_TRACE(1, "Unexpected slick version: %d", version);
        errno = EINVAL;
        return nullptr;
    }
    if (0 == version && (0 == ncols || nullptr == types)) {
        ORVEX_TRACE(1, "No columns!");
        errno = EINVAL;
        return nullptr;
    }
    enslick_s* my = static_cast<enslick_s*>(std::calloc(1, sizeof(enslick_s)));
    if (nullptr == my)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    if (ncols > 0) {
        my->cols = static_cast<ENCOL*>(std::calloc(ncols, sizeof(ENCOL)));
        if (nullptr == my->cols) {
            std::free(my);
            ORVEX_TOOLS_THROW(std::bad_alloc());
        }
    }
    my->ncols = ncols;
    for (uint32_t i = 0; i < ncols; ++i) {
        ENCOL* c = &my->cols[i];
        if (types[i] < 0 || types[i] >= static_cast<int32_t>(SLICK_TYPES)) {
            ORVEX_TRACE(1, "Error during enslick_create. COLTYPE out of bounds: %d", static_cast<int>(types[i]));
            _enslick_destroy(my, i);
            errno = EINVAL;
            return nullptr;
        }
        c->type = types[i];
        if (COLTYPE_BYTES == c->type) {
            c->nslots = 8;
            try {
                c->slots = NewSlots(c->nslots);
            } catch (...) {
                _enslick_destroy(my, i);
                throw;
            }
            c->huffiness = 80;
            // The encol_clear below raises huff_this and uniq_this to 2, so both methods are tried
            // on the first block.
            c->huff_this = c->huff_next = c->uniq_this = c->uniq_next = 1;
        }
        encol_clear(c);
    }
    return my;
}

void enslick_destroy(enslick_s* my) {
    if (nullptr != my)
        _enslick_destroy(my, my->ncols);
}

void enslick_clear(enslick_s* my) {
    for (uint32_t i = 0; i < my->ncols; ++i)
        encol_clear(&my->cols[i]);
}

void enslick_put(enslick_s* my, const val_s* vals) {
    for (uint32_t i = 0; i < my->ncols; ++i)
        encol_put(&my->cols[i], vals[i].ptr, vals[i].len);
}

void enslick_putval(enslick_s* my, uint32_t col, const void* data, int32_t leng) {
    encol_put(&my->cols[col], data, leng);
}

void enslick_putcol(enslick_s* my, uint32_t col, uint32_t n, size_t offset, const void* const* datas,
                    const int32_t* lengs) {
    ENCOL* c = &my->cols[col];
    uint64_t b = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (lengs[i] >= 0)
            b += COLTYPE_BYTES == c->type ? static_cast<uint32_t>(lengs[i]) : slick_type_store[c->type];
    // Reserves the whole batch at once, so that the calls for single rows find room and need not
    // reallocate.
    encol_fit(c, n, b);
    for (uint32_t i = 0; i < n; ++i)
        encol_put(c, static_cast<const unsigned char*>(datas[i]) + offset, lengs[i]);
}

int64_t enslick_rows(const enslick_s* my) {
    if (0 == my->ncols)
        return 0;
    // A negative result names the first column whose row count differs from that of column 0.
    for (uint32_t i = 1; i < my->ncols; ++i)
        if (my->cols[i].nrows != my->cols[0].nrows)
            return -static_cast<int64_t>(i);
    return my->cols[0].nrows;
}

uint32_t enslick_size(const enslick_s* my) {
    uint64_t total = 5;  // the row count
    for (uint32_t i = 0; i < my->ncols; ++i)
        total += encol_size(&my->cols[i]);
    // This is an upper bound for the buffer given to enslick_save, which checks no limit itself.
    if (total > 0xFFFFFFFFULL)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    return static_cast<uint32_t>(total);
}

uint32_t enslick_save(enslick_s* my, unsigned char* out) {
    const int64_t rows = enslick_rows(my);
    if (rows < 0)
        return 0xFFFFFFFF;
    const uint32_t n = static_cast<uint32_t>(rows);
    unsigned char* p = count_put(out, n);
    // A count of 0 is a single byte and no column sections follow.
    if (0 == n)
        return 1;
    ORVEX_TRACE(2, "nrows=%u", n);
    if (ORVEX_TRACE_ON(4))
        enslick_dump(my, nullptr);
    for (uint32_t i = 0; i < my->ncols; ++i) {
        unsigned char* start = p;
        p = encol_save(&my->cols[i], p, n);
        // Must follow each save, since SaveStrings alters widths and offsets and relies on this
        // call to step the counters it has set.
        encol_clear(&my->cols[i]);
        ORVEX_TRACE(2, "save col %u %s: %u", i, slick_type_names[my->cols[i].type],
                    static_cast<uint32_t>(p - start));
    }
    return static_cast<uint32_t>(p - out);
}

void enslick_set(enslick_s* my, uint32_t col, ENSLICK_OPT opt, int32_t value) {
    // Other options, columns out of range and columns of other types are ignored silently. The
    // value is a percentage of the input size that the coded form must stay below.
    if (ENSLICK_HUFFINESS == opt && col < my->ncols && COLTYPE_BYTES == my->cols[col].type)
        my->cols[col].huffiness = value;
}

uint64_t enslick_mem(const enslick_s* my) {
    uint64_t total = 16;
    for (uint32_t i = 0; i < my->ncols; ++i) {
        const ENCOL* c = &my->cols[i];
        // Counts allocated capacity, not the part in use, so the result does not drop after a
        // clear.
        total += 156 + uint64_t(c->nulls.size) + c->values.size +
                 4 * (uint64_t(c->width.limit) + c->offset.limit + c->refs.limit);
    }
    return total;
}

uint64_t enslick_uncompressed_size(const enslick_s* my) {
    uint64_t total = 0;
    // Typed columns count their rows without nulls at natural width: ten int16_t rows with two
    // nulls make 16 bytes.
    for (uint32_t i = 0; i < my->ncols; ++i) {
        const ENCOL* c = &my->cols[i];
        if (COLTYPE_BYTES == c->type)
            total += ulenvec_sum(&c->width);
        else
            total += uint64_t(c->nrows - bitvec_count(&c->nulls, c->nrows)) * slick_type_width[c->type];
    }
    return total;
}

void enslick_dump(const enslick_s* my, FILE* fp) {
    if (nullptr == fp)
        fp = stderr;
    std::fprintf(fp, "enslick {\n");
    for (uint32_t i = 0; i < my->ncols; ++i) {
        const ENCOL* c = &my->cols[i];
        std::fprintf(fp, "    col[%u] { type=%s(%02X) version=%d nrows=%u prefix=%u redups=%u\n", i,
                     c->type < static_cast<int32_t>(SLICK_TYPES) ? slick_type_names[c->type] : "??",
                     static_cast<unsigned>(c->type), c->version, c->nrows, c->prefix, c->redups);
        if (0 != c->nulls.size) {
            std::fprintf(fp, "\tnulls size=%u%s", c->nulls.size, c->nrows <= 120 ? " :" : "\n");
            hexdumpf(fp, c->nulls.bits, (c->nrows + 7) / 8, "");
        }
        const struct { const char* name; const ULENVEC* vec; } vecs[] = {
            {"\twidth", &c->width}, {"\toffset", &c->offset}, {"\trefs", &c->refs}};
        for (const auto& v : vecs)
            if (0 != v.vec->count) {
                std::fprintf(fp, "%s", v.name);
                ulenvec_dump(v.vec, fp);
            }
        if (0 != c->values.leng) {
            std::fprintf(fp, "\tvalues leng=%u size=%u :\n", c->values.leng, c->values.size);
            hexdumpf(fp, c->values.data, c->values.leng, "");
        }
        std::fprintf(fp, "    }\n");
    }
    std::fprintf(fp, "}\n");
}

}  // namespace Orvex
