// The process that started gRPC: its threads and the sockets they poll stay with that process, so a
// process forked from it after that leaves gRPC alone.
#pragma once

#include <atomic>

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {

class VGrpcProcess
{
public:
    // Notes that this process starts gRPC; called before each read session's first gRPC call.
    static void NoteStart();

    // Whether a process that forked this one had started gRPC: a use of it here would share that
    // process's polled sockets and end its streams.
    static bool StartedByAnotherProcess();

private:
    static std::atomic<bool> s_started;
    // The fork count (Support::ForkGeneration) of the process that started it.
    static std::atomic<unsigned> s_generation;
};

} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
