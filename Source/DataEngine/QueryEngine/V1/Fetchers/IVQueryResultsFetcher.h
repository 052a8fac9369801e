// The reader of a finished job's rows through which a result set moves and reads cells.
#pragma once

#include <cstdint>

namespace Orvex {
namespace Support {
class SqlData;
}
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class IVQueryResultsFetcher
{
public:
    virtual ~IVQueryResultsFetcher() {}

    virtual bool MoveToNextRow() = 0;
    // True when more data of the cell remains beyond what was written.
    virtual bool RetrieveDataFromCell(
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) = 0;
    virtual void StopFetching() = 0;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
