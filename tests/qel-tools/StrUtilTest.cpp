// Bounded copies and formatting, number reading, key/value lists and small text utilities.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "orvextools.h"

TEST(StrUtilFormat, BoundedFormattingAndCopies) {
    char four[4];
    // Four bytes hold three digits and the terminator, so 1234 is cut to "123" and the result is
    // -1, not a length. 123 fits exactly and returns 3.
    EXPECT_EQ(-1, Orvex::orvex_sprintf(four, sizeof four, "%d", 1234));
    EXPECT_STREQ("123", four);
    EXPECT_EQ(3, Orvex::orvex_sprintf(four, sizeof four, "%d", 123));
    EXPECT_STREQ("123", four);

    char buf[8] = "zzzzzzz";
    // The count of 3 is used up before the source ends, so three characters are written and no
    // terminator. The old z's from index 3 stay, and the terminator already at index 7 still ends
    // the string.
    Orvex::orvex_strncpy(buf, sizeof buf, "abcdef", 3);
    EXPECT_EQ("abczzzz", std::string(buf));
    // A count of -1 copies the whole source together with its terminator.
    Orvex::orvex_strncpy(buf, sizeof buf, "ab", -1);
    EXPECT_STREQ("ab", buf);

    char cat[8] = "ab";
    // The result points at the start of the appended text, here index 2, not at the start of the
    // buffer.
    EXPECT_EQ(cat + 2, Orvex::orvex_strcat(cat, sizeof cat, "cd"));
    EXPECT_STREQ("abcd", cat);
    // No terminator lies within the four bytes, so there is no end to append to and the call
    // returns null.
    char full[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(nullptr, Orvex::orvex_strcat(full, sizeof full, "q"));

    va_list none;
    auto vsn = [&](char* out, size_t size, size_t count, const char* fmt, ...) {
        va_start(none, fmt);
        int n = Orvex::orvex_vsnprintf(out, size, count, fmt, none);
        va_end(none);
        return n;
    };
    errno = 0;
    // A count equal to the size leaves no room for a terminator and is refused with EINVAL; a
    // count of 2 in 8 bytes is accepted.
    EXPECT_EQ(-1, vsn(buf, 4, 4, "%s", "x"));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(2, vsn(buf, 8, 2, "%s", "ab"));

    EXPECT_NE(std::string::npos, Orvex::orvex_strerror(ENOENT).find("No such file"));
}

TEST(StrUtilEnv, CopiesAndPointers) {
    setenv("ORVEX_STRUTIL_TEST", "v1", 1);
    char* copy = Orvex::orvex_getenv("ORVEX_STRUTIL_TEST");
    EXPECT_STREQ("v1", copy);
    free(copy);
    EXPECT_EQ(nullptr, Orvex::orvex_getenv("ORVEX_STRUTIL_TEST_UNSET"));
    const char* value = nullptr;
    size_t len = 99;
    // This overload fills in the value and its length and the result is not freed, unlike the copy
    // above. An unset name resets the length to 0.
    EXPECT_STREQ("v1", Orvex::orvex_getenv(&value, &len, "ORVEX_STRUTIL_TEST"));
    EXPECT_EQ(2u, len);
    EXPECT_EQ(nullptr, Orvex::orvex_getenv(&value, &len, "ORVEX_STRUTIL_TEST_UNSET"));
    EXPECT_EQ(0u, len);
}

TEST(StrUtilNumbers, AtobigFamily) {
    struct Case {
        const char* text;
        int64_t big;
        int64_t bigs;
        int consumed;
    };
    // atobig wraps within 64 bits while atobigs clamps to the signed range: 18446744073709551609
    // is 2^64 - 7, so it reads as -7 in one and INT64_MAX in the other. The consumed count
    // includes blanks, sign and leading zeros: "  -0042x" gives 2 + 1 + 4 = 7.
    const Case cases[] = {
        {"  -0042x", -42, -42, 7},
        {"18446744073709551609", static_cast<int64_t>(18446744073709551609ull), INT64_MAX, 20},
        {"18446744073709551615", -1, INT64_MAX, 20},  // every 64-bit value reads exactly
        {"9223372036854775807", INT64_MAX, INT64_MAX, 19},
        {"-9223372036854775808", INT64_MIN, INT64_MIN, 20},
        {"-9223372036854775809", INT64_MAX, INT64_MIN, 20},
        {"abc", 0, 0, 0},
        {"+7", 7, 7, 2},
    };
    for (const Case& c : cases) {
        // A negative length on entry sets no limit; on return it holds the number of characters
        // read.
        int len = -1;
        EXPECT_EQ(c.big, Orvex::atobig(c.text, &len)) << c.text;
        EXPECT_EQ(c.consumed, len) << c.text;
        EXPECT_EQ(c.bigs, Orvex::atobigs(c.text)) << c.text;
    }
    // Beyond 64 bits: saturated and flagged, never a silently shortened number.
    errno = 0;
    int len = -1;
    // The saturated value equals -1 as a signed number, just like the valid text
    // 18446744073709551615, so only errno tells the two apart and it has to be cleared first.
    EXPECT_EQ(static_cast<int64_t>(UINT64_MAX), Orvex::atobig("18446744073709551616", &len));
    EXPECT_EQ(ERANGE, errno);
    EXPECT_EQ(20, len);
    EXPECT_EQ(INT64_MIN, Orvex::atobig("-99999999999999999999999"));
    EXPECT_EQ(INT64_MAX, Orvex::atobigs("99999999999999999999999"));

    int three = 3;
    // A length of zero or more limits how many characters may be read, so "123456" with 3 stops at
    // 123.
    EXPECT_EQ(123, Orvex::atobig("123456", &three));
    EXPECT_EQ(3, three);
    int zero = 0;
    EXPECT_EQ(0, Orvex::atobig("99", &zero));
    // atoint clamps to a symmetric range, so the lowest result is -2147483647, one above INT_MIN.
    EXPECT_EQ(-2147483647, Orvex::atoint("-2147483648"));
    EXPECT_EQ(2147483647, Orvex::atoint("18446744073709551615"));
    EXPECT_EQ(-12, Orvex::atoint(" -12"));
}

TEST(StrUtilKeyval, FindAddDelete) {
    // Keys match whole words only: bb=22 is passed over for "b", and "a" is not found inside xa=1.
    // A missing key gives a null pointer and length -1.
    Orvex::val_s v = Orvex::keyval("a=1 bb=22 b=3", "b");
    ASSERT_EQ(1, v.len);
    EXPECT_EQ('3', v.ptr[0]);
    EXPECT_EQ(-1, Orvex::keyval("a=1 bb=22 b=3", "c").len);
    EXPECT_EQ(nullptr, Orvex::keyval("xa=1", "a").ptr);

    char list[32] = "a=1 b=2 c=3";
    Orvex::keydel(list, "b");
    EXPECT_STREQ("a=1 c=3", list);
    Orvex::keydel(list, "zz");
    EXPECT_STREQ("a=1 c=3", list);
    Orvex::keyadd(list, "d", "4", sizeof list);
    EXPECT_STREQ("a=1 c=3 d=4", list);
    char empty[8] = "";
    Orvex::keyadd(empty, "k", "v", sizeof empty);
    EXPECT_STREQ("k=v", empty);
    char tight[6] = "a=1";
    // "a=1" plus " b=2" is 7 characters, 8 with the terminator, so 6 bytes end the process instead
    // of cutting the list.
    EXPECT_DEATH(Orvex::keyadd(tight, "b", "2", sizeof tight), "in_destSize = 6 < 8");

    Orvex::val_s none = {nullptr, -1};
    Orvex::val_s ab = {"ab", 2};
    Orvex::val_s abc = {"abc", 3};
    EXPECT_EQ(0, Orvex::cmpval(none, none));
    // A missing value sorts after any present one, and a prefix such as "ab" sorts before "abc".
    EXPECT_EQ(1, Orvex::cmpval(none, ab));
    EXPECT_EQ(-1, Orvex::cmpval(ab, none));
    EXPECT_GT(0, Orvex::cmpval(ab, abc));
    EXPECT_EQ(0, Orvex::cmpval(ab, ab));
    // The result is the number of equal leading bytes, not a yes or no.
    EXPECT_EQ(2u, Orvex::memsame("abx", "aby", 3));
}

TEST(StrUtilText, BracketsSplitJoinSubstitute) {
    const char* t = "(a(b)c)d";
    EXPECT_EQ(t + 6, Orvex::strbal(t));
    const char* q = "(a')'b)";
    // The bracket at index 3 is inside quotes and does not count, so the match is at index 6.
    // Unbalanced text, or text that does not open with a bracket, returns its own start.
    EXPECT_EQ(q + 6, Orvex::strbal(q));
    const char* open = "(ab";
    EXPECT_EQ(open, Orvex::strbal(open));
    const char* plain = "ab)";
    EXPECT_EQ(plain, Orvex::strbal(plain));

    int count = -1;
    // Empty fields are kept and a null entry follows the last one. A single free releases the
    // array and its strings.
    char** parts = Orvex::strsplit(',', "a,,b", &count);
    ASSERT_EQ(3, count);
    EXPECT_STREQ("a", parts[0]);
    EXPECT_STREQ("", parts[1]);
    EXPECT_STREQ("b", parts[2]);
    EXPECT_EQ(nullptr, parts[3]);
    free(parts);
    // Null text still yields an allocated array holding just the null entry, which must be freed.
    parts = Orvex::strsplit(',', nullptr, &count);
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, parts[0]);
    free(parts);

    const char* words[] = {"x", "yy", "z", nullptr};
    // A count of -1 joins up to the null entry; 0 joins nothing but still returns an allocated
    // empty string.
    char* joined = Orvex::strjoin('-', words, -1);
    EXPECT_STREQ("x-yy-z", joined);
    free(joined);
    joined = Orvex::strjoin('-', words, 0);
    EXPECT_STREQ("", joined);
    free(joined);

    // Matches are taken left to right without overlap: the first "aa" becomes b, the third a
    // stays, and the last "aa" becomes b.
    char* sub = Orvex::strsub("aaa-aa", "aa", "b");
    EXPECT_STREQ("ba-b", sub);
    free(sub);
    EXPECT_DEATH(Orvex::strsub("x", "", "y"), "Assertion failed: findlen > 0");
}

TEST(StrUtilText, Quoting) {
    char buf[16];
    EXPECT_STREQ("x", Orvex::dequote("'x'", buf, sizeof buf));
    EXPECT_STREQ("'x", Orvex::dequote("'x", buf, sizeof buf));
    EXPECT_STREQ("", Orvex::dequote("\"", buf, sizeof buf));
    struct Case {
        const char* in;
        const char* out;
    };
    // Text with a blank gets double quotes, or single ones if it contains double quotes. Text
    // holding both kinds, or already quoted, is returned unchanged, and empty text becomes a
    // quoted empty string.
    const Case cases[] = {
        {"a b", "\"a b\""},
        {"say \"hi\" now", "'say \"hi\" now'"},
        {"it's \"x\"", "it's \"x\""},
        {"plain", "plain"},
        {"'done'", "'done'"},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        char* r = Orvex::safequote(c.in);
        EXPECT_STREQ(c.out, r) << c.in;
        free(r);
    }
    EXPECT_EQ(nullptr, Orvex::safequote(nullptr));
}

TEST(StrUtilThreadVar, PerThreadValuesAndDestructor) {
    static int destroyed = 0;
    {
        Orvex::ThreadVar var([](void*) { ++destroyed; });
        int mine = 1;
        EXPECT_EQ(nullptr, var.Get());
        EXPECT_EQ(0, var.Set(&mine));
        EXPECT_EQ(&mine, var.Get());
        int theirs = 2;
        void* seen = &mine;
        // The thread's exit runs the destructor on its own value, and join makes seen and
        // destroyed settled before they are checked.
        std::thread([&] {
            seen = var.Get();
            var.Set(&theirs);
        }).join();
        EXPECT_EQ(nullptr, seen);
        EXPECT_EQ(1, destroyed);
        EXPECT_EQ(&mine, var.Get());
        // mine goes out of scope before var, so the slot is emptied while its pointer is still
        // valid.
        var.Set(nullptr);
    }
}

TEST(StrUtilBuffer, AllowHelperMovesAndGrows) {
    Orvex::Buffer b;
    b.AllowHelper(5);
    EXPECT_EQ(8u, b.m_capacity);
    memcpy(b.m_data, "abcdef", 6);
    b.m_putMark = 6;
    b.m_readMark = 4;
    // Two unread bytes remain and only two are free behind them. Moving them to the front frees
    // six, enough for five, so the capacity stays 8.
    b.AllowHelper(5);
    EXPECT_EQ(0u, b.m_readMark);
    EXPECT_EQ(2u, b.m_putMark);
    EXPECT_EQ(8u, b.m_capacity);
    EXPECT_EQ(0, memcmp(b.m_data, "ef", 2));
    // 2 + 100 bytes exceed 8, so the buffer grows to 128 and keeps the unread bytes.
    b.AllowHelper(100);
    EXPECT_EQ(128u, b.m_capacity);
    EXPECT_EQ(0, memcmp(b.m_data, "ef", 2));
}
