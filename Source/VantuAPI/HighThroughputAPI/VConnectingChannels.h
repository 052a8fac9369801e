// Channels of ended reads whose connection attempt was still running: a channel that goes while its
// attempt runs on, and ends just then, leaves that connection open in gRPC, with its threads, for
// good. Each such channel is kept, off the caller's thread, on a queue of its own that drives the
// attempt, until the attempt has ended or for a second at most.
#pragma once

#include <grpcpp/channel.h>
#include <grpcpp/client_context.h>
#include <grpcpp/completion_queue.h>

#include <cstddef>
#include <memory>
#include <mutex>

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {

class VConnectingChannels
{
public:
    // Takes the channel and the context of its ended call, which goes first. A channel that is not
    // connecting goes at once, and so does one beyond the most channels kept at a time.
    static void Keep(std::shared_ptr<grpc::Channel> in_channel, std::unique_ptr<grpc::ClientContext> in_context);

private:
    struct Kept
    {
        std::shared_ptr<grpc::Channel> m_channel;
        std::unique_ptr<grpc::ClientContext> m_context;
    };

    // The thread that lets the channels go as their watches on the queue end; the queue goes
    // once it has no channel left.
    static void Release(grpc::CompletionQueue* in_queue);

    static std::mutex s_lock;
    // The queue of the running thread, none while no channel is kept.
    static grpc::CompletionQueue* s_queue;
    static std::size_t s_kept;
};

} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
