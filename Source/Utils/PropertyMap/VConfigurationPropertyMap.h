// An ordered map from key number to property whose first insertion of a key wins.
#pragma once

#include "Support/ThreadSafeSharedObject.h"

#include <map>
#include <utility>

namespace Orvex {
namespace Vantu {

template <typename K, typename P>
class VConfigurationPropertyMap : public std::map<K, P>, public Support::ThreadSafeSharedObject
{
public:
    // Moves the property in when the key has none; otherwise the map stays as it is.
    void Insert(K in_key, P in_property)
    {
        if (this->find(in_key) == this->end())
        {
            this->emplace(in_key, std::move(in_property));
        }
    }
};

} // namespace Vantu
} // namespace Orvex
