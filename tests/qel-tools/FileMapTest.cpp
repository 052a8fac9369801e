// File maps over real files, and swap-file names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <string>

#include "TestUtil.h"
#include "orvextools/filemap.h"

using namespace OrvexTest;

namespace {

// Checks file maps by what the system reports about their descriptors and files as well as by the
// bytes seen through them. A map shows one frame of its file at a time: a view inside the frame
// reuses the mapping, while another may enlarge or replace it, so an earlier pointer must not be
// used after such a call. The owner's views extend the file as needed; a clone has its own
// descriptor and frame and gets null beyond the end. Offsets are written in units of the page size
// read here, so the expectations hold for other page sizes.
const uint64_t PAGE = static_cast<uint64_t>(getpagesize());

// Gives -1 if fstat fails, which cannot be mistaken for a size.
off_t SizeOf(int in_fd) {
    struct stat st;
    return fstat(in_fd, &st) == 0 ? st.st_size : -1;
}

// Asks the kernel which path a descriptor refers to. readlink adds no terminator, so the string is
// built from the returned length; a failure gives an empty string.
std::string LinkOf(int in_fd) {
    char target[4096];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(in_fd)).c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// Sets TMPDIR for one scope and puts the former state back at its end, so that later tests in the
// process see the environment unchanged.
struct ScopedTmpDir {
    explicit ScopedTmpDir(const char* in_value) {
        const char* old = getenv("TMPDIR");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        // The old value has been copied by now, because setenv may invalidate the pointer getenv
        // returned.
        setenv("TMPDIR", in_value, 1);
    }
    ~ScopedTmpDir() {
        if (m_had)
            setenv("TMPDIR", m_old.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // Tells a variable that was not set from one set to an empty string, since the first must be
    // removed again rather than set.
    bool m_had;
    std::string m_old;
};

}  // namespace

TEST(FileMapTest, FrameSizeIsAPowerOfTwoOfAtLeastTwoPages) {
    // One page is a power of two but too small; 3 and 6 pages are large enough but not powers of
    // two.
    for (uint64_t bad : {PAGE, 3 * PAGE, 6 * PAGE}) {
        errno = 0;
        EXPECT_EQ(nullptr, Orvex::filemap_create(nullptr, bad)) << bad;
        EXPECT_EQ(EINVAL, errno);
    }
    for (uint64_t good : {2 * PAGE, 4 * PAGE, uint64_t(0x800000)}) {
        Orvex::filemap_s* map = Orvex::filemap_create(nullptr, good);
        ASSERT_NE(nullptr, map) << good;
        EXPECT_EQ(good, map->framesize);
        // Creation alone gives the file no length; views do that.
        EXPECT_EQ(0u, Orvex::filemap_size(map));
        Orvex::filemap_destroy(map);
    }
    Orvex::filemap_destroy(nullptr);
}

TEST(FileMapTest, TemporaryFileHasNoName) {
    const std::string dir = MakeTempDir();
    {
        ScopedTmpDir tmp(dir.c_str());
        Orvex::filemap_s* map = Orvex::filemap_create(nullptr, 2 * PAGE);
        ASSERT_NE(nullptr, map);
        // A position of 0 means that the path starts with this prefix.
        EXPECT_EQ(0u, LinkOf(map->fd).find(dir + "/orvex."));
        // Linux adds this mark to the link of a file whose name has been removed while it is still
        // open.
        EXPECT_NE(std::string::npos, LinkOf(map->fd).find("(deleted)"));
        EXPECT_NE(0, fcntl(map->fd, F_GETFD) & FD_CLOEXEC);
        Orvex::filemap_destroy(map);
    }
    {
        // An empty TMPDIR counts as none, and the file goes to /tmp.
        ScopedTmpDir tmp("");
        Orvex::filemap_s* map = Orvex::filemap_create(nullptr, 2 * PAGE);
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(0u, LinkOf(map->fd).find("/tmp/orvex."));
        Orvex::filemap_destroy(map);
    }
    rmdir(dir.c_str());
}

TEST(FileMapTest, ViewsGrowTheFileAndMoveTheFrame) {
    const std::string path = MakeTempDir() + "/map";
    Orvex::filemap_s* map = Orvex::filemap_create(path.c_str(), 2 * PAGE);
    ASSERT_NE(nullptr, map);
    char* p = static_cast<char*>(Orvex::filemap_view(map, PAGE + 4, 10));
    ASSERT_NE(nullptr, p);
    // The request covers PAGE + 4 to PAGE + 14. Its start rounds down to PAGE and its end up to 2
    // * PAGE, which is also how far the file is extended.
    EXPECT_EQ(static_cast<off_t>(2 * PAGE), SizeOf(map->fd));
    EXPECT_EQ(PAGE, map->frame_start);
    EXPECT_EQ(2 * PAGE, map->frame_end);
    memcpy(p, "0123456789", 10);

    // Inside the frame: the same mapping.
    EXPECT_EQ(p + 6, Orvex::filemap_view(map, PAGE + 10, 100));
    // Only the end grows: the mapping is enlarged and keeps what it holds.
    char* q = static_cast<char*>(Orvex::filemap_view(map, PAGE, 5 * PAGE + 1));
    ASSERT_NE(nullptr, q);
    // The enlarged mapping may lie at another address, so the bytes are looked up from q and no
    // longer from p.
    EXPECT_EQ(0, memcmp(q + 4, "0123456789", 10));
    // PAGE + 5 * PAGE + 1 is one byte past the sixth page and rounds up to 7 * PAGE. The frame is
    // now 6 pages, so the frame size given at creation does not cap a larger request.
    EXPECT_EQ(7 * PAGE, map->frame_end);
    EXPECT_EQ(static_cast<off_t>(7 * PAGE), SizeOf(map->fd));
    // An earlier page maps afresh; the file never shrinks.
    char* r = static_cast<char*>(Orvex::filemap_view(map, 8, 16));
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(0u, map->frame_start);
    EXPECT_EQ(PAGE, map->frame_end);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(r) % 8);
    EXPECT_EQ(7 * PAGE, Orvex::filemap_size(map));
    Orvex::filemap_destroy(map);

    // The bytes went to the file.
    EXPECT_EQ("0123456789", ReadFile(path).substr(PAGE + 4, 10));
}

TEST(FileMapTest, CloneReadsTheSameFileAndNeverGrowsIt) {
    const int fd = open((MakeTempDir() + "/shared").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    Orvex::filemap_s* map = Orvex::filemap_create_with_file(fd, 2 * PAGE);
    ASSERT_NE(nullptr, map);
    memcpy(Orvex::filemap_view(map, 0, 5), "hello", 5);
    Orvex::filemap_s* clone = Orvex::filemap_clone(map);
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(fd, clone->fd);
    EXPECT_EQ(0, memcmp(Orvex::filemap_view(clone, 0, 5), "hello", 5));
    // The file has one page, so the second is beyond its end; the clone refuses, and the size
    // checked next stays the same.
    EXPECT_EQ(nullptr, Orvex::filemap_view(clone, PAGE, 1));
    EXPECT_EQ(static_cast<off_t>(PAGE), SizeOf(fd));

    // The clone learns the size from the file.
    ASSERT_NE(nullptr, Orvex::filemap_view(map, 3 * PAGE, 1));
    EXPECT_EQ(4 * PAGE, Orvex::filemap_size(clone));
    // Kept because destroying the clone frees the structure that holds it.
    const int cloneFd = clone->fd;
    Orvex::filemap_destroy(clone);
    EXPECT_EQ(-1, fcntl(cloneFd, F_GETFD));
    Orvex::filemap_destroy(map);
    // A descriptor passed in by the caller stays open after the map is destroyed, and the caller
    // closes it, whereas the clone's own was closed with it.
    EXPECT_NE(-1, fcntl(fd, F_GETFD));
    close(fd);
}

TEST(FileMapTest, DumpLine) {
    Orvex::filemap_s* map = Orvex::filemap_create(nullptr, 2 * PAGE);
    ASSERT_NE(nullptr, map);
    ASSERT_NE(nullptr, Orvex::filemap_view(map, 0, 1));
    Orvex::filemap_s* clone = Orvex::filemap_clone(map);
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    Orvex::filemap_dump(map, out);
    Orvex::filemap_dump(clone, out);
    fclose(out);
    const std::string line = "FILEMAP 0x[0-9a-f]+ \\{ fd=[0-9]+ filesize=" + std::to_string(PAGE) +
                             " framesize=" + std::to_string(2 * PAGE);
    EXPECT_TRUE(std::regex_search(text, std::regex(line + " frame=\\[0, " + std::to_string(PAGE) + "\\] addr=0x[0-9a-f]+ \\}\n")))
        << text;
    // The clone already knows the file size but has viewed nothing, so its frame is empty and its
    // address null, which glibc prints as (nil).
    EXPECT_TRUE(std::regex_search(text, std::regex(line + " frame=\\[0, 0\\] addr=\\(nil\\) CLONE\\}\n"))) << text;
    free(text);
    Orvex::filemap_destroy(clone);
    Orvex::filemap_destroy(map);
}

TEST(FileMapTest, FailedViewLeavesNoStaleMapping) {
    // Mapping fails for want of address space; a view inside the frame of before maps afresh.
    ChildResult child = RunInChild([] {
        Orvex::filemap_s* map = Orvex::filemap_create(nullptr, 2 * PAGE);
        char* p = static_cast<char*>(Orvex::filemap_view(map, 0, 16));
        // Five bytes, so that the terminator strcmp needs is stored too.
        memcpy(p, "kept", 5);
        struct rlimit old;
        getrlimit(RLIMIT_AS, &old);
        long pages = 0;
        FILE* statm = fopen("/proc/self/statm", "r");
        // The first number in statm is the total size of the process in pages.
        if (!statm || fscanf(statm, "%ld", &pages) != 1)
            _exit(2);
        fclose(statm);
        // Leaves 1 MiB above the present size, far less than the 64 MiB asked for next. The hard
        // limit is kept, so the soft one can be raised again afterwards.
        const struct rlimit tight = {static_cast<rlim_t>(pages) * PAGE + (1u << 20), old.rlim_max};
        setrlimit(RLIMIT_AS, &tight);
        if (Orvex::filemap_view(map, 64 * PAGE, 64u << 20) != nullptr)
            _exit(3);
        // The range was in the frame before the failed call, but that mapping may be gone by now,
        // so the old frame bounds must not lead to the old address being returned.
        char* again = static_cast<char*>(Orvex::filemap_view(map, 0, 16));
        if (!again || again == MAP_FAILED || strcmp(again, "kept") != 0)
            _exit(4);
        setrlimit(RLIMIT_AS, &old);
        Orvex::filemap_destroy(map);
    });
    EXPECT_TRUE(child.Exited0()) << child.status << child.err;
}

TEST(FileMapTest, SwapFileNamesDifferBySequenceNumber) {
    const std::string first = Orvex::GetSwapFileName();
    const std::string second = Orvex::GetSwapFileName();
    const std::string prefix = "AA650EFD-D86D-416B-90C6-C5A2C5C0E49D-" + std::to_string(getpid()) + "-";
    ASSERT_EQ(0u, first.find(prefix));
    ASSERT_EQ(0u, second.find(prefix));
    // stoul stops at the dot of ".swp". The number is read rather than assumed to be 1, as earlier
    // calls in the process may have advanced it.
    const unsigned long n = std::stoul(first.substr(prefix.size()));
    EXPECT_GE(n, 1u);
    EXPECT_EQ(prefix + std::to_string(n) + ".swp", first);
    EXPECT_EQ(prefix + std::to_string(n + 1) + ".swp", second);
}
