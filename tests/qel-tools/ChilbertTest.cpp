// The Hilbert-curve point iterator: the curve itself held to the properties that define it, the
// worked grids, and every point of a grid handed out once whatever its extents.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "orvextools/chilbert.h"

namespace {

// Checks the curve function hilbert_i2c directly, then the iterator built for grids whose extents
// are found on the way. The iterator starts with no limits; when a point oversteps an extent, the
// caller reports the last valid coordinate of that dimension through chilbert_limit and goes on.
// WalkGrid plays that caller for whole grids, while the worked grids do it by hand, point by
// point, and also look at the iterator's internal counters. Text turns the iterator's state into a
// string so that two states can be compared at once.
typedef std::vector<uint32_t> Point;

std::string Text(const Orvex::chilbert_s* my) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    // The stream updates text and size when it is flushed or closed, so both are read after
    // fclose; the buffer is then the caller's to free.
    Orvex::chilbert_dump(my, out);
    fclose(out);
    std::string result(text, size);
    free(text);
    return result;
}

// Walks a grid of the extents as a caller that learns them by overshooting: every point handed
// out, and the results other than 0.
struct Walk {
    std::vector<Point> points;
    std::vector<int> results;
};

Walk WalkGrid(const std::vector<uint32_t>& in_extents) {
    Walk walk;
    const unsigned ndims = static_cast<unsigned>(in_extents.size());
    Orvex::chilbert_s* it = Orvex::chilbert_create(ndims);
    // Room for four coordinates, the largest number of dimensions the iterator accepts.
    uint32_t out[4];
    // The bound ends the walk even if the iterator never reports its end.
    for (int guard = 0; guard < 1000000; ++guard) {
        const int result = Orvex::chilbert_next_point(it, out);
        // When _done equals the number of points recorded, this -1 brought no new point and out
        // must not be read. Were _done ahead, the point would be recorded first and the loop left
        // at the check further down.
        if (result == -1 && walk.points.size() == it->_done)
            break;
        bool beyond = false;
        for (unsigned d = 0; d < ndims && !beyond; ++d) {
            if (out[d] >= in_extents[d]) {
                // The limit is the last valid coordinate, not the extent: an extent of 3 is passed
                // as 2. A dimension takes one limit, so a second overstep in the same dimension
                // would return -1 and fail here.
                EXPECT_EQ(0, Orvex::chilbert_limit(it, d, static_cast<int>(in_extents[d] - 1)));
                beyond = true;
            }
        }
        // A point that oversteps is dropped; the iterator does not count it in _done either.
        if (!beyond) {
            walk.points.push_back(Point(out, out + ndims));
            if (result)
                walk.results.push_back(result);
        }
        if (result == -1)
            break;
    }
    Orvex::chilbert_destroy(it);
    return walk;
}

}  // namespace

TEST(ChilbertTest, CurveIsAHilbertCurve) {
    const std::vector<std::pair<uint64_t, uint64_t>> first16 = {
        {0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1},
        {2, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 3}};
    for (uint64_t i = 0; i < 16; ++i) {
        uint64_t c[2];
        hilbert_i2c(2, 2, i, c);
        EXPECT_EQ(first16[i], std::make_pair(c[0], c[1])) << i;
    }
    uint64_t one[1];
    hilbert_i2c(1, 7, 77, one);
    // In one dimension the curve is the identity: index 77, which fits in 7 bits, gives coordinate
    // 77.
    EXPECT_EQ(77u, one[0]);
    // Every grid point once, each step to a neighbour, and the same start on a larger curve.
    for (unsigned ndims = 2; ndims <= 4; ++ndims) {
        // Keeps each curve to at most 2^12 = 4096 points: up to 6 bits in two dimensions, 4 in
        // three and 3 in four.
        for (unsigned nbits = 1; nbits * ndims <= 12; ++nbits) {
            SCOPED_TRACE(std::to_string(ndims) + " dimensions, " + std::to_string(nbits) + " bits");
            std::set<std::vector<uint64_t>> seen;
            std::vector<uint64_t> previous;
            for (uint64_t i = 0; i < (uint64_t(1) << (ndims * nbits)); ++i) {
                std::vector<uint64_t> c(ndims), larger(ndims);
                hilbert_i2c(ndims, nbits, i, c.data());
                // The larger curve has ndims more bits per coordinate. For 2 dimensions and 1 bit,
                // the 4 points must equal the first 4 of the 64 points at 3 bits.
                hilbert_i2c(ndims, nbits + ndims, i, larger.data());
                ASSERT_EQ(c, larger) << i;
                // Sum of the coordinate differences; a value of 1 means that one coordinate
                // changed by one and the others stayed.
                uint64_t distance = 0;
                for (unsigned d = 0; d < ndims; ++d) {
                    ASSERT_LT(c[d], uint64_t(1) << nbits);
                    if (!previous.empty())
                        distance += c[d] > previous[d] ? c[d] - previous[d] : previous[d] - c[d];
                }
                if (!previous.empty()) {
                    ASSERT_EQ(1u, distance) << i;
                }
                // There are as many indexes as cells and each point was checked to be in range, so
                // having no repeat means that every cell is visited.
                ASSERT_TRUE(seen.insert(c).second) << i;
                previous = c;
            }
        }
    }
}

TEST(ChilbertTest, CreationResetAndTextForm) {
    for (unsigned bad : {0u, 1u, 5u}) {
        // Cleared so that EINVAL can only come from the call below.
        errno = 0;
        EXPECT_EQ(nullptr, Orvex::chilbert_create(bad));
        EXPECT_EQ(EINVAL, errno);
    }
    Orvex::chilbert_s* it = Orvex::chilbert_create(2);
    ASSERT_NE(nullptr, it);
    const std::string fresh =
        "CHILBERT{ ndims=2 nbits=0 open=2:1 i2c=0 stop=0 done=0 flip=2 limit=[4294967295 4294967295] point=[0 0] }";
    EXPECT_EQ(fresh, Text(it));
    // All ones is the answer while more than one dimension is open; once dimension 0 has its
    // limit, the answer is 1, the dimension left.
    EXPECT_EQ(0xFFFFFFFFu, Orvex::chilbert_opendim(it));
    uint32_t out[2];
    // The sixth point is (3,0), the first with a coordinate above 2 in dimension 0, so the limit
    // of 2 comes right after the overstep.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(0, Orvex::chilbert_next_point(it, out));
    EXPECT_EQ(0, Orvex::chilbert_limit(it, 0, 2));
    EXPECT_EQ(1u, Orvex::chilbert_opendim(it));
    // A second limit for the dimension changes nothing.
    const std::string before = Text(it);
    EXPECT_EQ(-1, Orvex::chilbert_limit(it, 0, 7));
    EXPECT_EQ(before, Text(it));
    Orvex::chilbert_reset(it);
    EXPECT_EQ(fresh, Text(it));
    Orvex::chilbert_destroy(it);
    Orvex::chilbert_destroy(nullptr);

    Orvex::chilbert_s* four = Orvex::chilbert_create(4);
    EXPECT_EQ("CHILBERT{ ndims=4 nbits=0 open=4:6 i2c=0 stop=0 done=0 flip=4 limit=[4294967295 4294967295 "
              "4294967295 4294967295] point=[0 0 0 0] }",
              Text(four));
    Orvex::chilbert_destroy(four);
}

TEST(ChilbertTest, WorkedGrids) {
    // 3 x 3: one limit after (3,0), the other after (2,3); nothing but 0 until the end.
    Orvex::chilbert_s* it = Orvex::chilbert_create(2);
    uint32_t out[2];
    std::vector<Point> got;
    std::vector<int> results;
    auto take = [&](int in_count) {
        for (int i = 0; i < in_count; ++i) {
            results.push_back(Orvex::chilbert_next_point(it, out));
            got.push_back(Point(out, out + 2));
        }
    };
    take(6);
    EXPECT_EQ((std::vector<Point>{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {3, 0}}), got);
    EXPECT_EQ(0, Orvex::chilbert_limit(it, 0, 2));
    got.clear();
    take(3);
    // Limiting dimension 0 to 2 makes the iterator pass over (3,1), (3,2) and (3,3) of the curve
    // by itself.
    EXPECT_EQ((std::vector<Point>{{2, 1}, {2, 2}, {2, 3}}), got);
    EXPECT_EQ(0, Orvex::chilbert_limit(it, 1, 2));
    got.clear();
    take(2);
    EXPECT_EQ((std::vector<Point>{{1, 2}, {0, 2}}), got);
    // 6 + 3 + 2 = 11 calls, of which (3,0) and (2,3) overstepped, leaving the 9 points of the
    // grid.
    EXPECT_EQ(std::vector<int>(11, 0), results);
    EXPECT_EQ(-1, Orvex::chilbert_next_point(it, out));

    // 5 x 3: the second slab starts at (4,2), mirrored about 2.
    Orvex::chilbert_reset(it);
    got.clear();
    results.clear();
    take(11);
    EXPECT_EQ((std::vector<Point>{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}),
              got);
    EXPECT_EQ(0, Orvex::chilbert_limit(it, 1, 2));
    // With dimension 0 alone still open, the current slab ends at 4, the side of the curve walked
    // so far.
    EXPECT_EQ(4u, it->_stop);
    got.clear();
    take(5);
    EXPECT_EQ((std::vector<Point>{{1, 2}, {0, 2}, {4, 2}, {4, 1}, {5, 1}}), got);
    // Result 13 belongs to (4,2), after the first 11 calls and then (1,2) and (0,2). The nonzero
    // value is the length of the slab just finished. Mirroring y to 2 - y starts the new slab at
    // the y where the old one ended.
    EXPECT_EQ(4, results[13]);
    EXPECT_EQ(4u, it->_base);
    EXPECT_EQ(0, Orvex::chilbert_limit(it, 0, 4));
    got.clear();
    take(1);
    EXPECT_EQ((std::vector<Point>{{4, 0}}), got);
    EXPECT_EQ(-1, Orvex::chilbert_next_point(it, out));
    // 17 calls gave a point, and (3,3) and (5,1) overstepped, so 15 = 5 x 3 are counted.
    EXPECT_EQ(15u, it->_done);
    Orvex::chilbert_destroy(it);

    // 9 x 3: two slab starts, each after a slab of 4.
    const Walk nine = WalkGrid({9, 3});
    EXPECT_EQ((std::vector<int>{4, 4}), nine.results);
    EXPECT_EQ(27u, std::set<Point>(nine.points.begin(), nine.points.end()).size());
    EXPECT_EQ(27u, nine.points.size());
}

TEST(ChilbertTest, EveryPointOfAGridOnce) {
    std::vector<std::vector<uint32_t>> grids;
    for (uint32_t x = 1; x <= 20; ++x)
        for (uint32_t y = 1; y <= 20; ++y)
            grids.push_back({x, y});
    grids.push_back({100, 3});
    grids.push_back({3, 100});
    grids.push_back({37, 61});
    for (uint32_t x = 1; x <= 5; ++x)
        for (uint32_t y = 1; y <= 5; ++y)
            for (uint32_t z = 1; z <= 5; ++z)
                grids.push_back({x, y, z});
    grids.push_back({2, 3, 4, 5});
    grids.push_back({5, 3, 2, 2});
    grids.push_back({3, 7, 2, 2});
    for (const std::vector<uint32_t>& extents : grids) {
        std::string name;
        uint32_t expected = 1;
        for (uint32_t e : extents) {
            name += std::to_string(e) + " ";
            expected *= e;
        }
        SCOPED_TRACE(name);
        const Walk walk = WalkGrid(extents);
        std::set<Point> distinct(walk.points.begin(), walk.points.end());
        // The right number of points, none repeated and all within the extents, together mean that
        // the whole grid was covered.
        ASSERT_EQ(expected, walk.points.size());
        ASSERT_EQ(expected, distinct.size());
        for (const Point& p : walk.points)
            for (size_t d = 0; d < extents.size(); ++d)
                ASSERT_LT(p[d], extents[d]);
    }
}
