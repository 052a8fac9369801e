// A vector of raw element pointers that owns every non-null element.
#ifndef ORVEX_SUPPORT_AUTOVECTOR_H
#define ORVEX_SUPPORT_AUTOVECTOR_H

#include <cstddef>
#include <vector>

#include "Support/AutoPtr.h"
#include "orvextools/trace.h"

namespace Orvex { namespace Support {

template <class T, class Deallocator = AutoPtr_DefaultDeallocator>
class AutoVector
{
public:
    typedef typename std::vector<T*>::iterator iterator;
    typedef typename std::vector<T*>::const_iterator const_iterator;
    typedef typename std::vector<T*>::size_type size_type;

    AutoVector() {}
    AutoVector(AutoVector&& io_other) noexcept : m_elements(std::move(io_other.m_elements)) { io_other.m_elements.clear(); }
    AutoVector(const AutoVector&) = delete;
    AutoVector& operator=(const AutoVector&) = delete;

    AutoVector& operator=(AutoVector&& io_other) noexcept
    {
        if (this != &io_other)
        {
            DeleteClear();
            m_elements.swap(io_other.m_elements);
        }
        return *this;
    }

    ~AutoVector() { DeleteClear(); }

    // Appends the pointers of [first, last) and owns them; on failure deletes them all and rethrows.
    template <class Iterator>
    void TakeOwnership(Iterator in_first, Iterator in_last)
    {
        try
        {
            m_elements.insert(m_elements.end(), in_first, in_last);
        }
        catch (...)
        {
            for (Iterator it = in_first; it != in_last; ++it)
            {
                if (*it)
                {
                    Deallocator()(*it);
                }
            }
            ORVEX_TRACE(1, "Rethrowing current exception");
            throw;
        }
    }

    // Owns one element; on failure deletes it and rethrows.
    void TakeOwnership(T* in_element)
    {
        T* const range[1] = { in_element };
        TakeOwnership(range, range + 1);
    }

    void push_back(AutoPtr<T, Deallocator> in_element)
    {
        m_elements.push_back(in_element.Get());
        in_element.Detach();
    }

    // Deletes every element, then empties the vector and frees its storage.
    void DeleteClear()
    {
        for (T* element : m_elements)
        {
            if (element)
            {
                Deallocator()(element);
            }
        }
        std::vector<T*>().swap(m_elements);
    }

    // Removes the element at in_index from the vector without deleting it.
    T* Detach(size_type in_index)
    {
        T* element = m_elements[in_index];
        m_elements.erase(m_elements.begin() + in_index);
        return element;
    }

    T* operator[](size_type in_index) const { return m_elements[in_index]; }
    T* at(size_type in_index) const { return m_elements.at(in_index); }
    size_type size() const { return m_elements.size(); }
    bool empty() const { return m_elements.empty(); }
    void reserve(size_type in_size) { m_elements.reserve(in_size); }
    iterator begin() { return m_elements.begin(); }
    iterator end() { return m_elements.end(); }
    const_iterator begin() const { return m_elements.begin(); }
    const_iterator end() const { return m_elements.end(); }

private:
    std::vector<T*> m_elements;
};

}}

#endif
