// Single-owner array made with array new, with its element count. Move-only: a transfer leaves the
// source null with a count of 0.
#ifndef ORVEX_SUPPORT_AUTOARRAYPTR_H
#define ORVEX_SUPPORT_AUTOARRAYPTR_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Support/CheckedDelete.h"

namespace Orvex { namespace Support {

template <class T>
class AutoArrayPtr
{
public:
    AutoArrayPtr() : m_length(0), m_array(nullptr) {}

    // Makes a new array of in_length elements.
    explicit AutoArrayPtr(std::uint32_t in_length)
        : m_length(0), m_array(nullptr)
    {
        m_array = new T[in_length];
        m_length = in_length;
    }

    // Takes ownership of an array of in_length elements made with array new.
    AutoArrayPtr(T* in_array, std::uint32_t in_length) : m_length(in_array ? in_length : 0), m_array(in_array) {}

    AutoArrayPtr(AutoArrayPtr&& io_other) noexcept : m_length(io_other.m_length), m_array(io_other.m_array)
    {
        io_other.m_length = 0;
        io_other.m_array = nullptr;
    }

    AutoArrayPtr(const AutoArrayPtr&) = delete;
    AutoArrayPtr& operator=(const AutoArrayPtr&) = delete;

    ~AutoArrayPtr() { orvex_checked_array_delete(m_array); }

    AutoArrayPtr& operator=(AutoArrayPtr&& io_other) noexcept
    {
        if (this != &io_other)
        {
            std::uint32_t length = io_other.m_length;
            Attach(io_other.Detach(), length);
        }
        return *this;
    }

    // Stores the new array first, then deletes the old one.
    void Attach(T* in_array, std::uint32_t in_length)
    {
        T* old = m_array;
        m_array = in_array;
        m_length = in_array ? in_length : 0;
        if (old != in_array)
        {
            orvex_checked_array_delete(old);
        }
    }

    // Gives up ownership without deleting; the count becomes 0.
    T* Detach()
    {
        T* array = m_array;
        m_array = nullptr;
        m_length = 0;
        return array;
    }
    T* Release() { return Detach(); }

    void Resize(std::uint32_t in_length, bool in_keepContents = false)
    {
        if (m_array && in_length == m_length)
        {
            return;
        }
        T* array = new T[in_length];
        if (in_keepContents && m_array)
        {
            std::uint32_t keep = std::min(in_length, m_length);
            try
            {
                std::copy(m_array, m_array + keep, array);
            }
            catch (...)
            {
                delete[] array;
                throw;
            }
        }
        T* old = m_array;
        m_length = in_length;
        m_array = array;
        orvex_checked_array_delete(old);
    }

    T* Get() const { return m_array; }
    std::uint32_t GetLength() const { return m_length; }
    bool IsNull() const { return nullptr == m_array; }
    T& operator[](std::size_t in_index) const { return m_array[in_index]; }

    void Swap(AutoArrayPtr& io_other) noexcept
    {
        std::swap(m_length, io_other.m_length);
        std::swap(m_array, io_other.m_array);
    }

private:
    std::uint32_t m_length;
    T* m_array;
};

}}

#endif
