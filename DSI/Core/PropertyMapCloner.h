// Copies of stored property values handed to a caller that owns them.
#pragma once

#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"

namespace Orvex {
namespace DSI {
namespace PropertyMapCloner {

// Deletes the values io_map holds and empties it, then fills it with a clone of every value in
// in_properties.
template <typename Properties, typename ValueMap>
void CloneInto(const Properties& in_properties, ValueMap& io_map)
{
    for (typename ValueMap::value_type& entry : io_map)
    {
        delete entry.second;
        entry.second = nullptr;
    }
    io_map.clear();
    for (const auto& entry : in_properties)
    {
        Support::AutoPtr<Support::AttributeData> copy(entry.second->Clone());
        io_map.emplace(entry.first, copy.Get());
        copy.Detach();
    }
}

} // namespace PropertyMapCloner
} // namespace DSI
} // namespace Orvex
