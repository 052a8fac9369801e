// The result set of one job: its columns, and its rows read through a fetcher.
#pragma once

#include "DSI/DSISimpleResultSet.h"
#include "DSI/IRowBlockResult.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/IVQueryResultsFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"

#include <memory>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace DSI {
class DSIResultSetColumns;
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
class VParallelFetcher;

class VResultSet : public DSI::DSISimpleResultSet, public DSI::IRowBlockResult
{
public:
    VResultSet(
        Support::ILogger* in_log,
        std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
        const VantuSettings& in_settings,
        VantuExecutionContext& in_context,
        bool in_isDeferred);
    ~VResultSet() override;

    void Initialize();

    using DSI::IResult::RetrieveData;
    bool RetrieveData(
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    bool HasRowCount() override;
    using DSI::IResult::GetRowCount;
    std::uint32_t GetRowCount() override;
    DSI::IColumns* GetSelectColumns() override;
    // Blocks of the rows of the page being read, when the fetcher gives them.
    std::uint32_t MoveToRowBlock(std::uint32_t in_rows, std::uint32_t in_lanes) override;
    using DSI::IRowBlockResult::RetrieveBlockData;
    bool RetrieveBlockData(std::uint32_t in_lane,
        std::uint32_t in_row,
        std::uint16_t in_column,
        Support::SqlData* io_data,
        std::int32_t in_offset,
        std::int32_t in_maxSize) override;
    bool RetrieveBlockColumn(std::uint32_t in_lane,
        std::uint32_t in_row,
        std::uint32_t in_rows,
        std::uint16_t in_column,
        Support::SqlRunCell* out_cells) override;
    bool RetrieveCurrentCell(std::uint16_t in_column, Support::SqlRunCell& out_cell) override;
    void SetTextTarget(std::uint16_t in_column, bool in_textOnly) override;

    const std::vector<_CVCellMetadata>& GetCellMetadata() const { return m_cellMetadata; }

protected:
    void DoCloseCursor() override;
    bool MoveToNextRow() override;

private:
    void InitializeFetcher();

    Support::ILogger* m_log;
    std::unique_ptr<IVQueryResultsFetcher> m_fetcher;
    // The fetcher as a giver of row blocks, by its own type so that its calls are direct; null
    // when it gives none.
    VParallelFetcher* m_blockFetcher = nullptr;
    VantuExecutionContext& m_context;
    const VantuSettings& m_settings;
    DSI::DSIResultSetColumns* m_columns;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    std::vector<_CVCellMetadata> m_cellMetadata;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
