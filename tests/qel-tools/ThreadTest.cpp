// Threads, flags and child programs.
#include "orvextools/thread.h"
#include "net_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Orvex;
using OrvexNetTest::TempDir;

namespace
{

// Runs small callbacks on threads and tiny programs as children, then checks what comes back. A
// callback gets a pointer to a struct in the test's own stack frame and fills it in, so the test
// has to wait for the thread, by joining or by a byte on a pipe, before it reads the struct or
// leaves the frame. The flag tests pair a watcher thread with a signalling loop. The program tests
// pass the pid from a start call to the call that collects the exit status.
struct ThreadProbe
{
    // Zero and -1 are start values that differ from the expected attributes, so a failed attribute
    // query shows up as a mismatch.
    size_t stackSize = 0;
    int detachState = -1;
    // Negative means no pipe; a detached thread needs one because it cannot be joined.
    int pipeOut = -1;
};

// Reads the attributes of the thread it runs on, and returns its argument so that a join can be
// checked by pointer.
void* Probe(void* in_arg)
{
    ThreadProbe* probe = static_cast<ThreadProbe*>(in_arg);
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0)
    {
        pthread_attr_getstacksize(&attr, &probe->stackSize);
        pthread_attr_getdetachstate(&attr, &probe->detachState);
        pthread_attr_destroy(&attr);
    }
    // The byte goes out after the fields are filled, so a reader that has received it can read
    // them.
    if (probe->pipeOut >= 0)
    {
        const char done = 1;
        (void)!write(probe->pipeOut, &done, 1);
    }
    return probe;
}

struct Waiter
{
    flag_s* flag = nullptr;
    std::atomic<bool> done{false};
    // A value neither flag_watch outcome uses here: 0 is a wake-up, 1 a timeout.
    int result = -100;
};

void* WatchLong(void* in_arg)
{
    Waiter* waiter = static_cast<Waiter*>(in_arg);
    waiter->result = flag_watch(waiter->flag, 60);
    // Set after result, so whoever sees done as true finds the result in place.
    waiter->done = true;
    return nullptr;
}

} // namespace

TEST(ThreadTest, StartAndJoin)
{
    ThreadProbe probe;
    thread_s* th = thread_start(Probe, &probe);
    ASSERT_NE(nullptr, th);
    // The join makes probe readable from here on.
    EXPECT_EQ(&probe, thread_result(th));
    EXPECT_EQ(0, errno);
    EXPECT_EQ(size_t(THREAD_STACK_SIZE), probe.stackSize);
    EXPECT_EQ(PTHREAD_CREATE_JOINABLE, probe.detachState);

    // A thread may return null itself, so errno tells an error apart; it is cleared to prove that
    // the call sets it.
    errno = 0;
    EXPECT_EQ(nullptr, thread_result(nullptr));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_GE(thread_hardware_concurrency(), 1);
}

TEST(ThreadTest, SpawnDetached)
{
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    ThreadProbe probe;
    probe.pipeOut = fds[1];
    ASSERT_EQ(0, thread_spawn(Probe, &probe));
    char done = 0;
    // Blocks until Probe has written, which takes the place of a join and keeps probe alive long
    // enough.
    ASSERT_EQ(1, read(fds[0], &done, 1));
    EXPECT_EQ(size_t(THREAD_STACK_SIZE), probe.stackSize);
    EXPECT_EQ(PTHREAD_CREATE_DETACHED, probe.detachState);
    close(fds[0]);
    close(fds[1]);
}

TEST(FlagTest, WatchTimesOutAndKeepsNoWakeUp)
{
    flag_s* flag = flag_create();
    ASSERT_NE(nullptr, flag);
    flag_any(flag); // nobody waits: lost
    flag_all(flag);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(1, flag_watch(flag, 0.05));
    EXPECT_EQ(ETIMEDOUT, errno);
    // The watch lasts 0.05 s, or 50 ms; the bound of 40 ms leaves room for clock and timer
    // rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    // Negative and NaN timeouts count as already expired instead of waiting forever.
    EXPECT_EQ(1, flag_watch(flag, -1.0));
    EXPECT_EQ(1, flag_watch(flag, std::nan("")));
    flag_destroy(flag);
    flag_destroy(nullptr);
}

TEST(FlagTest, WakeUpEndsTheWatch)
{
    Waiter waiter;
    waiter.flag = flag_create();
    ASSERT_NE(nullptr, waiter.flag);
    thread_s* th = thread_start(WatchLong, &waiter);
    ASSERT_NE(nullptr, th);
    // A wake-up before the wait begins is lost, so keep signalling until the waiter returns.
    for (int i = 0; i < 20000 && !waiter.done; ++i)
    {
        // 20000 rounds of at least 500 µs make 10 s or more, while the watch ends after 60 s, so a
        // lost wake-up gives result 1 and not a hang.
        flag_all(waiter.flag);
        usleep(500);
    }
    // Joining comes before the read of result and before flag_destroy, since the thread uses both.
    thread_result(th);
    EXPECT_EQ(0, waiter.result);
    flag_destroy(waiter.flag);
}

class ProgTest : public ::testing::Test
{
protected:
    // An executable shell script in the test's directory.
    std::string Script(const char* in_name, const char* in_body)
    {
        const std::string path = m_dir.Path() + "/" + in_name;
        // The temporary stream closes at the end of this statement; a script still open for
        // writing could not be executed.
        std::ofstream(path) << "#!/bin/sh\n" << in_body << "\n";
        chmod(path.c_str(), 0700);
        return path;
    }

    TempDir m_dir;
};

TEST_F(ProgTest, ExitStatus)
{
    // TempDir leaves the path empty when it cannot create the directory, and scripts would then
    // land in the root directory.
    ASSERT_FALSE(m_dir.Path().empty());
    const std::string marker = m_dir.Path() + "/arg";
    const struct
    {
        std::string pgm;
        std::string arg;
        // A normal exit gives its own code, a program that cannot be run gives 255 although a pid
        // was returned, and death by signal gives 128 plus the signal: 128 + 9 = 137 for SIGKILL.
        int result;
    } cases[] = {
        {Script("seven", "touch \"$1\"; exit 7"), marker, 7},
        {"/bin/true", "", 0},
        {m_dir.Path() + "/no-such-program", "x", 255},
        {Script("killed", "kill -KILL $$"), "", 128 + SIGKILL},
    };
    for (const auto& c : cases)
    {
        const int pid = prog_start(c.pgm.c_str(), c.arg.c_str());
        ASSERT_GT(pid, 0) << c.pgm;
        EXPECT_EQ(c.result, prog_result(pid)) << c.pgm;
    }
    EXPECT_EQ(0, access(marker.c_str(), F_OK)); // the argument reached the program
}

TEST_F(ProgTest, CancelledChildIsNoSuccess)
{
    const int pid = prog_spawn("/bin/sleep", "30");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(0, prog_cancel(pid));
    // SIGTERM is 15, so this is 143, which no caller can take for a clean exit.
    EXPECT_EQ(128 + SIGTERM, prog_result(pid));
    EXPECT_LT(prog_result(pid), 0); // already collected
}

TEST_F(ProgTest, RefusesNamesAndOtherProcesses)
{
    const struct
    {
        // A bare name such as "true" is refused, while "/bin/true" runs in the exit status test:
        // no search along PATH takes place.
        const char* pgm;
    } names[] = {{"true"}, {""}, {nullptr}};
    for (const auto& c : names)
    {
        errno = 0;
        EXPECT_EQ(-1, prog_start(c.pgm, "x"));
        EXPECT_EQ(EINVAL, errno);
    }
    // For kill and waitpid, 0 and -1 address groups of processes and not one child, so both must
    // be refused up front.
    for (int pid : {0, -1})
    {
        errno = 0;
        EXPECT_EQ(-1, prog_cancel(pid));
        EXPECT_EQ(EINVAL, errno);
        EXPECT_EQ(-1, prog_result(pid));
        EXPECT_EQ(EINVAL, errno);
    }
}
