// Integer sort keys and the big-endian byte buffers under them.
#include "Support/IntegerSortKeyGetter.h"
#include "Support/UIntByteBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Orvex::Support;
typedef IntegerSortKeyGetter SK;

namespace {

// Takes the value, the key to fill and the key's length in bytes.
template <typename T>
using Writer = void (*)(T, unsigned char*, std::uint16_t);
// The reverse direction: the value comes back through the reference.
template <typename T>
using Reader = void (*)(T&, const unsigned char*, std::uint16_t);

// Writes the key of one value and returns its bytes as spaced hex text, such as "7F FF".
template <typename T>
std::string Hex(Writer<T> in_writer, T in_value)
{
    // One byte more than the key needs, preset to 0xEE, shows whether the writer runs past its
    // length.
    unsigned char key[sizeof(T) + 1];
    std::memset(key, 0xEE, sizeof(key));
    in_writer(in_value, key, sizeof(T));
    EXPECT_EQ(0xEE, key[sizeof(T)]) << "written past the key";
    std::string text;
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        char byte[4];
        // Four characters hold a space, two digits and the terminator.
        snprintf(byte, sizeof(byte), i ? " %02X" : "%02X", key[i]);
        text += byte;
    }
    return text;
}

// memcmp promises only the sign of its result, so it is reduced to -1, 0 or 1 before being
// compared.
int Sign(int in_value)
{
    return (in_value > 0) - (in_value < 0);
}

// Extremes, their neighbours, small values and random values of the type, sorted by value; the
// keys must sort the same way byte by byte and read back as the values.
template <typename T>
void CheckOrderAndRoundTrip(Writer<T> in_writer, Reader<T> in_reader)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937_64 rng(4242);
    const T lo = std::numeric_limits<T>::min();
    const T hi = std::numeric_limits<T>::max();
    // Some casts repeat a value: -1 becomes the maximum for an unsigned type, and 256 becomes 0
    // for a one-byte type. Duplicates are welcome, since equal values must give equal keys.
    std::vector<T> values = {lo, static_cast<T>(lo + 1), static_cast<T>(hi - 1), hi, 0, 1, static_cast<T>(-1),
        static_cast<T>(2), static_cast<T>(-2), static_cast<T>(127), static_cast<T>(128), static_cast<T>(255),
        static_cast<T>(256)};
    for (int i = 0; i < 300; ++i)
    {
        // The random shift of 0 to 63 bits spreads the values over small and large magnitudes; the
        // next push covers the full width.
        values.push_back(static_cast<T>(rng() >> (rng() % 64)));
        values.push_back(static_cast<T>(rng()));
    }
    std::sort(values.begin(), values.end());
    std::vector<std::vector<unsigned char>> keys;
    for (T v : values)
    {
        std::vector<unsigned char> key(sizeof(T));
        in_writer(v, key.data(), sizeof(T));
        T back = 0;
        in_reader(back, key.data(), sizeof(T));
        ASSERT_EQ(v, back);
        keys.push_back(key);
    }
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
    {
        // Each key meets its neighbour and a distant partner. With 613 values, index 0 meets 1 and
        // 612, while index 611 meets 612 and 307, so both directions of the comparison occur.
        for (std::size_t j : {i + 1, values.size() - 1 - i / 2})
        {
            const int byValue = (values[i] > values[j]) - (values[i] < values[j]);
            // The unary plus below promotes character types, so a failure prints numbers instead
            // of characters.
            ASSERT_EQ(byValue, Sign(std::memcmp(keys[i].data(), keys[j].data(), sizeof(T))))
                << +values[i] << " vs " << +values[j];
        }
    }
}

} // namespace

// A signed key is the big-endian value with its top bit flipped, which puts negatives first: in 16
// bits -1 is FFFF and becomes 7F FF, while 0 becomes 80 00. Unsigned keys keep their bits.
TEST(IntegerSortKeyGetter, KeyBytes)
{
    EXPECT_EQ("00", Hex<signed char>(SK::GetSortKeyFromOrvexInt8, -128));
    EXPECT_EQ("7F", Hex<signed char>(SK::GetSortKeyFromOrvexInt8, -1));
    EXPECT_EQ("80", Hex<signed char>(SK::GetSortKeyFromOrvexInt8, 0));
    EXPECT_EQ("FF", Hex<signed char>(SK::GetSortKeyFromOrvexInt8, 127));
    EXPECT_EQ("00 00", Hex<short>(SK::GetSortKeyFromOrvexInt16, -32768));
    EXPECT_EQ("7F FF", Hex<short>(SK::GetSortKeyFromOrvexInt16, -1));
    EXPECT_EQ("80 00", Hex<short>(SK::GetSortKeyFromOrvexInt16, 0));
    EXPECT_EQ("80 01", Hex<short>(SK::GetSortKeyFromOrvexInt16, 1));
    EXPECT_EQ("7F FF FF FE", Hex<int>(SK::GetSortKeyFromOrvexInt32, -2));
    EXPECT_EQ("00 00 00 00 00 00 00 00", Hex<long long>(SK::GetSortKeyFromOrvexInt64, std::numeric_limits<long long>::min()));
    EXPECT_EQ("7F FF FF FF FF FF FF FF", Hex<long long>(SK::GetSortKeyFromOrvexInt64, -1));
    EXPECT_EQ("80 00 00 00 00 00 00 00", Hex<long long>(SK::GetSortKeyFromOrvexInt64, 0));
    EXPECT_EQ("01 02 03 04", Hex<unsigned int>(SK::GetSortKeyFromOrvexUInt32, 0x01020304u));
    EXPECT_EQ("FF 00", Hex<unsigned short>(SK::GetSortKeyFromOrvexUInt16, 0xFF00));
    EXPECT_EQ("01", Hex<unsigned char>(SK::GetSortKeyFromOrvexBit, 1));
    EXPECT_EQ("C8", Hex<unsigned char>(SK::GetSortKeyFromOrvexUInt8, 200));
    EXPECT_EQ("01 23 45 67 89 AB CD EF", Hex<unsigned long long>(SK::GetSortKeyFromOrvexUInt64, 0x0123456789ABCDEFull));
}

// The bit functions receive the same values as the unsigned char ones, not just 0 and 1.
TEST(IntegerSortKeyGetter, MemcmpOrderIsNumericOrderForEveryWidth)
{
    CheckOrderAndRoundTrip<signed char>(SK::GetSortKeyFromOrvexInt8, SK::GetOrvexInt8FromSortKey);
    CheckOrderAndRoundTrip<short>(SK::GetSortKeyFromOrvexInt16, SK::GetOrvexInt16FromSortKey);
    CheckOrderAndRoundTrip<int>(SK::GetSortKeyFromOrvexInt32, SK::GetOrvexInt32FromSortKey);
    CheckOrderAndRoundTrip<long long>(SK::GetSortKeyFromOrvexInt64, SK::GetOrvexInt64FromSortKey);
    CheckOrderAndRoundTrip<unsigned char>(SK::GetSortKeyFromOrvexUInt8, SK::GetOrvexUInt8FromSortKey);
    CheckOrderAndRoundTrip<unsigned char>(SK::GetSortKeyFromOrvexBit, SK::GetOrvexBitFromSortKey);
    CheckOrderAndRoundTrip<unsigned short>(SK::GetSortKeyFromOrvexUInt16, SK::GetOrvexUInt16FromSortKey);
    CheckOrderAndRoundTrip<unsigned int>(SK::GetSortKeyFromOrvexUInt32, SK::GetOrvexUInt32FromSortKey);
    CheckOrderAndRoundTrip<unsigned long long>(SK::GetSortKeyFromOrvexUInt64, SK::GetOrvexUInt64FromSortKey);
}

TEST(IntegerSortKeyGetter, EveryNarrowValueRoundTrips)
{
    // The counter is an int because a short could not step past 32767 to end the loop. Cast to
    // unsigned, the same range covers 0 to 65535, with -1 becoming 65535.
    for (int v = -32768; v <= 32767; ++v)
    {
        unsigned char key[2];
        SK::GetSortKeyFromOrvexInt16(static_cast<short>(v), key, 2);
        short back = 0;
        SK::GetOrvexInt16FromSortKey(back, key, 2);
        ASSERT_EQ(v, back);
        unsigned short uback = 0;
        SK::GetSortKeyFromOrvexUInt16(static_cast<unsigned short>(v), key, 2);
        SK::GetOrvexUInt16FromSortKey(uback, key, 2);
        ASSERT_EQ(static_cast<unsigned short>(v), uback);
    }
}

// Fixed-width keys can be joined without a separator, as the second field is reached only when the
// first four bytes are equal.
TEST(IntegerSortKeyGetter, CompositeKeysCompareFieldByField)
{
    // (year, day) pairs as two keys one after another.
    auto key = [](int in_year, signed char in_day) {
        std::vector<unsigned char> k(5);
        SK::GetSortKeyFromOrvexInt32(in_year, k.data(), 4);
        SK::GetSortKeyFromOrvexInt8(in_day, k.data() + 4, 1);
        return k;
    };
    EXPECT_LT(key(-1, 100), key(0, -100));
    // Equal years leave the decision to the last byte: -5 gives 7B and 3 gives 83.
    EXPECT_LT(key(2024, -5), key(2024, 3));
    // The later year wins although its day has the smallest possible key, 00.
    EXPECT_LT(key(2023, 127), key(2024, -128));
}

// These buffers hold the plain value without the sign flip of the sort keys: 258 is 0x0102 and is
// stored as 00 00 01 02.
TEST(UIntByteBuffer, BigEndianWhateverTheHost)
{
    unsigned char bytes[8];
    GetUIntByteBuffer<unsigned int>(258u, bytes, 4);
    // The expected text contains zero bytes, so it is compared by length and not as a C string.
    EXPECT_EQ(0, std::memcmp(bytes, "\x00\x00\x01\x02", 4));
    unsigned int u32 = 0;
    LoadUIntByteBuffer<unsigned int>(u32, bytes, 4);
    EXPECT_EQ(258u, u32);

    GetUIntByteBuffer<unsigned long long>(1ull, bytes, 8);
    EXPECT_EQ(0, std::memcmp(bytes, "\x00\x00\x00\x00\x00\x00\x00\x01", 8));
    GetUIntByteBuffer<unsigned long long>(0x8001020304050607ull, bytes, 8);
    unsigned long long u64 = 0;
    LoadUIntByteBuffer<unsigned long long>(u64, bytes, 8);
    EXPECT_EQ(0x8001020304050607ull, u64);
    EXPECT_EQ(0x80, bytes[0]);

    // Only the first two bytes are written and read; the rest still hold the previous value.
    GetUIntByteBuffer<unsigned short>(0xABCD, bytes, 2);
    unsigned short u16 = 0;
    LoadUIntByteBuffer<unsigned short>(u16, bytes, 2);
    EXPECT_EQ(0xAB, bytes[0]);
    EXPECT_EQ(0xABCD, u16);

    GetUIntByteBuffer<unsigned char>(0x7E, bytes, 1);
    unsigned char u8 = 0;
    LoadUIntByteBuffer<unsigned char>(u8, bytes, 1);
    EXPECT_EQ(0x7E, u8);
}
