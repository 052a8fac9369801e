#pragma once

#include "DSI/DSIResultSetColumns.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <map>

namespace Orvex {
namespace DSI {

// The long columns of a source, as the columns of its long-data cache table.
struct LongDataCacheInfo
{
    // Copies of the source's long columns, in source order.
    Support::AutoPtr<DSIResultSetColumns> m_columns;
    // Source column number to cache column number.
    std::map<std::uint16_t, std::uint16_t> m_columnMap;
};

} // namespace DSI
} // namespace Orvex
