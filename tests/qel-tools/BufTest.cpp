// BUF: growth from a caller's block to the heap, packing, formatting and files.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>

#include "TestUtil.h"
#include "orvextools.h"

using namespace OrvexTest;

// Takes a BUF through growth, formatting and file calls and checks its fields after each step. The
// unread bytes lie between get and put: formatting appends at put, packing slides the unread part
// to the front, and saving moves get up to put. The flag tells which kind of storage data points
// to, and so whether it may be replaced. After buf_exit the same BUF can be filled again, which
// the save and load test relies on.
TEST(BufGrowth, StackBlockMovesToHeapOnce) {
    ORVEX_STACK_BUF(b);
    EXPECT_EQ(Orvex::BUF_MALLOCA, b.flag);
    b.printf("%s", "short");
    EXPECT_EQ(bBlock_ + Orvex::ORVEX_MALLOCA_HEADER, b.data);
    // 5 + 1995 = 2000 bytes of text plus a terminator need 2001, so the size becomes 2048 and the
    // flag drops to 0 with the move to the heap.
    std::string longText(1995, 'x');
    b.printf("%s", longText.c_str());
    EXPECT_EQ(2048u, b.size);
    EXPECT_EQ(0u, b.flag);
    EXPECT_EQ(2000u, Orvex::buf_leng(&b));
    EXPECT_EQ("short" + longText, std::string(b.data + b.get));
    Orvex::buf_exit(&b);
    EXPECT_EQ('Z', bBlock_[0]);
    EXPECT_EQ(nullptr, b.data);
    EXPECT_EQ(0u, b.size);
}

TEST(BufGrowth, FitPacksAndRoundsToPowersOfTwo) {
    Orvex::BUF b = BUF_INIT;
    Orvex::_buf_fit(&b, 1);
    EXPECT_EQ(8u, b.size);

    Orvex::_buf_fit(&b, 1024);
    ASSERT_EQ(1024u, b.size);
    for (size_t i = 0; i < 1024; ++i)
        b.data[i] = static_cast<char>('a' + i % 26);
    b.put = 1024;
    b.get = 1000;
    // Copied out first, because the next fit may move or replace the storage.
    std::string unread(b.data + 1000, 24);
    Orvex::_buf_fit(&b, 50);
    // The 24 unread bytes plus the 50 asked for make 74, which rounds up to 128, so a fit can also
    // reduce the size from 1024.
    EXPECT_EQ(128u, b.size);
    EXPECT_EQ(0u, b.get);
    EXPECT_EQ(24u, b.put);
    EXPECT_EQ(unread, std::string(b.data, 24));
    Orvex::buf_fix(&b);
    EXPECT_EQ(24u, b.size);
    Orvex::buf_exit(&b);
}

TEST(BufFormat, EmptyFormatAndMappedBuffers) {
    ORVEX_STACK_BUF(b);
    b.printf("ab");
    size_t put = b.put;
    b.printf("%s", "");
    EXPECT_EQ(put, b.put);
    EXPECT_EQ('\0', b.data[b.put]);

    char fixed[8];
    Orvex::BUF m = {fixed, sizeof fixed, Orvex::BUF_MAPPED, 0, 0};
    // The text has 17 characters and the mapped block 8 bytes; mapped storage cannot be replaced
    // by a larger one, so the call throws.
    EXPECT_THROW(Orvex::buf_printf(&m, "%s", "longer than eight"), std::runtime_error);
    EXPECT_THROW(Orvex::_buf_fit(&m, 100), std::runtime_error);
    EXPECT_THROW(Orvex::buf_fix(&m), std::runtime_error);
    Orvex::buf_exit(&m);  // mapped storage is not freed
}

TEST(BufFormat, AsprintfAndFormatString) {
    char* s = nullptr;
    EXPECT_EQ(5, Orvex::orvex_asprintf(&s, "%s-%d", "ab", 42));
    EXPECT_STREQ("ab-42", s);
    free(s);
    std::string big(3000, 'q');
    EXPECT_EQ(3000, Orvex::orvex_asprintf(&s, "%s", big.c_str()));
    EXPECT_EQ(big, s);
    free(s);
    EXPECT_EQ(-1, Orvex::orvex_asprintf(nullptr, "x"));

    std::string f = Orvex::format_string("%d", 42);
    EXPECT_EQ(2u, f.size());
    EXPECT_EQ("42", f);
    EXPECT_EQ(big, Orvex::format_string("%s", big.c_str()));
}

TEST(BufFiles, SaveLoadAndDump) {
    std::string dir = MakeTempDir();
    Orvex::BUF b = BUF_INIT;
    EXPECT_EQ(0, Orvex::buf_save(&b, (dir + "/empty").c_str()));
    EXPECT_TRUE(FileExists(dir + "/empty"));
    EXPECT_EQ("", ReadFile(dir + "/empty"));

    std::string text(5000, 'k');
    Orvex::buf_printf(&b, "%s", text.c_str());
    EXPECT_EQ(0, Orvex::buf_save(&b, (dir + "/full").c_str()));
    EXPECT_EQ(b.put, b.get);
    EXPECT_EQ(text, ReadFile(dir + "/full"));
    Orvex::buf_exit(&b);

    EXPECT_EQ(0, Orvex::buf_load(&b, (dir + "/full").c_str()));
    EXPECT_EQ(text, std::string(b.data + b.get, Orvex::buf_leng(&b)));
    // A failed load leaves the BUF as it was: the dump below still shows the 5000 bytes loaded
    // before.
    EXPECT_EQ(-1, Orvex::buf_load(&b, (dir + "/missing").c_str()));

    FILE* out = fopen((dir + "/dump").c_str(), "w");
    Orvex::buf_dump(&b, out);
    fclose(out);
    std::vector<std::string> lines = Lines(ReadFile(dir + "/dump"));
    ASSERT_EQ(1u + 32u + 1u, lines.size());  // header, 1024 bytes in rows of 32, "}"
    EXPECT_EQ(0u, lines[0].find("BUF 0x"));
    EXPECT_NE(std::string::npos, lines[0].find(" size=5000 get=0 put=5000 "));
    EXPECT_EQ("}", lines.back());
    Orvex::buf_exit(&b);
}

TEST(BufFiles, FailedSaveRemovesOnlyThatFile) {
    std::string dir = MakeTempDir();
    std::string path = dir + "/out";
    ChildResult r = RunInChild([&path] {
        // With the signal ignored, a write past the limit fails with EFBIG instead of killing the
        // process. Both settings are process-wide, hence the child.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {0, 0};
        setrlimit(RLIMIT_FSIZE, &lim);
        Orvex::BUF b = BUF_INIT;
        Orvex::buf_printf(&b, "data");
        int rc = Orvex::buf_save(&b, path.c_str());
        _exit(rc == -1 && errno == EFBIG && b.get == 0 ? 0 : 3);
    });
    EXPECT_TRUE(r.Exited0());
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(FileExists(dir));
}
