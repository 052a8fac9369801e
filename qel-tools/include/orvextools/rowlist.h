// Row lists: a long sequence of variable-length rows in one file, through a file map, grouped into
// views that follow each other in the file at multiples of 8. A view is a header (nbytes, nrows),
// its rows, each at a multiple of 8, and once closed a table of the rows' end offsets; the open
// last view keeps its row ends in memory. One view is mapped at a time. Numbers are in the
// machine's byte order. A list whose mapping failed is not valid: every operation but
// rowlist_valid, rowlist_dump and rowlist_destroy then throws std::runtime_error.
#pragma once

#include <cstdint>
#include <cstdio>

#include "orvextools/filemap.h"
#include "orvextools/strutil.h"

namespace Orvex {

struct ROWVIEW {
    uint32_t nbytes;  // open: 8 + the row area; closed: also the end table (not its alignment gap)
    uint32_t nrows;
};

struct rowlist_s {
    filemap_s* _filemap;
    uint32_t _max_view_size;   // the mapping length of view 0
    uint32_t _curr_view_size;  // the length the current view is mapped with
    uint64_t* _viewv;          // end offset in the file of each closed view
    uint32_t _viewv_limit;     // capacity of _viewv and _row_counts
    uint64_t _viewv_count;     // views, the open last one included
    uint64_t _viewno;          // the current view
    ROWVIEW* _currview;        // null: not valid
    uint32_t* _rowends;        // row ends of the current view
    uint32_t* _addv;           // row ends of the open last view
    uint32_t _addv_limit;
    uint64_t* _row_counts;     // rows in views 0 to i for a closed view i; 0 for the last
};

// One empty view mapped with the chunk size; null with errno (EINVAL for a chunk size of 0).
rowlist_s* rowlist_create(filemap_s* filemap, uint32_t viewChunkSize);
// Does not touch the file map.
void rowlist_destroy(rowlist_s* my);
bool rowlist_valid(const rowlist_s* my);
// Back to one empty view; true when mapping failed.
bool rowlist_clear(rowlist_s* my);

// A row of newBytes in the open last view (which must be current), or null when it cannot be added.
void* rowlist_alloc(rowlist_s* my, uint32_t newBytes);
// Shrinks the row allocated last.
void rowlist_trim(rowlist_s* my, uint32_t nbytes);
// Closes the last view and opens the next; true on failure.
bool rowlist_flush(rowlist_s* my);

// True when mapping the view failed.
bool rowlist_view(rowlist_s* my, uint64_t viewno);
// Makes current the view holding the row; its first row, with lastRow its last. -1 when the row is
// in no closed view of a list of several views, -2 when mapping failed.
int64_t rowlist_move_to_row(rowlist_s* my, uint64_t row, int64_t& lastRow);
uint32_t rowlist_rows(const rowlist_s* my);
// Row rowno of the current view, pointing into the mapping.
val_s rowlist_val(const rowlist_s* my, uint64_t rowno);
// Where row rowno of the current view starts; no range check.
const void* rowlist_data(const rowlist_s* my, uint64_t rowno);

uint64_t rowlist_count(const rowlist_s* my);
uint64_t rowlist_rowcount(const rowlist_s* my);
uint64_t rowlist_nonempty_count(const rowlist_s* my);
uint64_t rowlist_start_row(const rowlist_s* my, uint64_t viewno);
uint64_t rowlist_end_row(const rowlist_s* my, uint64_t viewno);
// The length rowlist_view maps the view with.
uint64_t rowlist_size(const rowlist_s* my, uint64_t viewno);
// nbytes + 4 * nrows of the current view: its length once flushed.
uint32_t rowlist_last_view_size(const rowlist_s* my);
uint32_t rowlist_max_view_size(const rowlist_s* my);
void rowlist_set_view_size(rowlist_s* my, uint32_t size);
void rowlist_dump(const rowlist_s* my, FILE* fp);

}  // namespace Orvex
