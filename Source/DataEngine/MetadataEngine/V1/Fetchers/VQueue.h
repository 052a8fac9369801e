// A first-in, first-out queue with its own lock, held only for one operation at a time.
#pragma once

#include "Support/CriticalSection.h"
#include "Support/CriticalSectionLock.h"

#include <list>
#include <optional>

namespace Orvex {
namespace Vantu {

template <typename T>
class VQueue
{
public:
    void Enqueue(T in_value)
    {
        Support::CriticalSectionLock lock(m_lock);
        m_values.push_back(std::move(in_value));
    }

    // The front value, taken out; nothing when the queue is empty.
    std::optional<T> Dequeue()
    {
        Support::CriticalSectionLock lock(m_lock);
        if (m_values.empty())
        {
            return std::nullopt;
        }
        std::optional<T> value(std::move(m_values.front()));
        m_values.pop_front();
        return value;
    }

    // Every value in queue order; the queue is left empty.
    std::list<T> DequeueAll()
    {
        Support::CriticalSectionLock lock(m_lock);
        std::list<T> values;
        values.swap(m_values);
        return values;
    }

    bool IsEmpty() const
    {
        Support::CriticalSectionLock lock(m_lock);
        return m_values.empty();
    }

private:
    std::list<T> m_values;
    mutable Support::CriticalSection m_lock;
};

} // namespace Vantu
} // namespace Orvex
