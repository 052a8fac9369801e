// Column-block decoder: loads a chunk column by column, checking every count against the row
// count and every length against the bytes left, and refuses a damaged chunk as a whole.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Support/OrvexAbort.h"
#include "Support/Slick/slick.h"
#include "orvextools/buf.h"
#include "orvextools/tools.h"
#include "orvextools/trace.h"
#include "slick_bits.h"

namespace Orvex {

namespace {

const uint32_t NULL_REF = 0xFFFFFFFF;

class ScratchEntries {
public:
    explicit ScratchEntries(void* in_block) : m_block(in_block) {}
    ~ScratchEntries() {
        if (nullptr != m_block)
            _freea(m_block);
    }
    ScratchEntries(const ScratchEntries&) = delete;
    ScratchEntries& operator=(const ScratchEntries&) = delete;
    uint32_t* Get() const { return static_cast<uint32_t*>(m_block); }

private:
    void* m_block;
};

// A vector's dump into the trace stream, in one write.
void TraceVector(const ULENVEC& in_vector) {
    char* text = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&text, &length);
    if (nullptr == stream)
        return;
    ulenvec_dump(&in_vector, stream);
    std::fclose(stream);
    orvex_trace_write(text, static_cast<unsigned int>(length), true);
    std::free(text);
}

bool RowIsNull(const DECOL* c, uint32_t r) {
    return (FLAG_NULLS | FLAG_NONNULLS) == (c->flags & (FLAG_NULLS | FLAG_NONNULLS)) && bitvec_get(&c->nulls, r);
}

void decol_clear(DECOL* c) {
    if (c->nulls.size > 0)
        std::memset(c->nulls.bits, 0, c->nulls.size);
    c->values.leng = 0;
    c->flags = 0;
    c->uncompressed = 0;
    if (COLTYPE_BYTES == c->type) {
        c->maxwid = 0;
        c->prefix = 0;
        c->refs.count = 0;
        c->offset.count = 0;
    }
}

bool Available(const unsigned char* p, const unsigned char* e, uint64_t need) {
    if (need <= static_cast<uint64_t>(e - p))
        return true;
    ORVEX_TRACE(1, "ran out of input to read, needed %u bytes, had %zu", static_cast<uint32_t>(need),
                static_cast<size_t>(e - p));
    return false;
}

bool SlotsFit(uint32_t rows, uint32_t slot) {
    if (uint64_t(rows) * slot <= 0xFFFFFFFFULL)
        return true;
    ORVEX_TRACE(1, "At most %u rows are supported", 0xFFFFFFFFu / slot);
    return false;
}

// A length vector whose count must be `expect`, read into fixed room.
const unsigned char* LoadExactly(ULENVEC* vec, const unsigned char* p, const unsigned char* e, uint32_t expect,
                                 const char* what) {
    const unsigned char* q = ulenvec_load(vec, p, static_cast<size_t>(e - p), false);
    if (nullptr != q && vec->count != expect) {
        ORVEX_TRACE(1, "Expected %u %s, got %u", expect, what, vec->count);
        return nullptr;
    }
    return q;
}

const unsigned char* LoadIntegers(DECOL* c, uint32_t rows, const ULENVEC& wids, const unsigned char* p,
                                  const unsigned char* e) {
    const uint32_t slot = slick_type_store[c->type];
    const uint32_t maxBits = 8 * slot;
    uint64_t bits = 0;
    for (uint32_t i = 0; i < wids.count; ++i) {
        if (wids.elem[i] > maxBits) {
            ORVEX_TRACE(1, "Invalid width %u", wids.elem[i]);
            return nullptr;
        }
        bits += wids.elem[i] >= 2 ? wids.elem[i] - 1 : 0;
    }
    if (!Available(p, e, (bits + 7) / 8) || !SlotsFit(rows, slot))
        return nullptr;
    mem_fit(&c->values, rows * slot);
    c->values.leng = rows * slot;
    SlickBitReader br(p);
    const bool isSigned = COLTYPE_INT8 == c->type || COLTYPE_INT16 == c->type || COLTYPE_INT32 == c->type ||
                          COLTYPE_INT64 == c->type;
    uint32_t next = 0;
    for (uint32_t r = 0; r < rows; ++r) {
        if (RowIsNull(c, r))
            continue;
        const uint32_t w = wids.elem[next++];
        c->uncompressed += slick_type_width[c->type];
        uint64_t z = w < 2 ? w : (br.Get(w - 1) | (uint64_t(1) << (w - 1)));
        unsigned char* at = c->values.data + size_t(r) * slot;
        if (8 == slot) {
            if (isSigned)
                z = slick_unzigzag64(z);
            ORVEX_TRACE(4, "num:%016llX  val[%u]:%016llX", static_cast<unsigned long long>(z), r,
                        static_cast<unsigned long long>(z));
            std::memcpy(at, &z, 8);
        } else {
            uint32_t z32 = static_cast<uint32_t>(z);
            if (isSigned)
                z32 = slick_unzigzag32(z32);
            std::memcpy(at, &z32, 4);
        }
    }
    return p + (bits + 7) / 8;
}

const unsigned char* LoadDoubles(DECOL* c, uint32_t rows, const ULENVEC& wids, const unsigned char* p,
                                 const unsigned char* e) {
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < wids.count; ++i) {
        if (wids.elem[i] > 8) {
            ORVEX_TRACE(1, "Invalid width %u", wids.elem[i]);
            return nullptr;
        }
        bytes += wids.elem[i];
    }
    if (!Available(p, e, bytes) || !SlotsFit(rows, 8))
        return nullptr;
    mem_fit(&c->values, rows * 8);
    c->values.leng = rows * 8;
    uint32_t next = 0;
    for (uint32_t r = 0; r < rows; ++r) {
        if (RowIsNull(c, r))
            continue;
        const uint32_t k = wids.elem[next++];
        c->uncompressed += 8;
        uint64_t v = 0;
        for (uint32_t i = 0; i < k; ++i)
            v = (v << 8) | p[i];
        double x = 0.0;
        if (8 == k) {
            std::memcpy(&x, &v, 8);
            ORVEX_TRACE(4, "double: %016llX = %g", static_cast<unsigned long long>(v), x);
        } else if (k > 0) {
            const uint32_t low = 64 - 8 * k;
            const uint64_t fill = rehexit[p[k - 1] & 0xF];
            v = (v << low) | (fill & ((uint64_t(1) << low) - 1));
            double x5;
            std::memcpy(&x5, &v, 8);
            x = x5 / 5.0;
            ORVEX_TRACE(4, "After rehexit: %016llX = %g /5 = %016llX = %g", static_cast<unsigned long long>(v), x5,
                        static_cast<unsigned long long>(v), x);
        }
        std::memcpy(c->values.data + size_t(r) * 8, &x, 8);
        p += k;
    }
    return p;
}

const unsigned char* LoadStrings(DECOL* c, uint32_t rows, uint32_t u, const ULENVEC& wids, const unsigned char* p,
                                 const unsigned char* e) {
    const bool viaRefs = 0 != (c->flags & FLAG_DICT);
    uint64_t total = c->prefix;
    uint32_t widest = 0;
    for (uint32_t k = 0; k < u; ++k) {
        total += wids.elem[k];
        widest = std::max(widest, wids.elem[k]);
    }
    if (total > 0xFFFFFFFFULL - 1 || uint64_t(c->prefix) + widest > 0x7FFFFFFF) {
        ORVEX_TRACE(1, "values size:%llu too large", static_cast<unsigned long long>(total));
        return nullptr;
    }
    const uint32_t t = static_cast<uint32_t>(total);
    const bool huff = 0 != (c->flags & FLAG_HUFF);
    if (!huff && !Available(p, e, t))
        return nullptr;
    c->offset.count = 0;
    ulenvec_fit(&c->offset, u + 1);
    c->offset.elem[0] = c->prefix;
    for (uint32_t k = 0; k < u; ++k)
        c->offset.elem[k + 1] = c->offset.elem[k] + wids.elem[k];
    c->offset.count = u;
    c->maxwid = c->prefix + widest;
    if (viaRefs) {
        for (uint32_t r = 0; r < rows; ++r)
            if (NULL_REF != c->refs.elem[r])
                c->uncompressed += c->prefix + wids.elem[c->refs.elem[r]];
    } else {
        c->uncompressed += t;
    }
    ORVEX_TRACE(2, "nrows=%u wids.count=%u", rows, wids.count);
    ORVEX_TRACE(3, "wids[%u]", wids.count);
    if (ORVEX_TRACE_ON(3))
        TraceVector(wids);
    ORVEX_TRACE(3, "offs[%u]", c->offset.count);
    if (ORVEX_TRACE_ON(3))
        TraceVector(c->offset);
    ORVEX_TRACE(3, "values size:%u fit bytes=%u", c->values.size, t);
    mem_fit(&c->values, t);
    if (huff)
        return dehuff(c->values.data, p, static_cast<size_t>(e - p), t);
    if (t > 0)
        std::memcpy(c->values.data, p, t);
    return p + t;
}

const unsigned char* decol_load(DECOL* c, uint32_t rows, const unsigned char* p, const unsigned char* e) {
    if (0xFFFFFFFF == rows) {
        ORVEX_TRACE(1, "At most %u rows are supported", 0xFFFFFFFEu);
        return nullptr;
    }
    ORVEX_ASSERT_THROW(p && (p <= e));
    if (e - p < 2) {
        ORVEX_TRACE(1, "Not enough input for signature & flags");
        return nullptr;
    }
    const unsigned expected = SLICK_SIGNATURE + static_cast<unsigned>(c->type);
    if (p[0] != expected) {
        ORVEX_TRACE(1, "Invalid flag, expected %u, got %u", expected, static_cast<unsigned>(p[0]));
        return nullptr;
    }
    const unsigned char flags = p[1];
    p += 2;
    c->flags = flags;
    if (0 == flags) {
        ORVEX_TRACE(1, "Invalid flags (0)");
        return nullptr;
    }
    if (FLAG_NULLS == flags)
        return p;
    const unsigned char allowed =
        COLTYPE_BYTES == c->type ? FLAG_NULLS | FLAG_NONNULLS | FLAG_DICT | FLAG_PREFIX | FLAG_HUFF
                                 : FLAG_NULLS | FLAG_NONNULLS;
    if (0 == (flags & FLAG_NONNULLS) || 0 != (flags & ~allowed)) {
        ORVEX_TRACE(1, "Invalid flags (%u) for %s", static_cast<unsigned>(flags), slick_type_names[c->type]);
        return nullptr;
    }
    const bool hasNulls = 0 != (flags & FLAG_NULLS);
    uint32_t v = rows;
    if (hasNulls) {
        p = bitvec_load(&c->nulls, p, static_cast<size_t>(e - p), rows);
        if (nullptr == p) {
            ORVEX_TRACE(1, "Failed to load null bitvec");
            return nullptr;
        }
        const uint32_t z = bitvec_count(&c->nulls, rows);
        if (z >= rows) {
            ORVEX_TRACE(1, "Expected at most %u NULL values (flag == %u != FLAG_NULLS == %u)", rows,
                        static_cast<unsigned>(flags), 1u);
            return nullptr;
        }
        if (0 != rows % 8 && 0 != (c->nulls.bits[rows / 8] >> (rows % 8))) {
            ORVEX_TRACE(1, "NULL bits set beyond row %u", rows);
            return nullptr;
        }
        v = rows - z;
    }
    if (v >= 0x40000000) {
        ORVEX_TRACE(1, "_malloca(%u) failed", static_cast<uint32_t>(uint64_t(v) * 4));
        return nullptr;
    }
    void* block = _malloca(size_t(v) * 4);
    if (nullptr == block) {
        ORVEX_TRACE(1, "_malloca(%u) failed", v * 4);
        return nullptr;
    }
    ScratchEntries scratch(block);
    ULENVEC wids{v, 0, scratch.Get()};
    uint32_t u = v;
    if (0 != (flags & FLAG_DICT)) {
        if (hasNulls) {
            p = LoadExactly(&wids, p, e, v, "refs");
            if (nullptr == p)
                return nullptr;
            ulenvec_fit(&c->refs, rows);
            uint32_t next = 0;
            for (uint32_t r = 0; r < rows; ++r)
                c->refs.elem[r] = bitvec_get(&c->nulls, r) ? NULL_REF : wids.elem[next++];
            c->refs.count = rows;
            u = 1 + *std::max_element(wids.elem, wids.elem + v);
        } else {
            uint32_t count = 0;
            if (nullptr == count_get(p, e, &count) || count != rows) {
                ORVEX_TRACE(1, "Expected %u refs, got %u", rows, count);
                return nullptr;
            }
            p = ulenvec_load(&c->refs, p, static_cast<size_t>(e - p), true);
            if (nullptr == p)
                return nullptr;
            u = 1 + *std::max_element(c->refs.elem, c->refs.elem + rows);
        }
    } else if (COLTYPE_BYTES == c->type && hasNulls) {
        c->flags |= FLAG_DICT;
        ulenvec_fit(&c->refs, rows);
        uint32_t next = 0;
        for (uint32_t r = 0; r < rows; ++r)
            c->refs.elem[r] = bitvec_get(&c->nulls, r) ? NULL_REF : next++;
        c->refs.count = rows;
    }
    c->prefix = 0;
    if (0 != (flags & FLAG_PREFIX)) {
        uint32_t prefix = 0;
        p = count_get(p, e, &prefix);
        if (nullptr == p || 0 == prefix) {
            ORVEX_TRACE(1, "Empty prefix");
            return nullptr;
        }
        c->prefix = prefix;
    }
    if (u > v) {
        ORVEX_TRACE(1, "Expected %u widths, got %u", v, u);
        return nullptr;
    }
    p = LoadExactly(&wids, p, e, u, "widths");
    if (nullptr == p)
        return nullptr;
    if (COLTYPE_BYTES == c->type)
        p = LoadStrings(c, rows, u, wids, p, e);
    else if (COLTYPE_DOUBLE == c->type)
        p = LoadDoubles(c, rows, wids, p, e);
    else
        p = LoadIntegers(c, rows, wids, p, e);
    ORVEX_ASSERT_THROW(!p || (p <= e));
    if (nullptr != p)
        ORVEX_TRACE(2, "inpend-inp: %zu", static_cast<size_t>(e - p));
    return p;
}

// Puts the prefix in front of every stored value of a byte-string column.
void decol_map(DECOL* c) {
    const uint32_t p = c->prefix;
    const uint32_t u = c->offset.count;
    const uint32_t e = c->offset.elem[u];
    uint64_t n64 = uint64_t(e) + uint64_t(p) * (u - 1);
    if (n64 > 0xFFFFFFFFULL)
        ORVEX_TOOLS_THROW(std::bad_alloc());
    uint32_t n = static_cast<uint32_t>(n64);
    if (0 == n && 0 == c->values.size)
        n = 1;
    ORVEX_TRACE(2, "prefix:%u values .size:%u .leng:%u   offset.elem[%u]=%u", p, c->values.size, c->values.leng, u, e);
    mem_fit(&c->values, c->values.leng + n);
    ORVEX_TRACE(2, "values.size:%u", c->values.size);
    uint32_t dst = static_cast<uint32_t>(n64);
    uint32_t oldEnd = e;
    for (uint32_t k = u - 1; k >= 1; --k) {
        const uint32_t src = c->offset.elem[k];
        const uint32_t len = oldEnd - src;
        ORVEX_TRACE(2, "move [%u] src %u dst %u len=%u", k, src, dst - len, len);
        std::memmove(c->values.data + dst - len, c->values.data + src, len);
        std::memcpy(c->values.data + dst - len - p, c->values.data, p);
        oldEnd = src;
        dst -= len + p;
        c->offset.elem[k] = dst;
    }
    ORVEX_TRACE(2, "at end: src:%u dst:%u", oldEnd, dst);
    c->prefix = 0;
    c->offset.elem[0] = 0;
    c->offset.elem[u] = static_cast<uint32_t>(n64);
}

uint32_t StoredValue(const DECOL* c, uint32_t r) {
    return 0 != (c->flags & (FLAG_NULLS | FLAG_DICT)) ? c->refs.elem[r] : r;
}

}  // namespace

deslick_s* deslick_create(uint32_t ncols, const COLTYPE* types, int32_t version) {
    if (version > 0) {
        ORVEX_TRACE(1, "version: %d > %d", version, 0);
        errno = EINVAL;
        return nullptr;
    }
    if (uint64_t(ncols) * sizeof(DECOL) > 0xFFFFFFFFULL) {
        ORVEX_TRACE(1, "Too many columns: %u", ncols);
        errno = EINVAL;
        return nullptr;
    }
    for (uint32_t i = 0; i < ncols; ++i) {
        if (types[i] < 0 || types[i] >= static_cast<int32_t>(SLICK_TYPES)) {
            ORVEX_TRACE(1, "COLTYPE[%u]: %d", i, static_cast<int>(types[i]));
            errno = EINVAL;
            return nullptr;
        }
    }
    deslick_s* my = static_cast<deslick_s*>(std::calloc(1, sizeof(deslick_s)));
    DECOL* cols = 0 == ncols ? nullptr : static_cast<DECOL*>(std::calloc(ncols, sizeof(DECOL)));
    if (nullptr == my || (ncols > 0 && nullptr == cols)) {
        std::free(my);
        std::free(cols);
        errno = ENOMEM;
        return nullptr;
    }
    my->ncols = ncols;
    my->cols = cols;
    for (uint32_t i = 0; i < ncols; ++i) {
        cols[i].type = types[i];
        cols[i].maxwid = slick_type_width[types[i]];
    }
    return my;
}

void deslick_destroy(deslick_s* my) {
    if (nullptr == my)
        return;
    for (uint32_t i = 0; i < my->ncols; ++i) {
        bitvec_free(&my->cols[i].nulls);
        mem_free(&my->cols[i].values);
        ulenvec_free(&my->cols[i].refs);
        ulenvec_free(&my->cols[i].offset);
    }
    std::free(my->cols);
    std::free(my);
}

void deslick_clear(deslick_s* my) {
    for (uint32_t i = 0; i < my->ncols; ++i)
        decol_clear(&my->cols[i]);
    my->nrows = 0;
}

int deslick_load(deslick_s* my, const unsigned char* inp, size_t inplen) {
    ORVEX_ASSERT_THROW(my);
    ORVEX_ASSERT_THROW(inp);
    my->packed += inplen;
    const unsigned char* const end = inp + inplen;
    const unsigned char* p = nullptr;
    uint32_t rows = 0;
    if (inplen > 0)
        p = count_get(inp, end, &rows);
    const unsigned char* used = nullptr == p ? inp : p;
    if (nullptr != p) {
        my->nrows = rows;
        for (uint32_t i = 0; i < my->ncols; ++i) {
            DECOL* c = &my->cols[i];
            decol_clear(c);
            if (0 == rows)
                continue;
            const unsigned char* orig = p;
            p = decol_load(c, rows, p, end);
            if (nullptr == p) {
                ORVEX_TRACE(1, "Failed to load column %u", i);
                break;
            }
            ORVEX_ASSERT_THROW(p > orig);
            ORVEX_ASSERT_THROW(p <= end);
            ORVEX_TRACE(2, "load col %u %s: %zu", i, slick_type_names[c->type], static_cast<size_t>(p - orig));
            used = p;
        }
        if (p == end)
            return 0;
    }
    ORVEX_TRACE(1, "Only %zd bytes of data (out of the %u provided) were used; the input must be corrupted",
                static_cast<ssize_t>(used - inp), static_cast<uint32_t>(inplen));
    deslick_clear(my);
    return 1;
}

uint32_t deslick_preload_row_count_from_chunk(const unsigned char* inp, size_t inplen) {
    uint32_t rows = 0;
    if (0 == inplen || nullptr == count_get(inp, inp + inplen, &rows))
        return 0;
    return rows;
}

uint32_t deslick_rows(const deslick_s* my) { return my->nrows; }

uint32_t deslick_width(const deslick_s* my, uint32_t col) {
    if (!(col < my->ncols))
        ORVEX_THROW_ASSERTION("col < my->ncols");
    const DECOL* c = &my->cols[col];
    return FLAG_NULLS == c->flags ? 0 : c->maxwid;
}

void deslick_get(deslick_s* my, uint32_t row, val_s* vals) {
    if (!(row < my->nrows))
        ORVEX_THROW_ASSERTION("row < my->nrows");
    for (uint32_t i = 0; i < my->ncols; ++i) {
        const DECOL* c = &my->cols[i];
        if (FLAG_NULLS == c->flags || RowIsNull(c, row)) {
            vals[i].len = -1;
            continue;
        }
        char* out = const_cast<char*>(vals[i].ptr);
        if (COLTYPE_BYTES != c->type) {
            vals[i].len = static_cast<int>(slick_type_width[c->type]);
            std::memcpy(out, c->values.data + size_t(row) * slick_type_store[c->type] + slick_type_offset[c->type],
                        slick_type_width[c->type]);
        } else {
            const uint32_t k = StoredValue(c, row);
            const uint32_t len = c->offset.elem[k + 1] - c->offset.elem[k];
            if (c->prefix > 0)
                std::memcpy(out, c->values.data, c->prefix);
            if (len > 0)
                std::memcpy(out + c->prefix, c->values.data + c->offset.elem[k], len);
            vals[i].len = static_cast<int>(c->prefix + len);
        }
        my->unpacked += uint64_t(vals[i].len) + 1;
    }
}

void deslick_map(deslick_s* my, val_s* vals) {
    const uint32_t rows = my->nrows;
    for (uint32_t i = 0; i < my->ncols; ++i) {
        DECOL* c = &my->cols[i];
        val_s* out = vals + size_t(i) * rows;
        ORVEX_TRACE(2, "map col %u", i);
        if (FLAG_NULLS == c->flags || 0 == c->flags) {
            for (uint32_t r = 0; r < rows; ++r)
                out[r] = val_s{nullptr, -1};
            continue;
        }
        if (COLTYPE_BYTES == c->type && 0 != c->prefix)
            decol_map(c);
        for (uint32_t r = 0; r < rows; ++r) {
            if (RowIsNull(c, r)) {
                out[r] = val_s{nullptr, -1};
                continue;
            }
            if (COLTYPE_BYTES != c->type) {
                out[r].ptr = reinterpret_cast<const char*>(c->values.data) + size_t(r) * slick_type_store[c->type] +
                             slick_type_offset[c->type];
                out[r].len = static_cast<int>(slick_type_width[c->type]);
            } else {
                const uint32_t k = StoredValue(c, r);
                out[r].ptr = reinterpret_cast<const char*>(c->values.data) + c->offset.elem[k];
                out[r].len = static_cast<int>(c->offset.elem[k + 1] - c->offset.elem[k]);
            }
            my->unpacked += uint64_t(out[r].len) + 1;
        }
    }
}

void deslick_stats(const deslick_s* my, DESLICK_STATS* stats) {
    stats->packed = my->packed;
    stats->unpacked = my->unpacked;
}

uint64_t deslick_mem(const deslick_s* my) {
    uint64_t total = 36;
    for (uint32_t i = 0; i < my->ncols; ++i) {
        const DECOL* c = &my->cols[i];
        total += 108 + uint64_t(c->nulls.size) + c->values.size + 4 * (uint64_t(c->refs.limit) + c->offset.limit);
    }
    return total;
}

uint32_t deslick_uncompressed_size(const deslick_s* my) {
    uint32_t total = 0;
    for (uint32_t i = 0; i < my->ncols; ++i)
        total += my->cols[i].uncompressed;
    return total;
}

void deslick_dump(const deslick_s* my, FILE* fp) {
    if (nullptr == fp)
        fp = stderr;
    std::fprintf(fp, "deslick ncols=%u nrows=%u packed=%llu unpacked=%llu {\n", my->ncols, my->nrows,
                 static_cast<unsigned long long>(my->packed), static_cast<unsigned long long>(my->unpacked));
    for (uint32_t i = 0; i < my->ncols; ++i) {
        const DECOL* c = &my->cols[i];
        const unsigned f = c->flags;
        std::fprintf(fp, "    col[%u] {\n", i);
        std::fprintf(fp, "\ttype=%s(%02X) version=%d maxwid=%u prefix=%u",
                     c->type < static_cast<int32_t>(SLICK_TYPES) ? slick_type_names[c->type] : "??",
                     static_cast<unsigned>(c->type), c->version, c->maxwid, c->prefix);
        std::fprintf(fp, " flags=%02X %s%s%s%s%s%s%s\n", f, 0 == f ? "" : "[", (f & FLAG_NULLS) ? " NULLS" : "",
                     (f & FLAG_NONNULLS) ? " NON-NULLS" : "", (f & FLAG_DICT) ? " DICT" : "",
                     (f & FLAG_PREFIX) ? " PREFIX" : "", (f & FLAG_HUFF) ? " HUFF" : "", 0 == f ? "" : " ]");
        if ((FLAG_NULLS | FLAG_NONNULLS) == (f & (FLAG_NULLS | FLAG_NONNULLS)) && 0 != c->nulls.size) {
            std::fprintf(fp, "\tnulls size=%u : ", c->nulls.size);
            hexdumpf(fp, c->nulls.bits, (my->nrows + 7) / 8, "");
        }
        if (COLTYPE_BYTES == c->type) {
            if (0 != c->refs.count) {
                std::fprintf(fp, "\trefs");
                ulenvec_dump(&c->refs, fp);
            }
            if (0 != c->offset.count) {
                std::fprintf(fp, "\toffset");
                ulenvec_dump(&c->offset, fp);
                std::fprintf(fp, "\toffset[%u]: %u\n", c->offset.count, c->offset.elem[c->offset.count]);
            }
        }
        const uint32_t show = COLTYPE_BYTES == c->type ? c->values.leng
                              : (f & FLAG_NONNULLS) ? my->nrows * slick_type_store[c->type] : 0;
        if (0 != show) {
            std::fprintf(fp, "\tvalues size=%u leng=%u\n", c->values.size, c->values.leng);
            hexdumpf(fp, c->values.data, show, "");
        }
        std::fprintf(fp, "    }\n");
    }
    std::fprintf(fp, "}\n");
}

}  // namespace Orvex
