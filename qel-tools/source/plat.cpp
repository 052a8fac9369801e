#include "orvextools/plat.h"

#include <cerrno>
#include <unistd.h>

#include "orvextools/tools.h"
#include "orvextools/trace.h"

namespace Orvex {

int32_t L2CacheSizeFromSysconf(long in_result, int in_errno) {
    if (in_result > 0)
        return in_result > INT32_MAX ? INT32_MAX : static_cast<int32_t>(in_result);
    if (0 == in_result) {
        ORVEX_TRACE(1, "%s", "sysconf(_SC_LEVEL2_CACHE_SIZE) returned 0");
    } else {
        ORVEX_TRACE(1, "sysconf(_SC_LEVEL2_CACHE_SIZE) failed: (%d) %s", in_errno, errname(in_errno));
    }
    return -1;
}

int32_t GetL2CacheSize() {
    errno = 0;
    const long result = sysconf(_SC_LEVEL2_CACHE_SIZE);
    return L2CacheSizeFromSysconf(result, errno);
}

}  // namespace Orvex
