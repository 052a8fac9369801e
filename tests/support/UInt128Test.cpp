// The two-word 128-bit integer against the compiler's own, where the compiler has one.
#include "Support/UInt128.h"

#include <gtest/gtest.h>

#include <random>

using Orvex::Support::UInt128Words;

#if defined(__SIZEOF_INT128__)
namespace {

typedef unsigned __int128 Native;

UInt128Words Words(Native in_value)
{
    return (UInt128Words(static_cast<std::uint64_t>(in_value >> 64)) << 64) | UInt128Words(static_cast<std::uint64_t>(in_value));
}

Native Back(const UInt128Words& in_value)
{
    return (static_cast<Native>(static_cast<std::uint64_t>(in_value >> 64)) << 64) | static_cast<std::uint64_t>(in_value);
}

} // namespace

TEST(UInt128WordsTest, ArithmeticMatchesTheCompilersType)
{
    std::mt19937_64 rng(128);
    const auto value = [&rng]() {
        // Mixed widths, so that small divisors and carries across the words both occur.
        const int bits = static_cast<int>(rng() % 129);
        Native v = (static_cast<Native>(rng()) << 64) | rng();
        return (bits >= 128) ? v : (v & ((static_cast<Native>(1) << bits) - 1));
    };
    for (int round = 0; round < 20000; ++round)
    {
        const Native a = value();
        const Native b = value();
        const UInt128Words wa = Words(a);
        const UInt128Words wb = Words(b);
        ASSERT_TRUE(Back(wa + wb) == a + b);
        ASSERT_TRUE(Back(wa - wb) == a - b);
        ASSERT_TRUE(Back(wa * wb) == a * b);
        ASSERT_TRUE(Back(wa & wb) == (a & b));
        ASSERT_TRUE(Back(wa | wb) == (a | b));
        const int shift = static_cast<int>(rng() % 128);
        ASSERT_TRUE(Back(wa << shift) == (a << shift));
        ASSERT_TRUE(Back(wa >> shift) == (a >> shift));
        ASSERT_EQ(a < b, wa < wb);
        ASSERT_EQ(a == b, wa == wb);
        const double d = static_cast<double>(a);
        ASSERT_TRUE(Back(UInt128Words(d)) == static_cast<Native>(d));
        if (0 != b)
        {
            ASSERT_TRUE(Back(wa / wb) == a / b);
            ASSERT_TRUE(Back(wa % wb) == a % b);
        }
    }
}
#endif
