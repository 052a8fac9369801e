/*
 * Checks that a string made from a null pointer stays distinct from one made from empty text,
 * although both report themselves empty.
 */
#include <gtest/gtest.h>

#include "Support/orvex_wstring.h"

using namespace Orvex::Support;

TEST(WStringBasics, NullDiffersFromEmpty)
{
    // The typed variable selects the const char* constructor, which a bare nullptr would leave
    // open.
    const char* nullText = nullptr;
    orvex_wstring fromNull(nullText);
    orvex_wstring fromEmpty("");
    orvex_wstring fromEmptyStd(std::string{});
    EXPECT_TRUE(fromNull.IsNull());
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_FALSE(fromEmpty.IsNull());
    EXPECT_TRUE(fromEmpty.IsEmpty());
    EXPECT_FALSE(fromEmptyStd.IsNull());
    EXPECT_NE(fromNull, fromEmpty);
    EXPECT_TRUE(fromNull < fromEmpty);
    EXPECT_EQ(orvex_wstring("abc").GetAsUTF8(), "abc");
}
