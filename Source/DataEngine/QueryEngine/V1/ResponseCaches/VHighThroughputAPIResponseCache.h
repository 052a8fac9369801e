// The row cache of the storage read path: the current Avro row block as the read-session driver
// writes it, and the count of rows decoded from the blocks so far.
#pragma once

#include "DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {
class VReadOptions;
}
} // namespace HighThroughputAPI
namespace QueryEngine {
namespace V1 {

class VHighThroughputAPIResponseCache
{
public:
    // The column descriptions are kept by reference.
    VHighThroughputAPIResponseCache(
        Support::ILogger* in_log,
        const std::vector<_CVCellMetadata>& in_columns,
        std::shared_ptr<HighThroughputAPI::V2::VReadOptions> in_readOptions);
    virtual ~VHighThroughputAPIResponseCache();

    VHighThroughputAPIResponseCache(const VHighThroughputAPIResponseCache&) = delete;
    VHighThroughputAPIResponseCache& operator=(const VHighThroughputAPIResponseCache&) = delete;

    // Forgets the block before the driver writes the next one.
    void ResetBlock();

    // The current block, written by the read-session driver: its bytes belong to the read client's
    // current response and are not copied.
    const char* m_blockData;
    std::uint32_t m_blockSize;
    std::uint32_t m_blockRowCount;
    // Rows decoded since the cache was made, across blocks: a broken stream resumes at this offset.
    std::uint64_t m_rowsRead;

private:
    Support::ILogger* m_log;
    const std::vector<_CVCellMetadata>& m_columns;
    std::shared_ptr<HighThroughputAPI::V2::VReadOptions> m_readOptions;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
