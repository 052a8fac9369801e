// Base class of objects shared by reference count within one thread at a time.
#ifndef ORVEX_SUPPORT_UNSAFESHAREDOBJECT_H
#define ORVEX_SUPPORT_UNSAFESHAREDOBJECT_H

#include <cstdint>

#include "Support/OrvexAbort.h"

namespace Orvex { namespace Support {

class UnsafeSharedObject
{
public:
    UnsafeSharedObject() : m_refCount(0) {}
    UnsafeSharedObject(const UnsafeSharedObject&) : m_refCount(0) {}
    UnsafeSharedObject& operator=(const UnsafeSharedObject&) { return *this; }

    virtual ~UnsafeSharedObject()
    {
        if (m_refCount)
        {
            orvex_abort("~UnsafeSharedObject", __FILE__, __LINE__, "Assertion Failed: %s", "!m_refCount");
        }
    }

    void Retain() const
    {
        if (++m_refCount == 0)
        {
            orvex_abort("Retain", __FILE__, __LINE__, "Assertion Failed: %s", "++m_refCount != 0");
        }
    }

    // Deletes the object when the last reference goes.
    void Release() const
    {
        if (--m_refCount == 0)
        {
            delete this;
        }
    }

    bool HasReferences() const { return 0 != m_refCount; }

private:
    mutable std::uint32_t m_refCount;
};

}}

#endif
