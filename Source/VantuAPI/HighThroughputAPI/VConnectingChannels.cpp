#include "Source/VantuAPI/HighThroughputAPI/VConnectingChannels.h"

#include "Support/AsyncSignalBlock.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {

namespace {

// How long a channel is kept for its attempt to end.
const std::chrono::milliseconds KEEP_TIME(1000);

// The most channels kept at a time: a host whose reads keep failing so piles none up.
const std::size_t MOST_KEPT = 16;

} // namespace

std::mutex VConnectingChannels::s_lock;
grpc::CompletionQueue* VConnectingChannels::s_queue = nullptr;
std::size_t VConnectingChannels::s_kept = 0;

void VConnectingChannels::Keep(std::shared_ptr<grpc::Channel> in_channel, std::unique_ptr<grpc::ClientContext> in_context)
{
    if (!in_channel || (GRPC_CHANNEL_CONNECTING != in_channel->GetState(false)))
    {
        return;
    }
    std::unique_ptr<Kept> kept(new Kept{std::move(in_channel), std::move(in_context)});
    std::unique_lock<std::mutex> lock(s_lock);
    if (s_kept >= MOST_KEPT)
    {
        lock.unlock();
        return;
    }
    if (nullptr == s_queue)
    {
        // The queue's and the thread's gRPC work takes the driver's thread mask, as gRPC's own
        // threads do.
        const Support::AsyncSignalBlock blocked;
        std::unique_ptr<grpc::CompletionQueue> queue(new grpc::CompletionQueue());
        try
        {
            std::thread(Release, queue.get()).detach();
        }
        catch (const std::system_error&)
        {
            lock.unlock();
            return;
        }
        s_queue = queue.release();
    }
    ++s_kept;
    // Watched on the queue, the attempt goes on while the thread waits for the watch to end.
    Kept* const watched = kept.release();
    watched->m_channel->NotifyOnStateChange(GRPC_CHANNEL_CONNECTING,
        std::chrono::system_clock::now() + KEEP_TIME, s_queue, watched);
}

void VConnectingChannels::Release(grpc::CompletionQueue* in_queue)
{
    std::unique_ptr<grpc::CompletionQueue> queue(in_queue);
    void* tag = nullptr;
    bool ok = false;
    while (queue->Next(&tag, &ok))
    {
        // The attempt has ended, or its time ran out: the channel goes.
        std::unique_ptr<Kept> kept(static_cast<Kept*>(tag));
        kept->m_context.reset();
        kept->m_channel.reset();
        std::lock_guard<std::mutex> lock(s_lock);
        if (0 == --s_kept)
        {
            queue->Shutdown();
            s_queue = nullptr;
        }
    }
}

} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
