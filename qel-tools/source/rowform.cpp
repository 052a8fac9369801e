// Row format of the temporary tables.
#include "orvextools/rowform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "orvextools/abort.h"
#include "orvextools/trace.h"

namespace Orvex {

namespace {

const unsigned char ROW_WIDE = 0x01;  // offset table of 4-byte entries

uintptr_t RoundUp(uintptr_t v, uintptr_t a) { return 0 == a ? v : (v + a - 1) & ~(a - 1); }

template <typename OffsetT>
class OffsetManager {
public:
    explicit OffsetManager(unsigned char* in_offsets) : m_offsets(in_offsets) {}

    uint32_t Get(uint32_t k) const {
        OffsetT v;
        std::memcpy(&v, m_offsets + sizeof(OffsetT) * k, sizeof v);
        return v;
    }
    void Set(uint32_t k, uint32_t offset) {
        TASSERT(offset <= (std::numeric_limits<OffsetT>::max)());
        const OffsetT v = static_cast<OffsetT>(offset);
        std::memcpy(m_offsets + sizeof(OffsetT) * k, &v, sizeof v);
    }
    const unsigned char* End(uint32_t n, uint32_t a) const {
        return reinterpret_cast<const unsigned char*>(
            RoundUp(reinterpret_cast<uintptr_t>(m_offsets + sizeof(OffsetT) * n), a));
    }
    uint32_t GetDataStartOffset(const void* start, uint32_t n, uint32_t a) const {
        return static_cast<uint32_t>(End(n, a) - static_cast<const unsigned char*>(start));
    }

private:
    unsigned char* m_offsets;
};

template <typename OffsetT>
OffsetManager<OffsetT> GetOffsetManager(const rowform_s* my, const void* row) {
    return OffsetManager<OffsetT>(const_cast<unsigned char*>(static_cast<const unsigned char*>(row)) +
                                  my->offends_at);
}

uint32_t Column(const rowform_s* my, uint32_t k) { return nullptr == my->ordered ? k : my->ordered[k]; }

bool IsNull(const void* row, uint32_t col) {
    return 0 != (static_cast<const unsigned char*>(row)[1 + col / 8] & (1u << (col % 8)));
}

struct AlignmentComparator {
    const unsigned char* aligns;
    bool operator()(uint32_t a, uint32_t b) const { return aligns[a] > aligns[b]; }
};

template <typename OffsetT>
uint32_t Put(const rowform_s* my, const val_s* vals, val_s dst) {
    unsigned char* row = reinterpret_cast<unsigned char*>(const_cast<char*>(dst.ptr));
    OffsetManager<OffsetT> om = GetOffsetManager<OffsetT>(my, row);
    const unsigned char* tableEnd = om.End(my->ncols, 0);
    const uint32_t d = om.GetDataStartOffset(row, my->ncols, my->_align);
    std::memset(row + (tableEnd - row), 0, d - static_cast<uint32_t>(tableEnd - row));
    uint32_t end = d;
    for (uint32_t k = 0; k < my->ncols; ++k) {
        const uint32_t c = Column(my, k);
        if (vals[c].len < 0) {
            row[1 + c / 8] |= static_cast<unsigned char>(1u << (c % 8));
        } else if (vals[c].len > 0) {
            const size_t n = static_cast<size_t>(vals[c].len);
            TASSERT(end + n <= static_cast<size_t>(dst.len));
            std::memcpy(row + end, vals[c].ptr, n);
            end += static_cast<uint32_t>(n);
        }
        TASSERT(end <= static_cast<size_t>(dst.len));
        om.Set(k, end);
    }
    return end;
}

template <typename OffsetT>
uint32_t Map(const rowform_s* my, val_s* vals, const void* row) {
    OffsetManager<OffsetT> om = GetOffsetManager<OffsetT>(my, row);
    uint32_t start = om.GetDataStartOffset(row, my->ncols, my->_align);
    for (uint32_t k = 0; k < my->ncols; ++k) {
        const uint32_t c = Column(my, k);
        if (IsNull(row, c)) {
            vals[c].len = -1;
            continue;
        }
        const uint32_t end = om.Get(k);
        vals[c].ptr = static_cast<const char*>(row) + start;
        vals[c].len = static_cast<int>(end - start);
        start = end;
    }
    return start;
}

template <typename OffsetT>
val_s Val(const rowform_s* my, const void* row, uint32_t col) {
    OffsetManager<OffsetT> om = GetOffsetManager<OffsetT>(my, row);
    const uint32_t p = nullptr == my->inverse ? col : my->inverse[col];
    const uint32_t start = 0 == p ? om.GetDataStartOffset(row, my->ncols, my->_align) : om.Get(p - 1);
    return val_s{static_cast<const char*>(row) + start, static_cast<int>(om.Get(p) - start)};
}

bool Wide(const void* row) { return 0 != (*static_cast<const unsigned char*>(row) & ROW_WIDE); }

}  // namespace

rowform_s* rowform_create(uint32_t ncols, const unsigned char* aligns) {
    if (0 == ncols) {
        ORVEX_TRACE(1, "Must have at least 1 column");
        errno = EINVAL;
        return nullptr;
    }
    uint32_t align = 1;
    if (nullptr != aligns) {
        for (uint32_t c = 0; c < ncols; ++c) {
            if (0 == aligns[c] || 0 != (aligns[c] & (aligns[c] - 1))) {
                ORVEX_TRACE(1, "%u not a power of two", static_cast<unsigned>(aligns[c]));
                errno = EINVAL;
                return nullptr;
            }
            align = std::max<uint32_t>(align, aligns[c]);
        }
    }
    rowform_s* my = static_cast<rowform_s*>(std::calloc(1, sizeof(rowform_s)));
    if (nullptr == my) {
        errno = ENOMEM;
        return nullptr;
    }
    my->ncols = ncols;
    my->_align = align;
    my->offends_at = ((ncols + 7) / 8 + 4) & ~3u;
    if (1 == align)
        return my;
    if (ncols > 0x3FFFFFFF || nullptr == (my->ordered = static_cast<uint32_t*>(std::malloc(4 * size_t(ncols)))) ||
        nullptr == (my->inverse = static_cast<uint32_t*>(std::malloc(4 * size_t(ncols))))) {
        rowform_destroy(my);
        errno = ENOMEM;
        return nullptr;
    }
    for (uint32_t k = 0; k < ncols; ++k)
        my->ordered[k] = k;
    std::sort(my->ordered, my->ordered + ncols, AlignmentComparator{aligns});
    for (uint32_t k = 0; k < ncols; ++k)
        my->inverse[my->ordered[k]] = k;
    return my;
}

void rowform_destroy(rowform_s* my) {
    if (nullptr == my)
        return;
    std::free(my->ordered);
    std::free(my->inverse);
    std::free(my);
}

uint32_t rowform_cols(const rowform_s* my) { return my->ncols; }

uint32_t rowform_aligned(const rowform_s* my) { return my->_align; }

uint32_t rowform_size(const rowform_s* my, const val_s* vals) {
    uint64_t s = 0;
    for (uint32_t c = 0; c < my->ncols; ++c)
        s += vals[c].len > 0 ? static_cast<uint64_t>(vals[c].len) : 0;
    const uint64_t narrow = RoundUp(my->offends_at + uint64_t(my->ncols), my->_align) + s;
    if (narrow < 256)
        return static_cast<uint32_t>(narrow);
    return static_cast<uint32_t>(RoundUp(my->offends_at + 4 * uint64_t(my->ncols), my->_align) + s);
}

uint32_t rowform_put(const rowform_s* my, const val_s* vals, val_s dst) {
    TASSERT(dst.len == static_cast<int64_t>(rowform_size(my, vals)));
    unsigned char* row = reinterpret_cast<unsigned char*>(const_cast<char*>(dst.ptr));
    std::memset(row, 0, my->offends_at);
    if (dst.len > 255) {
        row[0] = ROW_WIDE;
        return Put<uint32_t>(my, vals, dst);
    }
    return Put<uint8_t>(my, vals, dst);
}

uint32_t rowform_map(const rowform_s* my, val_s* vals, const void* row) {
    TASSERT(0 == (reinterpret_cast<uintptr_t>(row) & (my->_align - 1)));
    return Wide(row) ? Map<uint32_t>(my, vals, row) : Map<uint8_t>(my, vals, row);
}

val_s rowform_val(const rowform_s* my, const void* row, uint32_t col) {
    if (IsNull(row, col))
        return val_s{nullptr, -1};
    return Wide(row) ? Val<uint32_t>(my, row, col) : Val<uint8_t>(my, row, col);
}

uint32_t rowform_leng(const rowform_s* my, const void* row, size_t avail) {
    const bool wide = Wide(row);
    const size_t w = wide ? 4 : 1;
    if (0 != avail && avail < my->offends_at + my->ncols * w)
        return 0;
    return wide ? GetOffsetManager<uint32_t>(my, row).Get(my->ncols - 1)
                : GetOffsetManager<uint8_t>(my, row).Get(my->ncols - 1);
}

void rowform_dump(const rowform_s* my, FILE* fp) {
    if (nullptr == fp)
        fp = stderr;
    orvex_fprintf(fp, "ROWFORM %p { ncols=%u align=%u offends_at=%zu", static_cast<const void*>(my), my->ncols,
                  my->_align, static_cast<size_t>(my->offends_at));
    if (nullptr != my->ordered) {
        orvex_fprintf(fp, " ordered=[");
        for (uint32_t k = 0; k < my->ncols; ++k)
            orvex_fprintf(fp, "%s%u", 0 == k ? "" : " ", my->ordered[k]);
        orvex_fprintf(fp, "]");
    }
    orvex_fprintf(fp, " }\n");
    std::fflush(fp);
}

}  // namespace Orvex
