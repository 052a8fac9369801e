// The least fetcher of a job's rows over REST: it starts from the first page that the query client
// kept in the context and asks for each further page when the rows before it are read, on the
// statement's own thread. Cell texts become the column's SQL value.
#pragma once

#include "DataEngine/QueryEngine/V1/Fetchers/IVQueryResultsFetcher.h"
#include "DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
class VantuExecutionContext;
struct VantuSettings;
namespace CorvantaApi {
namespace V3 {
class VClientManager;
}
} // namespace CorvantaApi
namespace QueryEngine {
namespace V1 {

class VFirstPageFetcher : public IVQueryResultsFetcher
{
public:
    VFirstPageFetcher(
        Support::ILogger* in_log,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
        const VantuSettings& in_settings,
        VantuExecutionContext& in_context,
        const std::vector<_CVCellMetadata>& in_cells);
    ~VFirstPageFetcher() override;

    bool MoveToNextRow() override;
    bool RetrieveDataFromCell(
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    void StopFetching() override;

    // Writes one cell text (null when in_text is null) as the SQL value of in_cell.
    static bool WriteCell(
        const _CVCellMetadata& in_cell,
        const std::string* in_text,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize);

private:
    void TakePage(const VJsonValue& in_page);
    bool FetchNextPage();

    Support::ILogger* m_log;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    const VantuSettings& m_settings;
    std::string m_projectId;
    std::string m_jobId;
    std::string m_location;
    std::uint32_t m_rowsPerBlock;
    const std::vector<_CVCellMetadata>& m_cells;
    // One row: one text per cell; a null cell is an empty pointer.
    std::vector<std::vector<std::unique_ptr<std::string>>> m_rows;
    std::size_t m_next;
    bool m_started;
    std::string m_pageToken;
    bool m_stopped;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
