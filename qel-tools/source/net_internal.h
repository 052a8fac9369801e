// Internal helpers shared by the socket layer, the socket watcher and the thread wrappers.
#ifndef ORVEXTOOLS_NET_INTERNAL_H
#define ORVEXTOOLS_NET_INTERNAL_H

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// --- Stand-ins for the toolkit trace and abort report --------------------------------------
// Minimal local forms used until the toolkit's trace and abort headers are merged in; the real
// ones replace this block.
#ifndef ORVEX_TRACE
#define ORVEX_TRACE(level, ...) \
    do { if (false) std::printf(__VA_ARGS__); } while (false)
#endif
#ifndef ORVEX_TRACE_WANTS
#define ORVEX_TRACE_WANTS(level) false
#endif
#ifndef TABORT
#define TABORT(...)                                                                     \
    do {                                                                                \
        std::fprintf(stderr, "TABORT called at %s:%d in %s: \n\n", __func__, __LINE__, __FILE__); \
        std::fprintf(stderr, __VA_ARGS__);                                              \
        std::fputc('\n', stderr);                                                       \
        std::fflush(nullptr);                                                           \
        std::abort();                                                                   \
    } while (false)
#endif
#ifndef TASSERT
#define TASSERT(cond) \
    do { if (!(cond)) TABORT("Assertion failed: %s", #cond); } while (false)
#endif
// -------------------------------------------------------------------------------------------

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

// The symbolic name of an error number ("EPIPE"), or its decimal text when it has none.
std::string ErrorName(int in_err);

// The system's text for an error number.
std::string ErrorText(int in_err);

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
