// Socket watcher over epoll.
#include "orvextools/swatch.h"
#include "orvextools/sock.h"
#include "orvextools/buf.h"
#include "net_internal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/epoll.h>
#include <unistd.h>

namespace Orvex
{

struct swatch_s
{
    std::vector<int> unsteady;
    std::vector<int> steady;
    int epfd = -1;
};

namespace
{

bool Has(const std::vector<int>& in_list, int in_socket)
{
    return std::find(in_list.begin(), in_list.end(), in_socket) != in_list.end();
}

bool has_steady(const swatch_s* my, int skt)
{
    return Has(my->steady, skt);
}

bool has_unsteady(const swatch_s* my, int skt)
{
    return Has(my->unsteady, skt);
}

void RemoveFirst(std::vector<int>& io_list, int in_socket)
{
    const auto it = std::find(io_list.begin(), io_list.end(), in_socket);
    if (it != io_list.end())
        io_list.erase(it);
}

uint32_t NeedEvents(int in_need)
{
    uint32_t events = EPOLLONESHOT;
    if (in_need & SWATCH_READ)
        events |= EPOLLIN;
    if (in_need & SWATCH_WRITE)
        events |= EPOLLOUT;
    return events;
}

} // namespace

swatch_s* swatch_create()
{
    swatch_s* my = new swatch_s;
    my->epfd = epoll_create1(EPOLL_CLOEXEC);
    if (my->epfd < 0)
    {
        NetDetail::ErrnoKeeper keep;
        delete my;
        return nullptr;
    }
    ORVEX_TRACE(3, "my=%p", static_cast<void*>(my));
    return my;
}

void swatch_destroy(swatch_s* my)
{
    if (!my)
        return;
    sock_close(my->epfd);
    delete my;
}

int swatch_add_rc(swatch_s* my, int skt, bool steady)
{
    TASSERT(my);
    ORVEX_TRACE(3, "my=%p skt %d%s", static_cast<void*>(my), skt, steady ? " steady" : "");
    epoll_event ev = {};
    ev.data.fd = skt;
    ev.events = steady ? uint32_t(EPOLLIN) : 0u;
    if (steady)
        TASSERT(!has_unsteady(my, skt));
    else
        TASSERT(!has_steady(my, skt));
    const int rc = epoll_ctl(my->epfd, EPOLL_CTL_ADD, skt, &ev);
    std::vector<int>& list = steady ? my->steady : my->unsteady;
    if (rc == 0 && !Has(list, skt))
        list.push_back(skt);
    ORVEX_TRACE(2, "skt=%x > %d (nskts=%zu):", unsigned(skt), rc, my->steady.size());
    return rc;
}

void swatch_add(swatch_s* my, int skt, bool steady)
{
    // A failed registration is only traced: the socket is listed but never reports.
    if (swatch_add_rc(my, skt, steady) != 0)
    {
        std::vector<int>& list = steady ? my->steady : my->unsteady;
        if (!Has(list, skt))
            list.push_back(skt);
    }
}

void swatch_need(swatch_s* my, int skt, SWATCH_NEED need)
{
    TASSERT(my);
    TASSERT(!has_steady(my, skt));
    ORVEX_TRACE(3, "< skt %d need %d", skt, int(need));
    epoll_event ev = {};
    ev.data.fd = skt;
    ev.events = NeedEvents(need);
    if (epoll_ctl(my->epfd, EPOLL_CTL_MOD, skt, &ev) != 0)
        TABORT("epoll_ctl(%d, EPOLL_CTL_MOD, %d, %p) failed:", my->epfd, skt, static_cast<void*>(&ev));
    if (!has_unsteady(my, skt))
        my->unsteady.push_back(skt);
    ORVEX_TRACE(3, "epoll_ctl(MOD,skt %d,need %d):", skt, int(need));
}

void swatch_del(swatch_s* my, int skt)
{
    TASSERT(my);
    ORVEX_TRACE(3, "my=%p skt %d", static_cast<void*>(my), skt);
    epoll_event ev = {};
    if (epoll_ctl(my->epfd, EPOLL_CTL_DEL, skt, &ev) != 0)
        TABORT("epoll_ctl(%d, EPOLL_CTL_DEL, %d, %p) failed:", my->epfd, skt, static_cast<void*>(&ev));
    RemoveFirst(my->steady, skt);
    RemoveFirst(my->unsteady, skt);
    ORVEX_TRACE(2, "epoll_ctl(DEL): (nskts=%zu):", my->steady.size() + my->unsteady.size());
}

void swatch_socks(swatch_s* my, std::vector<int>& out_socks)
{
    TASSERT(my);
    out_socks.clear();
    out_socks.reserve(my->steady.size() + my->unsteady.size());
    out_socks.insert(out_socks.end(), my->steady.rbegin(), my->steady.rend());
    out_socks.insert(out_socks.end(), my->unsteady.rbegin(), my->unsteady.rend());
}

int swatch_get_ms(swatch_s* my, int in_waitMs, std::vector<int>& out_ready, std::vector<int>& out_writy,
                  std::vector<sw_errors>* io_errors)
{
    TASSERT(my);
    const size_t capacity = my->steady.size() + my->unsteady.size();
    // On the stack for up to 84 sockets (1,008 bytes), else on the heap.
    epoll_event* events = static_cast<epoll_event*>(_malloca(capacity * sizeof(epoll_event)));
    if (!events)
    {
        errno = ENOMEM;
        return -1;
    }
    out_ready.clear();
    out_writy.clear();

    const int maxEvents = capacity > size_t(INT_MAX) ? INT_MAX : int(capacity);
    int n;
    do
        n = epoll_wait(my->epfd, events, maxEvents, in_waitMs < 0 ? -1 : in_waitMs);
    while (n < 0 && errno == EINTR);
    ORVEX_TRACE(3, "epoll_wait(nskts=%d, wait=%d): %d:", maxEvents, in_waitMs, n);

    int result = n;
    if (n < 0)
        result = getSockErr();
    for (int i = n - 1; i >= 0; --i)
    {
        const uint32_t flags = events[i].events;
        const int skt = events[i].data.fd;
        if (flags & EPOLLIN)
            out_ready.push_back(skt);
        if (flags & EPOLLOUT)
            out_writy.push_back(skt);
        if (!(flags & (EPOLLIN | EPOLLOUT)))
        {
            ORVEX_TRACE(3, "eflags[%d], skt=%d", int(flags), skt);
            if (io_errors)
                io_errors->push_back(sw_errors{skt, int(flags)});
        }
    }
    ORVEX_TRACE(3, "secs:%d > nevents:%d ready:%zu writy:%zu :", in_waitMs < 0 ? -1 : in_waitMs / 1000, n,
                out_ready.size(), out_writy.size());
    {
        NetDetail::ErrnoKeeper keep;
        _freea(events);
    }
    return result;
}

int swatch_get(swatch_s* my, int in_waitSecs, std::vector<int>& out_ready, std::vector<int>& out_writy,
               std::vector<sw_errors>* io_errors)
{
    const int waitMs = in_waitSecs < 0 ? -1 : (in_waitSecs > INT_MAX / 1000 ? INT_MAX : in_waitSecs * 1000);
    return swatch_get_ms(my, waitMs, out_ready, out_writy, io_errors);
}

} // namespace Orvex
