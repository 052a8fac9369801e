// Swap files: the process-wide swap-disk quota that swap files are charged against.
#ifndef ORVEX_SUPPORT_SWAPFILE_H
#define ORVEX_SUPPORT_SWAPFILE_H

#include <cstdint>

namespace Orvex { namespace Support {

class SwapFile
{
public:
    // The quota in bytes, 0 for none.
    static void SetSwapFileLimit(std::uint64_t in_limit);

    static std::uint64_t GetSwapFileLimit();
};

}}

#endif
