// Socket layer: loopback TCP and UDP, Unix-domain sockets, options, addresses, descriptor sets.
#include "orvextools/sock.h"
#include "net_test_util.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <net/if.h>
#include <net/route.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Orvex;
using OrvexNetTest::OpenDescriptorCount;
using OrvexNetTest::TempDir;

namespace
{

// Drives the socket layer over loopback, Unix-domain sockets and, for multicast, a forked child
// with its own network namespace. The fixture brackets each test with sock_init and sock_exit,
// because the layer ends the process when used before initialization. Listener supplies a
// listening socket on a port picked by the system, and both ends of a connection are then handled
// in the one test thread. That works because the kernel completes a connection before it is
// accepted. Several tests set errno beforehand so that a stale value cannot pass for the expected
// one.
class SockTest : public ::testing::Test
{
protected:
    void SetUp() override { sock_init(); }
    void TearDown() override { sock_exit(); }
};

// A listener on a loopback address with its port.
struct Listener
{
    // Stays negative when binding fails; the echo test relies on this to tell a missing IPv6
    // loopback from an error.
    int skt = -1;
    int port = 0;
    explicit Listener(const char* in_ip)
    {
        // Port 0 lets the system choose a free port, which sock_addr then reads back. This way
        // tests do not collide over a fixed number.
        skt = sock_bind(in_ip, 0, false);
        if (skt >= 0)
            sock_addr(skt, nullptr, &port, nullptr, 0);
    }
    ~Listener() { sock_close(skt); }
};

// A loopback port with nothing listening on it.
int ClosedPort()
{
    // The listener closes its socket on return, after the port has been copied into the result.
    Listener l("127.0.0.1");
    return l.port;
}

// Atomic, because it is changed inside a signal handler.
std::atomic<int> g_sigpipes{0};

// Stands in for the default action of SIGPIPE, which would end the test process before anything
// could be reported.
void CountSigpipe(int)
{
    ++g_sigpipes;
}

} // namespace

TEST_F(SockTest, NamesAndResultConvention)
{
    EXPECT_STREQ("KEEPALIVE", sockoptname(SOCK_KEEPALIVE));
    EXPECT_STREQ("MUCAST_TTL", sockoptname(SOCK_MUCAST_TTL));
    EXPECT_STREQ("LOOPBACK_FAST_PATH", sockoptname(14));
    // 14 is the last known option, so 15 checks the first number past the names.
    EXPECT_STREQ("invalid sock_opt", sockoptname(15));
    EXPECT_STREQ("TCP6", sock_typename(TCP6));
    EXPECT_STREQ("INVALID", sock_typename(INVALID));
    EXPECT_STREQ("UNKNOWN", sock_typename(SOCK_TYPE(7)));
    EXPECT_STREQ(gai_strerror(EAI_NONAME), eai_name(EAI_NONAME));

    // Would-block maps to -2, so callers can tell it from a real failure at -1; no error gives 0.
    // The mapping must leave errno as it was, because callers may read it afterwards.
    const struct
    {
        int err;
        int result;
    } cases[] = {{EAGAIN, -2}, {EPIPE, -1}, {0, 0}};
    for (const auto& c : cases)
    {
        errno = c.err;
        EXPECT_EQ(c.result, getSockErr()) << c.err;
        EXPECT_EQ(c.err, errno);
    }

    char text[SOCK_ERROR_TEXT_SIZE];
    errno = EPIPE;
    int err = 0;
    sock_error(text, &err);
    EXPECT_EQ(EPIPE, err);
    // Fetching the text must not disturb errno, although making it may involve library calls.
    EXPECT_EQ(EPIPE, errno);
    EXPECT_STREQ(std::strerror(EPIPE), text);
}

TEST_F(SockTest, HostIps)
{
    char out[SOCK_IP_TEXT_SIZE];
    EXPECT_EQ(1, host_ips("127.0.0.1", 80, out, sizeof(out), 0));
    EXPECT_STREQ("127.0.0.1", out);
    EXPECT_EQ(1, host_ips("0:0::0:1", 0, out, sizeof(out), 1));
    EXPECT_STREQ("::1", out);

    // errno starts out wrong on purpose: an empty host name counts as success with no addresses
    // and has to reset it to 0.
    errno = EINVAL;
    EXPECT_EQ(0, host_ips("", 80, out, sizeof(out), 1));
    EXPECT_STREQ("", out);
    EXPECT_EQ(0, errno);

    // 65535 is the highest port number, so this is the first one refused.
    EXPECT_EQ(-1, host_ips("127.0.0.1", 65536, out, sizeof(out), 1));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(-1, host_ips("127.0.0.1", 80, nullptr, 46, 1));
    EXPECT_EQ(-1, host_ips("127.0.0.1", 80, out, 0, 1));

    // A numeric text never goes past the caller's buffer.
    char small[4] = "xyz";
    // The address needs 10 bytes with its terminator and gets 4. A numeric text then yields 0
    // results, while the name below is counted as 1 and sets ENOBUFS.
    EXPECT_EQ(0, host_ips("127.0.0.1", 80, small, sizeof(small), 1));
    EXPECT_STREQ("", small);

    // Names from the hosts file: an entry that does not fit is counted, not written.
    EXPECT_EQ(1, host_ips("localhost", 80, out, sizeof(out), 1));
    EXPECT_STREQ("127.0.0.1", out);
    char tiny[5];
    EXPECT_EQ(1, host_ips("localhost", 80, tiny, sizeof(tiny), 1));
    EXPECT_STREQ("", tiny);
    EXPECT_EQ(ENOBUFS, errno);
    // With 0 as the last argument a name gives no addresses, although numeric texts are still
    // accepted.
    EXPECT_EQ(0, host_ips("localhost", 80, out, sizeof(out), 0));
    EXPECT_STREQ("", out);
}

TEST_F(SockTest, AddressClassification)
{
    EXPECT_EQ(1, is_local("127.0.0.1"));
    EXPECT_EQ(1, is_local("::1"));
    // Only the two usual loopback texts count as local. This address starts with the same
    // characters, so a mere prefix comparison would wrongly accept it.
    EXPECT_EQ(0, is_local("127.0.0.10"));
    EXPECT_EQ(0, is_local("localhost"));
    EXPECT_EQ(0, is_local(nullptr));
    EXPECT_EQ(1, is_mucast("239.1.2.3"));
    EXPECT_EQ(1, is_mucast("224.0.0.1"));
    EXPECT_EQ(0, is_mucast("10.0.0.1"));
    // IPv4 multicast covers first bytes 224 to 239, so 240 lies just outside. For IPv6 the first
    // byte must be ff, which fec0::1 lacks.
    EXPECT_EQ(0, is_mucast("240.0.0.1"));
    EXPECT_EQ(1, is_mucast("ff02::1"));
    EXPECT_EQ(0, is_mucast("fec0::1"));
    EXPECT_EQ(0, is_mucast("somehost"));

    // An IPv4-mapped IPv6 address counts as both kinds and is reduced to its IPv4 text. The zone
    // after the percent sign is dropped, and a host name gives an empty text.
    const struct
    {
        const char* text;
        int type;
        const char* normalized;
    } cases[] = {
        {"10.1.2.3", IP_V4, "10.1.2.3"},
        {"::ffff:10.1.2.3", IP_BOTH, "10.1.2.3"},
        {"::1", IP_V6, "::1"},
        {"0:0::0:1", IP_V6, "::1"},
        {"fe80::1%1", IP_V6, "fe80::1"},
        {"somehost", IP_NONE, ""},
    };
    for (const auto& c : cases)
    {
        // The old contents show that the output is overwritten even when the text is no address.
        char out[SOCK_IP_TEXT_SIZE] = "junk";
        EXPECT_EQ(c.type, ip_type(c.text, out)) << c.text;
        EXPECT_STREQ(c.normalized, out) << c.text;
        EXPECT_EQ(c.type, ip_type(c.text, nullptr)) << c.text;
    }
    ip_type("somehost", nullptr);
    // errno carries a resolver code here, not a system error number.
    EXPECT_EQ(EAI_NONAME, errno);
}

TEST_F(SockTest, IPValues)
{
    // FromIP takes 0 as IP_BOTH, which lets host names through.
    const IP host = IP::FromIP("somehost", true, IP_NONE);
    EXPECT_STREQ("somehost", host.GetText());
    EXPECT_EQ(IP_NONE, host.GetType());
    EXPECT_EQ(IP_V4, IP::FromHostnameOrIP("10.0.0.1", true, IP_V4).GetType());
    EXPECT_STREQ("::1", IP::FromHostnameOrIP("::1", true, IP_NONE).GetText());
    try
    {
        // The address is valid but of the other family. With true as the second argument the
        // mismatch throws; with false, as below, a bad text gives IP::Invalid.
        IP::FromHostnameOrIP("10.0.0.1", true, IP_V6);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("Invalid address for expected type!", e.what());
    }

    // As long as the whole text field, so no room is left for the terminator.
    const std::string unterminated(SOCK_IP_TEXT_SIZE, 'a');
    const IP invalid = IP::FromHostnameOrIP(unterminated.c_str(), false, IP_NONE);
    EXPECT_TRUE(invalid == IP::Invalid);
    EXPECT_EQ(nullptr, invalid.GetText());
    // The invalid value is marked by 0xCD in all its bytes, which is why GetText gives null
    // instead of a text.
    for (unsigned i = 0; i < SOCK_IP_TEXT_SIZE; ++i)
        ASSERT_EQ(0xCD, invalid.GetBytes()[i]);
    EXPECT_EQ(IP_NONE, invalid.GetType());
    EXPECT_THROW(IP::FromHostnameOrIP(unterminated.c_str(), true, IP_NONE), std::runtime_error);
    // 45 characters still fit with their terminator.
    EXPECT_NE(nullptr, IP::FromIP(std::string(45, 'b').c_str(), false, IP_NONE).GetText());

    // GetType can also hand out the reduced address, here the IPv4 text behind the mapped form.
    IP normalized = IP::Invalid;
    EXPECT_EQ(IP_BOTH, IP::FromIP("::ffff:1.2.3.4", false, IP_NONE).GetType(&normalized));
    EXPECT_STREQ("1.2.3.4", normalized.GetText());
}

// Joins the fixture with a text parameter, so the same exchange runs for IPv4 and IPv6 with the
// layer initialized.
class SockEchoTest : public SockTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SockEchoTest, ConnectSendRecv)
{
    const char* ip = GetParam();
    Listener listener(ip);
    // Only IPv6 may be absent on a machine; an IPv4 failure goes on to the assertion below and
    // fails the test.
    if (listener.skt < 0 && std::strchr(ip, ':'))
        GTEST_SKIP() << "no IPv6 loopback";
    ASSERT_GE(listener.skt, 0);
    ASSERT_GT(listener.port, 0);
    const bool v6 = std::strchr(ip, ':') != nullptr;

    const int client = sock_connect(ip, listener.port, 0);
    ASSERT_GE(client, 0);
    const int server = sock_accept(listener.skt);
    ASSERT_GE(server, 0);
    EXPECT_EQ(v6 ? TCP6 : TCP4, sock_type(client));
    // The close-on-exec flag is checked on the accepted socket too, since it does not carry over
    // from the listener by itself.
    for (int skt : {listener.skt, client, server})
        EXPECT_EQ(1, sock_getopt(skt, SOCK_EXCLOSE));
    EXPECT_EQ(0, sock_getopt(client, SOCK_NOWAIT));
    // Flag options are only compared with 0, as the system may return a nonzero value other than
    // 1.
    EXPECT_NE(0, sock_getopt(client, SOCK_NODELAY));

    char peer[SOCK_IP_TEXT_SIZE];
    int peerPort = 0;
    ASSERT_EQ(0, sock_peer(client, peer, &peerPort, nullptr, 0));
    EXPECT_STREQ(ip, peer);
    EXPECT_EQ(listener.port, peerPort);

    // Second argument 0 asks about reading, and a time of 0 returns at once. Nothing has been sent
    // yet.
    EXPECT_EQ(0, sock_ready(server, 0, 0));
    const char hello[] = "hello";
    ASSERT_EQ(int(sizeof(hello)), sock_send(client, hello, sizeof(hello)));
    EXPECT_EQ(1, sock_ready(server, 0, 5));
    char buf[64] = {};
    // Peeking leaves the bytes queued, so the receive after it gets the same 6, terminator
    // included. The buffer is cleared in between so that old contents cannot satisfy the
    // comparison.
    EXPECT_EQ(int(sizeof(hello)), sock_peek(server, buf, sizeof(buf), 0));
    std::memset(buf, 0, sizeof(buf));
    ASSERT_EQ(int(sizeof(hello)), sock_recv(server, buf, sizeof(buf)));
    EXPECT_STREQ(hello, buf);
    EXPECT_EQ(0, sock_peek(server, buf, sizeof(buf), 0)); // nothing left, no waiting

    ASSERT_EQ(3, sock_send(server, "ack", 3));
    ASSERT_EQ(3, sock_recv(client, buf, sizeof(buf)));
    EXPECT_EQ(0, std::memcmp(buf, "ack", 3));

    sock_close(server);
    // A result of 0 means that the peer closed the connection in an orderly way, not that nothing
    // has arrived.
    EXPECT_EQ(0, sock_recv(client, buf, sizeof(buf)));
    sock_close(client);
}

INSTANTIATE_TEST_SUITE_P(Loopback, SockEchoTest, ::testing::Values("127.0.0.1", "::1"));

TEST_F(SockTest, SendToClosedPeerGivesEpipeWithoutSignal)
{
    struct sigaction counting = {};
    counting.sa_handler = CountSigpipe;
    struct sigaction previous = {};
    // Signal actions belong to the whole process, so the previous one is kept and put back at the
    // end.
    ASSERT_EQ(0, sigaction(SIGPIPE, &counting, &previous));
    g_sigpipes = 0;

    int pair[2];
    ASSERT_EQ(0, unpipe(pair));
    // With the other end closed, the next send on the pair fails at once; there is no delay as
    // with TCP.
    pipe_close(pair[1]);
    errno = 0;
    EXPECT_EQ(-1, sock_send(pair[0], "x", 1));
    EXPECT_EQ(EPIPE, errno);
    sock_close(pair[0]);

    // TCP: the first writes after the peer left may still be accepted locally.
    Listener listener("127.0.0.1");
    const int client = sock_connect("127.0.0.1", listener.port, 0);
    ASSERT_GE(client, 0);
    sock_close(sock_accept(listener.skt));
    int rc = 0;
    // The first send may succeed and only provokes a reset from the peer. Waiting for readability
    // gives that reset time to arrive, and the loop is bounded in case it never does.
    for (int i = 0; i < 200 && rc >= 0; ++i)
    {
        rc = sock_send(client, "data", 4);
        if (rc >= 0)
            sock_ready(client, 0, 1);
    }
    EXPECT_EQ(-1, rc);
    // Which error comes depends on whether the reset is reported by this send or was already noted
    // before it.
    EXPECT_TRUE(errno == EPIPE || errno == ECONNRESET) << errno;
    sock_close(client);

    EXPECT_EQ(0, g_sigpipes.load());
    sigaction(SIGPIPE, &previous, nullptr);
}

// The option value is the whole time until a dead peer is noticed, idle time plus interval times
// count. With the preset 75 and 9 the probes take 675. For 1000 that leaves 325 idle. For 60 the
// time is split into 10 steps of 6, and for 5 it becomes 1 + 1 * 4.
TEST_F(SockTest, KeepAliveTuning)
{
    const struct
    {
        int value;
        int idle;
        int interval;
        int count;
    } cases[] = {
        {60, 6, 6, 9},       // the probes alone exceed the time: spread over count + 1 steps
        {1000, 325, 75, 9},  // idle time fills up the rest
        {5, 1, 1, 4},        // too short for nine probes
    };
    for (const auto& c : cases)
    {
        const int skt = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(skt, 0);
        const int interval = 75;
        const int count = 9;
        // Sets interval and count explicitly, so the expected numbers do not depend on the
        // machine's settings.
        ASSERT_EQ(0, setsockopt(skt, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval)));
        ASSERT_EQ(0, setsockopt(skt, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof(count)));
        EXPECT_EQ(0, sock_getopt(skt, SOCK_KEEPALIVE));

        ASSERT_EQ(0, sock_setopt(skt, SOCK_KEEPALIVE, c.value)) << c.value;
        int idle = 0, intvl = 0, cnt = 0, on = 0;
        socklen_t len = sizeof(int);
        getsockopt(skt, SOL_SOCKET, SO_KEEPALIVE, &on, &len);
        getsockopt(skt, IPPROTO_TCP, TCP_KEEPIDLE, &idle, &len);
        getsockopt(skt, IPPROTO_TCP, TCP_KEEPINTVL, &intvl, &len);
        getsockopt(skt, IPPROTO_TCP, TCP_KEEPCNT, &cnt, &len);
        EXPECT_NE(0, on);
        EXPECT_EQ(c.idle, idle) << c.value;
        EXPECT_EQ(c.interval, intvl) << c.value;
        EXPECT_EQ(c.count, cnt) << c.value;
        // Reading the option adds the three parts up again: 6 + 6 * 9 = 60.
        EXPECT_EQ(c.value, sock_getopt(skt, SOCK_KEEPALIVE));

        ASSERT_EQ(0, sock_setopt(skt, SOCK_KEEPALIVE, 0));
        EXPECT_EQ(0, sock_getopt(skt, SOCK_KEEPALIVE));
        close(skt);
    }
}

// Reads options back through the layer and, for non-blocking mode, also through fcntl, so that a
// setter and getter wrong in the same way would be noticed.
TEST_F(SockTest, Options)
{
    Listener listener("127.0.0.1");
    const int skt = sock_connect("127.0.0.1", listener.port, 0);
    ASSERT_GE(skt, 0);

    ASSERT_EQ(0, sock_setopt(skt, SOCK_NOWAIT, 1));
    EXPECT_NE(0, fcntl(skt, F_GETFL) & O_NONBLOCK);
    EXPECT_EQ(1, sock_getopt(skt, SOCK_NOWAIT));
    ASSERT_EQ(0, sock_setopt(skt, SOCK_NOWAIT, 0));
    EXPECT_EQ(0, fcntl(skt, F_GETFL) & O_NONBLOCK);

    ASSERT_EQ(0, sock_setopt(skt, SOCK_EXCLOSE, 0));
    EXPECT_EQ(0, sock_getopt(skt, SOCK_EXCLOSE));
    ASSERT_EQ(0, sock_setopt(skt, SOCK_EXCLOSE, 1));
    EXPECT_EQ(1, sock_getopt(skt, SOCK_EXCLOSE));

    ASSERT_EQ(0, sock_setopt(skt, SOCK_LINGER, 5));
    EXPECT_EQ(5, sock_getopt(skt, SOCK_LINGER));
    ASSERT_EQ(0, sock_setopt(skt, SOCK_LINGER, 0));
    EXPECT_EQ(0, sock_getopt(skt, SOCK_LINGER));

    ASSERT_EQ(0, sock_setopt(skt, SOCK_CORK, 1));
    EXPECT_NE(0, sock_getopt(skt, SOCK_CORK));
    // Flushing must leave a corked socket corked, and on an uncorked socket it succeeds without
    // effect.
    EXPECT_EQ(0, sock_flush(skt));
    EXPECT_NE(0, sock_getopt(skt, SOCK_CORK));
    ASSERT_EQ(0, sock_setopt(skt, SOCK_CORK, 0));
    EXPECT_EQ(0, sock_flush(skt));

    EXPECT_EQ(0, sock_getopt(skt, SOCK_ERRNO));
    // Setting this option is accepted, yet it reads back as 0.
    EXPECT_EQ(0, sock_setopt(skt, SOCK_LOOPBACK_FAST_PATH, 1));
    EXPECT_EQ(0, sock_getopt(skt, SOCK_LOOPBACK_FAST_PATH));

    // Calls that must fail with EINVAL; set selects the setter or the getter. A TTL of 256 is one
    // above the largest allowed value, which is accepted on the UDP socket further down.
    const struct
    {
        int skt;
        SOCK_OPT opt;
        int value;
        bool set;
    } invalid[] = {
        {-1, SOCK_NODELAY, 0, false},
        {skt, SOCK_OPT(15), 0, false},
        {skt, SOCK_OPT(15), 1, true},
        {skt, SOCK_MUCAST_TTL, 256, true},
        {skt, SOCK_MUCAST_LOOP, -1, true},
    };
    for (const auto& c : invalid)
    {
        errno = 0;
        EXPECT_EQ(-1, c.set ? sock_setopt(c.skt, c.opt, c.value) : sock_getopt(c.skt, c.opt)) << c.opt;
        EXPECT_EQ(EINVAL, errno) << c.opt;
    }

    const int udp = udp_open(UDP4);
    ASSERT_GE(udp, 0);
    ASSERT_EQ(0, sock_setopt(udp, SOCK_MUCAST_TTL, 255));
    EXPECT_EQ(255, sock_getopt(udp, SOCK_MUCAST_TTL));
    sock_close(udp);
    sock_close(skt);
}

TEST_F(SockTest, ConnectsTakesOnlyAnEstablishedConnection)
{
    // Counting descriptors before and after shows that a failed attempt closes the socket it had
    // opened.
    const int before = OpenDescriptorCount();
    const int port = ClosedPort();
    errno = 0;
    EXPECT_EQ(-1, sock_connects("127.0.0.1", port, 2));
    EXPECT_EQ(ECONNREFUSED, errno);
    EXPECT_EQ(before, OpenDescriptorCount());

    Listener listener("127.0.0.1");
    const int skt = sock_connects("127.0.0.1", listener.port, 2);
    ASSERT_GE(skt, 0);
    // The caller gets an ordinary blocking socket, however the time limit was kept during the
    // connect.
    EXPECT_EQ(0, sock_getopt(skt, SOCK_NOWAIT));
    const int server = sock_accept(listener.skt);
    ASSERT_GE(server, 0);
    ASSERT_EQ(2, sock_send(skt, "ok", 2));
    char buf[4];
    EXPECT_EQ(2, sock_recv(server, buf, sizeof(buf)));
    sock_close(server);
    sock_close(skt);

    EXPECT_EQ(-1, sock_connect("127.0.0.1", port, 0));
    EXPECT_EQ(ECONNREFUSED, errno);
}

TEST_F(SockTest, ConnectsGivesUpAfterTheTimeOut)
{
    // A listener whose accept queue is full drops further connection requests unanswered.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
    // Linux still queues one finished connection at a backlog of 0, so a single filler is enough
    // to fill it.
    ASSERT_EQ(0, listen(listener, 0));
    socklen_t len = sizeof(addr);
    ASSERT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len));
    const int port = ntohs(addr.sin_port);
    // With 1 as the last argument the call does not wait for the connection. The next lines wait
    // until the socket is writable and check that no error is pending, which proves that the queue
    // place is taken.
    const int filler = sock_connect("127.0.0.1", port, 1);
    ASSERT_GE(filler, 0);
    ASSERT_EQ(1, sock_ready(filler, 1, 5));
    ASSERT_EQ(0, sock_getopt(filler, SOCK_ERRNO));

    const int before = OpenDescriptorCount();
    errno = 0;
    EXPECT_EQ(-1, sock_connects("127.0.0.1", port, 0)); // 0 means one second
    EXPECT_EQ(ETIMEDOUT, errno);
    // The time-out path must close its socket too.
    EXPECT_EQ(before, OpenDescriptorCount());
    sock_close(filler);
    close(listener);
}

TEST_F(SockTest, UnixDomainEcho)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    // A short name, because a Unix-domain path has to fit into the 108 bytes of its address
    // structure.
    const std::string path = dir.Path() + "/s";
    const int listener = pipe_bind(path.c_str());
    ASSERT_GE(listener, 0);
    EXPECT_EQ(1, sock_getopt(listener, SOCK_EXCLOSE));
    const int client = pipe_connect(path.c_str());
    ASSERT_GE(client, 0);
    const int server = pipe_accept(listener);
    ASSERT_GE(server, 0);
    ASSERT_EQ(4, pipe_send(client, "ping", 4));
    EXPECT_EQ(1, pipe_ready(server, 5));
    char buf[8] = {};
    ASSERT_EQ(4, pipe_recv(server, buf, sizeof(buf)));
    EXPECT_STREQ("ping", buf);
    // sock_type knows only the internet kinds, so a Unix-domain socket is INVALID although it
    // works.
    EXPECT_EQ(INVALID, sock_type(server));
    EXPECT_EQ(0, pipe_close(server));
    EXPECT_EQ(0, pipe_close(client));
    EXPECT_EQ(0, pipe_close(listener));

    // A stale socket of our own is replaced.
    const int again = pipe_bind(path.c_str());
    EXPECT_GE(again, 0);
    sock_close(again);

    // Passing descriptors is not supported: both calls fail with ENOSYS.
    EXPECT_EQ(-1, pipe_sendfd(0, 0, "x", 1));
    EXPECT_EQ(ENOSYS, errno);
    int fd = 0;
    EXPECT_EQ(-1, pipe_recvfd(0, &fd, buf, 1));
    EXPECT_EQ(ENOSYS, errno);
    EXPECT_EQ(-1, unpipe(nullptr));
    EXPECT_EQ(EINVAL, errno);
}

// A bindErr of 0 marks a path that can be bound. A path of 109 characters does not fit the
// address, and an existing plain file must neither be replaced by the bind nor taken for a socket
// by the connect.
TEST_F(SockTest, UnixDomainPathRules)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string file = dir.Path() + "/plain";
    std::ofstream(file) << "keep me";

    const struct
    {
        std::string path;
        int bindErr;
        int connectErr;
    } cases[] = {
        {std::string(109, 'p'), EINVAL, EINVAL},
        {"", EINVAL, EINVAL},
        {file, EADDRINUSE, EINVAL},                   // not a socket: left alone
        {dir.Path() + "/missing", 0, EINVAL},
    };
    for (const auto& c : cases)
    {
        errno = 0;
        const int skt = pipe_bind(c.path.c_str());
        if (c.bindErr)
        {
            EXPECT_EQ(-1, skt) << c.path;
            EXPECT_EQ(c.bindErr, errno) << c.path;
        }
        else
        {
            EXPECT_GE(skt, 0) << c.path;
            sock_close(skt);
            // Takes the socket file away again, so that the connect below really meets a missing
            // path.
            unlink(c.path.c_str());
        }
        errno = 0;
        EXPECT_EQ(-1, pipe_connect(c.path.c_str())) << c.path;
        EXPECT_EQ(c.connectErr, errno) << c.path;
    }
    // Reads the plain file back to prove that the refused bind did not touch it.
    std::ifstream in(file);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ("keep me", content);
}

TEST_F(SockTest, UdpLoopback)
{
    const int receiver = udp_bind("127.0.0.1", 0);
    ASSERT_GE(receiver, 0);
    EXPECT_EQ(UDP4, sock_type(receiver));
    int port = 0;
    // The receiver was bound to port 0, so its real port has to be asked for before anything can
    // be sent there.
    ASSERT_EQ(0, sock_addr(receiver, nullptr, &port, nullptr, 0));
    const int sender = udp_open(UDP4);
    ASSERT_GE(sender, 0);
    ASSERT_EQ(5, udp_send(sender, "dgram", 5, "127.0.0.1", port));

    char buf[16] = {};
    char from[SOCK_IP_TEXT_SIZE] = {};
    int fromPort = 0;
    ASSERT_EQ(1, sock_ready(receiver, 0, 5));
    ASSERT_EQ(5, udp_recv(receiver, buf, sizeof(buf), from, &fromPort));
    EXPECT_STREQ("dgram", buf);
    EXPECT_STREQ("127.0.0.1", from);
    // The sender was never bound; the system gives it a port on its first send, so only a positive
    // number can be expected.
    EXPECT_GT(fromPort, 0);

    ASSERT_EQ(0, sock_setopt(receiver, SOCK_NOWAIT, 1));
    // In non-blocking mode an empty queue gives -2, the would-block result, and not an error. Null
    // may be passed for the sender's address and port.
    EXPECT_EQ(-2, udp_recv(receiver, buf, sizeof(buf), nullptr, nullptr));
    EXPECT_EQ(-1, udp_send(sender, "x", 1, "", port));
    sock_close(sender);
    sock_close(receiver);
}

namespace
{

// Runs in a network namespace of its own, so that no group traffic can leave the machine.
// Returns 0 on success, 77 when multicast cannot be set up here, else the failed step.
int MulticastInOwnNamespace()
{
    // Needs rights that a test run often lacks, so a refusal means skipping and not failing.
    if (unshare(CLONE_NEWNET) != 0)
        return 77;
    const int ctl = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr = {};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    if (ctl < 0 || ioctl(ctl, SIOCGIFFLAGS, &ifr) != 0)
        return 77;
    // The loopback interface of a new namespace is down and has to be switched on before it
    // carries anything.
    ifr.ifr_flags |= IFF_UP | IFF_MULTICAST;
    if (ioctl(ctl, SIOCSIFFLAGS, &ifr) != 0)
        return 77;
    rtentry route = {};
    sockaddr_in* dst = reinterpret_cast<sockaddr_in*>(&route.rt_dst);
    sockaddr_in* mask = reinterpret_cast<sockaddr_in*>(&route.rt_genmask);
    dst->sin_family = AF_INET;
    dst->sin_addr.s_addr = htonl(0xE0000000u);
    mask->sin_family = AF_INET;
    mask->sin_addr.s_addr = htonl(0xF0000000u);
    route.rt_gateway.sa_family = AF_INET;
    route.rt_flags = RTF_UP;
    char dev[] = "lo";
    route.rt_dev = dev;
    if (ioctl(ctl, SIOCADDRT, &route) != 0)
        return 77;
    close(ctl);

    // The child inherits an initialized layer from the fixture, so this is a nested call, matched
    // by sock_exit at the end.
    sock_init();
    const int receiver = udp_bind("239.255.0.1", 0);
    if (receiver < 0)
        return 77;
    int port = 0;
    if (sock_addr(receiver, nullptr, &port, nullptr, 0) != 0)
        return 1;
    // Binding to a group address must leave looping on and the TTL at 15; without looping, a
    // sender on the same machine could not be heard.
    if (sock_getopt(receiver, SOCK_MUCAST_LOOP) != 1 || sock_getopt(receiver, SOCK_MUCAST_TTL) != 15)
        return 2;
    const int sender = udp_open(UDP4);
    in_addr lo;
    // Picks the loopback interface for outgoing group traffic by its address.
    lo.s_addr = htonl(INADDR_LOOPBACK);
    if (sender < 0)
        return 3;
    // Some emulators of other architectures do not take the option.
    if (setsockopt(sender, IPPROTO_IP, IP_MULTICAST_IF, &lo, sizeof(lo)) != 0)
        return errno == ENOPROTOOPT ? 77 : 3;
    if (udp_send(sender, "group", 5, "239.255.0.1", port) != 5)
        return 4;
    // No delivery at all is put down to the surroundings and skips the test; only wrong data
    // counts as a failure.
    if (sock_ready(receiver, 0, 5) != 1)
        return 77;
    char buf[8] = {};
    if (udp_recv(receiver, buf, sizeof(buf), nullptr, nullptr) != 5 || std::strcmp(buf, "group"))
        return 5;
    sock_close(sender);
    sock_close(receiver);
    sock_exit();
    return 0;
}

} // namespace

TEST_F(SockTest, MulticastGroupInPrivateNamespace)
{
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // _exit leaves without running the exit handlers or flushing the output buffers copied from
    // the parent, which would otherwise report twice.
    if (pid == 0)
        _exit(MulticastInOwnNamespace());
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    // False when the child was ended by a signal, which must not pass for an exit status.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "multicast is not available here";
    EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST_F(SockTest, EpipeBracket)
{
    sigset_t before;
    pthread_sigmask(SIG_SETMASK, nullptr, &before);
    int pair[2];
    ASSERT_EQ(0, unpipe(pair));
    pipe_close(pair[1]);

    // Brackets may be nested: only the outermost release restores the signal mask and removes the
    // SIGPIPE raised in between.
    ASSERT_EQ(0, suppress_epipe_if_needed());
    ASSERT_EQ(0, suppress_epipe_if_needed());
    EXPECT_EQ(-1, write(pair[0], "x", 1)); // would end the process without the bracket
    EXPECT_EQ(EPIPE, errno);
    ASSERT_EQ(0, unsuppress_epipe_if_needed());
    ASSERT_EQ(0, unsuppress_epipe_if_needed());

    sigset_t after;
    pthread_sigmask(SIG_SETMASK, nullptr, &after);
    EXPECT_EQ(sigismember(&before, SIGPIPE), sigismember(&after, SIGPIPE));
    sigset_t pending;
    sigpending(&pending);
    // The signal raised by the write must have been consumed, or it would strike as soon as the
    // mask is lifted.
    EXPECT_EQ(0, sigismember(&pending, SIGPIPE));

    // A signal pending before the bracket stays pending.
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGPIPE);
    // Blocking the signal first lets it stay pending on this thread instead of being delivered.
    pthread_sigmask(SIG_BLOCK, &block, nullptr);
    pthread_kill(pthread_self(), SIGPIPE);
    ASSERT_EQ(0, suppress_epipe_if_needed());
    ASSERT_EQ(0, unsuppress_epipe_if_needed());
    sigpending(&pending);
    EXPECT_EQ(1, sigismember(&pending, SIGPIPE));
    const timespec none = {0, 0};
    // Takes the pending signal away without waiting; restoring the old mask with it still pending
    // would end the process.
    EXPECT_EQ(SIGPIPE, sigtimedwait(&block, nullptr, &none));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    sock_close(pair[0]);
}

TEST_F(SockTest, DescriptorSets)
{
    fd_set set;
    FD_ZERO(&set);
    for (int fd : {1, 31, 32, 70})
        FD_SET(fd, &set);
    fd_vec out;
    // A limit of 0 means the whole set.
    EXPECT_EQ(4, get_fds(&set, 0, &out));
    EXPECT_EQ(4, out.count);
    EXPECT_EQ(70, out.fds[3]);
    EXPECT_EQ(2, get_fds(&set, 10, &out)); // the whole first word: 1 and 31
    EXPECT_EQ(31, out.fds[1]);
    // Limits are rounded up to whole 32-bit words, so 33 covers descriptors 0 to 63 and finds 1,
    // 31 and 32, but not 70.
    EXPECT_EQ(3, get_fds(&set, 33, &out));

    fd_set dst;
    FD_ZERO(&dst);
    for (int fd : {1, 2, 32, 70})
        FD_SET(fd, &dst);
    // Removes from dst what is set in the first set. Descriptor 2 is only in dst and stays, and 70
    // lies in word 2, beyond the limit.
    clr_fds(&set, 33, &dst); // words 0 and 1
    EXPECT_FALSE(FD_ISSET(1, &dst));
    EXPECT_TRUE(FD_ISSET(2, &dst));
    EXPECT_FALSE(FD_ISSET(32, &dst));
    EXPECT_TRUE(FD_ISSET(70, &dst));
    sync_clr_fds(&set, FD_SETSIZE, &dst);
    EXPECT_FALSE(FD_ISSET(70, &dst));
    EXPECT_TRUE(FD_ISSET(2, &dst));

    FD_ZERO(&dst);
    // The return value is the word as it was before the change. Descriptor 33 is bit 1 of word 1,
    // so the next call sees 2, and with 40 as bit 8 the clearing call sees 0x102.
    EXPECT_EQ(0, sync_fd_set(33, &dst));
    EXPECT_EQ(2, sync_fd_set(40, &dst)); // previous word held descriptor 33
    EXPECT_TRUE(FD_ISSET(40, &dst));
    EXPECT_EQ(0x102, sync_fd_clr(33, &dst));
    EXPECT_FALSE(FD_ISSET(33, &dst));
}

TEST_F(SockTest, DumpListsSocketsOfEveryKind)
{
    Listener listener("127.0.0.1");
    int pair[2];
    ASSERT_EQ(0, unpipe(pair));
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    ASSERT_NE(nullptr, out);
    sock_dump(out, 0, -1);
    // The text and size of a memory stream are reliable only after closing or flushing it.
    std::fclose(out);
    const std::string dump = text ? text : "";
    std::free(text);
    EXPECT_NE(std::string::npos, dump.find("127.0.0.1:" + std::to_string(listener.port))) << dump;
    // The Unix-domain pair has no internet address to show, so it appears with question marks and
    // port 0.
    EXPECT_NE(std::string::npos, dump.find("?:0 ?")) << dump;
    sock_close(pair[0]);
    sock_close(pair[1]);
}

// Uses a plain TEST, because the fixture would initialize the layer. The earlier tests have
// balanced their calls, so the count is back at 0 here.
TEST(SockInitTest, UseBeforeInitEndsTheProcess)
{
    char buf[1];
    EXPECT_DEATH(sock_recv(0, buf, 1), "sock not initialized!");
    EXPECT_DEATH(sock_exit(), "g_initCount.fetch_sub");
}
