/*
 * Serves the rows of the context's current job through one of two fetchers and describes each
 * column for them. Initialize turns the driver's column objects into cell metadata, then
 * InitializeFetcher picks the storage read path or REST paging. m_fetcher owns whichever was
 * chosen; m_blockFetcher is a second, non-owning pointer to the same object, set on the REST path
 * alone. Row moves and RetrieveData work on both paths, while the block, run-cell and text-target
 * calls do nothing or report nothing when m_blockFetcher is null.
 */
#include "VResultSet.h"

#include "Source/Core/VantuSettings.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/IColumn.h"
#include "Source/DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VHighThroughputAPIFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VParallelFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"

using namespace Orvex::Support;
using namespace Orvex::DSI;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VResultSet";
} // namespace

// The context must already have a current job, even when deferred, because its columns are taken
// here. With in_isDeferred no fetcher exists until Initialize runs, and until then row moves and
// reads return false.
VResultSet::VResultSet(
    ILogger* in_log,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    const VantuSettings& in_settings,
    VantuExecutionContext& in_context,
    bool in_isDeferred) :
    m_log(in_log),
    m_context(in_context),
    m_settings(in_settings),
    m_columns(in_context.m_currentJob->m_columns.Get()),
    m_clientManager(std::move(in_clientManager))
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VResultSet");
    if (!in_isDeferred)
    {
        Initialize();
    }
}

VResultSet::~VResultSet()
{
    if (m_fetcher)
    {
        m_fetcher->StopFetching();
    }
    // Clear the alias before the owner goes, so it never points at a destroyed fetcher.
    m_blockFetcher = nullptr;
    m_fetcher.reset();
}

void VResultSet::Initialize()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Initialize");
    // Without columns the count is 0 and the metadata stays empty, yet a fetcher is still created.
    const std::uint16_t count = m_columns ? m_columns->GetColumnCount() : 0;
    m_cellMetadata.resize(count);
    for (std::uint16_t i = 0; i < count; ++i)
    {
        IColumn* column = m_columns->GetColumn(i);
        _CVCellMetadata& cell = m_cellMetadata[i];
        orvex_wstring name;
        column->GetName(name);
        cell.name = name.GetAsUTF8();
        const SqlTypeMetadata* type = column->GetMetadata();
        cell.sqlType = type->GetSqlType();
        cell.cvType = VCVDatatype(type->GetTypeName().GetAsUTF8());
        if ((SQL_NUMERIC == cell.sqlType) || (SQL_DECIMAL == cell.sqlType))
        {
            // For other SQL types the scale keeps its default.
            cell.scale = type->GetScale();
        }
        // The cast gives null for a missing or foreign metadata object. The type name then decides
        // alone: "ARRAY" is repeated, a record or struct is nested, and range element type and
        // timestamp precision keep their defaults.
        if (const VColumnMetadata* metadata = dynamic_cast<const VColumnMetadata*>(column->GetColumnMetadata()))
        {
            cell.isNested = metadata->m_isNested;
            cell.isRepeated = metadata->m_isRepeated;
            cell.rangeElementType = metadata->m_rangeElementType;
            cell.timestampPrecision = metadata->m_timestampPrecision;
        }
        else
        {
            cell.isRepeated = ("ARRAY" == type->GetTypeName().GetAsUTF8());
            cell.isNested = (CV_RECORD == cell.cvType.GetValue() || CV_STRUCT == cell.cvType.GetValue());
        }
    }
    // Has to come last: the interval scan reads the finished metadata, and either fetcher is
    // constructed with it.
    InitializeFetcher();
}

void VResultSet::InitializeFetcher()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "InitializeFetcher");
    m_blockFetcher = nullptr;
    m_fetcher.reset();
    const Job& job = *m_context.m_currentJob;
    bool hasInterval = false;
    for (const _CVCellMetadata& cell : m_cellMetadata)
    {
        hasInterval = hasInterval || (CV_INTERVAL == cell.cvType.GetValue());
    }
    // One interval column is enough to leave the storage path, but only with the fallback setting
    // on. For example, a storage-read job with columns INT64 and INTERVAL goes over REST when it
    // is on, and over storage read when it is off.
    if (job.m_useStorageRead && !(m_settings.m_unsupportedHtapiFallback && hasInterval))
    {
        // The rows of the job's destination table are read over the storage read path.
        const MetadataEngine::V1::VTableIdentifier& table = job.m_destinationTable;
        VHighThroughputAPIFetcher* fetcher = new VHighThroughputAPIFetcher(m_log, m_settings,
            m_clientManager->ShareAuth(&m_context.m_isCancelled), table.GetProject(), table.GetDataset(),
            table.GetTable(), m_cellMetadata, job.m_totalRows);
        m_fetcher.reset(fetcher);
        // The flag is handed over by address, so the context must outlive any use the fetcher
        // makes of it.
        fetcher->SetCancelFlag(&m_context.m_isCancelled);
        return;
    }
    // The rows are read over REST, pages fetched ahead on the fetcher's own workers, starting from
    // the first page of the query's answer (or asking for it, when the storage read path was meant).
    VParallelFetcher* fetcher = new VParallelFetcher(m_log, m_clientManager, m_settings, m_context, m_cellMetadata);
    m_fetcher.reset(fetcher);
    m_blockFetcher = fetcher;
}

std::uint32_t VResultSet::MoveToRowBlock(std::uint32_t in_rows, std::uint32_t in_lanes)
{
    const std::uint32_t rows = (nullptr != m_blockFetcher) ? m_blockFetcher->MoveToRowBlock(in_rows, in_lanes) : 0;
    // Counts the rows delivered, not those asked for: a request for 1000 that yields 400 advances
    // the count by 400.
    IncCurrRows(rows);
    return rows;
}

bool VResultSet::RetrieveBlockData(std::uint32_t in_lane,
    std::uint32_t in_row,
    std::uint16_t in_column,
    SqlData* io_data,
    std::int32_t in_offset,
    std::int32_t in_maxSize)
{
    return (nullptr != m_blockFetcher) &&
        m_blockFetcher->RetrieveBlockCell(in_lane, in_row, in_column, io_data, in_offset, in_maxSize);
}

bool VResultSet::RetrieveBlockColumn(std::uint32_t in_lane,
    std::uint32_t in_row,
    std::uint32_t in_rows,
    std::uint16_t in_column,
    SqlRunCell* out_cells)
{
    return (nullptr != m_blockFetcher) &&
        m_blockFetcher->RetrieveBlockColumn(in_lane, in_row, in_rows, in_column, out_cells);
}

bool VResultSet::RetrieveCurrentCell(std::uint16_t in_column, SqlRunCell& out_cell)
{
    return (nullptr != m_blockFetcher) && m_blockFetcher->RetrieveCurrentCell(in_column, out_cell);
}

// A call made before the fetcher exists is dropped, not remembered, so it has to follow
// Initialize.
void VResultSet::SetTextTarget(std::uint16_t in_column, bool in_textOnly)
{
    if (nullptr != m_blockFetcher)
    {
        m_blockFetcher->SetTextTarget(in_column, in_textOnly);
    }
}

bool VResultSet::MoveToNextRow()
{
    if (nullptr != m_blockFetcher)
    {
        return m_blockFetcher->MoveToNextRow();
    }
    return m_fetcher && m_fetcher->MoveToNextRow();
}

bool VResultSet::RetrieveData(std::uint16_t in_column, SqlData* io_data, std::int32_t in_offset, std::int32_t in_maxSize)
{
    return m_fetcher && m_fetcher->RetrieveDataFromCell(in_column, io_data, in_offset, in_maxSize);
}

// No count is announced on either path, although the storage fetcher is given the job's total;
// GetRowCount answers with the matching "no count" constant.
bool VResultSet::HasRowCount()
{
    return false;
}

std::uint32_t VResultSet::GetRowCount()
{
    return DSI_NO_ROW_COUNT;
}

IColumns* VResultSet::GetSelectColumns()
{
    return m_columns;
}

// Stops fetching but keeps the fetcher, which the destructor stops again before releasing it, so
// StopFetching has to accept a repeated call.
void VResultSet::DoCloseCursor()
{
    if (m_fetcher)
    {
        m_fetcher->StopFetching();
    }
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
