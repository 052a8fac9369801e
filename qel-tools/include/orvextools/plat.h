// Facts about the machine the process runs on.
#pragma once

#include <cstdint>

namespace Orvex {

// The processor's L2 cache size in bytes as the system reports it, or -1 when it reports 0 or
// the query fails (both traced).
int32_t GetL2CacheSize();

// The answer of GetL2CacheSize for a sysconf result and the errno after the call.
int32_t L2CacheSizeFromSysconf(long in_result, int in_errno);

}  // namespace Orvex
