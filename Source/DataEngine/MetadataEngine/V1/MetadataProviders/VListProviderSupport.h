// What the list providers share: collecting the lists of a set of keys through a fetcher into a
// cache of one set per key, and choosing the entries of a cache that a name designates.
#pragma once

#include "Support/orvex_wstring.h"

#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// Whether the texts have one length and agree byte by byte once each byte has passed the global
// locale's upper-case mapping.
inline bool SameUpperCase(const std::string& in_left, const std::string& in_right)
{
    if (in_left.size() != in_right.size())
    {
        return false;
    }
    for (std::string::size_type i = 0; i < in_left.size(); ++i)
    {
        if (std::toupper(static_cast<unsigned char>(in_left[i])) != std::toupper(static_cast<unsigned char>(in_right[i])))
        {
            return false;
        }
    }
    return true;
}

// Lists the requested keys (all of them on a refresh or an empty cache, else those not cached) into
// the cache: every key's first page is posted before any is awaited, then the keys are collected in
// order, each into an entry of its own that is emptied first. A fetcher that reports itself stopped
// after the posting yields nothing. A page's error leaves with the entry it interrupted dropped, so
// no partial list is taken for a whole one, and the fetcher stopped, so no chain outlives it.
template <class Key, class Value, class Compare, class Fetcher, class Post, class Take>
void CollectLists(std::mutex& io_mutex, Fetcher& io_fetcher, std::map<Key, std::set<Value, Compare>>& io_cache,
                  const std::set<Key>& in_keys, bool in_forceRefresh, Post in_post, Take in_take)
{
    std::lock_guard<std::mutex> lock(io_mutex);
    std::set<Key> chosen;
    if (in_forceRefresh || io_cache.empty())
    {
        io_cache.clear();
        chosen = in_keys;
    }
    else
    {
        for (const Key& key : in_keys)
        {
            if (0 == io_cache.count(key))
            {
                chosen.insert(key);
            }
        }
    }
    if (!io_cache.empty() && chosen.empty())
    {
        return;
    }
    io_fetcher.Start();
    for (const Key& key : chosen)
    {
        in_post(key);
    }
    if (!io_fetcher.IsStopped())
    {
        for (const Key& key : chosen)
        {
            std::set<Value, Compare>& entry = io_cache[key];
            entry.clear();
            try
            {
                std::set<Value, Compare> page;
                while (in_take(key, page))
                {
                    entry.insert(page.begin(), page.end());
                }
            }
            catch (...)
            {
                io_cache.erase(key);
                io_fetcher.Stop();
                throw;
            }
        }
    }
    io_fetcher.Stop();
}

// The entries of the map whose id (read by IdOf from an entry) equals the name as SameUpperCase
// compares them; a key is present only when one of its entries matched.
template <class Key, class Value, class Compare, class IdOf>
std::map<Key, std::set<Value, Compare>> MatchingEntries(const std::map<Key, std::set<Value, Compare>>& in_lists,
                                                        const std::string& in_name, IdOf in_idOf)
{
    std::map<Key, std::set<Value, Compare>> out;
    for (const auto& list : in_lists)
    {
        for (const Value& value : list.second)
        {
            if (SameUpperCase(in_idOf(value), in_name))
            {
                out[list.first].insert(value);
            }
        }
    }
    return out;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
