// Socket watcher of the runtime toolkit: waits on many sockets at once with epoll.
//
// Steady sockets are watched for readability for as long as they stay registered; unsteady
// sockets are armed for one event at a time with swatch_need and fall silent after it. The
// watcher does not own its sockets. One thread at a time may use a watcher.
#ifndef ORVEXTOOLS_SWATCH_H
#define ORVEXTOOLS_SWATCH_H

#include <vector>

namespace Orvex
{

struct swatch_s;

enum SWATCH_NEED : int
{
    SWATCH_WRITE = 1,
    SWATCH_READ = 2,
    SWATCH_BOTH = 3
};

// A socket that reported only an error or hang-up, with the system's event bits.
struct sw_errors
{
    int skt;
    int eflags;
};

swatch_s* swatch_create();
void swatch_destroy(swatch_s* my);
void swatch_add(swatch_s* my, int skt, bool steady);
void swatch_need(swatch_s* my, int skt, SWATCH_NEED need);
void swatch_del(swatch_s* my, int skt);
void swatch_socks(swatch_s* my, std::vector<int>& out_socks);

// Waits up to in_waitSecs seconds (negative: no limit, 0: no waiting) and sorts the events into
// readable and writable sockets; sockets with only error or hang-up bits are appended to
// io_errors when given. Returns the number of events, 0 on time-out, or a negative value.
int swatch_get(swatch_s* my, int in_waitSecs, std::vector<int>& out_ready, std::vector<int>& out_writy,
               std::vector<sw_errors>* io_errors);

} // namespace Orvex

#endif
