// CityHash 1.1 against an independent reference (cityhash_oracle.py beside this file) at every
// branch length, with bytes above 0x7F, and the value of the empty input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "orvextools/city.h"
#include "TestUtil.h"

namespace {

// Hashes a set of byte strings with the 32-, 64- and 128-bit functions, seeded and unseeded, and
// compares the results as text with those of a Python script. Hex writes an input as one line for
// the script, with "-" standing for the empty input so that its line is not blank. Line puts the
// hashes of the same bytes into the format the script prints, and the two are matched line by line
// in input order.
std::string Hex(const std::vector<unsigned char>& in_bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : in_bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out.empty() ? "-" : out;
}

std::string Line(const std::vector<unsigned char>& in_bytes) {
    const unsigned char* p = in_bytes.data();
    const uint32_t n = static_cast<uint32_t>(in_bytes.size());
    const uint128 h = CityHash128(p, n);
    const uint128 s = CityHash128WithSeed(p, n, uint128(0x1111222233334444ULL, 0xfedcba9876543210ULL));
    // Eight hex digits, then seven times a space and up to 16 digits, make at most 127 characters
    // and the terminator.
    char text[200];
    // The numbers are printed without leading zeros, and the script's lines must agree with this
    // format character for character. The casts give %llx the exact type it needs where uint64_t
    // is another type.
    std::snprintf(text, sizeof text, "%x %llx %llx %llx %llx %llx %llx %llx",
                  CityHash32(p, n), static_cast<unsigned long long>(CityHash64(p, n)),
                  static_cast<unsigned long long>(CityHash64WithSeed(p, n, 0x0123456789abcdefULL)),
                  static_cast<unsigned long long>(
                      CityHash64WithSeeds(p, n, 0x1111222233334444ULL, 0xfedcba9876543210ULL)),
                  static_cast<unsigned long long>(h.first), static_cast<unsigned long long>(h.second),
                  static_cast<unsigned long long>(s.first), static_cast<unsigned long long>(s.second));
    return text;
}

}  // namespace

TEST(CityHash, EmptyInputAndSeedForm) {
    EXPECT_EQ(0x9ae16a3b2f90404fULL, CityHash64(nullptr, 0));
    EXPECT_EQ(0xdc56d17au, CityHash32(nullptr, 0));
    const unsigned char bytes[] = "seeded";
    // The one-seed form equals the two-seed form with this constant as its first seed. Length 6
    // leaves out the terminator.
    EXPECT_EQ(CityHash64WithSeeds(bytes, 6, 0x9ae16a3b2f90404fULL, 77), CityHash64WithSeed(bytes, 6, 77));
    // A byte above 0x7F is mixed as a signed value by the 32-bit hash.
    const unsigned char high = 0x80, low = 0x00;
    EXPECT_NE(CityHash32(&high, 1), CityHash32(&low, 1));
}

TEST(CityHash, MatchesReferenceAtEveryBranchLength) {
    if (0 != std::system("test -x /usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    // A fixed seed gives the same inputs on each run, so a mismatch can be reproduced.
    std::mt19937 random(42);
    std::vector<std::vector<unsigned char>> inputs;
    // Every length up to 300 (all branches of all widths, several 20-, 64- and 128-byte rounds),
    // then a few long ones; one high byte value input per length.
    for (uint32_t n = 0; n <= 300; ++n) {
        std::vector<unsigned char> bytes(n);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(random());
        inputs.push_back(bytes);
        // The value stays within 0x80 to 0xFF: for n = 300 it is 0x80 + 44 = 0xAC.
        inputs.push_back(std::vector<unsigned char>(n, static_cast<unsigned char>(0x80 + n % 128)));
    }
    for (uint32_t n : {511u, 1000u, 4097u}) {
        std::vector<unsigned char> bytes(n);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(random());
        inputs.push_back(bytes);
    }
    const std::string dir = OrvexTest::MakeTempDir();
    {
        std::FILE* in = std::fopen((dir + "/city.in").c_str(), "w");
        ASSERT_NE(nullptr, in);
        for (const auto& bytes : inputs)
            std::fprintf(in, "%s\n", Hex(bytes).c_str());
        // Closing flushes the input before the script opens it.
        std::fclose(in);
    }
    const std::string script = std::string(ORVEX_SOURCE_DIR) + "/tests/qel-tools/cityhash_oracle.py";
    ASSERT_EQ(0, std::system(("/usr/bin/python3 " + script + " < " + dir + "/city.in > " + dir + "/city.out").c_str()));
    std::istringstream expected(OrvexTest::ReadFile(dir + "/city.out"));
    for (const auto& bytes : inputs) {
        std::string line;
        // Fails if the script printed fewer lines than there are inputs.
        ASSERT_TRUE(static_cast<bool>(std::getline(expected, line)));
        EXPECT_EQ(line, Line(bytes)) << "length " << bytes.size() << " " << Hex(bytes).substr(0, 16);
    }
    std::system(("rm -rf " + dir).c_str());
}
