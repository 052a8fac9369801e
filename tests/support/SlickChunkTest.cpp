// Column-block chunks: the documented example bytes, round trips of every column type with NULLs
// over several blocks of one encoder, and refusals of damaged chunks with their trace texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "Support/Slick/slick.h"

using namespace Orvex;

namespace {

using Bytes = std::vector<unsigned char>;

// Lets unique_ptr free the encoder through the library's own function, also when a failed
// assertion leaves a test early.
struct EncoderDeleter {
    void operator()(enslick_s* p) const { enslick_destroy(p); }
};
struct DecoderDeleter {
    void operator()(deslick_s* p) const { deslick_destroy(p); }
};
using Encoder = std::unique_ptr<enslick_s, EncoderDeleter>;
using Decoder = std::unique_ptr<deslick_s, DecoderDeleter>;

// One cell as the caller holds it; empty optional-like: null when isNull.
struct Cell {
    bool isNull;
    // Raw memory of the value in host byte order. Comparing these bytes instead of values tells
    // -0.0 from 0.0 and lets a NaN equal itself.
    std::string bytes;  // the value's representation (type width for typed columns)
};

// The size asked for beforehand is an upper bound; the save returns the bytes really written, and
// the buffer is cut to that. The encoder can then take the values of the next block.
Bytes Save(enslick_s* enc) {
    Bytes out(enslick_size(enc));
    const uint32_t n = enslick_save(enc, out.data());
    EXPECT_LE(n, out.size());
    out.resize(n);
    return out;
}

template <typename T>
Cell Of(T v) {
    return Cell{false, std::string(reinterpret_cast<const char*>(&v), sizeof v)};
}
const Cell kNull{true, {}};

// Feeds the cells row by row to a new encoder and returns the single chunk. A NULL is passed as
// length -1, which keeps it apart from an empty string of length 0.
Bytes Encode(const std::vector<COLTYPE>& types, const std::vector<std::vector<Cell>>& rows) {
    Encoder enc(enslick_create(static_cast<uint32_t>(types.size()), types.data(), 0));
    for (const auto& row : rows)
        for (uint32_t c = 0; c < row.size(); ++c)
            enslick_putval(enc.get(), c, row[c].bytes.data(), row[c].isNull ? -1 : int32_t(row[c].bytes.size()));
    return Save(enc.get());
}

// Decodes through deslick_get and deslick_map and checks both against the cells.
void ExpectDecodes(const std::vector<COLTYPE>& types, const Bytes& chunk, const std::vector<std::vector<Cell>>& rows) {
    Decoder dec(deslick_create(static_cast<uint32_t>(types.size()), types.data(), 0));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(0, deslick_load(dec.get(), chunk.data(), chunk.size()));
    ASSERT_EQ(rows.size(), deslick_rows(dec.get()));
    const uint32_t ncols = static_cast<uint32_t>(types.size());
    std::vector<std::vector<char>> buffers(ncols);
    std::vector<val_s> vals(ncols);
    for (uint32_t r = 0; r < rows.size(); ++r) {
        for (uint32_t c = 0; c < ncols; ++c) {
            // Sized only after the load, since a text column's width comes from the data. The
            // extra byte keeps the pointer valid when the width is 0.
            buffers[c].assign(deslick_width(dec.get(), c) + 1, 0);
            vals[c] = val_s{buffers[c].data(), 0};
        }
        // Fills one row: each entry gets its length, or -1 for NULL. The check reads through the
        // returned pointer, not through buffers.
        deslick_get(dec.get(), r, vals.data());
        for (uint32_t c = 0; c < ncols; ++c) {
            if (rows[r][c].isNull) {
                ASSERT_EQ(-1, vals[c].len) << "row " << r << " col " << c;
            } else {
                ASSERT_EQ(rows[r][c].bytes, std::string(vals[c].ptr, vals[c].len)) << "row " << r << " col " << c;
            }
        }
    }
    // Holds the whole block column by column, unlike the row that deslick_get fills. With 3 rows,
    // column 1 row 2 is at 1 * 3 + 2 = 5.
    std::vector<val_s> all(size_t(ncols) * rows.size());
    deslick_map(dec.get(), all.data());
    for (uint32_t c = 0; c < ncols; ++c)
        for (uint32_t r = 0; r < rows.size(); ++r) {
            const val_s v = all[size_t(c) * rows.size() + r];
            if (rows[r][c].isNull) {
                ASSERT_EQ(-1, v.len);
            } else {
                ASSERT_EQ(rows[r][c].bytes, std::string(v.ptr, v.len)) << "mapped row " << r << " col " << c;
            }
        }
}

TEST(SlickChunkTest, DocumentedChunks) {
    struct Case {
        std::vector<COLTYPE> types;
        std::vector<std::vector<Cell>> rows;
        Bytes chunk;
    };
    const Case cases[] = {
        {{COLTYPE_BYTES}, {{Cell{false, "abc"}}}, {0x01, 0xE0, 0x0A, 0x07, 0x01, 0x00, 0x00, 0x61, 0x62, 0x63}},
        {{COLTYPE_INT32},
         {{Of<int32_t>(5)}, {Of<int32_t>(-3)}, {Of<int32_t>(0)}, {Of<int32_t>(1)}},
         {0x09, 0xE3, 0x02, 0x09, 0x00, 0x03, 0x1C, 0x02, 0x11}},
        {{COLTYPE_INT32}, {{kNull}, {Of<int32_t>(7)}}, {0x05, 0xE3, 0x03, 0x01, 0x01, 0x01, 0x09, 0x00, 0x05}},
        {{COLTYPE_INT16, COLTYPE_BYTES}, {{kNull, kNull}, {kNull, kNull}}, {0x05, 0xE2, 0x01, 0xE0, 0x01}},
        {{COLTYPE_BYTES, COLTYPE_DOUBLE}, {}, {0x00}},
        // 0.1 keeps 3F E0, 0.12 keeps 3F E3, 0.0 nothing
        {{COLTYPE_DOUBLE},
         {{Of(0.1)}, {Of(0.12)}, {Of(0.0)}},
         {0x07, 0xE5, 0x02, 0x07, 0x00, 0x02, 0x0A, 0x3F, 0xE0, 0x3F, 0xE3}},
    };
    // Checks both directions: encoding must give exactly these bytes, and decoding them must give
    // the rows back. A change to the encoder that still round-trips but alters the format
    // therefore fails here.
    for (const Case& c : cases) {
        const Bytes chunk = Encode(c.types, c.rows);
        EXPECT_EQ(c.chunk, chunk);
        ExpectDecodes(c.types, chunk, c.rows);
    }
    // The row count is read from the chunk alone, without a decoder. A first byte of 0x01 or 0x03
    // both give 1, and an empty input gives 0 although the pointer is valid.
    EXPECT_EQ(4u, deslick_preload_row_count_from_chunk(cases[1].chunk.data(), cases[1].chunk.size()));
    const unsigned char one = 0x01, three = 0x03;
    EXPECT_EQ(1u, deslick_preload_row_count_from_chunk(&one, 1));
    EXPECT_EQ(1u, deslick_preload_row_count_from_chunk(&three, 1));
    EXPECT_EQ(0u, deslick_preload_row_count_from_chunk(&one, 0));
}

TEST(SlickChunkTest, ExtremesAndSpecialDoublesReadBack) {
    const std::vector<COLTYPE> types{COLTYPE_INT32, COLTYPE_UINT32, COLTYPE_INT64, COLTYPE_UINT64,
                                     COLTYPE_INT8,  COLTYPE_DOUBLE, COLTYPE_FLOAT};
    // Each integer column holds the ends of its range, and the last row is NULL except for one
    // double. The NaN cells can match because ExpectDecodes compares bytes.
    const std::vector<std::vector<Cell>> rows{
        {Of(std::numeric_limits<int32_t>::min()), Of<uint32_t>(0xFFFFFFFF), Of(std::numeric_limits<int64_t>::min()),
         Of<uint64_t>(~0ULL), Of<int8_t>(-128), Of(std::numeric_limits<double>::infinity()), Of(-0.5f)},
        {Of(std::numeric_limits<int32_t>::max()), Of<uint32_t>(0), Of(std::numeric_limits<int64_t>::max()),
         Of<uint64_t>(1), Of<int8_t>(127), Of(std::nan("")), Of(std::numeric_limits<float>::quiet_NaN())},
        {Of<int32_t>(-1), Of<uint32_t>(2), Of<int64_t>(-1), Of<uint64_t>(0), Of<int8_t>(0), Of(1.0 / 3.0), Of(1e30f)},
        {kNull, kNull, kNull, kNull, kNull, Of(-2.75), kNull},
    };
    ExpectDecodes(types, Encode(types, rows), rows);
    // -0.0 reads back as +0.0
    const std::vector<COLTYPE> dbl{COLTYPE_DOUBLE};
    // The sign of a negative zero is not kept, so the expected cell is +0.0; being compared by
    // bytes, a -0.0 would fail.
    const Bytes chunk = Encode(dbl, {{Of(-0.0)}});
    ExpectDecodes(dbl, chunk, {{Of(0.0)}});
}

// Three equal rows must leave the text in the chunk once, at its end.
TEST(SlickChunkTest, DuplicatesShareOneStoredValue) {
    const std::vector<COLTYPE> types{COLTYPE_BYTES};
    const Cell hello{false, "hello"};
    EXPECT_EQ((Bytes{0x07, 0xE0, 0x0E, 0x07, 0x00, 0x00, 0x0B, 0x01, 0x00, 0x00, 'h', 'e', 'l', 'l', 'o'}),
              Encode(types, {{hello}, {hello}, {hello}}));
}

// Random blocks through one encoder and one decoder: every type, NULLs, repeats, shared
// prefixes and text long enough for Huffman coding, so that the adaptive switches move.
TEST(SlickChunkTest, RandomBlocksRoundTrip) {
    // A fixed seed makes each run of a build produce the same blocks, so a failure can be
    // repeated.
    std::mt19937_64 rng(7);
    std::vector<COLTYPE> types;
    // Takes each type once, relying on the enumerators being consecutive from 0 to COLTYPE_FLOAT.
    // The two extra text columns added below get data of their own.
    for (int t = 0; t <= COLTYPE_FLOAT; ++t)
        types.push_back(static_cast<COLTYPE>(t));
    types.push_back(COLTYPE_BYTES);
    types.push_back(COLTYPE_BYTES);
    const uint32_t ncols = static_cast<uint32_t>(types.size());
    Encoder enc(enslick_create(ncols, types.data(), 0));
    Decoder dec(deslick_create(ncols, types.data(), 0));
    // Gathers the flags seen in the last two columns over all blocks, to prove that the random
    // data really reached each coding.
    unsigned seenFlags = 0;
    // Six words over up to 300 rows repeat often. The empty one is a real value and must not come
    // back as NULL.
    const char* words[] = {"alpha", "beta", "gamma", "prefix-shared-1", "prefix-shared-22", ""};
    for (int block = 0; block < 40; ++block) {
        // Every tenth block (9, 19, 29 and 39) is empty, the others have 1 to 300 rows.
        const uint32_t nrows = block % 10 == 9 ? 0 : 1 + static_cast<uint32_t>(rng() % 300);
        const int nullPct = static_cast<int>(rng() % 4) * 30;  // 0, 30, 60, 90
        std::vector<std::vector<Cell>> rows(nrows, std::vector<Cell>(ncols));
        for (auto& row : rows)
            for (uint32_t c = 0; c < ncols; ++c) {
                Cell& cell = row[c];
                cell.isNull = static_cast<int>(rng() % 100) < nullPct;
                if (cell.isNull)
                    continue;
                // Shifting by 0 to 63 bits spreads the values over all magnitudes; unshifted
                // random numbers would nearly all be huge.
                const uint64_t bits = rng() >> (rng() % 64);
                switch (types[c]) {
                case COLTYPE_BYTES:
                    if (c == ncols - 1) {
                        // The last column shares the start "common/" and then repeats one letter
                        // up to 39 times, which suits prefix and Huffman coding.
                        cell.bytes = "common/" + std::string(rng() % 40, static_cast<char>('a' + rng() % 4));
                    } else {
                        cell.bytes = words[rng() % 6];
                    }
                    break;
                case COLTYPE_DOUBLE: {
                    // Half of the doubles have at most two decimals, such as 12345 / 100 = 123.45;
                    // the others are scaled integers with many digits.
                    const double d = rng() % 2 ? static_cast<double>(static_cast<int64_t>(bits % 100000)) / 100.0
                                               : static_cast<double>(bits) * 1e-7;
                    cell = Of(d);
                    break;
                }
                default:
                    // Copies just as many bytes of the random number as the type is wide, so any
                    // bit pattern may occur.
                    cell.bytes.assign(reinterpret_cast<const char*>(&bits), slick_type_width[types[c]]);
                }
            }
        // The encoder is the same for all blocks, so what it learned from earlier ones can change
        // how this one is coded.
        for (const auto& row : rows)
            for (uint32_t c = 0; c < ncols; ++c)
                enslick_putval(enc.get(), c, row[c].bytes.data(), row[c].isNull ? -1 : int32_t(row[c].bytes.size()));
        const Bytes chunk = Save(enc.get());
        // This decoder lives through all blocks, while ExpectDecodes uses a new one. Each chunk
        // must therefore load both after others and on its own.
        ASSERT_EQ(0, deslick_load(dec.get(), chunk.data(), chunk.size()));
        for (uint32_t c = ncols - 2; c < ncols; ++c)
            seenFlags |= dec->cols[c].flags;
        ExpectDecodes(types, chunk, rows);
    }
    // Demands that each of the five flags turned up at least once and that no other bit did. If
    // the generated data changes, this may fail although the coding is right.
    EXPECT_EQ(unsigned(FLAG_NULLS | FLAG_NONNULLS | FLAG_DICT | FLAG_PREFIX | FLAG_HUFF), seenFlags);
}

TEST(SlickChunkTest, RowCountsMustAgree) {
    const COLTYPE types[] = {COLTYPE_INT32, COLTYPE_INT32, COLTYPE_INT32};
    Encoder enc(enslick_create(3, types, 0));
    const int32_t v = 1;
    enslick_putval(enc.get(), 0, &v, 4);
    enslick_putval(enc.get(), 2, &v, 4);
    // Columns 0 and 2 have one value and column 1 has none, which gives -1. After the next three
    // calls columns 0 and 1 have two values and column 2 has one, which gives -2.
    EXPECT_EQ(-1, enslick_rows(enc.get()));
    enslick_putval(enc.get(), 1, &v, 4);
    enslick_putval(enc.get(), 0, &v, 4);
    enslick_putval(enc.get(), 1, &v, 4);
    EXPECT_EQ(-2, enslick_rows(enc.get()));
    unsigned char out[64];
    // Saving uneven columns is refused with the largest 32-bit value, so a caller must check for
    // it before using the result as a size.
    EXPECT_EQ(0xFFFFFFFFu, enslick_save(enc.get(), out));
    // Cleared first, so that EINVAL below can only come from this call.
    errno = 0;
    EXPECT_EQ(nullptr, enslick_create(1, types, 1));
    EXPECT_EQ(EINVAL, errno);
    // No columns at all is valid, even with a null type list.
    Encoder none(enslick_create(0, nullptr, -1));
    EXPECT_TRUE(none);
}

TEST(SlickChunkTest, WidthAndOffsetVectorsAreDumpedToTheTrace) {
    const COLTYPE etc[] = {COLTYPE_BYTES};
    // Lengths 2, 3 and 0 are stored for the values; the NULL gets no entry, so there are three and
    // not four. The offsets are running sums: 0, 0 + 2 = 2, 2 + 3 = 5.
    const Bytes chunk = Encode({COLTYPE_BYTES}, {{Cell{false, "ab"}}, {Cell{false, "cde"}}, {kNull}, {Cell{false, ""}}});
    // Must exist before the load, which writes the dumps.
    SettingsTest::TraceCapture trace;
    Decoder dec(deslick_create(1, etc, 0));
    ASSERT_EQ(0, deslick_load(dec.get(), chunk.data(), chunk.size()));
    // Each trace line is followed by the vector's dump: its count, its room and its entries.
    std::istringstream lines(trace.Text());
    std::string line;
    std::vector<std::string> dumps;
    while (std::getline(lines, line)) {
        if (line.find("\twids[3] ") != std::string::npos || line.find("\toffs[3] ") != std::string::npos) {
            std::string dump;
            std::getline(lines, dump);
            // Joins the 7 characters after the tab, such as wids[3], to the dump from its first
            // closing bracket on. That drops the varying text in front and explains the double
            // bracket in the expected strings.
            dumps.push_back(line.substr(line.find('\t') + 1, 7) + dump.substr(dump.find(']')));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"wids[3]] { 2 3 0 }", "offs[3]] { 0 2 5 }"}), dumps);
}

TEST(SlickChunkTest, DamagedChunksAreRefused) {
    const COLTYPE i32[] = {COLTYPE_INT32};
    const COLTYPE etc[] = {COLTYPE_BYTES};
    struct Case {
        const COLTYPE* types;
        Bytes chunk;
        // Names the check that must refuse the chunk; a chunk turned away for another reason fails
        // the test.
        const char* trace;
    };
    // Some cases alter a valid chunk slightly. The second is the documented chunk for NULL and 7
    // with one byte added, so the decoder uses 9 of 10 bytes and must object to the rest.
    const Case cases[] = {
        {i32, {}, "Only 0 bytes of data (out of the 0 provided) were used; the input must be corrupted"},
        {i32, {0x05, 0xE3, 0x03, 0x01, 0x01, 0x01, 0x09, 0x00, 0x05, 0x00},
         "Only 9 bytes of data (out of the 10 provided) were used; the input must be corrupted"},
        {i32, {0x01, 0xE4, 0x02, 0x01, 0x00, 0x00}, "Invalid flag, expected 227, got 228"},
        {i32, {0x01, 0xE3, 0x00}, "Invalid flags (0)"},
        {i32, {0x05, 0xE3, 0x03, 0x01, 0x03, 0x01, 0x09, 0x00},
         "Expected at most 2 NULL values (flag == 3 != FLAG_NULLS == 1)"},
        {etc, {0x01, 0xE0, 0x0A, 0x00, 0x01, 0x00, 0x00}, "Empty prefix"},
        {i32, {0x01, 0xE3}, "Not enough input for signature & flags"},
        {i32, {0x05, 0xE3, 0x02, 0x03, 0x09, 0x00}, "Expected 2 widths, got 1"},
        {etc, {0x05, 0xE0, 0x06, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 'x'}, "Expected 2 refs, got 1"},
        {i32, {0x03, 0xE3, 0x02, 0x01, 0x43, 0x00}, "Invalid width 33"},
        {i32, {0x05, 0xE3, 0x02, 0x05, 0x41, 0x00}, "ran out of input to read, needed 8 bytes, had 0"},
        {etc, {0x01, 0xE0, 0x02, 0x01, 0x07, 0x00, 'a'}, "ran out of input to read, needed 3 bytes, had 1"},
    };
    for (const Case& c : cases) {
        SettingsTest::TraceCapture trace;
        Decoder dec(deslick_create(1, c.types, 0));
        const unsigned char dummy = 0;
        // An empty vector may return a null pointer, so the empty case passes a real address with
        // length 0.
        EXPECT_EQ(1, deslick_load(dec.get(), c.chunk.empty() ? &dummy : c.chunk.data(), c.chunk.size()))
            << c.trace;
        // A refused load must leave no rows, so that a caller who misses the error finds nothing
        // to read.
        EXPECT_EQ(0u, deslick_rows(dec.get()));
        EXPECT_TRUE(trace.Contains(c.trace)) << c.trace << "\n" << trace.Text();
    }
    // One zero byte is the valid chunk of an empty block, in contrast to the input of no bytes
    // that is refused above.
    const unsigned char zero = 0x00;
    Decoder dec(deslick_create(1, i32, 0));
    EXPECT_EQ(0, deslick_load(dec.get(), &zero, 1));
    EXPECT_EQ(0u, deslick_rows(dec.get()));
}

}  // namespace
