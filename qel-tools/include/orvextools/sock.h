// Socket layer of the runtime toolkit: TCP over IPv4 and IPv6, UDP with IPv4 multicast groups,
// Unix-domain stream sockets, socket options, address helpers and descriptor-set helpers.
//
// Sockets are plain int descriptors (-1 is invalid). Failures are reported through the result
// (see getSockErr) and errno. Every operation that creates, uses or inspects a socket needs the
// layer to be initialised with sock_init.
#ifndef ORVEXTOOLS_SOCK_H
#define ORVEXTOOLS_SOCK_H

#include <cstdio>
#include <sys/select.h>

namespace Orvex
{

// The size of a buffer for one numeric address text, terminator included (the IPv6 maximum).
enum : unsigned { SOCK_IP_TEXT_SIZE = 46 };

// The size of a buffer for sock_error_string.
enum : unsigned { SOCK_ERROR_TEXT_SIZE = 512 };

enum SOCK_TYPE : int
{
    INVALID = -1,
    UDP4 = 0,
    UDP6 = 1,
    TCP4 = 2,
    TCP6 = 3
};

enum SOCK_OPT : unsigned
{
    SOCK_KEEPALIVE = 0,
    SOCK_NODELAY,
    SOCK_CORK,
    SOCK_NOWAIT,
    SOCK_EXCLOSE,
    SOCK_RCVSIZE,
    SOCK_SNDSIZE,
    SOCK_ERRNO,
    SOCK_LINGER,
    SOCK_QUACK,
    SOCK_REUSEADDR,
    SOCK_IPV6ONLY,
    SOCK_MUCAST_LOOP,
    SOCK_MUCAST_TTL,
    SOCK_LOOPBACK_FAST_PATH
};

// Bit set of address families: an IPv4-mapped IPv6 address is IP_BOTH.
enum IP_TYPE : int
{
    IP_NONE = 0,
    IP_V4 = 1,
    IP_V6 = 2,
    IP_BOTH = 3
};

// One address as text in a fixed array. A text that does not fit is stored as IP::Invalid.
class IP
{
public:
    static const IP Invalid;

    // Builds a value from a host name or numeric address. With in_validate the value must be
    // terminated and of an allowed family (0 allows anything; IP_BOTH allows host names too);
    // otherwise std::runtime_error is thrown.
    static IP FromHostnameOrIP(const char* in_text, bool in_validate, IP_TYPE in_allowed);

    // As FromHostnameOrIP, with an in_allowed of 0 taken as IP_BOTH.
    static IP FromIP(const char* in_text, bool in_validate, IP_TYPE in_allowed);

    // The family of the stored text (ip_type); the normalised address goes into out_normalized.
    IP_TYPE GetType(IP* out_normalized = nullptr) const;

    // The stored text, or null when the value is not terminated (IP::Invalid).
    const char* GetText() const;

    // The raw stored bytes (SOCK_IP_TEXT_SIZE of them).
    const unsigned char* GetBytes() const { return reinterpret_cast<const unsigned char*>(m_text); }

    bool operator==(const IP& in_other) const;
    bool operator!=(const IP& in_other) const { return !(*this == in_other); }

private:
    constexpr IP() : m_text{}
    {
        for (char& c : m_text)
            c = char(0xCD);
    }

    // Length to copy including the terminator, or 0 when there is none within the array.
    static unsigned GetLengthToCopy(const char* in_text);

    char m_text[SOCK_IP_TEXT_SIZE];
};

// A counted list of descriptors as filled by get_fds.
struct fd_vec
{
    int count;
    int fds[FD_SETSIZE];
};

// Lifetime and errors.
void sock_init();
void sock_exit();
int getSockErr();
void sock_error_string(int in_err, char* out_errorString);
void sock_error(char* out_errorString, int* out_err);
const char* eai_name(int in_code);
const char* sockoptname(unsigned in_opt);
const char* sock_typename(SOCK_TYPE in_type);

// Addresses.
int host_ips(const char* in_host, int in_port, char* out_ips, unsigned in_outSize, unsigned in_maxIps);
int is_local(const char* in_ip);
int is_mucast(const char* in_ip);
int ip_type(const char* in_text, char* out_ip);

// TCP.
int sock_connect(const char* in_host, int in_port, int in_nowait);
int sock_connects(const char* in_host, int in_port, int in_timeoutSecs);
int sock_bind(const char* in_host, int in_port, bool in_reuse = true);
int sock_accept(int in_listener);
void sock_close(int in_socket);

// Data and readiness.
int sock_recv(int in_socket, void* out_buf, unsigned in_size);
int sock_send(int in_socket, const void* in_buf, unsigned in_len);
int sock_peek(int in_socket, void* out_buf, unsigned in_size, int in_nowait);
int sock_ready(int in_socket, int in_write, int in_waitSecs);
int sock_flush(int in_socket);

// Options.
int sock_getopt(int in_socket, SOCK_OPT in_opt);
int sock_setopt(int in_socket, SOCK_OPT in_opt, int in_value);

// Introspection.
int sock_addr(int in_socket, char* out_ip, int* out_port, char* out_name, int in_nameSize);
int sock_peer(int in_socket, char* out_ip, int* out_port, char* out_name, int in_nameSize);
SOCK_TYPE sock_type(int in_socket);
void sock_dump(FILE* in_out, int in_first, int in_last);

// Unix-domain stream sockets.
int pipe_bind(const char* in_path);
int pipe_connect(const char* in_path);
int pipe_accept(int in_listener);
int pipe_close(int in_socket);
int pipe_ready(int in_socket, int in_waitSecs);
int pipe_recv(int in_socket, void* out_buf, unsigned in_size);
int pipe_send(int in_socket, const void* in_buf, unsigned in_len);
int pipe_recvfd(int in_socket, int* out_fd, void* out_buf, unsigned in_size);
int pipe_sendfd(int in_socket, int in_fd, const void* in_buf, unsigned in_len);
int unpipe(int* out_fds);

// UDP.
int udp_open(SOCK_TYPE in_type);
int udp_bind(const char* in_host, int in_port);
int udp_recv(int in_socket, void* out_buf, unsigned in_size, char* out_ip, int* out_port);
int udp_send(int in_socket, const void* in_buf, unsigned in_len, const char* in_host, int in_port);

// Broken-pipe suppression for writes that cannot pass MSG_NOSIGNAL: a nestable per-thread bracket.
int suppress_epipe_if_needed();
int unsuppress_epipe_if_needed();

// Descriptor sets, handled as 32-bit words.
int get_fds(const fd_set* in_set, int in_nfds, fd_vec* out_fds);
void clr_fds(const fd_set* in_src, int in_nfds, fd_set* io_dst);
void sync_clr_fds(const fd_set* in_src, int in_nfds, fd_set* io_dst);
int sync_fd_set(int in_fd, fd_set* io_set);
int sync_fd_clr(int in_fd, fd_set* io_set);

} // namespace Orvex

#endif
