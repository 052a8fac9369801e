#include "Support/SwapFile.h"

#include <atomic>

namespace Orvex { namespace Support {

namespace {

// No swap file is made yet, so nothing is charged against the quota and any quota is accepted.
std::atomic<std::uint64_t> s_maximumSwapDiskSize(0);

}

void SwapFile::SetSwapFileLimit(std::uint64_t in_limit)
{
    s_maximumSwapDiskSize.store(in_limit);
}

std::uint64_t SwapFile::GetSwapFileLimit()
{
    return s_maximumSwapDiskSize.load();
}

}}
