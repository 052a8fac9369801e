// Single-owner pointer. Move-only: a transfer leaves the source null.
#ifndef ORVEX_SUPPORT_AUTOPTR_H
#define ORVEX_SUPPORT_AUTOPTR_H

#include <cstddef>
#include <utility>

#include "Support/CheckedDelete.h"

namespace Orvex { namespace Support {

struct AutoPtr_DefaultDeallocator
{
    template <class T>
    void operator()(T* in_object) const { orvex_checked_delete(in_object); }
};

template <class T, class Deallocator = AutoPtr_DefaultDeallocator>
class AutoPtr
{
public:
    AutoPtr() : m_object(nullptr) {}
    AutoPtr(std::nullptr_t) : m_object(nullptr) {}
    explicit AutoPtr(T* in_object) : m_object(in_object) {}

    AutoPtr(AutoPtr&& io_other) noexcept : m_object(io_other.Detach()) {}

    template <class U>
    AutoPtr(AutoPtr<U, Deallocator>&& io_other) noexcept : m_object(io_other.Detach()) {}

    AutoPtr(const AutoPtr&) = delete;
    AutoPtr& operator=(const AutoPtr&) = delete;

    ~AutoPtr()
    {
        if (m_object)
        {
            Deallocator()(m_object);
        }
    }

    AutoPtr& operator=(AutoPtr&& io_other) noexcept
    {
        if (this != &io_other)
        {
            Attach(io_other.Detach());
        }
        return *this;
    }

    template <class U>
    AutoPtr& operator=(AutoPtr<U, Deallocator>&& io_other) noexcept
    {
        Attach(io_other.Detach());
        return *this;
    }

    AutoPtr& operator=(std::nullptr_t)
    {
        Attach(nullptr);
        return *this;
    }

    // Stores the new object first, then deletes the old one.
    void Attach(T* in_object)
    {
        T* old = m_object;
        m_object = in_object;
        if (old && old != in_object)
        {
            Deallocator()(old);
        }
    }
    void Reset(T* in_object = nullptr) { Attach(in_object); }

    // Gives up ownership without deleting.
    T* Detach()
    {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }
    T* Release() { return Detach(); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    bool IsNull() const { return nullptr == m_object; }
    explicit operator bool() const { return nullptr != m_object; }

    void Swap(AutoPtr& io_other) noexcept { std::swap(m_object, io_other.m_object); }

private:
    T* m_object;
};

}}

#endif
