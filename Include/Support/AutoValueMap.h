// An ordered map from keys to raw value pointers that owns every non-null value.
#ifndef ORVEX_SUPPORT_AUTOVALUEMAP_H
#define ORVEX_SUPPORT_AUTOVALUEMAP_H

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "Support/AutoPtr.h"

namespace Orvex { namespace Support {

template <class Key, class Value, class Compare = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, Value*>>,
          class Deallocator = AutoPtr_DefaultDeallocator>
class AutoValueMap
{
public:
    typedef std::map<Key, Value*, Compare, Allocator> MapType;
    typedef typename MapType::iterator iterator;
    typedef typename MapType::const_iterator const_iterator;
    typedef typename MapType::size_type size_type;

    AutoValueMap() {}
    explicit AutoValueMap(const Compare& in_compare) : m_map(in_compare) {}
    AutoValueMap(AutoValueMap&& io_other) noexcept : m_map(std::move(io_other.m_map)) { io_other.m_map.clear(); }
    AutoValueMap(const AutoValueMap&) = delete;
    AutoValueMap& operator=(const AutoValueMap&) = delete;

    ~AutoValueMap() { DeleteClear(); }

    // Stores in_value under in_key, deleting a value it replaces. If the insertion fails the given
    // value is deleted before the exception leaves.
    iterator TakeOwnership(const Key& in_key, Value* in_value)
    {
        iterator it;
        try
        {
            it = m_map.find(in_key);
            if (it == m_map.end())
            {
                return m_map.insert(std::make_pair(in_key, in_value)).first;
            }
        }
        catch (...)
        {
            if (in_value)
            {
                Deallocator()(in_value);
            }
            throw;
        }
        Value* old = it->second;
        it->second = in_value;
        if (old && old != in_value)
        {
            Deallocator()(old);
        }
        return it;
    }

    // Deletes every value in key order, then erases all entries.
    void DeleteClear()
    {
        for (auto& entry : m_map)
        {
            if (entry.second)
            {
                Deallocator()(entry.second);
                entry.second = nullptr;
            }
        }
        m_map.clear();
    }

    // Removes the entry without deleting its value, which is returned (null when absent).
    Value* Detach(const Key& in_key)
    {
        iterator it = m_map.find(in_key);
        if (it == m_map.end())
        {
            return nullptr;
        }
        Value* value = it->second;
        m_map.erase(it);
        return value;
    }

    iterator find(const Key& in_key) { return m_map.find(in_key); }
    const_iterator find(const Key& in_key) const { return m_map.find(in_key); }
    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }
    size_type size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    size_type count(const Key& in_key) const { return m_map.count(in_key); }
    const MapType& GetMap() const { return m_map; }

private:
    MapType m_map;
};

}}

#endif
