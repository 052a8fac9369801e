// Base class of objects shared by several owners through SharedPtr: an atomic intrusive count.
#ifndef ORVEX_SUPPORT_THREADSAFESHAREDOBJECT_H
#define ORVEX_SUPPORT_THREADSAFESHAREDOBJECT_H

#include <atomic>
#include <cstdint>

#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support {

class ThreadSafeSharedObject
{
public:
    ThreadSafeSharedObject() : m_refCount(0) {}

    // Sharing is by reference; a copy starts with no references of its own.
    ThreadSafeSharedObject(const ThreadSafeSharedObject&) : m_refCount(0) {}
    ThreadSafeSharedObject& operator=(const ThreadSafeSharedObject&) { return *this; }

    virtual ~ThreadSafeSharedObject()
    {
        if (m_refCount.load(std::memory_order_relaxed))
        {
            orvex_abort("~ThreadSafeSharedObject", __FILE__, __LINE__, "Assertion Failed: %s",
                "!m_refCount.load(std::memory_order_relaxed)");
        }
    }

    void Retain() const
    {
        if (ORVEX_UNLIKELY(m_refCount.fetch_add(1u, std::memory_order_relaxed) + 1 == 0))
        {
            orvex_abort("Retain", __FILE__, __LINE__, "Assertion Failed: %s",
                "m_refCount.fetch_add(1u, std::memory_order_relaxed) + 1 != 0");
        }
    }

    void Release() const
    {
        if (m_refCount.fetch_sub(1u, std::memory_order_acq_rel) == 1)
        {
            const_cast<ThreadSafeSharedObject*>(this)->OnFinalRelease();
        }
    }

    // Takes a reference unless the last one is gone already (its final release is under way).
    bool TryRetain() const
    {
        std::uint32_t count = m_refCount.load(std::memory_order_relaxed);
        while (0 != count)
        {
            if (m_refCount.compare_exchange_weak(count, count + 1, std::memory_order_relaxed))
            {
                return true;
            }
        }
        return false;
    }

    bool HasReferences() const { return 0 != m_refCount.load(std::memory_order_acquire); }

    void OverrideInitialReferenceCount(unsigned int in_count)
    {
        if (HasReferences())
        {
            orvex_abort("OverrideInitialReferenceCount", __FILE__, __LINE__, "Assertion Failed: %s", "!HasReferences()");
        }
        m_refCount.store(in_count, std::memory_order_seq_cst);
    }

protected:
    // Called once the last reference is gone; must end the object's life.
    virtual void OnFinalRelease() { delete this; }

private:
    mutable std::atomic<std::uint32_t> m_refCount;
};

}}

#endif
