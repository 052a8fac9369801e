// Socket layer: TCP, UDP, Unix-domain sockets, options, addresses and descriptor sets.
#include "orvextools/sock.h"
#include "orvextools/swatch.h"
#include "net_internal.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace Orvex
{

using NetDetail::ErrnoKeeper;

namespace
{

std::atomic<unsigned> g_initCount{0};

// Byte counts handed to the system are clamped to the largest positive int.
inline size_t ClampCount(unsigned in_count)
{
    return in_count > 0x7FFFFFFEu ? size_t(0x7FFFFFFF) : size_t(in_count);
}

const char* OrNull(const char* in_text)
{
    return in_text ? in_text : "<NULL>";
}

// One IPv4 or IPv6 socket address.
union INxADDR
{
    sockaddr sa;
    sockaddr_in v4;
    sockaddr_in6 v6;
    sockaddr_storage any;
};

socklen_t inx_len(const INxADDR& in_addr)
{
    switch (in_addr.sa.sa_family)
    {
        case AF_INET: return sizeof(sockaddr_in);
        case AF_INET6: return sizeof(sockaddr_in6);
        default:
            ORVEX_TRACE(1, "Unsupported address family %d", int(in_addr.sa.sa_family));
            return 0;
    }
}

int inx_port(const INxADDR& in_addr)
{
    switch (in_addr.sa.sa_family)
    {
        case AF_INET: return ntohs(in_addr.v4.sin_port);
        case AF_INET6: return ntohs(in_addr.v6.sin6_port);
        default: return 0;
    }
}

// Numeric text of an address; false for a family other than IPv4 and IPv6.
bool ai2ip(const INxADDR& in_addr, char* out_ip)
{
    const char* done = nullptr;
    if (in_addr.sa.sa_family == AF_INET)
        done = inet_ntop(AF_INET, &in_addr.v4.sin_addr, out_ip, SOCK_IP_TEXT_SIZE);
    else if (in_addr.sa.sa_family == AF_INET6)
        done = inet_ntop(AF_INET6, &in_addr.v6.sin6_addr, out_ip, SOCK_IP_TEXT_SIZE);
    else
        errno = EAFNOSUPPORT;
    return done != nullptr;
}

bool IsInet(const INxADDR& in_addr)
{
    return in_addr.sa.sa_family == AF_INET || in_addr.sa.sa_family == AF_INET6;
}

// Builds an address record from a numeric text; the result is its length, 0 or less on failure.
int make_addr(const char* in_ip, int in_port, INxADDR& out_addr)
{
    if (in_port < 0 || in_port > 65535)
    {
        ORVEX_TRACE(1, "Invalid port %d", in_port);
        return -1;
    }
    std::memset(&out_addr, 0, sizeof(out_addr));
    errno = 0;
    if (inet_pton(AF_INET, in_ip, &out_addr.v4.sin_addr) == 1)
    {
        out_addr.v4.sin_family = AF_INET;
        out_addr.v4.sin_port = htons(uint16_t(in_port));
        return int(sizeof(sockaddr_in));
    }
    if (inet_pton(AF_INET6, in_ip, &out_addr.v6.sin6_addr) == 1)
    {
        out_addr.v6.sin6_family = AF_INET6;
        out_addr.v6.sin6_port = htons(uint16_t(in_port));
        return int(sizeof(sockaddr_in6));
    }
    if (errno == 0)
        errno = EINVAL;
    return getSockErr();
}

// Resolves the first address of a host into an address record.
int resolve_one(const char* in_host, int in_port, INxADDR& out_addr)
{
    char ip[SOCK_IP_TEXT_SIZE];
    if (host_ips(in_host, in_port, ip, sizeof(ip), 1) != 1 || ip[0] == '\0')
        return -1;
    return make_addr(ip, in_port, out_addr);
}

std::string HexBytes(const void* in_data, size_t in_size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    const unsigned char* p = static_cast<const unsigned char*>(in_data);
    for (size_t i = 0; i < in_size; ++i)
    {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 0xF];
    }
    return out;
}

std::string DescribeAddrInfo(const addrinfo* in_ai)
{
    if (!in_ai)
        return "<NULL>";
    const bool named = in_ai->ai_canonname != nullptr;
    char head[160];
    std::snprintf(head, sizeof(head), "{ Flags=%d Family=%d SockType=%d Protocol=%d AddrLen=%zu Addr=",
                  in_ai->ai_flags, in_ai->ai_family, in_ai->ai_socktype, in_ai->ai_protocol,
                  size_t(in_ai->ai_addrlen));
    std::string out = head;
    out += in_ai->ai_addr ? HexBytes(in_ai->ai_addr, in_ai->ai_addrlen) : std::string("<NULL>");
    out += " CanonName=";
    out += named ? "\"" : "";
    out += named ? in_ai->ai_canonname : "<NULL>";
    out += named ? "\"" : "";
    out += " Next=";
    out += DescribeAddrInfo(in_ai->ai_next);
    out += " }";
    return out;
}

std::string ResolverErrorName(int in_code)
{
    return in_code == EAI_SYSTEM ? std::string(errname(errno)) : std::string(eai_name(in_code));
}

// getaddrinfo with its trace; a resolver code other than a system error is left in errno.
int resolve(const char* in_node, const char* in_service, const addrinfo* in_hints, addrinfo** out_result)
{
    TASSERT(in_node || in_service);
    *out_result = nullptr;
    const int rc = getaddrinfo(in_node, in_service, in_hints, out_result);
    if (rc != 0)
    {
        ORVEX_TRACE(1, "node=%s svc=%s >%d %s", OrNull(in_node), OrNull(in_service), rc,
                    ResolverErrorName(rc).c_str());
        if (rc != EAI_SYSTEM)
            errno = rc;
        *out_result = nullptr;
        return rc;
    }
    if (ORVEX_TRACE_ON(1))
        ORVEX_TRACE(1, "node=%s svc=%s > %s:", OrNull(in_node), OrNull(in_service),
                    DescribeAddrInfo(*out_result).c_str());
    return 0;
}

// --- Option table -------------------------------------------------------------------------
// Each entry: the protocol level (or the fcntl read command) and the option (or flag bit);
// an option of 0 is not implemented.
#define ORVEX_SOCK_OPTIONS(X)                                               \
    X(SOCK_KEEPALIVE, "KEEPALIVE", SOL_SOCKET, SO_KEEPALIVE)                \
    X(SOCK_NODELAY, "NODELAY", IPPROTO_TCP, TCP_NODELAY)                    \
    X(SOCK_CORK, "CORK", IPPROTO_TCP, TCP_CORK)                             \
    X(SOCK_NOWAIT, "NOWAIT", F_GETFL, O_NONBLOCK)                           \
    X(SOCK_EXCLOSE, "EXCLOSE", F_GETFD, FD_CLOEXEC)                         \
    X(SOCK_RCVSIZE, "RCVSIZE", SOL_SOCKET, SO_RCVBUF)                       \
    X(SOCK_SNDSIZE, "SNDSIZE", SOL_SOCKET, SO_SNDBUF)                       \
    X(SOCK_ERRNO, "ERRNO", SOL_SOCKET, SO_ERROR)                            \
    X(SOCK_LINGER, "LINGER", SOL_SOCKET, SO_LINGER)                         \
    X(SOCK_QUACK, "QUACK", IPPROTO_TCP, TCP_QUICKACK)                       \
    X(SOCK_REUSEADDR, "REUSEADDR", SOL_SOCKET, SO_REUSEADDR)                \
    X(SOCK_IPV6ONLY, "IPV6ONLY", IPPROTO_IPV6, IPV6_V6ONLY)                 \
    X(SOCK_MUCAST_LOOP, "MUCAST_LOOP", IPPROTO_IP, IP_MULTICAST_LOOP)       \
    X(SOCK_MUCAST_TTL, "MUCAST_TTL", IPPROTO_IP, IP_MULTICAST_TTL)          \
    X(SOCK_LOOPBACK_FAST_PATH, "LOOPBACK_FAST_PATH", 0, 0)

struct SockOption
{
    const char* name;
    int level;
    int option;
};

const SockOption g_options[] = {
#define ORVEX_SOCK_OPTION_ENTRY(e, text, level, opt) {text, level, opt},
    ORVEX_SOCK_OPTIONS(ORVEX_SOCK_OPTION_ENTRY)
#undef ORVEX_SOCK_OPTION_ENTRY
};

const unsigned g_optionCount = sizeof(g_options) / sizeof(g_options[0]);
static_assert(sizeof(g_options) / sizeof(g_options[0]) == SOCK_LOOPBACK_FAST_PATH + 1,
              "one table entry per SOCK_OPT");

int GetIntOpt(int in_socket, int in_level, int in_option, int& out_value)
{
    out_value = 0;
    socklen_t len = sizeof(out_value);
    return getsockopt(in_socket, in_level, in_option, &out_value, &len);
}

int SetIntOpt(int in_socket, int in_level, int in_option, int in_value)
{
    return setsockopt(in_socket, in_level, in_option, &in_value, sizeof(in_value));
}

int Fcntl(int in_socket, int in_cmd, int in_arg)
{
    int rc;
    do
        rc = fcntl(in_socket, in_cmd, in_arg);
    while (rc < 0 && errno == EINTR);
    return rc;
}

int SetKeepAlive(int in_socket, int in_value)
{
    if (SetIntOpt(in_socket, SOL_SOCKET, SO_KEEPALIVE, in_value != 0))
        return -1;
    if (in_value <= 0)
        return 0;
    int interval = 0;
    int count = 0;
    GetIntOpt(in_socket, IPPROTO_TCP, TCP_KEEPINTVL, interval);
    const bool countRead = GetIntOpt(in_socket, IPPROTO_TCP, TCP_KEEPCNT, count) == 0;
    if (count == 0)
        count = 9;
    if (interval == 0)
        interval = 75;
    // Computed in 64 bits: interval x count may exceed an int for large system values.
    long long idle = (long long)in_value - (long long)interval * count;
    if (idle <= 0)
    {
        interval = in_value / (count + 1);
        idle = interval;
        if (interval == 0)
        {
            idle = 1;
            interval = 1;
            count = in_value - 1;
        }
    }
    const int idleSecs = idle > INT_MAX ? INT_MAX : int(idle);
    int failed = !countRead;
    failed |= SetIntOpt(in_socket, IPPROTO_TCP, TCP_KEEPIDLE, idleSecs) != 0;
    failed |= SetIntOpt(in_socket, IPPROTO_TCP, TCP_KEEPINTVL, interval) != 0;
    failed |= SetIntOpt(in_socket, IPPROTO_TCP, TCP_KEEPCNT, count) != 0;
    ORVEX_TRACE(2, "KEEPALIVE %d => delay=%d count=%d retry=%d", in_value, idleSecs, count, interval);
    return failed ? -1 : 0;
}

int GetKeepAlive(int in_socket, int& out_value)
{
    int on = 0;
    if (GetIntOpt(in_socket, SOL_SOCKET, SO_KEEPALIVE, on))
        return -1;
    out_value = 0;
    if (!on)
        return 0;
    int idle = 0;
    int interval = 0;
    int count = 0;
    if (GetIntOpt(in_socket, IPPROTO_TCP, TCP_KEEPIDLE, idle) ||
        GetIntOpt(in_socket, IPPROTO_TCP, TCP_KEEPINTVL, interval) ||
        GetIntOpt(in_socket, IPPROTO_TCP, TCP_KEEPCNT, count))
        return -1;
    ORVEX_TRACE(1, "KEEPALIVE delay:%d count:%d retry:%d", idle, count, interval);
    const long long total = (long long)idle + (long long)interval * count;
    out_value = total > INT_MAX ? INT_MAX : int(total);
    return 0;
}

// --- Broken-pipe suppression state ---------------------------------------------------------
struct EpipeState
{
    size_t RefCount;
    bool wasPending;
    bool wasBlocked;
};

thread_local EpipeState t_epipe = {0, false, false};

bool SigpipePending()
{
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0)
        return false;
    return sigismember(&pending, SIGPIPE) == 1;
}

// --- Descriptor-set words ------------------------------------------------------------------
typedef uint32_t __attribute__((may_alias)) FdWord;

const int g_fdWords = FD_SETSIZE / 32;

inline FdWord* Words(fd_set* in_set)
{
    return reinterpret_cast<FdWord*>(in_set);
}

inline const FdWord* Words(const fd_set* in_set)
{
    return reinterpret_cast<const FdWord*>(in_set);
}

// Number of 32-bit words covering descriptors 0 to in_nfds - 1; the first word for 0 or less.
int WordCount(int in_nfds)
{
    if (in_nfds <= 0)
        return 1;
    const int words = (in_nfds + 31) / 32;
    return words > g_fdWords ? g_fdWords : words;
}

// Unix-domain address: false (EINVAL) for a path that does not fit.
bool MakeUnixAddr(const char* in_path, sockaddr_un& out_addr, socklen_t& out_len)
{
    if (!in_path)
    {
        errno = EINVAL;
        return false;
    }
    const size_t len = std::strlen(in_path);
    if (len >= sizeof(out_addr.sun_path) + 1 || len == 0)
    {
        errno = EINVAL;
        return false;
    }
    std::memset(&out_addr, 0, sizeof(out_addr));
    out_addr.sun_family = AF_UNIX;
    std::memcpy(out_addr.sun_path, in_path, len);
    const size_t full = offsetof(sockaddr_un, sun_path) + len + 1;
    out_len = socklen_t(full > sizeof(out_addr) ? sizeof(out_addr) : full);
    return true;
}

int NewSocket(int in_family, int in_type, int in_protocol)
{
    const int skt = socket(in_family, in_type | SOCK_CLOEXEC, in_protocol);
    if (skt < 0)
        return -1;
    if (sock_setopt(skt, SOCK_EXCLOSE, 1))
    {
        ErrnoKeeper keep;
        sock_close(skt);
        return -1;
    }
    return skt;
}

// Connects a new socket; with in_nowait a connection in progress counts as connected.
int do_connect(int in_socket, const INxADDR& in_addr, socklen_t in_len, int nowait)
{
    TASSERT(!sock_setopt(in_socket, SOCK_NODELAY, 1));
    TASSERT(!nowait || !sock_setopt(in_socket, SOCK_NOWAIT, 1));
    int rc = connect(in_socket, &in_addr.sa, in_len);
    if (rc != 0 && errno == EINTR)
    {
        // The connection goes on in the background: wait for it and take its outcome.
        do
            rc = sock_ready(in_socket, 1, -1);
        while (rc < 0 && errno == EINTR);
        if (rc > 0)
        {
            int err = 0;
            GetIntOpt(in_socket, SOL_SOCKET, SO_ERROR, err);
            errno = err;
            rc = err ? -1 : 0;
        }
        else
            rc = -1;
    }
    if (rc != 0 && nowait && (errno == EINPROGRESS || errno == EAGAIN))
        rc = 0;
    if (rc != 0)
        ORVEX_TRACE(1, "(() failed: %s", orvex_strerror(errno).c_str());
    return rc;
}

} // namespace

namespace NetDetail
{

void RequireInit()
{
    if (g_initCount.load(std::memory_order_relaxed) == 0)
        TABORT("sock not initialized!");
}

} // namespace NetDetail

using NetDetail::RequireInit;

// --- Lifetime and errors -------------------------------------------------------------------

void sock_init()
{
    TASSERT(g_initCount.fetch_add(1u, std::memory_order_relaxed) != UINT_MAX);
}

void sock_exit()
{
    TASSERT(g_initCount.fetch_sub(1u, std::memory_order_relaxed));
}

int getSockErr()
{
    const int err = errno;
    const int result = err == EAGAIN ? -2 : (err != 0 ? -1 : 0);
    ORVEX_TRACE(4, "err = %d ", result);
    errno = err;
    return result;
}

void sock_error_string(int in_err, char* out_errorString)
{
    TASSERT(out_errorString);
    ErrnoKeeper keep;
    try
    {
        const std::string text = orvex_strerror(in_err);
        orvex_strcpy(out_errorString, SOCK_ERROR_TEXT_SIZE, text.c_str());
    }
    catch (...)
    {
        std::snprintf(out_errorString, SOCK_ERROR_TEXT_SIZE,
                      "Exception occurred while retrieving string for error %d", in_err);
    }
}

void sock_error(char* out_errorString, int* out_err)
{
    const int err = errno;
    if (out_err)
        *out_err = err;
    if (out_errorString)
        sock_error_string(err, out_errorString);
    errno = err;
}

const char* eai_name(int in_code)
{
    return gai_strerror(in_code);
}

const char* sockoptname(unsigned in_opt)
{
    return in_opt < g_optionCount ? g_options[in_opt].name : "invalid sock_opt";
}

const char* sock_typename(SOCK_TYPE in_type)
{
    switch (in_type)
    {
        case UDP4: return "UDP4";
        case UDP6: return "UDP6";
        case TCP4: return "TCP4";
        case TCP6: return "TCP6";
        case INVALID: return "INVALID";
    }
    return "UNKNOWN";
}

// --- Addresses -----------------------------------------------------------------------------

int host_ips(const char* in_host, int in_port, char* out_ips, unsigned in_outSize, unsigned in_maxIps)
{
    if (in_port > 65535 || in_outSize == 0 || !out_ips)
    {
        errno = EINVAL;
        return -1;
    }
    out_ips[0] = '\0';
    if (!in_host || !*in_host)
    {
        errno = 0;
        return 0;
    }

    // Numeric addresses need no resolver.
    unsigned char raw[sizeof(in6_addr)];
    const int families[] = {AF_INET, AF_INET6};
    for (int family : families)
    {
        if (inet_pton(family, in_host, raw) == 1)
        {
            char ip[SOCK_IP_TEXT_SIZE];
            if (!inet_ntop(family, raw, ip, sizeof(ip)) || std::strlen(ip) >= in_outSize)
                return 0;
            std::memcpy(out_ips, ip, std::strlen(ip) + 1);
            errno = 0;
            return 1;
        }
    }

    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    char service[16];
    const char* svc = nullptr;
    if (in_port >= 1)
    {
        std::snprintf(service, sizeof(service), "%d", in_port);
        svc = service;
        hints.ai_flags |= AI_NUMERICSERV;
    }
    addrinfo* result = nullptr;
    int rc = resolve(in_host, svc, &hints, &result);
    if (rc == EAI_SERVICE || rc == EAI_SOCKTYPE)
    {
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_protocol = IPPROTO_UDP;
        rc = resolve(in_host, svc, &hints, &result);
    }
    if (rc != 0)
        return 0;

    unsigned walked = 0;
    size_t used = 0;
    bool overflow = false;
    for (const addrinfo* curr = result; curr && walked < in_maxIps; curr = curr->ai_next, ++walked)
    {
        INxADDR addr;
        std::memset(&addr, 0, sizeof(addr));
        TASSERT(curr->ai_addrlen <= sizeof(addr));
        std::memcpy(&addr, curr->ai_addr, curr->ai_addrlen);
        char ip[SOCK_IP_TEXT_SIZE];
        TASSERT(ai2ip(addr, ip));
        const size_t len = std::strlen(ip);
        const size_t sep = used ? 1 : 0;
        if (!overflow && used + sep + len + 1 <= in_outSize)
        {
            if (sep)
                out_ips[used++] = ' ';
            std::memcpy(out_ips + used, ip, len);
            used += len;
            out_ips[used] = '\0';
            continue;
        }
        if (!overflow)
            ORVEX_TRACE(1, "Output buffer overflow after returning %u IPs", walked);
        overflow = true;
        ORVEX_TRACE(1, "No space to return '%s'", ip);
    }
    out_ips[used] = '\0';
    freeaddrinfo(result);
    errno = overflow ? ENOBUFS : 0;
    ORVEX_TRACE(3, "host=%s port=%d > count=%u ips='%s' ", in_host, in_port, walked, out_ips);
    return int(walked);
}

int is_local(const char* in_ip)
{
    return in_ip && (!std::strcmp(in_ip, "::1") || !std::strcmp(in_ip, "127.0.0.1"));
}

int is_mucast(const char* in_ip)
{
    if (!in_ip)
        return 0;
    INxADDR inx;
    std::memset(&inx, 0, sizeof(inx));
    if (inet_pton(AF_INET, in_ip, &inx.v4.sin_addr) == 1)
    {
        inx.v4.sin_family = AF_INET;
        if ((ntohl(inx.v4.sin_addr.s_addr) & 0xF0000000u) == 0xE0000000u)
            return 1;
    }
    else if (inet_pton(AF_INET6, in_ip, &inx.v6.sin6_addr) == 1)
    {
        // IPv6 groups are the ff00::/8 prefix.
        inx.v6.sin6_family = AF_INET6;
        if (inx.v6.sin6_addr.s6_addr[0] == 0xFF)
            return 1;
    }
    ORVEX_TDUMP(4, &inx, unsigned(sizeof(inx)), "inx");
    return 0;
}

int ip_type(const char* in_text, char* out_ip)
{
    RequireInit();
    const char* ip = in_text;
    TASSERT(ip);
    if (out_ip)
        out_ip[0] = '\0';

    INxADDR addr;
    std::memset(&addr, 0, sizeof(addr));
    int type = IP_NONE;
    errno = 0;
    int rc = inet_pton(AF_INET, in_text, &addr.v4.sin_addr);
    if (rc < 0 && errno != EAFNOSUPPORT)
        ORVEX_TOOLS_THROW(std::runtime_error("inet_pton failed: " + std::string(errname(errno))));
    if (rc == 1)
    {
        addr.v4.sin_family = AF_INET;
        type = IP_V4;
    }
    else
    {
        errno = 0;
        rc = inet_pton(AF_INET6, in_text, &addr.v6.sin6_addr);
        if (rc < 0 && errno != EAFNOSUPPORT)
            ORVEX_TOOLS_THROW(std::runtime_error("inet_pton failed: " + std::string(errname(errno))));
        if (rc == 1)
            addr.v6.sin6_family = AF_INET6;
        else
        {
            addrinfo hints;
            std::memset(&hints, 0, sizeof(hints));
            hints.ai_flags = AI_NUMERICHOST;
            addrinfo* result = nullptr;
            const int code = getaddrinfo(in_text, nullptr, &hints, &result);
            if (code == EAI_MEMORY)
                ORVEX_TOOLS_THROW(std::bad_alloc());
            if (code == EAI_NONAME)
            {
                ORVEX_TRACE(2, "'%s' doesn't represent an IP", in_text);
                errno = code;
                return IP_NONE;
            }
            if (code != 0)
                ORVEX_TOOLS_THROW(
                    std::runtime_error("Orvex::ip_type(): getaddrinfo failed: " + ResolverErrorName(code)));
            const int family = result->ai_family;
            if (family != AF_INET && family != AF_INET6)
            {
                ORVEX_TRACE(1, "'%s' -> unknown family %d", in_text, family);
                freeaddrinfo(result);
                return IP_NONE;
            }
            if (result->ai_addrlen > sizeof(sockaddr_in6))
            {
                const size_t len = result->ai_addrlen;
                freeaddrinfo(result);
                TABORT("out_dest=%p in_src=%p in_sizeToCopy=%zu in_destSize=%zu", static_cast<void*>(&addr),
                       static_cast<void*>(nullptr), len, sizeof(sockaddr_in6));
            }
            std::memcpy(&addr, result->ai_addr, result->ai_addrlen);
            freeaddrinfo(result);
            if (family == AF_INET)
                type = IP_V4;
        }
        if (type == IP_NONE)
        {
            static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
            const unsigned char* bytes = addr.v6.sin6_addr.s6_addr;
            if (!std::memcmp(bytes, mapped, sizeof(mapped)))
            {
                type = IP_BOTH;
                in_addr v4;
                std::memcpy(&v4, bytes + 12, sizeof(v4));
                std::memset(&addr, 0, sizeof(addr));
                addr.v4.sin_family = AF_INET;
                addr.v4.sin_addr = v4;
            }
            else
                type = IP_V6;
        }
    }
    if (out_ip)
    {
        char* out_ipstr = out_ip;
        TASSERT(ai2ip(addr, out_ipstr));
    }
    errno = 0;
    return type;
}

// --- IP ------------------------------------------------------------------------------------

const IP IP::Invalid;

unsigned IP::GetLengthToCopy(const char* in_text)
{
    const void* end = in_text ? std::memchr(in_text, '\0', SOCK_IP_TEXT_SIZE) : nullptr;
    if (!end)
    {
        ORVEX_TRACE(3, "Special case, source address isn't null-terminated or too long.");
        return 0;
    }
    return unsigned(static_cast<const char*>(end) - in_text) + 1;
}

IP IP::FromHostnameOrIP(const char* in_text, bool in_validate, IP_TYPE in_allowed)
{
    IP value;
    const unsigned len = GetLengthToCopy(in_text);
    if (len)
    {
        std::memset(value.m_text, 0, sizeof(value.m_text));
        std::memcpy(value.m_text, in_text, len);
    }
    if (!in_validate)
        return value;
    if (!len)
        ORVEX_TOOLS_THROW(std::runtime_error("Invalid address! Either not null terminated, or too long."));
    if (in_allowed == 0)
        return value;
    if (int(in_allowed) < 0 || int(in_allowed) > 3)
        TABORT("Invalid in_allowedTypes=%d!", int(in_allowed));
    if (in_allowed == IP_BOTH || value.GetType() == in_allowed)
        return value;
    ORVEX_TOOLS_THROW(std::runtime_error("Invalid address for expected type!"));
}

IP IP::FromIP(const char* in_text, bool in_validate, IP_TYPE in_allowed)
{
    return FromHostnameOrIP(in_text, in_validate, in_allowed == 0 ? IP_BOTH : in_allowed);
}

IP_TYPE IP::GetType(IP* out_normalized) const
{
    if (!GetLengthToCopy(m_text))
        return IP_NONE;
    char normalized[SOCK_IP_TEXT_SIZE];
    const int type = ip_type(m_text, out_normalized ? normalized : nullptr);
    if (out_normalized)
    {
        std::memset(out_normalized->m_text, 0, sizeof(out_normalized->m_text));
        std::memcpy(out_normalized->m_text, normalized, std::strlen(normalized) + 1);
    }
    return IP_TYPE(type);
}

const char* IP::GetText() const
{
    return std::memchr(m_text, '\0', sizeof(m_text)) ? m_text : nullptr;
}

bool IP::operator==(const IP& in_other) const
{
    return !std::memcmp(m_text, in_other.m_text, sizeof(m_text));
}

// --- TCP -----------------------------------------------------------------------------------

int sock_connect(const char* in_host, int in_port, int in_nowait)
{
    RequireInit();
    const char nw = in_nowait ? 'y' : 'n';
    ORVEX_TRACE(1, "host=%s port=%d nowait=%c", OrNull(in_host), in_port, nw);
    INxADDR addr;
    const int len = resolve_one(in_host, in_port, addr);
    if (len <= 0)
        return -1;
    const int skt = NewSocket(addr.sa.sa_family, SOCK_STREAM, IPPROTO_TCP);
    if (skt < 0)
        return -1;
    const int rc = do_connect(skt, addr, socklen_t(len), in_nowait);
    ORVEX_TRACE(1, "host=%s port=%d nowait=%c > %d ", OrNull(in_host), in_port, nw, rc);
    if (rc == 0)
        return skt;
    ErrnoKeeper keep;
    sock_close(skt);
    return -1;
}

int sock_connects(const char* in_host, int in_port, int in_timeoutSecs)
{
    RequireInit();
    ORVEX_TRACE(1, "host=%s port=%d timeout=%d", OrNull(in_host), in_port, in_timeoutSecs);
    char list[9999];
    const int count = host_ips(in_host, in_port, list, sizeof(list), 999);
    ORVEX_TRACE(2, "ips[%d]: %s", count, list);
    if (count <= 0 || !list[0])
        return -1;

    swatch_s* watcher = nullptr;
    try
    {
        watcher = swatch_create();
    }
    catch (...)
    {
        watcher = nullptr;
    }
    if (!watcher)
    {
        ORVEX_TRACE(1, "failed to create swatch");
        return -1;
    }

    int lastError = 0;
    size_t pending = 0;
    char* cursor = nullptr;
    for (char* ip = strtok_r(list, " ", &cursor); ip; ip = strtok_r(nullptr, " ", &cursor))
    {
        const int skt = sock_connect(ip, in_port, 1);
        if (skt < 0)
        {
            lastError = errno;
            continue;
        }
        // A socket the watcher could not register (out of resources) is given up, not armed.
        if (swatch_add_rc(watcher, skt, false) != 0)
        {
            lastError = errno;
            sock_close(skt);
            continue;
        }
        swatch_need(watcher, skt, SWATCH_WRITE);
        ++pending;
    }
    if (!pending)
    {
        swatch_destroy(watcher);
        errno = lastError ? lastError : ECONNREFUSED;
        return -1;
    }

    // A socket that becomes writable has either connected or failed: only one without a
    // pending error is taken; failed ones are dropped and the others are waited for.
    using Clock = std::chrono::steady_clock;
    const int secs = in_timeoutSecs == 0 ? 1 : in_timeoutSecs;
    const bool forever = secs < 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(forever ? 0 : secs);
    int chosen = -1;
    bool waitFailed = false;
    std::vector<int> ready;
    std::vector<int> writy;
    std::vector<sw_errors> errors;
    while (pending && chosen < 0)
    {
        int waitMs = -1;
        if (!forever)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                break;
            waitMs = left > INT_MAX ? INT_MAX : int(left);
        }
        errors.clear();
        const int n = swatch_get_ms(watcher, waitMs, ready, writy, &errors);
        if (n < 0)
        {
            waitFailed = true;
            break;
        }
        // Only error or hang-up bits: the attempt failed.
        for (const sw_errors& e : errors)
        {
            int err = 0;
            GetIntOpt(e.skt, SOL_SOCKET, SO_ERROR, err);
            lastError = err ? err : ECONNRESET;
            swatch_del(watcher, e.skt);
            sock_close(e.skt);
            --pending;
        }
        for (int skt : writy)
        {
            int err = 0;
            if (GetIntOpt(skt, SOL_SOCKET, SO_ERROR, err) != 0)
                err = errno ? errno : EIO;
            if (err == 0)
            {
                chosen = skt;
                break;
            }
            lastError = err;
            swatch_del(watcher, skt);
            sock_close(skt);
            --pending;
        }
    }

    if (chosen >= 0)
    {
        sock_setopt(chosen, SOCK_NOWAIT, 0);
        swatch_del(watcher, chosen);
    }
    {
        ErrnoKeeper keep;
        std::vector<int> rest;
        swatch_socks(watcher, rest);
        for (int skt : rest)
            sock_close(skt);
        swatch_destroy(watcher);
    }
    if (chosen < 0 && !waitFailed)
        errno = pending ? ETIMEDOUT : (lastError ? lastError : ECONNREFUSED);
    ORVEX_TRACE(1, "host=%s port=%d timeout=%d > %d:", OrNull(in_host), in_port, in_timeoutSecs, chosen);
    return chosen;
}

int sock_bind(const char* in_host, int in_port, bool in_reuse)
{
    RequireInit();
    ORVEX_TRACE(2, "host=%s port=%d", OrNull(in_host), in_port);
    INxADDR addr;
    const int len = resolve_one(in_host, in_port, addr);
    if (len <= 0)
        return -1;
    const int skt = NewSocket(addr.sa.sa_family, SOCK_STREAM, IPPROTO_TCP);
    if (skt < 0)
        return -1;
    bool ok = true;
    if (addr.sa.sa_family == AF_INET6)
        ok = sock_setopt(skt, SOCK_IPV6ONLY, 0) == 0;
    if (ok && in_reuse)
        ok = sock_setopt(skt, SOCK_REUSEADDR, 1) == 0;
    if (ok && bind(skt, &addr.sa, socklen_t(len)) != 0)
    {
        ORVEX_TRACE(1, "bind() failed: %s", orvex_strerror(errno).c_str());
        ok = false;
    }
    if (ok && listen(skt, 128) != 0)
    {
        ORVEX_TRACE(1, "listen() failed: %s", orvex_strerror(errno).c_str());
        ok = false;
    }
    if (!ok)
    {
        ErrnoKeeper keep;
        sock_close(skt);
        return -1;
    }
    int port = in_port;
    if (port == 0)
        sock_addr(skt, nullptr, &port, nullptr, 0);
    ORVEX_TRACE(1, "host=%s port=%d > skt = % d", OrNull(in_host), port, skt);
    return skt;
}

int sock_accept(int in_listener)
{
    RequireInit();
    int skt;
    do
        skt = accept4(in_listener, nullptr, nullptr, SOCK_CLOEXEC);
    while (skt < 0 && errno == EINTR);
    ORVEX_TRACE(3, "accept:%d", skt);
    if (skt < 0)
    {
        ORVEX_TRACE(1, "accept() failed: %s", orvex_strerror(errno).c_str());
        return getSockErr();
    }
    sock_setopt(skt, SOCK_NODELAY, 1);
    if (sock_setopt(skt, SOCK_EXCLOSE, 1))
    {
        ErrnoKeeper keep;
        sock_close(skt);
        return getSockErr();
    }
    errno = 0;
    ORVEX_TRACE(1, "asock=%d > skt=%d ", in_listener, skt);
    return skt;
}

void sock_close(int in_socket)
{
    if (in_socket == -1)
        return;
    RequireInit();
    if (close(in_socket) != 0)
        ORVEX_TRACE(1, "close(%d) failed:", in_socket);
}

// --- Data and readiness --------------------------------------------------------------------

int sock_recv(int in_socket, void* out_buf, unsigned in_size)
{
    RequireInit();
    ssize_t n;
    do
        n = recv(in_socket, out_buf, ClampCount(in_size), 0);
    while (n < 0 && errno == EINTR);
    return n < 0 ? getSockErr() : int(n);
}

int sock_send(int in_socket, const void* in_buf, unsigned in_len)
{
    RequireInit();
    ssize_t n;
    do
        n = send(in_socket, in_buf, ClampCount(in_len), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n < 0 ? getSockErr() : int(n);
}

int sock_peek(int in_socket, void* out_buf, unsigned in_size, int in_nowait)
{
    RequireInit();
    ORVEX_TRACE(3, "skt=%d size=%u nowait=%c", in_socket, in_size, in_nowait ? 'y' : 'n');
    if (sock_getopt(in_socket, SOCK_NOWAIT) == 0 && sock_ready(in_socket, 0, 0) == 0)
        return 0;
    ssize_t n;
    do
        n = recv(in_socket, out_buf, ClampCount(in_size), MSG_PEEK);
    while (n < 0 && errno == EINTR);
    return n < 0 ? getSockErr() : int(n);
}

int sock_ready(int in_socket, int in_write, int in_waitSecs)
{
    RequireInit();
    pollfd pfd;
    pfd.fd = in_socket;
    pfd.events = short(in_write ? POLLOUT : POLLIN);
    pfd.revents = 0;
    const int timeoutMs = in_waitSecs < 0 ? -1 : (in_waitSecs > INT_MAX / 1000 ? INT_MAX : in_waitSecs * 1000);
    int rc;
    do
        rc = poll(&pfd, 1, timeoutMs);
    while (rc < 0 && errno == EINTR);
    if (rc > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)))
        ORVEX_TRACE(2, "skt=%d revents=0x%X", in_socket, unsigned(pfd.revents));
    return rc;
}

int sock_flush(int in_socket)
{
    RequireInit();
    const int cork = sock_getopt(in_socket, SOCK_CORK);
    if (cork <= 0)
        return cork;
    sock_setopt(in_socket, SOCK_CORK, 0);
    return sock_setopt(in_socket, SOCK_CORK, 1);
}

// --- Options -------------------------------------------------------------------------------

int sock_getopt(int in_socket, SOCK_OPT in_opt)
{
    RequireInit();
    if (in_socket == -1 || unsigned(in_opt) >= g_optionCount)
    {
        errno = EINVAL;
        return getSockErr();
    }
    const SockOption& entry = g_options[in_opt];
    int value = 0;
    int rc = 0;
    switch (in_opt)
    {
        case SOCK_LOOPBACK_FAST_PATH:
            return 0;
        case SOCK_KEEPALIVE:
            rc = GetKeepAlive(in_socket, value);
            break;
        case SOCK_NOWAIT:
        case SOCK_EXCLOSE:
        {
            const int flags = Fcntl(in_socket, entry.level, 0);
            if (flags < 0)
                return getSockErr();
            return (flags & entry.option) ? 1 : 0;
        }
        case SOCK_LINGER:
        {
            linger lg;
            std::memset(&lg, 0, sizeof(lg));
            socklen_t len = sizeof(lg);
            rc = getsockopt(in_socket, entry.level, entry.option, &lg, &len);
            value = lg.l_onoff ? lg.l_linger : 0;
            break;
        }
        default:
            rc = GetIntOpt(in_socket, entry.level, entry.option, value);
            break;
    }
    return rc ? getSockErr() : value;
}

int sock_setopt(int in_socket, SOCK_OPT in_opt, int in_value)
{
    RequireInit();
    if (unsigned(in_opt) >= g_optionCount ||
        ((in_opt == SOCK_MUCAST_LOOP || in_opt == SOCK_MUCAST_TTL) && (in_value < 0 || in_value > 255)))
    {
        errno = EINVAL;
        return getSockErr();
    }
    const SockOption& entry = g_options[in_opt];
    int rc = 0;
    switch (in_opt)
    {
        case SOCK_LOOPBACK_FAST_PATH:
            return 0;
        case SOCK_KEEPALIVE:
            rc = SetKeepAlive(in_socket, in_value);
            break;
        case SOCK_NOWAIT:
        case SOCK_EXCLOSE:
        {
            const int flags = Fcntl(in_socket, entry.level, 0);
            if (flags < 0)
                return getSockErr();
            const int wanted = in_value ? (flags | entry.option) : (flags & ~entry.option);
            rc = wanted == flags ? 0 : Fcntl(in_socket, entry.level == F_GETFL ? F_SETFL : F_SETFD, wanted);
            if (rc > 0)
                rc = 0;
            break;
        }
        case SOCK_LINGER:
        {
            linger lg;
            lg.l_onoff = in_value > 0;
            lg.l_linger = in_value > 0 ? in_value : 0;
            rc = setsockopt(in_socket, entry.level, entry.option, &lg, sizeof(lg));
            break;
        }
        case SOCK_MUCAST_LOOP:
        case SOCK_MUCAST_TTL:
        {
            const unsigned char byte = static_cast<unsigned char>(in_value);
            rc = setsockopt(in_socket, entry.level, entry.option, &byte, sizeof(byte));
            break;
        }
        default:
            rc = SetIntOpt(in_socket, entry.level, entry.option, in_value);
            break;
    }
    return rc ? getSockErr() : 0;
}

// --- Introspection -------------------------------------------------------------------------

namespace
{

// The numeric text and port of a socket's local or peer address; -1 (EAFNOSUPPORT for a
// socket that is not IPv4 or IPv6) when they cannot be had.
int EndPoint(int in_socket, bool in_peer, INxADDR& out_addr, char* out_ipstr, int* out_port)
{
    std::memset(&out_addr, 0, sizeof(out_addr));
    socklen_t len = sizeof(out_addr);
    const int rc = in_peer ? getpeername(in_socket, &out_addr.sa, &len) : getsockname(in_socket, &out_addr.sa, &len);
    if (rc != 0)
        return -1;
    if (!IsInet(out_addr))
    {
        errno = EAFNOSUPPORT;
        return -1;
    }
    const INxADDR* xp = &out_addr;
    TASSERT(ai2ip(*xp, out_ipstr));
    if (out_port)
        *out_port = inx_port(out_addr);
    return 0;
}

void CopyName(const char* in_name, char* out_name, int in_nameSize)
{
    const size_t len = std::strlen(in_name);
    if (len < size_t(in_nameSize))
    {
        std::memcpy(out_name, in_name, len + 1);
        return;
    }
    std::memcpy(out_name, in_name, size_t(in_nameSize) - 1);
    out_name[in_nameSize - 1] = '\0';
    errno = ENAMETOOLONG;
}

} // namespace

int sock_addr(int in_socket, char* out_ip, int* out_port, char* out_name, int in_nameSize)
{
    RequireInit();
    const int size = in_nameSize;
    TASSERT(size >= 0);
    const bool wantName = out_name && size > 0;
    char local[SOCK_IP_TEXT_SIZE];
    char* ip = out_ip ? out_ip : local;
    INxADDR addr;
    int port = 0;
    if (EndPoint(in_socket, false, addr, ip, &port) != 0)
        return -1;
    if (out_port)
        *out_port = port;
    ORVEX_TRACE(1, "ip=%s port=%d", ip, port);
    if (!wantName)
        return 0;

    if (!std::strcmp(ip, "::") || !std::strcmp(ip, "0.0.0.0"))
    {
        char host[1024];
        if (gethostname(host, sizeof(host) - 1) != 0)
        {
            ORVEX_TRACE(1, "gethostname(%p, %zu) failed:", static_cast<void*>(host), sizeof(host) - 1);
            return -1;
        }
        host[sizeof(host) - 1] = '\0';
        ORVEX_TRACE(2, "hostname=\"%s\"", host);
        addrinfo hints;
        std::memset(&hints, 0, sizeof(hints));
        hints.ai_flags = AI_PASSIVE | AI_CANONNAME;
        addrinfo* result = nullptr;
        if (resolve(host, nullptr, &hints, &result) != 0 || !result)
            return -1;
        INxADDR first;
        std::memset(&first, 0, sizeof(first));
        const bool fits = result->ai_addrlen <= sizeof(first);
        if (fits)
            std::memcpy(&first, result->ai_addr, result->ai_addrlen);
        if (!fits || !IsInet(first) || !ai2ip(first, ip))
        {
            freeaddrinfo(result);
            errno = EAFNOSUPPORT;
            return -1;
        }
        CopyName(result->ai_canonname ? result->ai_canonname : "", out_name, size);
        freeaddrinfo(result);
    }
    else
    {
        const int rc = getnameinfo(&addr.sa, inx_len(addr), out_name, socklen_t(size), nullptr, 0, 0);
        ORVEX_TRACE(2, "getnameinfo(%s) > %d", ip, rc);
        if (rc != 0)
        {
            if (rc != EAI_SYSTEM)
                errno = rc;
            return -1;
        }
    }
    ORVEX_TRACE(2, "< skt=%d > ip=%s port=%d name=%s > %d ", in_socket, ip, port, out_name, 0);
    return 0;
}

int sock_peer(int in_socket, char* out_ip, int* out_port, char* out_name, int in_nameSize)
{
    RequireInit();
    const int size = in_nameSize;
    TASSERT(size >= 0);
    char local[SOCK_IP_TEXT_SIZE];
    char* ip = out_ip ? out_ip : local;
    INxADDR addr;
    if (EndPoint(in_socket, true, addr, ip, out_port) != 0)
        return getSockErr();
    if (out_name && size > 0)
    {
        const int rc = getnameinfo(&addr.sa, inx_len(addr), out_name, socklen_t(size), nullptr, 0,
                                   NI_NAMEREQD | NI_NOFQDN);
        if (rc != 0)
        {
            if (rc != EAI_SYSTEM)
                errno = rc;
            return getSockErr();
        }
    }
    return 0;
}

SOCK_TYPE sock_type(int in_socket)
{
    RequireInit();
    if (in_socket == -1)
        return INVALID;
    int type = 0;
    int domain = 0;
    if (GetIntOpt(in_socket, SOL_SOCKET, SO_TYPE, type) || GetIntOpt(in_socket, SOL_SOCKET, SO_DOMAIN, domain))
        return INVALID;
    if (domain != AF_INET && domain != AF_INET6)
        return INVALID;
    if (type == SOCK_STREAM)
        return domain == AF_INET ? TCP4 : TCP6;
    if (type == SOCK_DGRAM)
        return domain == AF_INET ? UDP4 : UDP6;
    return INVALID;
}

void sock_dump(FILE* in_out, int in_first, int in_last)
{
    RequireInit();
    FILE* out = in_out ? in_out : stderr;
    int last = in_last;
    if (last == -1)
    {
        const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
        {
            std::fputs("sock_dump(): Failed to create socket\n", out);
            return;
        }
        last = probe;
        close(probe);
    }
    for (int fd = in_first < 0 ? 0 : in_first; fd <= last; ++fd)
    {
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        std::fprintf(out, "%3u: ", unsigned(fd));
        char ip[SOCK_IP_TEXT_SIZE];
        char name[999];
        int port = 0;
        const bool sides[] = {false, true};
        for (bool peer : sides)
        {
            std::strcpy(ip, "?");
            std::strcpy(name, "?");
            port = 0;
            const int rc = peer ? sock_peer(fd, ip, &port, name, sizeof(name))
                                : sock_addr(fd, ip, &port, name, sizeof(name));
            if (rc != 0 && !name[0])
                std::strcpy(name, "?");
            if (!ip[0])
                std::strcpy(ip, "?");
            std::fprintf(out, peer ? "> %s:%d %s" : "%s:%d %s >", ip, port, name);
        }
        std::fputc('\n', out);
    }
}

// --- Unix-domain stream sockets --------------------------------------------------------------

int pipe_bind(const char* in_path)
{
    RequireInit();
    sockaddr_un addr;
    socklen_t len = 0;
    if (!MakeUnixAddr(in_path, addr, len))
    {
        ORVEX_TRACE(1, "< path=%s > %d ", OrNull(in_path), -1);
        return getSockErr();
    }
    // Only a stale socket of our own is removed; anything else at the path is left alone.
    struct stat st;
    if (lstat(in_path, &st) == 0)
    {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid())
        {
            errno = EADDRINUSE;
            ORVEX_TRACE(1, "< path=%s > %d ", in_path, -1);
            return getSockErr();
        }
        if (unlink(in_path) != 0 && errno != ENOENT)
        {
            ORVEX_TRACE(1, "< path=%s > %d ", in_path, -1);
            return getSockErr();
        }
    }
    else if (errno != ENOENT)
    {
        ORVEX_TRACE(1, "< path=%s > %d ", in_path, -1);
        return getSockErr();
    }
    int skt = NewSocket(AF_UNIX, SOCK_STREAM, 0);
    if (skt >= 0 && (sock_setopt(skt, SOCK_REUSEADDR, 1) || bind(skt, reinterpret_cast<sockaddr*>(&addr), len) ||
                     listen(skt, 128)))
    {
        ErrnoKeeper keep;
        sock_close(skt);
        skt = -1;
    }
    ORVEX_TRACE(1, "< path=%s > %d ", in_path, skt);
    return skt < 0 ? getSockErr() : skt;
}

int pipe_connect(const char* in_path)
{
    RequireInit();
    sockaddr_un addr;
    socklen_t len = 0;
    if (!MakeUnixAddr(in_path, addr, len))
        return getSockErr();
    struct stat st;
    if (stat(in_path, &st) != 0 || !S_ISSOCK(st.st_mode))
    {
        errno = EINVAL;
        return getSockErr();
    }
    const int skt = NewSocket(AF_UNIX, SOCK_STREAM, 0);
    if (skt < 0)
        return getSockErr();
    int rc;
    do
        rc = connect(skt, reinterpret_cast<sockaddr*>(&addr), len);
    while (rc != 0 && errno == EINTR);
    if (rc == 0 || errno == EAGAIN)
        return skt;
    {
        ErrnoKeeper keep;
        sock_close(skt);
    }
    return getSockErr();
}

int pipe_accept(int in_listener)
{
    return sock_accept(in_listener);
}

int pipe_close(int in_socket)
{
    return close(in_socket);
}

int pipe_ready(int in_socket, int in_waitSecs)
{
    return sock_ready(in_socket, 0, in_waitSecs);
}

int pipe_recv(int in_socket, void* out_buf, unsigned in_size)
{
    return sock_recv(in_socket, out_buf, in_size);
}

int pipe_send(int in_socket, const void* in_buf, unsigned in_len)
{
    return sock_send(in_socket, in_buf, in_len);
}

int pipe_recvfd(int, int*, void*, unsigned)
{
    errno = ENOSYS;
    return -1;
}

int pipe_sendfd(int, int, const void*, unsigned)
{
    errno = ENOSYS;
    return -1;
}

int unpipe(int* out_fds)
{
    RequireInit();
    if (!out_fds)
    {
        errno = EINVAL;
        return -1;
    }
    out_fds[0] = -1;
    out_fds[1] = -1;
    int pair[2] = {-1, -1};
    int rc = socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
    if (rc == 0 && (sock_setopt(pair[0], SOCK_EXCLOSE, 1) || sock_setopt(pair[1], SOCK_EXCLOSE, 1)))
    {
        ErrnoKeeper keep;
        sock_close(pair[0]);
        sock_close(pair[1]);
        rc = -1;
    }
    if (rc == 0)
    {
        out_fds[0] = pair[0];
        out_fds[1] = pair[1];
    }
    else
        rc = -1;
    ORVEX_TRACE(1, "> %d pair=(%d,%d) ", rc, out_fds[0], out_fds[1]);
    return rc;
}

// --- UDP -----------------------------------------------------------------------------------

int udp_open(SOCK_TYPE type)
{
    RequireInit();
    TASSERT(type == UDP4 || type == UDP6);
    return NewSocket(type == UDP4 ? AF_INET : AF_INET6, SOCK_DGRAM, IPPROTO_UDP);
}

int udp_bind(const char* in_host, int in_port)
{
    RequireInit();
    INxADDR addr;
    const int len = resolve_one(in_host, in_port, addr);
    int usock = -1;
    if (len > 0)
        usock = udp_open(addr.sa.sa_family == AF_INET ? UDP4 : UDP6);
    if (usock >= 0)
    {
        bool ok = sock_setopt(usock, SOCK_REUSEADDR, 1) == 0 && bind(usock, &addr.sa, socklen_t(len)) == 0;
        if (ok && addr.sa.sa_family == AF_INET && (ntohl(addr.v4.sin_addr.s_addr) & 0xF0000000u) == 0xE0000000u)
        {
            ip_mreq group;
            std::memset(&group, 0, sizeof(group));
            group.imr_multiaddr = addr.v4.sin_addr;
            group.imr_interface.s_addr = htonl(INADDR_ANY);
            if (setsockopt(usock, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof(group)) != 0)
            {
                ORVEX_TRACE(1, "setsockopt(usock, IPPROTO_IP, IP_ADD_MEMBERSHIP) failed :");
                ok = false;
            }
            ok = ok && sock_setopt(usock, SOCK_MUCAST_LOOP, 1) == 0 && sock_setopt(usock, SOCK_MUCAST_TTL, 15) == 0;
        }
        else if (ok && addr.sa.sa_family == AF_INET6 && addr.v6.sin6_addr.s6_addr[0] == 0xFF)
        {
            ipv6_mreq group;
            std::memset(&group, 0, sizeof(group));
            group.ipv6mr_multiaddr = addr.v6.sin6_addr;
            group.ipv6mr_interface = 0;
            if (setsockopt(usock, IPPROTO_IPV6, IPV6_JOIN_GROUP, &group, sizeof(group)) != 0)
            {
                ORVEX_TRACE(1, "setsockopt(usock, IPPROTO_IPV6, IPV6_JOIN_GROUP) failed :");
                ok = false;
            }
        }
        if (!ok)
        {
            ErrnoKeeper keep;
            sock_close(usock);
            usock = -1;
        }
    }
    ORVEX_TRACE(2, "%s %d -> %d:", OrNull(in_host), in_port, usock);
    return usock;
}

int udp_recv(int in_socket, void* out_buf, unsigned in_size, char* out_ip, int* out_port)
{
    RequireInit();
    const int flags = sock_getopt(in_socket, SOCK_NOWAIT) > 0 ? MSG_DONTWAIT : 0;
    INxADDR from;
    std::memset(&from, 0, sizeof(from));
    socklen_t len;
    ssize_t n;
    do
    {
        len = sizeof(from);
        n = recvfrom(in_socket, out_buf, ClampCount(in_size), flags, &from.sa, &len);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return getSockErr();
    if (out_ip)
    {
        out_ip[0] = '\0';
        if (IsInet(from))
            ai2ip(from, out_ip);
    }
    if (out_port)
        *out_port = inx_port(from);
    return int(n);
}

int udp_send(int in_socket, const void* in_buf, unsigned in_len, const char* in_host, int in_port)
{
    RequireInit();
    INxADDR to;
    const int len = resolve_one(in_host, in_port, to);
    if (len <= 0)
        return -1;
    ssize_t n;
    do
        n = sendto(in_socket, in_buf, ClampCount(in_len), MSG_NOSIGNAL, &to.sa, socklen_t(len));
    while (n < 0 && errno == EINTR);
    return n < 0 ? getSockErr() : int(n);
}

// --- Broken-pipe suppression -----------------------------------------------------------------

int suppress_epipe_if_needed()
{
    EpipeState* state = &t_epipe;
    ORVEX_TRACE(3, "count=%zu", state->RefCount);
    if (state->RefCount == 0)
    {
        state->wasPending = SigpipePending();
        state->wasBlocked = false;
        if (!state->wasPending)
        {
            sigset_t block;
            sigset_t old;
            sigemptyset(&block);
            sigemptyset(&old);
            sigaddset(&block, SIGPIPE);
            const int rc = pthread_sigmask(SIG_BLOCK, &block, &old);
            if (rc != 0)
            {
                errno = rc;
                ORVEX_TRACE(1, "pthread_sigmask(SIG_BLOCK) failed:");
                return 1;
            }
            state->wasBlocked = sigismember(&old, SIGPIPE) == 1;
        }
    }
    TASSERT(++state->RefCount);
    return 0;
}

int unsuppress_epipe_if_needed()
{
    EpipeState* state = &t_epipe;
    TASSERT(state->RefCount);
    if (state->RefCount == 1 && !state->wasPending)
    {
        if (SigpipePending())
        {
            // Consume the signal raised inside the bracket; no waiting if it went elsewhere.
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGPIPE);
            const timespec none = {0, 0};
            int sig;
            do
                sig = sigtimedwait(&set, nullptr, &none);
            while (sig < 0 && errno == EINTR);
            if (sig < 0 && errno != EAGAIN)
            {
                ORVEX_TRACE(1, "sigwait() failed:");
                return 1;
            }
            if (sig >= 0 && sig != SIGPIPE)
                TABORT("Expected SIGPIPE, got %d", sig);
        }
        if (!state->wasBlocked)
        {
            sigset_t unblock;
            sigemptyset(&unblock);
            sigaddset(&unblock, SIGPIPE);
            pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
        }
    }
    --state->RefCount;
    return 0;
}

// --- Descriptor sets -----------------------------------------------------------------------

int get_fds(const fd_set* fds, int in_nfds, fd_vec* fdv)
{
    TASSERT(fds && fdv);
    const int words = in_nfds <= 0 ? g_fdWords : WordCount(in_nfds);
    const FdWord* w = Words(fds);
    int count = 0;
    for (int i = 0; i < words; ++i)
    {
        uint32_t bits = w[i];
        while (bits)
        {
            const int bit = __builtin_ctz(bits);
            fdv->fds[count++] = i * 32 + bit;
            bits &= bits - 1;
        }
    }
    fdv->count = count;
    return count;
}

void clr_fds(const fd_set* src, int in_nfds, fd_set* dst)
{
    TASSERT(src && dst);
    const int words = WordCount(in_nfds);
    const FdWord* s = Words(src);
    FdWord* d = Words(dst);
    for (int i = 0; i < words; ++i)
        d[i] &= ~s[i];
}

void sync_clr_fds(const fd_set* src, int in_nfds, fd_set* dst)
{
    TASSERT(src && dst);
    const int words = WordCount(in_nfds);
    const FdWord* s = Words(src);
    FdWord* d = Words(dst);
    for (int i = 0; i < words; ++i)
    {
        const uint32_t mask = __atomic_load_n(&s[i], __ATOMIC_RELAXED);
        uint32_t old = __atomic_load_n(&d[i], __ATOMIC_RELAXED);
        while (!__atomic_compare_exchange_n(&d[i], &old, old & ~mask, false, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED))
        {
        }
    }
    for (int i = 0; i < words; ++i)
        if (s[i] & d[i])
            TABORT("Assertion failed: %s", "!(src->fds_bits[i] & dst->fds_bits[i])");
}

namespace
{

int SyncFdChange(int in_fd, fd_set* io_set, bool in_add)
{
    TASSERT(io_set && in_fd >= 0 && in_fd < FD_SETSIZE);
    FdWord* word = Words(io_set) + in_fd / 32;
    const uint32_t bit = uint32_t(1) << (in_fd % 32);
    uint32_t old = __atomic_load_n(word, __ATOMIC_RELAXED);
    while (!__atomic_compare_exchange_n(word, &old, in_add ? (old | bit) : (old & ~bit), false, __ATOMIC_ACQ_REL,
                                        __ATOMIC_RELAXED))
    {
    }
    return int(old);
}

} // namespace

int sync_fd_set(int in_fd, fd_set* io_set)
{
    return SyncFdChange(in_fd, io_set, true);
}

int sync_fd_clr(int in_fd, fd_set* io_set)
{
    return SyncFdChange(in_fd, io_set, false);
}

} // namespace Orvex
