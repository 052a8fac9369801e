// Process and text utilities: errno names, module and thread names, hex dumps.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <thread>

#include "TestUtil.h"
#include "orvextools.h"

using namespace OrvexTest;

TEST(ToolsErrname, MatchesTheSystemNumbers) {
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
    EXPECT_STREQ("ENOENT", Orvex::errname(-2));
    EXPECT_STREQ("EINTR", Orvex::errname(10004));
    EXPECT_STREQ("Eunknown", Orvex::errname(133));
    EXPECT_STREQ("Eunknown", Orvex::errname(20000));
    EXPECT_STREQ("", Orvex::errname(0));
    EXPECT_STREQ("E041", Orvex::errname(41));
    EXPECT_STREQ("E058", Orvex::errname(58));
    EXPECT_STREQ("Eunknown", Orvex::errname(INT_MIN));
}

TEST(ToolsNames, ModuleAndThreadIds) {
    EXPECT_STREQ("test_qeltools", Orvex::GetModuleName());
    std::string mine = Orvex::GetThreadID();
    EXPECT_EQ(mine.find_first_not_of("0123456789"), std::string::npos) << mine;
    EXPECT_EQ(Orvex::GetThreadID(), Orvex::GetThreadID());  // cached per thread
    std::string other;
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
    Orvex::hexdumpf(out, forty, 0, "none");
    fclose(out);
    std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("t\t  ABC" + std::string(30, ' ') + "| 41 42 43", lines[0]);
    EXPECT_EQ("  " + std::string(16, '.') + " " + std::string(16, '.') + "|", lines[1].substr(0, 36));
    EXPECT_EQ("  ........" + std::string(25, ' ') + "| 00 00 00 00 00 00 00 00", lines[2]);
}
