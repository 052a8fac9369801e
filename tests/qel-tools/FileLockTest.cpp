// Whole-file locks between two opens of one file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestUtil.h"
#include "orvextools.h"

using namespace OrvexTest;

TEST(FileLock, ExclusiveWaitsSharedDoesNot) {
    std::string path = MakeTempDir() + "/lock";
    int fd1 = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    int fd2 = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd1, 0);
    ASSERT_GE(fd2, 0);
    Orvex::UnlockEntireFile(fd1, true);  // nothing held: fine

    Orvex::LockEntireFile(fd1, false, true);
    Orvex::LockEntireFile(fd2, false, true);  // shared with shared: at once
    Orvex::UnlockEntireFile(fd2, true);

    std::atomic<bool> granted{false};
    std::thread waiter([&] {
        Orvex::LockEntireFile(fd2, true, true);
        granted = true;
        Orvex::UnlockEntireFile(fd2, true);
    });
    // The waiter cannot get the lock while fd1 holds its shared lock: the kernel lists it as
    // blocked on the file.
    struct stat st;
    ASSERT_EQ(0, fstat(fd1, &st));
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool blocked = false;
    while (!blocked && std::chrono::steady_clock::now() < deadline) {
        for (const std::string& line : Lines(ReadFile("/proc/locks")))
            blocked = blocked || (line.find("-> OFDLCK") != std::string::npos && line.find(inode) != std::string::npos);
        if (!blocked)
            std::this_thread::yield();
    }
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(granted);
    Orvex::UnlockEntireFile(fd1, true);
    waiter.join();
    EXPECT_TRUE(granted);
    close(fd1);
    close(fd2);
}

TEST(FileLock, FailuresThrowOrAbort) {
    try {
        Orvex::LockEntireFile(-1, true, false);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("fcntl(F_OFD_SETLKW, F_WRLCK) failed: EBADF", e.what());
    }
    EXPECT_THROW(Orvex::UnlockEntireFile(-1, false), std::runtime_error);
    EXPECT_DEATH(Orvex::LockEntireFile(-1, false, true), "fcntl\\(-1, F_OFD_SETLKW, F_RDLCK\\) failed: EBADF");
}
