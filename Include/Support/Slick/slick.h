// Column-block compression of the temporary-table row blocks: the encoder turns a block of rows,
// put column by column, into one chunk; the decoder reads a chunk back and refuses a damaged one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "Support/Slick/huff.h"
#include "orvextools/rowform.h"

namespace Orvex {

enum : unsigned char {
    FLAG_NULLS = 0x01,
    FLAG_NONNULLS = 0x02,
    FLAG_DICT = 0x04,
    FLAG_PREFIX = 0x08,
    FLAG_HUFF = 0x10
};

enum : uint32_t { SLICK_TYPES = 11, SLICK_SIGNATURE = 0xE0, PREFIX_INIT = 999999999 };

extern const char* const slick_type_names[SLICK_TYPES];
extern const uint32_t slick_type_width[SLICK_TYPES];
extern const uint32_t slick_type_store[SLICK_TYPES];
extern const uint32_t slick_type_offset[SLICK_TYPES];
extern const char slick_type_codes[];
extern const char* const slick_type_format[SLICK_TYPES];
extern const uint64_t rehexit[16];

// ---- encoder --------------------------------------------------------------------------------

struct HASHREF {
    uint32_t hash;
    int32_t index;  // -1: empty
};

struct ENCOL {
    COLTYPE type;
    int32_t version;
    uint32_t nrows;
    BITVEC nulls;
    MEMBUF values;
    ULENVEC width;
    // Byte-string columns only.
    uint32_t prefix;
    uint32_t prefix_hash;
    uint32_t redups;
    ULENVEC offset;
    ULENVEC refs;
    uint32_t nslots;
    HASHREF* slots;
    int32_t huffiness;
    uint32_t huff_this;
    uint32_t huff_next;
    uint32_t uniq_this;
    uint32_t uniq_next;
};

struct enslick_s {
    uint32_t ncols;
    ENCOL* cols;
};

enum ENSLICK_OPT { ENSLICK_HUFFINESS = 0 };

enslick_s* enslick_create(uint32_t ncols, const COLTYPE* types, int32_t version);
void enslick_destroy(enslick_s* my);
void enslick_clear(enslick_s* my);
void enslick_put(enslick_s* my, const val_s* vals);
void enslick_putval(enslick_s* my, uint32_t col, const void* data, int32_t leng);
void enslick_putcol(enslick_s* my, uint32_t col, uint32_t n, size_t offset, const void* const* datas,
                    const int32_t* lengs);
// Rows of column 0 when all columns agree; otherwise -k, k the first column that differs.
int64_t enslick_rows(const enslick_s* my);
// Bytes to reserve for enslick_save.
uint32_t enslick_size(const enslick_s* my);
// Writes the chunk, clears the encoder, returns the chunk's length (0xFFFFFFFF: columns disagree).
uint32_t enslick_save(enslick_s* my, unsigned char* out);
void enslick_set(enslick_s* my, uint32_t col, ENSLICK_OPT opt, int32_t value);
uint64_t enslick_mem(const enslick_s* my);
uint64_t enslick_uncompressed_size(const enslick_s* my);
void enslick_dump(const enslick_s* my, FILE* fp);

// ---- decoder --------------------------------------------------------------------------------

struct DECOL {
    COLTYPE type;
    int32_t version;
    unsigned char flags;
    BITVEC nulls;
    MEMBUF values;
    uint32_t maxwid;
    uint32_t prefix;
    ULENVEC refs;
    ULENVEC offset;
    uint32_t uncompressed;
};

struct deslick_s {
    uint32_t ncols;
    uint32_t nrows;
    DECOL* cols;
    uint64_t packed;
    uint64_t unpacked;
};

struct DESLICK_STATS {
    uint64_t packed;
    uint64_t unpacked;
};

deslick_s* deslick_create(uint32_t ncols, const COLTYPE* types, int32_t version);
void deslick_destroy(deslick_s* my);
void deslick_clear(deslick_s* my);
// 0 when the whole chunk was read; 1 when it was refused (the decoder is then cleared).
int deslick_load(deslick_s* my, const unsigned char* inp, size_t inplen);
uint32_t deslick_preload_row_count_from_chunk(const unsigned char* inp, size_t inplen);
uint32_t deslick_rows(const deslick_s* my);
uint32_t deslick_width(const deslick_s* my, uint32_t col);
// Copies row's values into the buffers the items point to (deslick_width bytes each).
void deslick_get(deslick_s* my, uint32_t row, val_s* vals);
// Item c * nrows + r: column c, row r, pointing into the decoder (valid until the next load).
void deslick_map(deslick_s* my, val_s* vals);
void deslick_stats(const deslick_s* my, DESLICK_STATS* stats);
uint64_t deslick_mem(const deslick_s* my);
uint32_t deslick_uncompressed_size(const deslick_s* my);
void deslick_dump(const deslick_s* my, FILE* fp);

}  // namespace Orvex
