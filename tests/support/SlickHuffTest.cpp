// Count encoding, saved bit and length vectors and the Huffman stream: golden bytes, refusals of
// damaged input and random round trips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Support/Slick/huff.h"

using namespace Orvex;

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes Count(uint32_t n) {
    unsigned char out[8];
    return Bytes(out, count_put(out, n));
}

struct Vec {
    ULENVEC v{0, 0, nullptr};
    ~Vec() { ulenvec_free(&v); }
};

Bytes SaveLengths(const std::vector<uint32_t>& in_entries) {
    Vec vec;
    ulenvec_fit(&vec.v, static_cast<uint32_t>(in_entries.size()));
    for (uint32_t e : in_entries)
        ulenvec_put(&vec.v, e);
    Bytes out(16 + in_entries.size() * 4);
    out.resize(static_cast<size_t>(ulenvec_save(&vec.v, out.data()) - out.data()));
    return out;
}

}  // namespace

TEST(SlickCounts, GoldenBytesAndCutOffs) {
    EXPECT_EQ(Bytes({0x04, 0x59}), Count(300));
    EXPECT_EQ(Bytes({0x02, 0x01}), Count(128));
    EXPECT_EQ(Bytes({0x1E, 0xFE, 0xFE, 0xFE, 0xFF}), Count(0xFFFFFFFFu));
    const struct { Bytes in; uint32_t n; } reads[] = {
        {{0x00}, 0}, {{0x01}, 1}, {{0x05}, 2}, {{0xFF}, 127}, {{0x02, 0x01}, 128}, {{0x04, 0x59}, 300}, {{0x03}, 1}};
    for (const auto& r : reads) {
        uint32_t n = 99;
        ASSERT_EQ(r.in.data() + r.in.size(), count_get(r.in.data(), r.in.data() + r.in.size(), &n));
        EXPECT_EQ(r.n, n);
    }
    for (uint32_t n : {0u, 1u, 2u, 127u, 128u, 300u, 16383u, 16384u, 0xFFFFFFFFu}) {
        const Bytes b = Count(n);
        uint32_t back = 0;
        ASSERT_NE(nullptr, count_get(b.data(), b.data() + b.size(), &back));
        EXPECT_EQ(n, back);
        EXPECT_EQ(nullptr, count_get(b.data(), b.data() + b.size() - 1, &back)) << n;
    }
}

TEST(SlickBitVectors, SavedFormAndRefusals) {
    BITVEC bv{0, nullptr};
    bitvec_fit_(&bv, 3);
    EXPECT_EQ(8u, bv.size);
    unsigned char out[16];
    EXPECT_EQ(Bytes({0x00}), Bytes(out, bitvec_save(&bv, out, 20)));
    bitvec_set(&bv, 9);
    EXPECT_EQ(Bytes({0x05, 0x00, 0x02}), Bytes(out, bitvec_save(&bv, out, 20)));
    EXPECT_EQ(1u, bitvec_count(&bv, 20));
    EXPECT_THROW(bitvec_set(&bv, 64), std::runtime_error);

    BITVEC in{0, nullptr};
    const Bytes saved = {0x05, 0x00, 0x02};
    ASSERT_EQ(saved.data() + 3, bitvec_load(&in, saved.data(), saved.size(), 20));
    EXPECT_TRUE(bitvec_get(&in, 9));
    EXPECT_FALSE(bitvec_get(&in, 8));
    EXPECT_EQ(nullptr, bitvec_load(&in, saved.data(), saved.size(), 8));  // more bytes than 8 bits need
    EXPECT_EQ(nullptr, bitvec_load(&in, saved.data(), 2, 20));            // more than the input holds
    EXPECT_EQ(nullptr, bitvec_load(&in, saved.data(), 0, 20));
    bitvec_free(&bv);
    bitvec_free(&in);
}

TEST(SlickLengthVectors, GoldenBytesRoundTripsAndRefusals) {
    EXPECT_EQ(Bytes({0x09, 0x00, 0x03, 0x1C, 0x02}), SaveLengths({4, 3, 0, 1}));
    EXPECT_EQ(Bytes({0x01, 0x0F, 0x00}), SaveLengths({7}));
    EXPECT_EQ(Bytes({0x07, 0x0B, 0x00}), SaveLengths({5, 5, 5}));
    EXPECT_EQ(Bytes({0x00}), SaveLengths({}));
    std::mt19937 random(5);
    for (uint32_t width = 0; width <= 32; ++width) {
        std::vector<uint32_t> entries(1 + random() % 70);
        for (auto& e : entries)
            e = 1000 + (width == 32 ? static_cast<uint32_t>(random()) : static_cast<uint32_t>(random() % (1ull << width)));
        if (width == 32) {
            entries[0] = 0;
            entries.back() = 0xFFFFFFFFu;
        }
        const Bytes saved = SaveLengths(entries);
        Vec back;
        ASSERT_EQ(saved.data() + saved.size(), ulenvec_load(&back.v, saved.data(), saved.size(), true));
        ASSERT_EQ(std::vector<uint32_t>(back.v.elem, back.v.elem + back.v.count), entries) << width;
        // Cut-off fields are refused rather than read past the end.
        if (saved.size() > 3) {
            EXPECT_EQ(nullptr, ulenvec_load(&back.v, saved.data(), saved.size() - 1, true)) << width;
        }
    }
    Vec small;
    ulenvec_fit(&small.v, 2);
    ulenvec_put(&small.v, 42);
    const Bytes nine = SaveLengths(std::vector<uint32_t>(9, 1));
    EXPECT_EQ(nullptr, ulenvec_load(&small.v, nine.data(), nine.size(), false));
    EXPECT_EQ(1u, small.v.count);
    EXPECT_EQ(42u, small.v.elem[0]);
    const Bytes zero = {0x00};
    EXPECT_EQ(nullptr, ulenvec_load(&small.v, zero.data(), zero.size(), true));
    const Bytes wide = {0x03, 0x00, 0x21, 0, 0, 0, 0, 0};
    EXPECT_EQ(nullptr, ulenvec_load(&small.v, wide.data(), wide.size(), true));
}

TEST(SlickHuffman, CanonicalCodesAndGoldenStreams) {
    unsigned char lens[256] = {};
    uint32_t codes[256] = {};
    lens[unsigned('a')] = 2;
    lens[unsigned('b')] = 1;
    lens[unsigned('c')] = 3;
    lens[unsigned('d')] = 3;
    canonic(lens, codes, 'a', 'd');
    EXPECT_EQ(1u, codes[unsigned('a')]);
    EXPECT_EQ(0u, codes[unsigned('b')]);
    EXPECT_EQ(3u, codes[unsigned('c')]);
    EXPECT_EQ(7u, codes[unsigned('d')]);
    // The stream of abcd with these codes: bits 10 0 110 111 then the header it would have.
    const Bytes stream = {0x00, 0x10, 0x00, 0x00, 0x1E, 0x02, 0x01, 0x03, 0x03, 0xD9, 0x01};
    unsigned char text[4];
    ASSERT_EQ(stream.data() + stream.size(), dehuff(text, stream.data(), stream.size(), 4));
    EXPECT_EQ("abcd", std::string(reinterpret_cast<char*>(text), 4));
    EXPECT_EQ(nullptr, dehuff(text, stream.data(), stream.size() - 1, 4));
    // The fill bits of the last byte read as seven more codes of b, and no more.
    unsigned char more[12];
    EXPECT_NE(nullptr, dehuff(more, stream.data(), stream.size(), 11));
    EXPECT_EQ(nullptr, dehuff(more, stream.data(), stream.size(), 12));
    Bytes tooLong = stream;
    tooLong[5] = 18;
    EXPECT_EQ(nullptr, dehuff(text, tooLong.data(), tooLong.size(), 4));

    // One repeated byte: five bytes, whatever the length.
    const Bytes run(1000, 'x');
    Bytes out(1400);
    ASSERT_EQ(out.data() + 5, enhuff(out.data(), run.data(), 1000, 80));
    EXPECT_EQ(Bytes({0, 0, 0, 0, 'x'}), Bytes(out.begin(), out.begin() + 5));
    Bytes back(1000);
    ASSERT_EQ(out.data() + 5, dehuff(back.data(), out.data(), 5, 1000));
    EXPECT_EQ(run, back);
    EXPECT_EQ(out.data() + 5, dehuff(nullptr, out.data(), 5, 0));  // an empty output needs no buffer
    // 16 distinct values once each do not pay.
    Bytes distinct(16);
    for (int i = 0; i < 16; ++i)
        distinct[i] = static_cast<unsigned char>(i * 3);
    EXPECT_EQ(out.data() + 16, enhuff(out.data(), distinct.data(), 16, 80));
}

TEST(SlickHuffman, RandomRoundTrips) {
    std::mt19937 random(17);
    int coded = 0;
    for (int round = 0; round < 200; ++round) {
        const uint32_t n = 1 + random() % 3000;
        const uint32_t alphabet = 1 + random() % 256;
        std::geometric_distribution<uint32_t> skew(0.05 + (random() % 50) / 100.0);
        Bytes in(n);
        for (auto& b : in)
            b = static_cast<unsigned char>(std::min(skew(random), alphabet - 1) * 7);
        Bytes out(n + 300);
        unsigned char* end = enhuff(out.data(), in.data(), n, 90);
        if (end == out.data() + n)
            continue;
        const size_t len = static_cast<size_t>(end - out.data());
        ASSERT_LT(len, n);
        Bytes back(n);
        ASSERT_EQ(end, dehuff(back.data(), out.data(), len, n)) << round;
        ASSERT_EQ(in, back) << round;
        ++coded;
    }
    EXPECT_GT(coded, 100);
}

TEST(SlickValueText, Forms) {
    auto text = [](COLTYPE in_type, const void* in_data, int32_t in_leng) {
        char* t = avalstr(in_type, val_s{static_cast<const char*>(in_data), in_leng});
        std::string s = t;
        std::free(t);
        return s;
    };
    const double inf = 1.0 / 0.0;
    const int16_t minus = -5;
    EXPECT_EQ("\"abc\"", text(COLTYPE_BYTES, "abc", 3));
    EXPECT_EQ("{41 FF}", text(COLTYPE_BYTES, "\x41\xFF", 2));
    EXPECT_EQ("\"\"", text(COLTYPE_BYTES, "", 0));
    EXPECT_EQ("nullptr", text(COLTYPE_BYTES, "abc", -1));
    EXPECT_EQ("INF", text(COLTYPE_DOUBLE, &inf, 8));
    EXPECT_EQ("-5", text(COLTYPE_INT16, &minus, 2));
    EXPECT_EQ("<INVALID>", text(static_cast<COLTYPE>(11), &minus, 2));
}
