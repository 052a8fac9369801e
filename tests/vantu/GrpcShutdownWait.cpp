// The RPC library shuts itself down once its last channel is gone, on a thread of its own when
// the last reference goes on one of its threads. A program that exits meanwhile races the leak
// check, which then finds an exiting thread's OpenSSL error state unreachable. So the program
// waits for that shutdown (its threads joined) before it exits.
#include <grpc/grpc.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class GrpcShutdownWait : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // The library holds its lock for the whole shutdown: the answer comes once it is over.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (grpc_is_initialized() && (std::chrono::steady_clock::now() < end))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(grpc_is_initialized()) << "the RPC library is still in use as the program ends";
    }
};

::testing::Environment* const s_grpcShutdownWait = ::testing::AddGlobalTestEnvironment(new GrpcShutdownWait);

} // namespace
