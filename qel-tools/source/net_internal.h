// Internal helpers shared by the socket layer, the socket watcher and the thread wrappers.
#ifndef ORVEXTOOLS_NET_INTERNAL_H
#define ORVEXTOOLS_NET_INTERNAL_H

#include <cerrno>
#include <vector>

#include "orvextools/abort.h"
#include "orvextools/strutil.h"
#include "orvextools/tools.h"
#include "orvextools/trace.h"

namespace Orvex
{
namespace NetDetail
{

// Keeps errno across a clean-up step.
class ErrnoKeeper
{
public:
    ErrnoKeeper() : m_saved(errno) {}
    ~ErrnoKeeper() { errno = m_saved; }
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

private:
    int m_saved;
};

// Ends the process when the socket layer is not initialised.
void RequireInit();

} // namespace NetDetail

struct swatch_s;
struct sw_errors;

// swatch_add that returns the result of the registration (0, or -1 with errno) and lists the
// socket only when it was registered.
int swatch_add_rc(swatch_s* my, int skt, bool steady);

// swatch_get with a time-out in milliseconds (negative: no limit).
int swatch_get_ms(swatch_s* my, int in_waitMs, std::vector<int>& out_ready, std::vector<int>& out_writy,
                  std::vector<sw_errors>* io_errors);

} // namespace Orvex

#endif
