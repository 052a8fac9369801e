// Column kinds of the temporary-table rows, and the row format: a flag byte, a null bitmap, a
// table of column end offsets (1-byte entries for rows below 256 bytes, else 4-byte) and the
// column bytes, stored largest alignment first. One value of a column is a val_s (strutil.h):
// `ptr` to its bytes, `len` its length, negative for NULL.
#pragma once

#include <cstdint>
#include <cstdio>

#include "orvextools/strutil.h"

namespace Orvex {

enum COLTYPE : int32_t {
    COLTYPE_BYTES = 0,
    COLTYPE_INT8 = 1,
    COLTYPE_INT16 = 2,
    COLTYPE_INT32 = 3,
    COLTYPE_INT64 = 4,
    COLTYPE_DOUBLE = 5,
    COLTYPE_UINT8 = 6,
    COLTYPE_UINT16 = 7,
    COLTYPE_UINT32 = 8,
    COLTYPE_UINT64 = 9,
    COLTYPE_FLOAT = 10
};

struct rowform_s {
    uint32_t ncols;
    uint32_t _align;      // largest column alignment; 1 = packed
    uint32_t offends_at;  // offset of the end-offset table
    uint32_t* ordered;    // storage position -> column; null when packed
    uint32_t* inverse;    // column -> storage position; null when packed
};

// Null with errno EINVAL (bad arguments) or ENOMEM. Null aligns: a packed descriptor.
rowform_s* rowform_create(uint32_t ncols, const unsigned char* aligns);
void rowform_destroy(rowform_s* my);
uint32_t rowform_cols(const rowform_s* my);
uint32_t rowform_aligned(const rowform_s* my);
// Length of the row rowform_put builds from one value per column.
uint32_t rowform_size(const rowform_s* my, const val_s* vals);
// dst.ptr is the buffer, dst.len exactly rowform_size(vals); returns the row's length.
uint32_t rowform_put(const rowform_s* my, const val_s* vals, val_s dst);
// Points every column's value into the row; returns the row's length.
uint32_t rowform_map(const rowform_s* my, val_s* vals, const void* row);
val_s rowform_val(const rowform_s* my, const void* row, uint32_t col);
// The row's length; 0 when avail (bytes readable at row, 0 = unknown) cannot hold its offset table.
uint32_t rowform_leng(const rowform_s* my, const void* row, size_t avail);
void rowform_dump(const rowform_s* my, FILE* fp);

}  // namespace Orvex
