// Row format: the worked example's bytes, the offset-table width switch, NULL and empty columns,
// creation refusals and a random round trip through put, map, val and leng.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvextools/rowform.h"

using namespace Orvex;

namespace {

// Checks the row form on rows built in memory. A form is created from a column count and optional
// alignments, BuildRow sizes and fills a row with it, and the tests either compare the raw bytes
// or read the values back through rowform_map, rowform_val and rowform_leng. RowFormPtr owns the
// form, while the values given to BuildRow only point at the test's own buffers. Values read back
// point into the row's storage, so that storage must stay alive while they are compared.
struct RowFormDeleter {
    // unique_ptr does not call its deleter for a null pointer, so a form that could not be created
    // never gets here.
    void operator()(rowform_s* p) const { rowform_destroy(p); }
};
using RowFormPtr = std::unique_ptr<rowform_s, RowFormDeleter>;

// Builds a row into 8-aligned storage.
std::vector<uint64_t> BuildRow(const rowform_s* rf, const std::vector<val_s>& vals, uint32_t* out_len) {
    *out_len = rowform_size(rf, vals.data());
    // Rounds up to whole 8-byte words and adds one spare, so 23 bytes take 4 words. The vector is
    // zero-filled, which makes whole-row comparisons repeatable.
    std::vector<uint64_t> store((*out_len + 7) / 8 + 1);
    val_s dst{reinterpret_cast<const char*>(store.data()), static_cast<int>(*out_len)};
    EXPECT_EQ(*out_len, rowform_put(rf, vals.data(), dst));
    return store;
}

// Columns are stored by falling alignment, here 0, 2, 1. The 4 header bytes and three one-byte
// ends make 7, rounded up to 8 for the widest alignment. Values then end at 16, 20 and 23, and the
// table lists these ends in storage order, not column order.
TEST(RowFormTest, WorkedExampleBytes) {
    const unsigned char aligns[] = {8, 1, 4};
    RowFormPtr rf(rowform_create(3, aligns));
    ASSERT_TRUE(rf);
    EXPECT_EQ(8u, rowform_aligned(rf.get()));
    EXPECT_EQ(4u, rf->offends_at);
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 1}), std::vector<uint32_t>(rf->ordered, rf->ordered + 3));
    const char c0[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const char c2[4] = {9, 10, 11, 12};
    std::vector<val_s> vals{{c0, 8}, {"abc", 3}, {c2, 4}};
    uint32_t len = 0;
    std::vector<uint64_t> store = BuildRow(rf.get(), vals, &len);
    ASSERT_EQ(23u, len);
    const unsigned char expect[23] = {0, 0, 0, 0, 16, 20, 23, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 'a', 'b', 'c'};
    EXPECT_EQ(0, std::memcmp(expect, store.data(), sizeof expect));
    EXPECT_EQ(23u, rowform_leng(rf.get(), store.data(), 0));
    // The last argument is the number of bytes at hand, and 0 means no limit. Header and table
    // take 4 + 3 = 7 bytes, so 6 are too few to tell the length, while 7 already give the full 23.
    EXPECT_EQ(0u, rowform_leng(rf.get(), store.data(), 6));
    EXPECT_EQ(23u, rowform_leng(rf.get(), store.data(), 7));
    const val_s v1 = rowform_val(rf.get(), store.data(), 1);
    EXPECT_EQ("abc", std::string(v1.ptr, v1.len));
}

TEST(RowFormTest, CreationAndTableOffsets) {
    RowFormPtr packed(rowform_create(1, nullptr));
    ASSERT_TRUE(packed);
    EXPECT_EQ(1u, rowform_aligned(packed.get()));
    EXPECT_EQ(4u, packed->offends_at);
    EXPECT_EQ(nullptr, packed->ordered);
    // NULL bits start at byte 1, so the first 4 bytes have room for 24 of them. A 25th column
    // needs a fifth byte, and the table moves to the next multiple of 4, which is 8.
    RowFormPtr r24(rowform_create(24, nullptr)), r25(rowform_create(25, nullptr));
    EXPECT_EQ(4u, r24->offends_at);
    EXPECT_EQ(8u, r25->offends_at);
    for (unsigned char bad : {0, 3}) {
        const unsigned char aligns[] = {4, bad};
        errno = 0;
        EXPECT_EQ(nullptr, rowform_create(2, aligns));
        EXPECT_EQ(EINVAL, errno);
    }
    errno = 0;
    EXPECT_EQ(nullptr, rowform_create(0, nullptr));
    EXPECT_EQ(EINVAL, errno);
    // Columns of equal alignment keep their column order: the fours are 1, 3, 5, then comes 2,
    // then the ones 0 and 4.
    const unsigned char equal[] = {1, 4, 2, 4, 1, 4};
    RowFormPtr eq(rowform_create(6, equal));
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 5, 2, 0, 4}), std::vector<uint32_t>(eq->ordered, eq->ordered + 6));
}

// The row's end decides the width of the table entries. With 249 value bytes it is 6 + 249 = 255,
// which fits one byte. With 250 it would be 256, so entries take 4 bytes, byte 0 becomes 1 and the
// table grows to 8 bytes.
TEST(RowFormTest, OffsetWidthSwitchesAt256) {
    RowFormPtr rf(rowform_create(2, nullptr));
    // D1 = offends_at 4 + 2 entries = 6.
    for (const int total : {249, 250}) {
        const std::string a(100, 'x'), b(static_cast<size_t>(total - 100), 'y');
        std::vector<val_s> vals{{a.data(), 100}, {b.data(), total - 100}};
        uint32_t len = 0;
        std::vector<uint64_t> store = BuildRow(rf.get(), vals, &len);
        const unsigned char* row = reinterpret_cast<const unsigned char*>(store.data());
        if (249 == total) {
            EXPECT_EQ(255u, len);
            EXPECT_EQ(0, row[0]);
        } else {
            EXPECT_EQ(4u + 8u + 250u, len);
            EXPECT_EQ(1, row[0]);
        }
        std::vector<val_s> back(2);
        EXPECT_EQ(len, rowform_map(rf.get(), back.data(), row));
        EXPECT_EQ(b, std::string(back[1].ptr, back[1].len));
    }
}

TEST(RowFormTest, NullAndEmptyColumns) {
    const unsigned char aligns[] = {4, 4, 1};
    RowFormPtr rf(rowform_create(3, aligns));
    std::vector<val_s> nulls{{nullptr, -1}, {nullptr, -1}, {nullptr, -1}};
    uint32_t len = 0;
    std::vector<uint64_t> store = BuildRow(rf.get(), nulls, &len);
    const unsigned char* row = reinterpret_cast<const unsigned char*>(store.data());
    EXPECT_EQ(8u, len);  // D: 4 + 3 entries rounded up to 4
    // One bit is set for each of the three NULL columns; their ends all stay at 8, where the
    // values would begin.
    EXPECT_EQ(0x07, row[1]);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(8, row[4 + k]);
    std::vector<val_s> mixed{{"", 0}, {nullptr, -1}, {"q", 1}};
    store = BuildRow(rf.get(), mixed, &len);
    row = reinterpret_cast<const unsigned char*>(store.data());
    EXPECT_EQ(0x02, row[1]);
    std::vector<val_s> back(3);
    EXPECT_EQ(9u, rowform_map(rf.get(), back.data(), row));
    EXPECT_EQ(0, back[0].len);
    // An empty value still has a pointer into the row and length 0; only a NULL column reads back
    // with length -1.
    EXPECT_EQ(reinterpret_cast<const char*>(row) + 8, back[0].ptr);
    EXPECT_EQ(-1, back[1].len);
    EXPECT_EQ(-1, rowform_val(rf.get(), row, 1).len);
    EXPECT_EQ("q", std::string(back[2].ptr, back[2].len));
}

TEST(RowFormTest, RandomRoundTripKeepsValuesAligned) {
    std::mt19937 rng(42);
    for (int round = 0; round < 200; ++round) {
        const uint32_t ncols = 1 + rng() % 40;
        std::vector<unsigned char> aligns(ncols);
        for (auto& a : aligns)
            a = static_cast<unsigned char>(1u << (rng() % 4));
        RowFormPtr rf(rowform_create(ncols, round % 5 == 0 ? nullptr : aligns.data()));
        ASSERT_TRUE(rf);
        std::vector<std::string> data(ncols);
        std::vector<val_s> vals(ncols);
        for (uint32_t c = 0; c < ncols; ++c) {
            const uint32_t kind = rng() % 4;
            // With alignments in force a value's length must be a multiple of its alignment, since
            // values follow each other without gaps and an odd length would shift the next one.
            // When the form's alignment is 1, lengths from 0 to 29 will do.
            const size_t n = 0 == kind ? 0 : rf->_align == 1 ? rng() % 30 : aligns[c] * (rng() % 4);
            for (size_t i = 0; i < n; ++i)
                data[c].push_back(static_cast<char>(rng()));
            vals[c] = 1 == kind ? val_s{nullptr, -1} : val_s{data[c].data(), static_cast<int>(n)};
        }
        uint32_t len = 0;
        std::vector<uint64_t> store = BuildRow(rf.get(), vals, &len);
        std::vector<val_s> back(ncols);
        ASSERT_EQ(len, rowform_map(rf.get(), back.data(), store.data()));
        ASSERT_EQ(len, rowform_leng(rf.get(), store.data(), len));
        for (uint32_t c = 0; c < ncols; ++c) {
            const val_s one = rowform_val(rf.get(), store.data(), c);
            if (vals[c].len < 0) {
                ASSERT_EQ(-1, back[c].len);
                ASSERT_EQ(-1, one.len);
                continue;
            }
            ASSERT_EQ(data[c], std::string(back[c].ptr, back[c].len)) << round << " col " << c;
            ASSERT_EQ(back[c].ptr, one.ptr);
            ASSERT_EQ(back[c].len, one.len);
            // Testing the absolute address works because the row lies in 8-aligned storage. A form
            // created without alignments has no order and promises no alignment, so it is left
            // out.
            if (nullptr != rf->ordered && back[c].len > 0) {
                ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(back[c].ptr) % aligns[c]);
            }
        }
    }
}

}  // namespace
