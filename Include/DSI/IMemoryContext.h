#pragma once

#include "Support/ThreadSafeSharedObject.h"

#include <atomic>
#include <cstdint>

namespace Orvex {
namespace DSI {

// What the memory budget knows of a query: its id, its time-out and its cancel flag.
class IMemoryContext : public Support::ThreadSafeSharedObject
{
public:
    ~IMemoryContext() override {}

    // The flag itself: the budget reads it afresh at every check.
    virtual const std::atomic<bool>& IsCanceled() const = 0;

    // Never null; constant for the life of the context.
    virtual const void* GetQuerySpecificID() const = 0;

    // Milliseconds; 0 means no limit.
    virtual std::uint32_t GetQueryTimeOut() const = 0;
};

} // namespace DSI
} // namespace Orvex
