// Serves the rows of a query result from the storage read path instead of from result pages: the
// first move opens the read session of the result's table and loads the first block; later moves
// walk the row cache and ask the read-session driver for the next block when it runs out.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Fetchers/IVQueryResultsFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
struct VantuSettings;
namespace Authentication {
class IAuth;
}
namespace QueryEngine {
namespace V1 {

class VHighThroughputAPIClient;
class VHighThroughputAPIResponseCache;

class VHighThroughputAPIFetcher final : public IVQueryResultsFetcher
{
public:
    // Makes the read-session driver of the table; nothing is sent yet. The column descriptions
    // stay the result set's. A stream that ends before in_totalRows rows (unless below 0) ends the
    // result with an error.
    VHighThroughputAPIFetcher(Support::ILogger* in_log,
                              const VantuSettings& in_settings,
                              std::shared_ptr<Authentication::IAuth> in_auth,
                              std::string in_projectId,
                              std::string in_datasetId,
                              std::string in_tableId,
                              const std::vector<_CVCellMetadata>& in_columns,
                              std::int64_t in_totalRows = -1);
    ~VHighThroughputAPIFetcher() override;

    bool MoveToNextRow() override;
    // Valid once a move has returned true.
    bool RetrieveDataFromCell(std::uint16_t in_column,
                              Support::SqlData* io_data,
                              std::int32_t in_offset,
                              std::int32_t in_maxSize) override;
    // Cancels the calls in flight and closes the session: the rows left in the current block are
    // still served, then no more.
    void StopFetching() override;

    // The statement's cancel flag (may be null): once it is set, a move that waits for the
    // stream ends with HY008.
    void SetCancelFlag(const std::atomic<bool>* in_flag);

private:
    Support::ILogger* m_log;
    std::unique_ptr<VHighThroughputAPIClient> m_client;
    std::unique_ptr<VHighThroughputAPIResponseCache> m_cache;
    const std::vector<_CVCellMetadata>& m_columns;
    const std::int64_t m_totalRows;
    // Set by StopFetching: the rows after the current block are dropped on purpose.
    bool m_stopped = false;
    // The error of a read after the first block, raised again by every later move.
    std::exception_ptr m_failure;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
