// Whole-file locks between two opens of one file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "TestUtil.h"
#include "orvextools.h"

using namespace OrvexTest;

namespace {

// Waits until the kernel's lock table shows a request blocked on the file (a "->" entry of its
// inode); false after a minute.
bool LockRequestBlocks(int in_fd) {
    struct stat st;
    if (0 != fstat(in_fd, &st))
        return false;
    const std::string inode = ":" + std::to_string(static_cast<unsigned long long>(st.st_ino)) + " ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream locks("/proc/locks");
        std::string line;
        while (std::getline(locks, line)) {
            if ((std::string::npos != line.find("->")) && (std::string::npos != line.find(inode)))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace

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
    // The waiter cannot get the lock while fd1 holds its shared lock: its request waits.
    EXPECT_TRUE(LockRequestBlocks(fd1));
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
