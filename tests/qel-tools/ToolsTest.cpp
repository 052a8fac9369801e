// Process and text utilities: errno names, module and thread names, hex dumps.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <thread>

#include "TestUtil.h"
#include "orvextools.h"

using namespace OrvexTest;

// Compares the process, text, file and identifier helpers with literal expected results, mostly
// through tables of input and output. Conversions with an inverse, such as day numbers and
// variable-length integers, are run both ways so that the two halves check each other. File cases
// work in a directory from MakeTempDir, and a call that ends the process is run in a child.
// Several cases reuse one buffer or vector from call to call, so the order of their statements
// matters.
TEST(ToolsErrname, MatchesTheSystemNumbers) {
// The # operator takes the argument before macro expansion, so E(EPERM) pairs the number with the
// text "EPERM" and not with "1".
#define E(x) {x, #x}
    const std::pair<int, const char*> table[] = {
        E(EPERM), E(ENOENT), E(EINTR), E(ENOMEM), E(EACCES), E(EINVAL), E(ENOSPC), E(EPIPE),
        E(ERANGE), E(EDEADLK), E(ENAMETOOLONG), E(ENOTEMPTY), E(ELOOP), E(ENOMSG), E(EBADSLT),
        E(EBFONT), E(EOVERFLOW), E(EILSEQ), E(ENOTSOCK), E(EADDRINUSE), E(ECONNRESET),
        E(ETIMEDOUT), E(ECONNREFUSED), E(EINPROGRESS), E(EDQUOT), E(ECANCELED),
        E(EOWNERDEAD), E(ENOTRECOVERABLE), E(ERFKILL), E(EFBIG), E(EAGAIN)};
#undef E
    for (const auto& entry : table)
        EXPECT_STREQ(entry.second, Orvex::errname(entry.first)) << entry.first;
    // The sign is dropped, so results in the kernel style of -errno can be passed directly.
    EXPECT_STREQ("ENOENT", Orvex::errname(-2));
    // 10004 yields the name of 4, but 20000 below is not reduced in this way.
    EXPECT_STREQ("EINTR", Orvex::errname(10004));
    EXPECT_STREQ("Eunknown", Orvex::errname(133));
    EXPECT_STREQ("Eunknown", Orvex::errname(20000));
    EXPECT_STREQ("", Orvex::errname(0));
    // Numbers that Linux leaves without a name inside the known range print as E and three digits.
    EXPECT_STREQ("E041", Orvex::errname(41));
    EXPECT_STREQ("E058", Orvex::errname(58));
    // INT_MIN has no positive counterpart in int, so it needs care where the sign is dropped.
    EXPECT_STREQ("Eunknown", Orvex::errname(INT_MIN));
}

TEST(ToolsNames, ModuleAndThreadIds) {
    EXPECT_STREQ("test_qeltools", Orvex::GetModuleName());
    std::string mine = Orvex::GetThreadID();
    EXPECT_EQ(mine.find_first_not_of("0123456789"), std::string::npos) << mine;
    EXPECT_EQ(Orvex::GetThreadID(), Orvex::GetThreadID());  // cached per thread
    std::string other;
    // The text is copied into a std::string inside the thread, and the join ends that write before
    // other is read.
    std::thread([&other] { other = Orvex::GetThreadID(); }).join();
    EXPECT_NE(mine, other);
}

TEST(ToolsHexdump, RowLayout) {
    std::string dir = MakeTempDir();
    std::string path = dir + "/hex";
    FILE* out = fopen(path.c_str(), "w");
    Orvex::hexdumpf(out, "ABC", 3, "t");
    unsigned char forty[40] = {};
    Orvex::hexdumpf(out, forty, 40, nullptr);
    // A length of zero writes nothing, not even the label, which is why three lines are expected:
    // one for ABC and two for the forty bytes.
    Orvex::hexdumpf(out, forty, 0, "none");
    // Closing flushes the stream; the file is read back by name right after.
    fclose(out);
    std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_EQ(3u, lines.size());
    // The text column is 16 + 1 + 16 = 33 characters wide, so three letters are followed by 30
    // blanks.
    EXPECT_EQ("t\t  ABC" + std::string(30, ' ') + "| 41 42 43", lines[0]);
    EXPECT_EQ("  " + std::string(16, '.') + " " + std::string(16, '.') + "|", lines[1].substr(0, 36));
    // 40 bytes leave 8 for the second row: 8 dots and 25 blanks again fill 33.
    EXPECT_EQ("  ........" + std::string(25, ' ') + "| 00 00 00 00 00 00 00 00", lines[2]);
}

TEST(ToolsText, PrettyNumbersCountsAndSplit) {
    // The longest result below has 20 digits and 6 commas, 27 bytes with the terminator.
    char buf[32];
    const std::pair<unsigned int, const char*> ints[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {4294967295u, "4,294,967,295"}};
    for (const auto& c : ints) {
        EXPECT_EQ(static_cast<int>(strlen(c.second)), Orvex::prettyint(buf, c.first));
        EXPECT_STREQ(c.second, buf);
    }
    // The return value is the length without the terminator: 13 digits and 4 commas.
    EXPECT_EQ(17, Orvex::prettybig(buf, 1000000000000ull));
    EXPECT_STREQ("1,000,000,000,000", buf);
    Orvex::prettybig(buf, UINT64_MAX);
    EXPECT_STREQ("18,446,744,073,709,551,615", buf);

    // A length of -1 counts up to the terminator; a length of 3 sees just "a, ".
    EXPECT_EQ(3, Orvex::charcount("a, b, , c", ',', -1));
    EXPECT_EQ(1, Orvex::charcount("a, b, , c", ',', 3));
    EXPECT_EQ(0, Orvex::charcount("a,b", ',', 0));
    // With an explicit length, zero bytes are ordinary characters and do not end the count.
    EXPECT_EQ(2, Orvex::charcount("a\0b\0", '\0', 4));

    std::vector<std::string> parts;
    Orvex::Split(", a, , b, ", parts, ", ");
    // Empty pieces at the start, middle and end are dropped.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), parts);
}

TEST(ToolsText, DayNumbers) {
    struct Case {
        int year, mon, mday, day, yday, wday;
    };
    // Day 0 is 1900-01-01, a Monday, so the weekday is the day modulo 7. For 1970: 70 * 365 + 17
    // leap days = 25567, and 25567 % 7 = 3, a Thursday. The year 1900 has no leap day but 2000
    // does, hence the rows around 29 February.
    const Case cases[] = {
        {1900, 0, 1, 0, 0, 0},          {1970, 0, 1, 25567, 0, 3},
        {2000, 2, 1, 36584, 60, 2},     {2000, 1, 29, 36583, 59, 1},
        {1999, 11, 31, 36523, 364, 4},  {2024, 11, 31, 45655, 365, 1},
    };
    for (const Case& c : cases) {
        struct tm t = {};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.mon;
        t.tm_mday = c.mday;
        EXPECT_EQ(c.day, Orvex::tm2day(t)) << c.year << "-" << c.mon + 1 << "-" << c.mday;
        struct tm back = {};
        Orvex::day2tm(back, c.day);
        EXPECT_EQ(c.year - 1900, back.tm_year) << c.day;
        EXPECT_EQ(c.mon, back.tm_mon) << c.day;
        EXPECT_EQ(c.mday, back.tm_mday) << c.day;
        EXPECT_EQ(c.yday, back.tm_yday) << c.day;
        EXPECT_EQ(c.wday, back.tm_wday) << c.day;  // 0 is Monday
    }
}

TEST(ToolsValues, VarbigAndValueVectors) {
    struct Case {
        uint64_t v;
        std::vector<unsigned char> bytes;
    };
    // From 2 on, the bytes hold groups of 7 bits, highest first, shifted left by one, with the low
    // bit set in the last byte. 300 is 2 * 128 + 44: 2 << 1 = 0x04, then 44 << 1 | 1 = 0x59. 0 and
    // 1 are stored as themselves.
    const Case cases[] = {{0, {0x00}}, {1, {0x01}}, {2, {0x05}}, {127, {0xFF}},
                          {128, {0x02, 0x01}}, {300, {0x04, 0x59}}};
    unsigned char buf[10];
    for (const Case& c : cases) {
        unsigned char* end = Orvex::varbig_save(buf, c.v);
        EXPECT_EQ(c.bytes, std::vector<unsigned char>(buf, end)) << c.v;
        uint64_t back = 99;
        // The last argument is the number of bytes available; loading stops where the value ends,
        // at the same place as saving.
        EXPECT_EQ(end, Orvex::varbig_load(buf, &back, 10)) << c.v;
        EXPECT_EQ(c.v, back);
    }
    // 63 bits fill nine groups exactly and the 64th bit needs a tenth, so these values sit on both
    // sides of that step.
    for (uint64_t v : {uint64_t{UINT64_MAX}, uint64_t{1} << 63, (uint64_t{1} << 63) - 1, uint64_t{123456789012345}}) {
        unsigned char* end = Orvex::varbig_save(buf, v);
        uint64_t back = 0;
        EXPECT_EQ(end, Orvex::varbig_load(buf, &back, static_cast<unsigned>(end - buf)));
        EXPECT_EQ(v, back);
    }
    EXPECT_EQ(10, Orvex::varbig_save(buf, UINT64_MAX) - buf);
    // The general form of 1, 1 << 1 | 1, is not what saving produces but is still accepted when
    // loading.
    const unsigned char three = 0x03;
    uint64_t one = 0;
    Orvex::varbig_load(&three, &one, 1);
    EXPECT_EQ(1u, one);
    Orvex::varbig_save(buf, 300);
    uint64_t untouched = 7;
    // The first byte of 300 announces another, so one byte is too few: null is returned and the
    // output stays as it was.
    EXPECT_EQ(nullptr, Orvex::varbig_load(buf, &untouched, 1));
    EXPECT_EQ(nullptr, Orvex::varbig_load(buf, &untouched, 0));
    EXPECT_EQ(7u, untouched);

    const int orders[2] = {0, 0};
    Orvex::val_s a[2] = {{"ab", 2}, {"x", 1}};
    Orvex::val_s b[2] = {{"ab", 2}, {"y", 1}};
    // The first values are equal, so the second pair, x before y, makes the result negative.
    EXPECT_GT(0, Orvex::valvec_cmp(2, orders, a, b));
    EXPECT_EQ(0, Orvex::valvec_cmp(1, orders, a, b));
    Orvex::val_s shorter[1] = {{"a", 1}};
    // When one value is a prefix of the other, the longer one sorts later.
    EXPECT_LT(0, Orvex::valvec_cmp(1, orders, a, shorter));
    Orvex::val_s none[1] = {{nullptr, -1}};
    EXPECT_EQ(-3, Orvex::valvec_cmp(1, orders, none, a));  // a value without bytes is not read
    Orvex::val_s none2[1] = {{nullptr, -2}};
    // Evaluates to -2, so two values without bytes but with different negative lengths do not
    // compare equal.
    EXPECT_EQ(-1 ^ 0 ^ 1, Orvex::valvec_cmp(1, orders, none, none2));
    EXPECT_EQ(3, Orvex::valvec_len(a, 2));
    // A negative length adds nothing to the sum.
    EXPECT_EQ(0, Orvex::valvec_len(none, 1));
}

TEST(ToolsFiles, TypesTimesListingAndRemoval) {
    std::string dir = MakeTempDir();
    std::string tree = dir + "/tree";
    ASSERT_EQ(0, mkdir(tree.c_str(), 0700));
    ASSERT_EQ(0, mkdir((tree + "/sub").c_str(), 0700));
    { std::ofstream(tree + "/f1") << "1"; }
    { std::ofstream(tree + "/sub/f2") << "2"; }
    std::string outside = dir + "/outside";
    { std::ofstream(outside) << "keep"; }
    // The link points out of the tree, so a removal that followed it would destroy the outside
    // file.
    ASSERT_EQ(0, symlink(outside.c_str(), (tree + "/link").c_str()));

    EXPECT_TRUE(Orvex::isdir(tree.c_str()));
    EXPECT_FALSE(Orvex::isdir((tree + "/f1").c_str()));
    EXPECT_FALSE(Orvex::isdir((dir + "/missing").c_str()));
    EXPECT_GT(Orvex::filetime((tree + "/f1").c_str(), 'm'), 0);
    EXPECT_EQ(Orvex::filetime((tree + "/f1").c_str(), 'M'),
              Orvex::filetime((tree + "/f1").c_str(), 'm'));
    // An unknown letter gives -1, a missing file 0; the letter's case does not matter.
    EXPECT_EQ(-1, Orvex::filetime((tree + "/f1").c_str(), 'x'));
    EXPECT_EQ(0, Orvex::filetime((dir + "/missing").c_str(), 'a'));

    std::vector<std::string> names;
    Orvex::dirents(tree.c_str(), names);
    // Directory order is unspecified, so the names are compared as a set; "." and ".." are not
    // listed.
    std::set<std::string> got(names.begin(), names.end());
    EXPECT_EQ((std::set<std::string>{"f1", "sub", "link"}), got);
    Orvex::dirents((dir + "/missing").c_str(), names);
    // A directory that cannot be read leaves the earlier names in place.
    EXPECT_EQ(3u, names.size());

    EXPECT_EQ(0, Orvex::rmpath(tree.c_str()));
    EXPECT_FALSE(FileExists(tree));
    EXPECT_EQ("keep", ReadFile(outside));  // links are removed, never followed
    EXPECT_NE(0, Orvex::rmpath(tree.c_str()));
}

TEST(ToolsProcess, ProgramNameEnvArgsAndDie) {
    EXPECT_STREQ("test_qeltools", Orvex::getprogname());
    char prog[] = "prog", a[] = "ORVEX_EA_A=1", b[] = "ORVEX_EA_B='x y'", file[] = "file",
         d[] = "ORVEX_EA_D=2";
    char* argv[] = {prog, a, b, file, d, nullptr};
    // Removes any inherited value, so the null check below proves that envargs did not set it.
    unsetenv("ORVEX_EA_D");
    // Taking assignments stops at the first other argument. The two before "file" go to the
    // environment and the rest move up, which leaves prog, file and ORVEX_EA_D=2: three.
    EXPECT_EQ(3, Orvex::envargs(argv, 1));
    EXPECT_STREQ("1", getenv("ORVEX_EA_A"));
    EXPECT_STREQ("x y", getenv("ORVEX_EA_B"));
    EXPECT_EQ(nullptr, getenv("ORVEX_EA_D"));
    EXPECT_STREQ("file", argv[1]);
    EXPECT_STREQ("ORVEX_EA_D=2", argv[2]);
    EXPECT_EQ(nullptr, argv[3]);
    char again[] = "ORVEX_EA_A=2";
    char* argv2[] = {prog, again, nullptr};
    EXPECT_EQ(1, Orvex::envargs(argv2, 0));  // no overwrite without flag 1
    EXPECT_STREQ("1", getenv("ORVEX_EA_A"));
    // The argument is removed from the list even though its value was not applied.
    EXPECT_EQ(nullptr, argv2[1]);

    // die ends the process, so it runs in a child. The leading colon brings the program name in
    // front, and the trailing one adds the errno name.
    EXPECT_EXIT(
        {
            errno = ENOENT;
            Orvex::die(": cannot open %s:", "x");
        },
        testing::ExitedWithCode(1), "^test_qeltools: cannot open x: ENOENT\n$");
}

TEST(ToolsUuid, SequenceAndStartTime) {
    Orvex::UUID first, second;
    Orvex::uuid_gen(&first);
    Orvex::uuid_gen(&second);
    double t1, s1, t2, s2;
    // The 16 bytes are two doubles; memcpy reads them without any demand on alignment.
    memcpy(&t1, first.bytes, 8);
    memcpy(&s1, first.bytes + 8, 8);
    memcpy(&t2, second.bytes, 8);
    memcpy(&s2, second.bytes + 8, 8);
    EXPECT_EQ(t1, t2);
    EXPECT_GT(t1, 1.6e9);
    // The second half is a counter, so no other identifier may be generated between the two calls.
    EXPECT_EQ(s1 + 1.0, s2);

    std::vector<double> seen(4000);
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([&seen, k] {
            for (int i = 0; i < 1000; ++i) {
                Orvex::UUID u;
                Orvex::uuid_gen(&u);
                // Thread k owns the slots from k * 1000 to k * 1000 + 999, so the writes need no
                // lock.
                memcpy(&seen[static_cast<size_t>(k * 1000 + i)], u.bytes + 8, 8);
            }
        });
    for (std::thread& t : threads)
        t.join();
    // A set drops duplicates, so 4000 entries mean that no two threads received the same count.
    EXPECT_EQ(4000u, std::set<double>(seen.begin(), seen.end()).size());
}
