// The compact Hilbert-curve point iterator: the points of a grid of two to four dimensions in
// Hilbert-curve order, without knowing the extents in advance. When a handed-out coordinate lies
// beyond its dimension's extent, the caller reports that dimension's last valid coordinate
// (chilbert_limit); the iterator takes the point back and passes over every point outside the
// known limits. While one dimension is still open it works in square slabs along it, handing out
// that dimension's coordinates one by one without gaps. One thread at a time uses an iterator.
#pragma once

#include <cstdint>
#include <cstdio>

// Butz's Hilbert index to point conversion: nBits bits per coordinate, nDims * nBits <= 64.
void hilbert_i2c(unsigned nDims, unsigned nBits, uint64_t index, uint64_t coord[]);

namespace Orvex {

// A dimension's limit while it is open.
const int64_t chilbert_inf = 0xFFFFFFFF;

struct chilbert_s {
    uint32_t _ndims;
    uint32_t _nbits;
    uint32_t _opendims;
    uint32_t _opendim;      // sum of the open dimensions' indices
    uint32_t _done;         // points handed out
    uint32_t _stop;         // slab width with one dimension open, the grid's points with none
    uint32_t _flipdim;      // the mirrored dimension, _ndims for none
    uint64_t _i2c;          // the next Hilbert index
    int64_t _limit[4];
    uint64_t _point[4];
    uint32_t _base;         // the current slab's offset along the open dimension
    uint32_t _flipOrigin;
    uint32_t _flipNext;
    uint32_t _dimMax[4];
    uint64_t _limitVisited[4];
    uint32_t* _remap;       // compaction table of the last open dimension
    uint32_t _remapNext;
    uint32_t _opendimLast;  // the dimension left open when all others had limits
    uint32_t _remapSize;    // entries of _remap
};

// Null with errno EINVAL for fewer than 2 or more than 4 dimensions, or when memory is short.
chilbert_s* chilbert_create(unsigned ndim);
void chilbert_reset(chilbert_s* my);
void chilbert_destroy(chilbert_s* my);
// Writes the next point to out: 0, the finished slab's width when the point starts a new slab,
// -1 at the end, or INT32_MIN when the compaction table could not be made.
int chilbert_next_point(chilbert_s* my, uint32_t* out);
// 0, or -1 when the dimension has a limit already.
int chilbert_limit(chilbert_s* my, unsigned dim, int lim);
// The open dimension while exactly one is open, else 0xFFFFFFFF.
uint32_t chilbert_opendim(const chilbert_s* my);
// The text form, without a newline, to fp (standard error when null).
void chilbert_dump(const chilbert_s* my, FILE* fp);

}  // namespace Orvex
