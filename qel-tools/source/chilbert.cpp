// The compact Hilbert-curve point iterator.
#include "orvextools/chilbert.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "orvextools/abort.h"
#include "orvextools/buf.h"
#include "orvextools/strutil.h"
#include "orvextools/trace.h"

// Walks the points of a two- to four-dimensional grid in Hilbert order while the size of its
// dimensions may still be unknown. chilbert_next_point feeds a running index to hilbert_i2c until
// a point passes the limits and Process_Current_Point, which may open a new slab, mirror a
// coordinate or renumber it. chilbert_limit closes one dimension at a time, and the number still
// open selects the mode: free growth, slabs along the last open dimension, or a point count that
// ends the walk. The state lives in chilbert_s, where _point is relative to the current slab and
// only the caller's copy includes _base.
void hilbert_i2c(unsigned nDims, unsigned nBits, uint64_t index, uint64_t coord[]) {
    if (nDims <= 1) {
        coord[0] = index;
        return;
    }
    if (nBits <= 1) {
        // One bit per dimension: the Gray code of the index, coordinate d its bit d.
        const uint64_t gray = index ^ (index >> 1);
        for (unsigned d = 0; d < nDims; ++d)
            coord[d] = (gray >> d) & 1;
        return;
    }
    // The whole index must fit one 64-bit word. The shifts below and the size of digits rely on
    // it.
    TASSERT(nDims * nBits <= 64);
    const uint64_t digitMask = (uint64_t(1) << nDims) - 1;
    uint64_t everyDigit = 0;
    for (unsigned k = 0; k < nBits; ++k)
        everyDigit |= uint64_t(1) << (k * nDims);
    // Takes the Gray code of the whole index and flips the top bit of each digit but the highest.
    // With nDims=2, nBits=2 and index=1, everyDigit is 5 and index becomes 1 ^ (4 >> 1) = 3.
    index ^= (index ^ everyDigit) >> 1;

    // One digit of nDims bits per bit level, from the top: rotated and flipped by the state the
    // digits above left.
    uint64_t digits[64];
    unsigned rotation = 0;
    uint64_t flip = 0;
    for (unsigned k = nBits; k-- > 0;) {
        const uint64_t bits = (index >> (k * nDims)) & digitMask;
        const uint64_t rotated =
            rotation ? ((bits << rotation) | (bits >> (nDims - rotation))) & digitMask : bits;
        digits[k] = rotated ^ flip;
        flip = uint64_t(1) << rotation;
        // The lowest set bit, the digit's top bit left out, picks the turn for the next level:
        // none gives step 1, bit j gives step j + 2. In three dimensions bits 010 gives step 3,
        // which leaves the rotation unchanged.
        uint64_t lowest = bits & (~bits + 1) & (digitMask >> 1);
        unsigned step = 1;
        while (lowest) {
            lowest >>= 1;
            ++step;
        }
        rotation = (rotation + step) % nDims;
    }
    // Each digit takes the exclusive or of all digits above it.
    for (unsigned k = nBits - 1; k-- > 0;)
        digits[k] ^= digits[k + 1];
    // Transposes the digits: bit d of level k becomes bit k of coordinate d. Index 1 from the
    // example above ends with digits[1]=0 and digits[0]=2, hence the point (0, 1).
    for (unsigned d = 0; d < nDims; ++d) {
        uint64_t value = 0;
        for (unsigned k = 0; k < nBits; ++k)
            value |= ((digits[k] >> d) & 1) << k;
        coord[d] = value;
    }
}

namespace Orvex {

namespace {

// Limits are inclusive and can turn negative once _base is subtracted, so the comparison is
// signed. Unsigned, a negative limit would let points through.
bool WithinLimits(const chilbert_s* my) {
    for (uint32_t d = 0; d < my->_ndims; ++d)
        if (static_cast<int64_t>(my->_point[d]) > my->_limit[d])
            return false;
    return true;
}

// The text form, to a stream or as one trace line of the calling site.
void Dump(const chilbert_s* my, FILE* in_stream, int in_level, const char* in_func, const char* in_file,
          int in_line) {
    ORVEX_STACK_BUF(b);
    buf_printf(&b, "CHILBERT{ ndims=%u nbits=%u open=%u:%u i2c=%llu stop=%u done=%u flip=%u limit=[", my->_ndims,
               my->_nbits, my->_opendims, my->_opendim, static_cast<unsigned long long>(my->_i2c), my->_stop,
               my->_done, my->_flipdim);
    for (uint32_t d = 0; d < my->_ndims; ++d)
        buf_printf(&b, "%s%lld", d ? " " : "", static_cast<long long>(my->_limit[d]));
    buf_printf(&b, "] point=[");
    for (uint32_t d = 0; d < my->_ndims; ++d)
        buf_printf(&b, "%s%llu", d ? " " : "", static_cast<unsigned long long>(my->_point[d]));
    buf_printf(&b, "] }");
    const char* text = b.data + b.get;
    if (in_stream)
        fputs(text, in_stream);
    else
        orvex_trace(in_level, in_func, in_file, in_line, "%s", text);
}

#define CHILBERT_TRACE_DUMP(my, func)                                    \
    do {                                                                 \
        if (ORVEX_TRACE_ON(2))                                           \
            Dump((my), nullptr, 2, (func), __FILE__, __LINE__);          \
    } while (0)

// Decides about the candidate point; true accepts it.
bool Process_Current_Point(chilbert_s* my, bool in_remapped, int& out_result) {
    // The result is 0 for an ordinary point, the slab width when a new slab starts, and negative
    // on failure. Failures also return true, so that the caller's loop stops and passes the code
    // on.
    out_result = 0;
    const uint32_t ndims = my->_ndims;
    // A coordinate of the one open dimension at the slab's width starts the next slab.
    while (my->_opendims == 1 && my->_point[my->_opendim] >= my->_stop) {
        const uint32_t c = my->_opendim;
        TASSERT(((my->_dimMax[c] + 1) % my->_stop) == 0);
        TASSERT(!in_remapped);
        // _dimMax is the highest coordinate reached in the slab, so its width is one more: with
        // _stop 4 and coordinates 0 to 3, _base moves up by 4.
        const uint32_t width = my->_dimMax[c] + 1;
        out_result = static_cast<int>(width);
        my->_base += width;
        my->_dimMax[c] = 0;
        ORVEX_TRACE(2, "RESET at point[%u]:%llu >= %u", c, static_cast<unsigned long long>(my->_point[c]), my->_stop);
        // Beyond two dimensions a slab starts unmirrored: one mirror value cannot serve several
        // closed dimensions.
        my->_flipdim = ndims;
        // In two dimensions the dimension standing at its limit when the curve left the slab gets
        // mirrored. The test reads _point and so has to run before the memset below.
        for (uint32_t d = 0; d < ndims && ndims == 2; ++d) {
            if (static_cast<int64_t>(my->_point[d]) >= my->_limit[d]) {
                my->_flipdim = d;
                my->_flipOrigin = my->_flipNext;
                break;
            }
        }
        // The zeroed point is index 0 of the new slab and goes on as the current candidate, so the
        // next index to compute is 1.
        my->_i2c = 1;
        memset(my->_point, 0, sizeof my->_point);
        if (my->_remap) {
            free(my->_remap);
            my->_remap = nullptr;
            my->_remapSize = 0;
            memset(my->_limitVisited, 0, sizeof my->_limitVisited);
        }
    }
    for (uint32_t d = 0; d < ndims; ++d)
        TASSERT(my->_point[d] <= (4294967295U));

    if (my->_flipdim < ndims) {
        // Measures the coordinate back from the origin: with _flipOrigin 3, raw 0, 1 and 2 become
        // 3, 2 and 1. Beyond the origin the sign is dropped, so the result stays non-negative.
        const int64_t mirrored = static_cast<int64_t>(my->_flipOrigin) - static_cast<int64_t>(my->_point[my->_flipdim]);
        my->_point[my->_flipdim] = static_cast<uint64_t>(mirrored < 0 ? -mirrored : mirrored);
        if (my->_opendims == 1) {
            const uint32_t c = my->_opendim;
            my->_flipNext = static_cast<uint32_t>(my->_point[my->_flipdim]);
            if (my->_point[c] > my->_dimMax[c])
                my->_dimMax[c] = static_cast<uint32_t>(my->_point[c]);
        }
    } else {
        for (uint32_t d = 0; d < ndims; ++d)
            if (my->_point[d] > my->_dimMax[d])
                my->_dimMax[d] = static_cast<uint32_t>(my->_point[d]);
    }

    // The last open dimension's coordinates are compacted so that they grow one by one.
    if (in_remapped || my->_opendimLast == ndims)
        return true;
    const uint32_t last = my->_opendimLast;
    const uint64_t p = my->_point[last];
    const uint64_t visited = my->_limitVisited[last];
    // A coordinate at most one above the highest handed out leaves no gap and keeps its raw value.
    // Once a table exists it must go through the table all the same, because its number may
    // already be taken.
    if (p <= visited + 1) {
        if (!my->_remap)
            return true;
    } else if (!my->_remap) {
        if (my->_opendims == 0) {
            out_result = -1;
            return true;
        }
        TASSERT(1 == my->_opendims);
        // A zero entry means that no number is assigned yet, hence calloc. _stop entries suffice
        // because a coordinate at or above _stop has already started a new slab.
        my->_remap = static_cast<uint32_t*>(calloc(my->_stop, sizeof(uint32_t)));
        if (!my->_remap) {
            ORVEX_TRACE(1, "%s", "calloc _remap failed");
            out_result = INT_MIN;
            return true;
        }
        my->_remapSize = my->_stop;
        TASSERT(visited < my->_remapSize);
        // Coordinates handed out before the gap keep their numbers. If visited is 1 and raw 3
        // arrives, entry 1 stays 1, raw 3 becomes 2, and a later raw 2 becomes 3.
        for (uint32_t i = 1; i <= visited; ++i)
            my->_remap[i] = i;
        TASSERT(visited + 1 <= (4294967295U));
        my->_remapNext = static_cast<uint32_t>(visited + 1);
    }
    TASSERT(p < my->_remapSize);
    const uint32_t entry = my->_remap[p];
    if (entry) {
        my->_point[last] = entry;
    } else {
        my->_remap[p] = my->_remapNext;
        my->_limitVisited[last] = my->_remapNext;
        my->_point[last] = my->_remapNext;
        ++my->_remapNext;
        TASSERT(my->_remapNext != (4294967295U));
    }
    // The caller tested the raw coordinate, and the new number can differ from it, so the limits
    // are tested again.
    return WithinLimits(my);
}

}  // namespace

chilbert_s* chilbert_create(unsigned ndim) {
    if (ndim < 2 || ndim > 4) {
        ORVEX_TRACE(1, "chilbert_create failed with ndim = %d", static_cast<int>(ndim));
        errno = EINVAL;
        return nullptr;
    }
    chilbert_s* my = static_cast<chilbert_s*>(calloc(1, sizeof(chilbert_s)));
    if (!my)
        return nullptr;
    my->_ndims = ndim;
    // chilbert_reset frees _remap, so it must hold null before that first call.
    my->_remap = nullptr;
    chilbert_reset(my);
    return my;
}

void chilbert_reset(chilbert_s* my) {
    const uint32_t ndims = my->_ndims;
    free(my->_remap);
    my->_remap = nullptr;
    my->_remapSize = 0;
    my->_nbits = 0;
    my->_i2c = 0;
    my->_base = 0;
    my->_done = 0;
    my->_stop = 0;
    my->_flipNext = 0;
    my->_opendims = ndims;
    // Starts as the sum of all dimension numbers. chilbert_limit subtracts each one it closes, so
    // the last one open remains: with three dimensions 3, less 0 and 1, leaves 2.
    my->_opendim = ndims * (ndims - 1) / 2;
    // ndims is not a valid dimension number and stands for none, here and in _opendimLast.
    my->_flipdim = ndims;
    my->_opendimLast = ndims;
    for (uint32_t d = 0; d < 4; ++d)
        my->_limit[d] = chilbert_inf;
    memset(my->_dimMax, 0, sizeof my->_dimMax);
    memset(my->_limitVisited, 0, sizeof my->_limitVisited);
    memset(my->_point, 0, sizeof my->_point);
    my->_remapNext = 0;
    my->_flipOrigin = 0xFFFFFFFF;
}

void chilbert_destroy(chilbert_s* my) {
    if (!my)
        return;
    free(my->_remap);
    free(my);
}

int chilbert_next_point(chilbert_s* my, uint32_t* out) {
    const uint32_t ndims = my->_ndims;
    int result = 0;
    for (;;) {
        if (my->_opendims == 0 && my->_done == my->_stop)
            return -1;
        for (uint32_t d = 0; d < ndims; ++d) {
            // A coordinate at the edge of the current cube calls for a larger one. Adding ndims
            // levels at once brings the rotation back to its start, so the longer curve begins
            // with the points already walked and _i2c stays valid. In two dimensions _nbits runs
            // 0, 2, 4.
            if (my->_nbits < 64 && my->_point[d] + 1 == (uint64_t(1) << my->_nbits)) {
                my->_nbits += ndims;
                break;
            }
        }
        hilbert_i2c(ndims, my->_nbits, my->_i2c, my->_point);
        ++my->_i2c;
        ORVEX_TRACE(2, "i = %llu; j = %llu; \n", static_cast<unsigned long long>(my->_point[0]),
                    static_cast<unsigned long long>(my->_point[1]));
        bool remapped = false;
        // A known number replaces the raw coordinate before the limits are tested, and the flag
        // keeps Process_Current_Point from numbering it a second time.
        if (my->_remap) {
            const uint64_t p = my->_point[my->_opendimLast];
            if (p < my->_remapSize && my->_remap[p]) {
                my->_point[my->_opendimLast] = my->_remap[p];
                remapped = true;
            }
        }
        // The limits come first because Process_Current_Point changes _dimMax, the slab and the
        // table, which a point outside the limits must not touch.
        if (WithinLimits(my) && Process_Current_Point(my, remapped, result))
            break;
    }
    // With a table in place, Process_Current_Point keeps _limitVisited itself, in renumbered
    // coordinates.
    if (!my->_remap) {
        for (uint32_t d = 0; d < ndims; ++d)
            if (my->_point[d] > my->_limitVisited[d])
                my->_limitVisited[d] = my->_point[d];
    }
    ++my->_done;
    for (uint32_t d = 0; d < ndims; ++d)
        out[d] = static_cast<uint32_t>(my->_point[d]);
    if (ORVEX_TRACE_ON(2)) {
        orvex_trace(2, "chilbert_next", __FILE__, __LINE__, "done:%u opendims:%u opendim:%u flipdim:%u", my->_done,
                    my->_opendims, my->_opendim, my->_flipdim);
        Dump(my, nullptr, 2, "chilbert_next", __FILE__, __LINE__);
        orvex_trace(2, "chilbert_next", __FILE__, __LINE__, "-> %d", result);
    }
    if (result >= 0 && my->_base != 0)
        out[my->_opendims == 1 ? my->_opendim : my->_opendimLast] += my->_base;
    return result;
}

int chilbert_limit(chilbert_s* my, unsigned dim, int lim) {
    TASSERT(dim < my->_ndims);
    ORVEX_TRACE(2, "< dim=%u lim=%u", dim, static_cast<unsigned>(lim));
    CHILBERT_TRACE_DUMP(my, "chilbert_limit");
    if (my->_limit[dim] != chilbert_inf) {
        ORVEX_TRACE(2, "LIMIT called again on dim: %u, limit: %d", dim, lim);
        return -1;
    }
    const int64_t limit = lim;
    const int64_t relative = limit - static_cast<int64_t>(my->_base);
    my->_limit[dim] = limit;
    if (relative < static_cast<int64_t>(my->_point[dim])) {
        // The point handed out last lies beyond the limit: it is taken back.
        --my->_i2c;
        // _done is compared with the total in _stop to end the walk, so a point taken back must
        // not stay counted.
        --my->_done;
        if (my->_opendims > 1) {
            if (my->_dimMax[dim] == my->_point[dim])
                --my->_dimMax[dim];
            my->_flipNext = static_cast<uint32_t>(my->_point[dim] - 1);
        }
        if (my->_limitVisited[dim] == my->_point[dim])
            my->_limitVisited[dim] = static_cast<uint64_t>(relative);
        ORVEX_TRACE(2, "%lld < point[%llu] so recompute index=%llu done=%d", static_cast<long long>(relative),
                    static_cast<unsigned long long>(my->_point[dim]), static_cast<unsigned long long>(my->_i2c),
                    static_cast<int>(my->_done));
    }
    my->_opendim -= dim;
    --my->_opendims;
    if (my->_opendims == 1) {
        // The slab is a square or cube as wide as the power of two above every closed
        // dimension's limit, so that the curve fills it before it leaves it.
        int64_t widest = relative;
        for (uint32_t d = 0; d < my->_ndims; ++d)
            if (d != dim && d != my->_opendim && my->_limit[d] > widest)
                widest = my->_limit[d];
        // Doubles until it exceeds the widest limit: 3 gives 4, 4 and 5 give 8, and 0 leaves 1.
        uint32_t stop = 1;
        while (widest > 0 && stop != 0 && (static_cast<uint64_t>(stop) <= static_cast<uint64_t>(widest)))
            stop <<= 1;
        my->_stop = stop;
        my->_opendimLast = my->_opendim;
        ORVEX_TRACE(2, "stop:%u", my->_stop);
    } else if (my->_opendims == 0) {
        // _limit[dim] still holds the absolute limit here, so the product spans all slabs, just as
        // _done does. Inclusive limits 3 and 9 give 4 * 10 = 40 points.
        uint32_t points = 1;
        for (uint32_t d = 0; d < my->_ndims; ++d)
            points *= static_cast<uint32_t>(my->_limit[d]) + 1;
        my->_stop = points;
        ORVEX_TRACE(2, "stop:%u done:%u", my->_stop, my->_done);
    }
    // Later tests compare the limit with the slab-relative _point, so _base comes off. Done before
    // the count above, this would make the total too small.
    my->_limit[dim] = relative;
    CHILBERT_TRACE_DUMP(my, "chilbert_limit");
    return 0;
}

// Yields 0xFFFFFFFF both while several dimensions are open and after the last one is closed.
uint32_t chilbert_opendim(const chilbert_s* my) {
    return my->_opendims == 1 ? my->_opendim : 0xFFFFFFFF;
}

void chilbert_dump(const chilbert_s* my, FILE* fp) {
    Dump(my, fp ? fp : stderr, 0, nullptr, nullptr, 0);
}

}  // namespace Orvex
