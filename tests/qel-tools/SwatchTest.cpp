// Socket watcher: lists, readiness order, one-shot arming, error-only events.
#include "orvextools/sock.h"
#include "orvextools/swatch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace Orvex;

namespace
{

class SwatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sock_init();
        m_watcher = swatch_create();
        ASSERT_NE(nullptr, m_watcher);
    }
    void TearDown() override
    {
        // The watcher goes before the sockets it watches are closed. It may be null here, because
        // SocketListsAndRemoval destroys it early.
        swatch_destroy(m_watcher);
        for (int fd : m_fds)
            close(fd);
        sock_exit();
    }

    // A connected pair of stream sockets; returns the first, the peer goes into *out_peer.
    int Pair(int* out_peer)
    {
        int pair[2] = {-1, -1};
        // ASSERT macros need a void function, so a failure here is only recorded and the test goes
        // on.
        EXPECT_EQ(0, unpipe(pair));
        m_fds.push_back(pair[0]);
        m_fds.push_back(pair[1]);
        *out_peer = pair[1];
        return pair[0];
    }

    swatch_s* m_watcher = nullptr;
    // Holds both ends of each pair, so tests may drop a peer and TearDown still closes it.
    std::vector<int> m_fds;
};

} // namespace

TEST_F(SwatchTest, SocketListsAndRemoval)
{
    int peer;
    const int s5 = Pair(&peer), s6 = Pair(&peer), s7 = Pair(&peer), s8 = Pair(&peer);
    swatch_add(m_watcher, s5, true);
    swatch_add(m_watcher, s6, true);
    swatch_add(m_watcher, s6, true); // once only
    swatch_add(m_watcher, s7, false);
    swatch_add(m_watcher, s8, false);
    std::vector<int> socks;
    swatch_socks(m_watcher, socks);
    // Steady sockets come first, then the others, each group with the latest added in front.
    EXPECT_EQ((std::vector<int>{s6, s5, s8, s7}), socks);

    swatch_del(m_watcher, s6);
    swatch_del(m_watcher, s7);
    swatch_socks(m_watcher, socks);
    EXPECT_EQ((std::vector<int>{s5, s8}), socks);

    // The watcher does not own its sockets.
    swatch_destroy(m_watcher);
    // Cleared so that TearDown does not destroy the watcher a second time.
    m_watcher = nullptr;
    for (int fd : {s5, s6, s7, s8})
        EXPECT_NE(-1, fcntl(fd, F_GETFD)) << fd;
}

TEST_F(SwatchTest, EmptyWatcherFails)
{
    std::vector<int> ready, writy;
    // With no sockets to watch the call fails with -1, which differs from the 0 of a wait that
    // finds nothing ready.
    EXPECT_EQ(-1, swatch_get(m_watcher, 0, ready, writy, nullptr));
}

TEST_F(SwatchTest, SteadySocketsReportReadabilityInReverseOrder)
{
    int peerA, peerB;
    const int a = Pair(&peerA);
    const int b = Pair(&peerB);
    swatch_add(m_watcher, a, true);
    swatch_add(m_watcher, b, true);
    std::vector<int> ready, writy;
    EXPECT_EQ(0, swatch_get(m_watcher, 0, ready, writy, nullptr));

    // Events are walked from the last delivered to the first: b became readable first.
    ASSERT_EQ(1, write(peerB, "b", 1));
    ASSERT_EQ(1, write(peerA, "a", 1));
    EXPECT_EQ(2, swatch_get(m_watcher, 5, ready, writy, nullptr));
    EXPECT_EQ((std::vector<int>{a, b}), ready);
    EXPECT_TRUE(writy.empty());

    // Level-triggered: still reported while data waits.
    EXPECT_EQ(2, swatch_get(m_watcher, 0, ready, writy, nullptr));
    char c;
    ASSERT_EQ(1, read(a, &c, 1));
    // The only byte of a has been read, so b alone is still readable.
    EXPECT_EQ(1, swatch_get(m_watcher, 0, ready, writy, nullptr));
    EXPECT_EQ((std::vector<int>{b}), ready);
}

TEST_F(SwatchTest, UnsteadySocketsFireOncePerArming)
{
    int peer;
    const int s = Pair(&peer);
    swatch_add(m_watcher, s, false);
    std::vector<int> ready, writy;
    EXPECT_EQ(0, swatch_get(m_watcher, 0, ready, writy, nullptr)); // not armed yet

    // An unsteady socket reports nothing until it is armed, and one report uses the arming up: the
    // next call returns 0 although the socket is still writable.
    swatch_need(m_watcher, s, SWATCH_WRITE);
    EXPECT_EQ(1, swatch_get(m_watcher, 5, ready, writy, nullptr));
    EXPECT_EQ((std::vector<int>{s}), writy);
    EXPECT_TRUE(ready.empty());
    EXPECT_EQ(0, swatch_get(m_watcher, 0, ready, writy, nullptr));
    EXPECT_TRUE(writy.empty());

    // The byte is sent before arming, so readability and writability arrive in one event. The
    // return value counts that socket once although it is in both lists.
    ASSERT_EQ(1, write(peer, "x", 1));
    swatch_need(m_watcher, s, SWATCH_BOTH);
    EXPECT_EQ(1, swatch_get(m_watcher, 5, ready, writy, nullptr));
    EXPECT_EQ((std::vector<int>{s}), ready);
    EXPECT_EQ((std::vector<int>{s}), writy);
}

TEST_F(SwatchTest, HangUpAloneGoesToTheErrorList)
{
    int peer;
    const int s = Pair(&peer);
    swatch_add(m_watcher, s, false);
    swatch_need(m_watcher, s, SWATCH_NEED(0)); // armed for nothing but errors and hang-ups
    // Shutting down both directions raises EPOLLHUP, which epoll reports even when it was not
    // asked for. The descriptor stays open for TearDown to close.
    ASSERT_EQ(0, shutdown(s, SHUT_RDWR));
    std::vector<int> ready, writy;
    std::vector<sw_errors> errors{{-7, 0}};
    EXPECT_EQ(1, swatch_get(m_watcher, 5, ready, writy, &errors));
    EXPECT_TRUE(ready.empty());
    EXPECT_TRUE(writy.empty());
    ASSERT_EQ(2u, errors.size()); // appended to, not emptied
    EXPECT_EQ(s, errors[1].skt);
    EXPECT_NE(0, errors[1].eflags & EPOLLHUP);
}

TEST_F(SwatchTest, ManySocketsUseTheHeapArray)
{
    std::vector<int> steady;
    for (int i = 0; i < 90; ++i)
    {
        int peer;
        const int s = Pair(&peer);
        swatch_add(m_watcher, s, true);
        // The byte is never read, so each socket is ready at once and a single call has to return
        // all 90. With the peers, 180 descriptors stay open until TearDown.
        ASSERT_EQ(1, write(peer, "x", 1));
        steady.push_back(s);
    }
    std::vector<int> ready, writy;
    EXPECT_EQ(90, swatch_get(m_watcher, 5, ready, writy, nullptr));
    EXPECT_EQ(90u, ready.size());
}

// Uses no fixture, so it has to set up and release the library, the watcher and both sockets
// itself.
TEST(SwatchDeathTest, ArmingAnUnknownSocketEndsTheProcess)
{
    sock_init();
    swatch_s* watcher = swatch_create();
    ASSERT_NE(nullptr, watcher);
    int pair[2];
    ASSERT_EQ(0, unpipe(pair));
    // EXPECT_DEATH runs the call in a child process, so the watcher here is unchanged and the same
    // socket can still be added below.
    EXPECT_DEATH(swatch_need(watcher, pair[0], SWATCH_READ), "EPOLL_CTL_MOD");
    swatch_add(watcher, pair[0], true);
    // A steady socket cannot be added again as unsteady, whereas repeating a steady add is
    // ignored. The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(swatch_add(watcher, pair[0], false), "!has_steady\\(my, skt\\)");
    swatch_destroy(watcher);
    close(pair[0]);
    close(pair[1]);
    sock_exit();
}
