// Row lists over a file map.
#include "orvextools/rowlist.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "orvextools/abort.h"
#include "orvextools/buf.h"
#include "orvextools/trace.h"

namespace Orvex {

namespace {

const uint32_t HEADER_SIZE = sizeof(ROWVIEW);
const uint32_t MAX_VIEW_ROWS = 0x3FFFFFFD;  // an allocation is refused above this many rows
const uint64_t MAX_ROW_BYTES = 0xFFFF8;
const uint64_t VIEW_GROWTH = 0x100000;
const uint32_t MAX_ADDV = 0x3FFFFFFF;
const uint32_t MAX_VIEWV = 0x1FFFFFFF;
const uint32_t FIRST_VIEWV = 16;

uint64_t Up8(uint64_t v) { return (v + 7) & ~uint64_t(7); }
uint64_t Up4(uint64_t v) { return (v + 3) & ~uint64_t(3); }

void CheckValid(const rowlist_s* my, const char* name) {
    if (!my->_currview)
        ORVEX_TOOLS_THROW(std::runtime_error(std::string(name) + ": rowlist is not valid!"));
}

// Doubles the capacity of the array (1 for none); false when it cannot, with errno ENOMEM past
// the limit.
template <typename T>
bool GrowExponentially(T*& io_toGrow, uint32_t& io_numElements, uint32_t in_max) {
    if (!(io_toGrow || !io_numElements))
        TABORT("Assertion failed: %s", "io_toGrow || !io_numElements");
    const uint64_t grown = io_toGrow ? uint64_t(io_numElements) * 2 : 1;
    if (grown > in_max) {
        errno = ENOMEM;
        return false;
    }
    T* bigger = static_cast<T*>(std::realloc(io_toGrow, sizeof(T) * grown));
    if (!bigger)
        return false;
    io_toGrow = bigger;
    io_numElements = static_cast<uint32_t>(grown);
    return true;
}

// Both per-view arrays at twice their capacity.
bool GrowViews(rowlist_s* my) {
    uint32_t viewLimit = my->_viewv_limit;
    uint32_t countLimit = my->_viewv_limit;
    if (!GrowExponentially(my->_viewv, viewLimit, MAX_VIEWV) || !GrowExponentially(my->_row_counts, countLimit, MAX_VIEWV))
        return false;
    std::fill(my->_row_counts + my->_viewv_limit, my->_row_counts + countLimit, 0);
    std::fill(my->_viewv + my->_viewv_limit, my->_viewv + viewLimit, 0);
    my->_viewv_limit = viewLimit;
    return true;
}

uint64_t ViewStart(const rowlist_s* my, uint64_t viewno) {
    return 0 == viewno ? 0 : Up8(my->_viewv[viewno - 1]);
}

bool IsLastView(const rowlist_s* my, uint64_t viewno) {
    return viewno == my->_viewv_count - 1;
}

unsigned char* ViewBytes(const rowlist_s* my) {
    return reinterpret_cast<unsigned char*>(my->_currview);
}

uint64_t RowStart(const rowlist_s* my, uint64_t rowno) {
    return 0 == rowno ? 0 : Up8(my->_rowends[rowno - 1]);
}

// Maps view 0 with the largest view size and writes an empty header; true on failure.
bool MapFirstView(rowlist_s* my) {
    void* view = filemap_view(my->_filemap, 0, my->_max_view_size);
    if (!view) {
        my->_currview = nullptr;
        return true;
    }
    my->_currview = static_cast<ROWVIEW*>(view);
    my->_curr_view_size = my->_max_view_size;
    my->_currview->nbytes = HEADER_SIZE;
    my->_currview->nrows = 0;
    return false;
}

}  // namespace

rowlist_s* rowlist_create(filemap_s* filemap, uint32_t viewChunkSize) {
    if (0 == viewChunkSize) {
        ORVEX_TRACE(1, "%s", "viewChunkSize cannot be 0");
        errno = EINVAL;
        return nullptr;
    }
    rowlist_s* my = static_cast<rowlist_s*>(std::calloc(1, sizeof(rowlist_s)));
    if (!my)
        return nullptr;
    my->_viewv = static_cast<uint64_t*>(std::calloc(FIRST_VIEWV, sizeof(uint64_t)));
    my->_row_counts = static_cast<uint64_t*>(std::calloc(FIRST_VIEWV, sizeof(uint64_t)));
    if (!my->_viewv || !my->_row_counts) {
        rowlist_destroy(my);
        return nullptr;
    }
    my->_filemap = filemap;
    my->_viewv_limit = FIRST_VIEWV;
    my->_max_view_size = viewChunkSize;
    my->_curr_view_size = viewChunkSize;
    my->_viewv_count = 1;
    my->_viewno = 0;
    my->_rowends = my->_addv;
    if (MapFirstView(my)) {
        const int saved = errno;
        rowlist_destroy(my);
        errno = saved;
        return nullptr;
    }
    return my;
}

void rowlist_destroy(rowlist_s* my) {
    if (!my)
        return;
    std::free(my->_viewv);
    std::free(my->_row_counts);
    std::free(my->_addv);
    std::free(my);
}

bool rowlist_valid(const rowlist_s* my) {
    return nullptr != my->_currview;
}

bool rowlist_clear(rowlist_s* my) {
    CheckValid(my, "rowlist_clear");
    my->_rowends = my->_addv;
    my->_viewv_count = 1;
    my->_viewno = 0;
    if (MapFirstView(my))
        return true;
    std::fill(my->_viewv, my->_viewv + my->_viewv_limit, 0);
    std::fill(my->_row_counts, my->_row_counts + my->_viewv_limit, 0);
    return false;
}

void* rowlist_alloc(rowlist_s* my, uint32_t newBytes) {
    CheckValid(my, "rowlist_alloc");
    TASSERT(my->_viewno == my->_viewv_count - 1);
    ROWVIEW* view = my->_currview;
    if (view->nrows > MAX_VIEW_ROWS) {
        ORVEX_TRACE(1, "%s", "Too many rows.");
        return nullptr;
    }
    if (newBytes > std::min<uint64_t>(MAX_ROW_BYTES, 0xFFFFFFFFull - view->nbytes)) {
        ORVEX_TRACE(1, "Too much data: CurrBytes=%zu newBytes=%zu", size_t(view->nbytes), size_t(newBytes));
        return nullptr;
    }
    if (view->nrows == my->_addv_limit) {
        if (!GrowExponentially(my->_addv, my->_addv_limit, MAX_ADDV)) {
            my->_currview = nullptr;
            return nullptr;
        }
        my->_rowends = my->_addv;
    }
    const uint64_t start = Up8(view->nbytes);
    const uint64_t end = start + newBytes;
    const uint64_t total = Up4(end) + 4 * (uint64_t(view->nrows) + 1);
    if (total > 0xFFFFFFFFull) {
        ORVEX_TRACE(1, "Too much data: CurrBytes=%zu newBytes=%zu", size_t(view->nbytes), size_t(newBytes));
        return nullptr;
    }
    if (total > my->_curr_view_size) {
        const uint64_t grown = (total + VIEW_GROWTH - 1) / VIEW_GROWTH * VIEW_GROWTH;
        ORVEX_TRACE(1, "_curr_view_size: %zu  _max_view_size: %zu  newRequiredSize: %zu", size_t(my->_curr_view_size),
                    size_t(my->_max_view_size), size_t(total));
        if (grown > 0xFFFFFFFFull) {
            ORVEX_TRACE(1, "Too much data: CurrBytes=%zu newBytes=%zu", size_t(view->nbytes), size_t(newBytes));
            return nullptr;
        }
        void* mapped = filemap_view(my->_filemap, ViewStart(my, my->_viewno), grown);
        if (!mapped) {
            my->_currview = nullptr;
            return nullptr;
        }
        view = my->_currview = static_cast<ROWVIEW*>(mapped);
        my->_curr_view_size = static_cast<uint32_t>(grown);
        my->_max_view_size = std::max(my->_max_view_size, my->_curr_view_size);
    }
    const uint32_t previous = 0 == view->nrows ? 0 : static_cast<uint32_t>(Up8(my->_addv[view->nrows - 1]));
    my->_addv[view->nrows] = previous + newBytes;
    ++view->nrows;
    view->nbytes = static_cast<uint32_t>(end);
    return ViewBytes(my) + start;
}

void rowlist_trim(rowlist_s* my, uint32_t nbytes) {
    CheckValid(my, "rowlist_trim");
    TASSERT(my->_viewno == my->_viewv_count - 1);
    TASSERT(my->_currview->nrows > 0);
    const uint32_t last = my->_currview->nrows - 1;
    const uint32_t start = static_cast<uint32_t>(RowStart(my, last));
    const uint32_t oldsize = my->_addv[last] - start;
    TASSERT(nbytes <= oldsize);
    my->_addv[last] = start + nbytes;
    my->_currview->nbytes -= oldsize - nbytes;
}

bool rowlist_flush(rowlist_s* my) {
    CheckValid(my, "rowlist_flush");
    // A view that never had a row closes empty.
    TASSERT(my->_addv || 0 == my->_currview->nrows);
    if (my->_viewv_count == my->_viewv_limit && !GrowViews(my)) {
        my->_currview = nullptr;
        return true;
    }
    ROWVIEW* view = my->_currview;
    TASSERT(my->_currview->nrows <= my->_addv_limit);
    const uint64_t destOffset = Up4(view->nbytes);
    TASSERT(destOffset <= my->_curr_view_size);
    if (0 != view->nrows)
        bytecopy(ViewBytes(my) + destOffset, my->_curr_view_size - destOffset, my->_addv, 4 * size_t(view->nrows));
    view->nbytes += 4 * view->nrows;
    TASSERT(my->_currview->nbytes <= my->_curr_view_size);
    const uint64_t closed = my->_viewv_count - 1;
    my->_viewv[closed] = ViewStart(my, closed) + view->nbytes;
    my->_row_counts[closed] = (0 == closed ? 0 : my->_row_counts[closed - 1]) + view->nrows;
    ++my->_viewv_count;
    if (rowlist_view(my, my->_viewv_count - 1))
        return true;
    my->_currview->nbytes = HEADER_SIZE;
    my->_currview->nrows = 0;
    my->_row_counts[my->_viewv_count - 1] = 0;
    return false;
}

bool rowlist_view(rowlist_s* my, uint64_t viewno) {
    CheckValid(my, "rowlist_view");
    TASSERT(viewno < my->_viewv_count);
    // The length of the last view comes from the header current now.
    const uint64_t length = rowlist_size(my, viewno);
    my->_viewno = viewno;
    void* mapped = filemap_view(my->_filemap, ViewStart(my, viewno), length);
    if (!mapped) {
        my->_currview = nullptr;
        return true;
    }
    my->_currview = static_cast<ROWVIEW*>(mapped);
    my->_curr_view_size = static_cast<uint32_t>(length);
    if (IsLastView(my, viewno)) {
        my->_rowends = my->_addv;
    } else {
        const uintptr_t tableEnd = (reinterpret_cast<uintptr_t>(mapped) + my->_currview->nbytes + 3) & ~uintptr_t(3);
        my->_rowends = reinterpret_cast<uint32_t*>(tableEnd) - my->_currview->nrows;
    }
    return false;
}

int64_t rowlist_move_to_row(rowlist_s* my, uint64_t row, int64_t& lastRow) {
    CheckValid(my, "rowlist_move_to_row");
    const uint64_t closed = my->_viewv_count - 1;
    const uint64_t viewno = static_cast<uint64_t>(std::upper_bound(my->_row_counts, my->_row_counts + closed, row) - my->_row_counts);
    const uint64_t entry = my->_row_counts[viewno];
    if (0 != entry) {
        lastRow = static_cast<int64_t>(entry) - 1;
    } else if (1 < my->_viewv_count) {
        return -1;
    } else {
        lastRow = static_cast<int64_t>(my->_currview->nrows) - 1;
    }
    if (viewno != my->_viewno && rowlist_view(my, viewno))
        return -2;
    return static_cast<int64_t>(rowlist_start_row(my, viewno));
}

uint32_t rowlist_rows(const rowlist_s* my) {
    CheckValid(my, "rowlist_rows");
    return my->_currview->nrows;
}

val_s rowlist_val(const rowlist_s* my, uint64_t rowno) {
    CheckValid(my, "rowlist_val");
    TASSERT(rowno < rowlist_rows(my));
    const uint64_t start = RowStart(my, rowno);
    return val_s{reinterpret_cast<const char*>(ViewBytes(my)) + HEADER_SIZE + start,
                 static_cast<int>(my->_rowends[rowno] - start)};
}

const void* rowlist_data(const rowlist_s* my, uint64_t rowno) {
    CheckValid(my, "rowlist_data");
    return ViewBytes(my) + HEADER_SIZE + RowStart(my, rowno);
}

uint64_t rowlist_count(const rowlist_s* my) {
    CheckValid(my, "rowlist_count");
    return my->_viewv_count;
}

uint64_t rowlist_rowcount(const rowlist_s* my) {
    CheckValid(my, "rowlist_rowcount");
    TASSERT(!my->_row_counts[my->_viewv_count - 1]);
    if (1 == my->_viewv_count)
        return my->_currview->nrows;
    return my->_row_counts[my->_viewv_count - 2] + (IsLastView(my, my->_viewno) ? my->_currview->nrows : 0);
}

uint64_t rowlist_nonempty_count(const rowlist_s* my) {
    CheckValid(my, "rowlist_nonempty_count");
    const bool lastCounts = IsLastView(my, my->_viewno) && 0 != my->_currview->nrows;
    return my->_viewv_count - (lastCounts ? 0 : 1);
}

uint64_t rowlist_start_row(const rowlist_s* my, uint64_t viewno) {
    CheckValid(my, "rowlist_start_row");
    TASSERT(viewno < my->_viewv_count);
    return 0 == viewno ? 0 : my->_row_counts[viewno - 1];
}

uint64_t rowlist_end_row(const rowlist_s* my, uint64_t viewno) {
    CheckValid(my, "rowlist_end_row");
    TASSERT(viewno < my->_viewv_count);
    if (1 == my->_viewv_count)
        return 0 == my->_currview->nrows ? 0 : my->_currview->nrows - 1;
    TASSERT(my->_row_counts[viewno] > 0);
    return my->_row_counts[viewno] - 1;
}

uint64_t rowlist_size(const rowlist_s* my, uint64_t viewno) {
    CheckValid(my, "rowlist_size");
    TASSERT(my->_viewv_count > 0);
    if (!IsLastView(my, viewno))
        return my->_viewv[viewno] - ViewStart(my, viewno);
    return my->_currview->nbytes + 4 * uint64_t(my->_currview->nrows);
}

uint32_t rowlist_last_view_size(const rowlist_s* my) {
    CheckValid(my, "rowlist_last_view_size");
    return my->_currview->nbytes + 4 * my->_currview->nrows;
}

uint32_t rowlist_max_view_size(const rowlist_s* my) {
    CheckValid(my, "rowlist_max_view_size");
    return my->_max_view_size;
}

void rowlist_set_view_size(rowlist_s* my, uint32_t size) {
    CheckValid(my, "rowlist_set_view_size");
    my->_max_view_size = size;
}

void rowlist_dump(const rowlist_s* my, FILE* fp) {
    if (!fp)
        fp = stderr;
    orvex_fprintf(fp, "ROWLIST %p { maxview:%zu currview:%zu nviews:%llu _viewv:%p viewno:%llu addv:%p[%zu] currview:%p",
                  static_cast<const void*>(my), size_t(my->_max_view_size), size_t(my->_curr_view_size),
                  static_cast<unsigned long long>(my->_viewv_count), static_cast<const void*>(my->_viewv),
                  static_cast<unsigned long long>(my->_viewno), static_cast<const void*>(my->_addv),
                  size_t(my->_addv_limit), static_cast<const void*>(my->_currview));
    if (my->_currview) {
        orvex_fprintf(fp, " {nbytes:%zu nrows:%zu}\n", size_t(my->_currview->nbytes), size_t(my->_currview->nrows));
        if (0 != my->_currview->nrows) {
            orvex_fprintf(fp, "%s", "\t[");
            for (uint32_t k = 0; k < my->_currview->nrows; ++k)
                orvex_fprintf(fp, " %zu", size_t(my->_rowends[k] - RowStart(my, k)));
            orvex_fprintf(fp, "%s", " ]\n");
        }
    }
    orvex_fprintf(fp, "%s", "\t");
    filemap_dump(my->_filemap, fp);
    orvex_fprintf(fp, "%s", "}\n");
}

}  // namespace Orvex
