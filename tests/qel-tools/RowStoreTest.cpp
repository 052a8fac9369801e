// Row store: alignment of values in the arena, overwrites in place and by appending, the saved
// form and its refusals, and the aborts of broken preconditions.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "orvextools/rowstore.h"

using namespace Orvex;

namespace {

// Exercises a store that keeps cells as slots of position and length over one shared arena. Values
// go in through Put by column and row, come out through Map, and travel as bytes through Save and
// Load. V makes a value that only points at the string's characters, so the string must live until
// the call using it has returned. Saved and SavedPos look at the stored bytes, because the
// positions the tests care about are read from there.
RowStore::Val V(const std::string& in_text) {
    return RowStore::Val{static_cast<int32_t>(in_text.size()), in_text.data()};
}

std::vector<unsigned char> Saved(const RowStore& in_store) {
    std::vector<unsigned char> out(in_store.SaveSize());
    // Save must write exactly as many bytes as SaveSize announced, since the buffer is not a byte
    // larger.
    EXPECT_EQ(out.size(), in_store.Save(out.data()));
    return out;
}

// The slot's position in a saved form.
int32_t SavedPos(const std::vector<unsigned char>& in_saved, size_t in_slot) {
    int32_t pos = 0;
    // Slots start 4 bytes into the form and take 8 bytes, the position first and the length behind
    // it. memcpy avoids reading an int through a byte pointer.
    std::memcpy(&pos, in_saved.data() + 4 + 8 * in_slot, 4);
    return pos;
}

std::string Text(const RowStore::Val& in_val) {
    return std::string(static_cast<const char*>(in_val.data), in_val.leng);
}

}  // namespace

TEST(RowStore, AlignedColumnsStartAtMultiplesOfTheirAlignment) {
    RowStore store(3, {8, 1, 1});
    // The one-byte value goes in first and takes position 0, so the 8-aligned value has to skip to
    // 8. The 7 bytes between are zero in the saved form, and the arena ends at 16.
    store.Put(V("a"), 1, 0);
    store.Put(V("12345678"), 0, 0);
    const std::vector<unsigned char> saved = Saved(store);
    EXPECT_EQ(0, SavedPos(saved, 1));
    EXPECT_EQ(8, SavedPos(saved, 0));
    EXPECT_EQ(16u, store.DataSize());
    // The arena starts after 8 fixed bytes and two slots. There are only two although the store
    // has three columns, because slots reach just to the last cell put.
    EXPECT_EQ(std::string(7, '\0'), std::string(reinterpret_cast<const char*>(saved.data()) + 8 + 8 * 2 + 1, 7));

    // Without kept alignments every value goes to the end.
    RowStore packed(3, {1, 1, 1});
    packed.Put(V("a"), 1, 0);
    packed.Put(V("12345678"), 0, 0);
    EXPECT_EQ(1, SavedPos(Saved(packed), 0));
    EXPECT_EQ(9u, packed.DataSize());
}

TEST(RowStore, CellsAreOverwrittenInPlaceOrAppended) {
    RowStore store(1, {});
    // Putting row 2 of a one-column store creates slots 0 to 2; the two skipped cells read as
    // NULL.
    store.Put(V("0123456789"), 0, 2);
    ASSERT_EQ(3u, store.SlotCount());
    std::vector<RowStore::Val> vals(3);
    store.Map(vals.data());
    EXPECT_EQ(-1, vals[0].leng);
    EXPECT_EQ(-1, vals[1].leng);
    EXPECT_EQ("0123456789", Text(vals[2]));

    // A shorter value reuses the cell's place, so the arena stays at 10 bytes. The 12-byte value
    // after it does not fit there and is appended at 10; the old bytes remain, giving 22.
    store.Put(V("abcd"), 0, 2);
    EXPECT_EQ(0, SavedPos(Saved(store), 2));
    EXPECT_EQ(10u, store.DataSize());
    store.Put(V("abcdefghijkl"), 0, 2);
    EXPECT_EQ(10, SavedPos(Saved(store), 2));
    EXPECT_EQ(22u, store.DataSize());
    store.Map(vals.data());
    EXPECT_EQ("abcdefghijkl", Text(vals[2]));

    // NULL into a fresh cell keeps position 0.
    store.Put(RowStore::Val{-1, nullptr}, 0, 3);
    EXPECT_EQ(0, SavedPos(Saved(store), 3));
    store.Validate();
}

TEST(RowStore, SavedFormsLoadBackAndBadOnesAreRefused) {
    RowStore empty(2, {});
    const std::vector<unsigned char> nothing = Saved(empty);
    // A store without cells still saves its two 4-byte counts, both zero.
    EXPECT_EQ(std::vector<unsigned char>(8, 0), nothing);
    EXPECT_EQ(8u, empty.Load(nothing.data(), 8));

    std::mt19937 random(7);
    RowStore store(4, {2, 8, 4});
    std::vector<std::string> texts(40);
    for (uint32_t i = 0; i < texts.size(); ++i) {
        // Lengths run from 0 to 12, so empty strings occur next to the NULL put at every seventh
        // cell. Column i % 4 and row i / 4 make the slot number equal to i.
        texts[i] = std::string(random() % 13, static_cast<char>('a' + i % 26));
        if (0 == i % 7)
            store.Put(RowStore::Val{-1, nullptr}, i % 4, i / 4);
        else
            store.Put(V(texts[i]), i % 4, i / 4);
    }
    std::vector<unsigned char> saved = Saved(store);
    RowStore loaded(4, {2, 8, 4});
    // Load returns the bytes it used, so 5 surplus bytes at the end are allowed and not counted.
    EXPECT_EQ(saved.size(), loaded.Load(saved.data(), static_cast<uint32_t>(saved.size() + 5)));
    std::vector<RowStore::Val> vals(loaded.SlotCount());
    loaded.Map(vals.data());
    for (uint32_t i = 0; i < texts.size(); ++i) {
        if (0 == i % 7)
            EXPECT_EQ(-1, vals[i].leng) << i;
        else
            EXPECT_EQ(texts[i], Text(vals[i])) << i;
    }

    // A first slot of length -2, and a slot past the arena.
    int32_t bad = -2;
    // Byte 8 holds the length of slot 0. That cell is NULL, with length -1; no other negative
    // length is accepted.
    std::memcpy(saved.data() + 8, &bad, 4);
    try {
        loaded.Load(saved.data(), static_cast<uint32_t>(saved.size()));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Invalid length -2 for _vals[0]", e.what());
    }
    // Position and length both become the arena's size, so the slot would end at twice that size.
    bad = static_cast<int32_t>(store.DataSize());
    std::memcpy(saved.data() + 8, &bad, 4);
    std::memcpy(saved.data() + 4, &bad, 4);
    try {
        loaded.Load(saved.data(), static_cast<uint32_t>(saved.size()));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ("Invalid pos/len " + std::to_string(bad) + "/" + std::to_string(bad) + " for vals[0] with dataSize " +
                      std::to_string(store.DataSize()),
                  e.what());
    }
}

TEST(RowStoreDeathTest, BrokenPreconditionsStopTheProcess) {
    EXPECT_DEATH(RowStore(0, {}), "Assertion failed: colCount > 0");
    EXPECT_DEATH(RowStore(1, {1, 1}), "Assertion failed: alignCount <= colCount");
    // The mask 0x116 has bits 1, 2, 4 and 8 set, the alignments allowed; 1 << 3 hits none of them.
    EXPECT_DEATH(RowStore(2, {3}), "Assertion failed: 0x116 & \\(1 << aligned\\[i\\]\\)");
    RowStore store(2, {});
    EXPECT_DEATH(store.Put(RowStore::Val{3, nullptr}, 0, 0), "Assertion failed: val.leng <= 0 \\|\\| val.data");
    EXPECT_DEATH(store.Put(V("x"), 2, 0), "Assertion failed: col < _colCount");
    store.Put(V("abc"), 0, 0);
    std::vector<unsigned char> saved = Saved(store);
    // A form cut short by one byte aborts on an assertion, whereas bad slot contents raise an
    // exception.
    EXPECT_DEATH(store.Load(saved.data(), static_cast<uint32_t>(saved.size() - 1)), "inp <= inp_ \\+ len_");
}
