// The build's pointer width, and the driver manager's types that follow it.
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <sys/types.h>

#include <cfloat>
#include <cstdlib>
#include <string>

namespace {

TEST(BuildPlatform, PointerWidthMatchesTarget)
{
#if defined(__i386__)
    EXPECT_EQ(4u, sizeof(void*));
#elif defined(__x86_64__)
    EXPECT_EQ(8u, sizeof(void*));
#endif
    // A stage that builds for one width names it, so that a wrong compiler cannot pass unseen.
    if (const char* bits = std::getenv("ORVEX_EXPECT_POINTER_BITS")) {
        EXPECT_EQ(std::to_string(sizeof(void*) * 8), bits);
    }
}

TEST(BuildPlatform, OdbcTypesFollowPointerWidth)
{
    // Lengths, row counts and handles are pointer-wide on both targets.
    EXPECT_EQ(sizeof(void*), sizeof(SQLLEN));
    EXPECT_EQ(sizeof(void*), sizeof(SQLULEN));
    EXPECT_EQ(sizeof(void*), sizeof(SQLHANDLE));
    EXPECT_EQ(sizeof(void*), sizeof(SQLPOINTER));
    EXPECT_TRUE(static_cast<SQLLEN>(-1) < 0);
    EXPECT_TRUE(static_cast<SQLULEN>(-1) > 0);

    // The fixed-width types stay fixed.
    EXPECT_EQ(4u, sizeof(SQLINTEGER));
    EXPECT_EQ(4u, sizeof(SQLUINTEGER));
    EXPECT_EQ(2u, sizeof(SQLSMALLINT));
    EXPECT_EQ(2u, sizeof(SQLWCHAR));
    EXPECT_EQ(8u, sizeof(SQLBIGINT));
    EXPECT_EQ(8u, sizeof(SQLUBIGINT));
}

TEST(BuildPlatform, WideFileOffsetsAndPlainDoubleArithmetic)
{
    // Large files and large inode numbers are listed and read on every target.
    EXPECT_EQ(8u, sizeof(off_t));
    EXPECT_EQ(8u, sizeof(ino_t));
    // Doubles are computed at their own width, so number texts are the same on every target.
    EXPECT_EQ(0, FLT_EVAL_METHOD);
}

} // namespace
