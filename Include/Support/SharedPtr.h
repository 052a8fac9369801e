// Counting pointer to an object derived from ThreadSafeSharedObject (or any type with Retain and
// Release). A non-null SharedPtr owns exactly one reference.
#ifndef ORVEX_SUPPORT_SHAREDPTR_H
#define ORVEX_SUPPORT_SHAREDPTR_H

#include <cstddef>
#include <utility>

#include "Support/ThreadSafeSharedObject.h"

namespace Orvex { namespace Support {

// Owns an object through the object's own count: copying or assigning from a pointer calls Retain,
// destruction calls Release, and moves and Swap hand references over without touching the count.
// Copying assignments all go through Reset, which fixes the order of the two calls.
template <class T>
class SharedPtr
{
public:
    SharedPtr() : m_object(nullptr) {}
    SharedPtr(std::nullptr_t) : m_object(nullptr) {}

    // Adds a reference and does not take over the caller's: an object at count 1 goes to 2, so a
    // caller that holds a reference must still release it.
    SharedPtr(T* in_object) : m_object(in_object)
    {
        if (m_object)
        {
            m_object->Retain();
        }
    }

    SharedPtr(const SharedPtr& in_other) : m_object(in_other.m_object)
    {
        if (m_object)
        {
            m_object->Retain();
        }
    }

    // Uses Get because SharedPtr<U> is a different class with a private m_object; U* must convert
    // implicitly to T*.
    template <class U>
    SharedPtr(const SharedPtr<U>& in_other) : m_object(in_other.Get())
    {
        if (m_object)
        {
            m_object->Retain();
        }
    }

    SharedPtr(SharedPtr&& io_other) noexcept : m_object(io_other.m_object) { io_other.m_object = nullptr; }

    ~SharedPtr()
    {
        if (m_object)
        {
            m_object->Release();
        }
    }

    SharedPtr& operator=(const SharedPtr& in_other)
    {
        if (this != &in_other)
        {
            Reset(in_other.m_object);
        }
        return *this;
    }

    template <class U>
    SharedPtr& operator=(const SharedPtr<U>& in_other)
    {
        Reset(in_other.Get());
        return *this;
    }

    SharedPtr& operator=(SharedPtr&& io_other) noexcept
    {
        // Without this test a self-move would null the member and then release the object it still
        // needs.
        if (this != &io_other)
        {
            T* old = m_object;
            m_object = io_other.m_object;
            io_other.m_object = nullptr;
            if (old)
            {
                old->Release();
            }
        }
        return *this;
    }

    SharedPtr& operator=(T* in_object)
    {
        Reset(in_object);
        return *this;
    }

    // Retains the new object first, so that replacing an object by itself keeps it alive.
    void Reset(T* in_object = nullptr)
    {
        if (in_object)
        {
            in_object->Retain();
        }
        // The member is switched before Release, because that call may run a destructor that
        // reaches this pointer again.
        T* old = m_object;
        m_object = in_object;
        if (old)
        {
            old->Release();
        }
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    // No null check here or in operator->; the caller must know an object is held.
    T& operator*() const { return *m_object; }
    bool IsNull() const { return nullptr == m_object; }
    explicit operator bool() const { return nullptr != m_object; }

    void Swap(SharedPtr& io_other) noexcept { std::swap(m_object, io_other.m_object); }

private:
    T* m_object;
};

// Compares addresses, not the objects' contents.
template <class T, class U>
bool operator==(const SharedPtr<T>& in_a, const SharedPtr<U>& in_b) { return in_a.Get() == in_b.Get(); }
template <class T, class U>
bool operator!=(const SharedPtr<T>& in_a, const SharedPtr<U>& in_b) { return in_a.Get() != in_b.Get(); }
template <class T>
bool operator==(const SharedPtr<T>& in_a, std::nullptr_t) { return in_a.IsNull(); }
template <class T>
bool operator!=(const SharedPtr<T>& in_a, std::nullptr_t) { return !in_a.IsNull(); }

}}

#endif
