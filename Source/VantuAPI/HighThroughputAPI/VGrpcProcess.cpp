/*
 * Keeps a flag and a fork generation in two static atomics; a forked child inherits both values
 * and can tell from them that gRPC was started before the fork.
 */
#include "Source/VantuAPI/HighThroughputAPI/VGrpcProcess.h"

#include "Support/ForkGeneration.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {

std::atomic<bool> VGrpcProcess::s_started{false};
std::atomic<unsigned> VGrpcProcess::s_generation{0};

void VGrpcProcess::NoteStart()
{
    s_generation.store(Support::ForkGeneration::Current(), std::memory_order_relaxed);
    // Stored last, with release order, to pair with the acquire load in StartedByAnotherProcess: a
    // reader that sees true also sees the generation.
    s_started.store(true, std::memory_order_release);
}

bool VGrpcProcess::StartedByAnotherProcess()
{
    return s_started.load(std::memory_order_acquire) &&
           Support::ForkGeneration::IsInherited(s_generation.load(std::memory_order_relaxed));
}

} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
