#pragma once

#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <vector>

namespace Orvex {
namespace DSI {

// A data store's description of one connection setting it knows: its key and the values it
// offers.
struct ConnectionSettingInfo
{
    Support::orvex_wstring m_key;
    std::vector<Support::Variant> m_values;
};

} // namespace DSI
} // namespace Orvex
