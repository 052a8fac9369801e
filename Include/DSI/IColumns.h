// An ordered list of columns.
#pragma once

#include <cstdint>

namespace Orvex {
namespace Support {
class ILogger;
} // namespace Support

namespace DSI {

class IColumn;

class IColumns
{
public:
    virtual ~IColumns() {}

    // 0-based; still owned by the list (or whatever the list refers to).
    virtual IColumn* GetColumn(std::uint16_t in_columnNum) const = 0;
    virtual std::uint16_t GetColumnCount() const = 0;
    virtual void LogColumns(Support::ILogger* in_log) const = 0;
};

} // namespace DSI
} // namespace Orvex
