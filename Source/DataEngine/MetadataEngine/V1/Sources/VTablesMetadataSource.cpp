#include "Source/DataEngine/MetadataEngine/V1/Sources/VTablesMetadataSource.h"

#include "Source/Core/VantuSettings.h"
#include "DSI/DSIMetadataFilter.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VMetadataSourceUtils.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Source/DataEngine/MetadataEngine/V1/VTableType.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const TABLES_SOURCE_CLASS = "VTablesMetadataSource";
} // namespace

VTablesMetadataSource::VTablesMetadataSource(Support::ILogger* in_log,
                                             std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                             const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId,
                                             const VantuSettings& in_settings) :
    VDatasetsMetadataSource(in_log, std::move(in_clientManager), in_restrictions, in_metadataId, in_settings),
    m_tableCount(0),
    m_currentTable(0),
    m_tableFilter(nullptr)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, TABLES_SOURCE_CLASS);
    const auto table = m_restrictions.find(DSI::DSI_TABLE_NAME_COLUMN_TAG);
    if (!m_metadataId && (m_restrictions.end() != table))
    {
        m_tableName = table->second;
    }
}

VTablesMetadataSource::~VTablesMetadataSource()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "~VTablesMetadataSource");
    if (m_tablesFetcher && !m_tablesFetcher->IsStopped())
    {
        m_tablesFetcher->Stop();
    }
}

bool VTablesMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data,
                                        std::int32_t in_offset, std::int32_t in_maxSize)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "GetMetadata");
    const CorvantaApi::Table& table = m_tables[m_currentTable];
    switch (in_columnTag)
    {
        case DSI::DSI_TABLE_CAT_COLUMN_TAG:
            return OutputText(CurrentTable().m_projectId, io_data, in_offset, in_maxSize);
        case DSI::DSI_TABLE_SCHEM_COLUMN_TAG:
            return OutputText(CurrentTable().m_datasetId, io_data, in_offset, in_maxSize);
        case DSI::DSI_TABLE_NAME_COLUMN_TAG:
            return OutputText(CurrentTable().m_tableId, io_data, in_offset, in_maxSize);
        case DSI::DSI_TABLE_TYPE_COLUMN_TAG:
        {
            VTableType type(TABLE);
            if (!table.m_type.empty())
            {
                type = table.m_type;
                if (0 == VTableType::s_supportedTableTypes.count(type.GetValue()))
                {
                    WARNING_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "GetMetadata",
                                "Table type '%s' is not supported.", table.m_type.c_str());
                }
            }
            return OutputText(type.GetTypeName(), io_data, in_offset, in_maxSize);
        }
        case DSI::DSI_REMARKS_COLUMN_TAG:
            return table.m_description.empty() ? OutputNull(io_data) : OutputText(table.m_description, io_data, in_offset, in_maxSize);
        default:
            ThrowBadColumn(in_columnTag);
    }
}

bool VTablesMetadataSource::TakeTablesFilter(DSI::DSIMetadataFilter* in_filter)
{
    switch (in_filter->GetTag())
    {
        case DSI::DSI_TABLE_CAT_COLUMN_TAG:
            if (0 == m_catalogName.GetLength())
            {
                m_catalogFilter = in_filter;
            }
            return true;
        case DSI::DSI_TABLE_SCHEM_COLUMN_TAG:
            if (0 == m_schemaName.GetLength())
            {
                TakeSchemaFilter(in_filter, m_settings.m_filterTablesOnDefaultDataset);
            }
            return true;
        case DSI::DSI_TABLE_NAME_COLUMN_TAG:
            if (0 == m_tableName.GetLength())
            {
                m_tableFilter = in_filter;
            }
            return true;
        default:
            return false;
    }
}

void VTablesMetadataSource::PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "PassdownFilters");
    for (DSI::DSIMetadataFilter* filter : in_filters)
    {
        TakeTablesFilter(filter);
    }
}

bool VTablesMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "Move");
    return GuardedMove([this]() { return MoveToNextTable(); });
}

bool VTablesMetadataSource::MoveToNextTable(bool* out_newPage)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "MoveToNextTable");
    static const LevelTexts s_texts = {TABLES_SOURCE_CLASS, "MoveToNextTable", "Reached end of current tables.list page.",
                                       "Attempting to fetch next set of tables.", "No more tables to fetch."};
    return MoveStep(
        s_texts, nullptr != m_tablesFetcher, m_currentTable, m_tables, [this]() { return FetchNextSetOfTables(); }, [this]() { m_tablesFetcher->Stop(); },
        [this]() {
            ++m_tableCount;
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "MoveToNextTable", "Move to table #%u.",
                      m_tableCount);
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "MoveToNextTable",
                      "Table iterator moved. Current table: %s", CurrentTable().m_tableId.c_str());
        },
        out_newPage);
}

bool VTablesMetadataSource::FetchNextSetOfTables()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "FetchNextSetOfTables");
    if (!m_tablesFetcher || m_tablesFetcher->IsStopped())
    {
        TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "FetchNextSetOfTables",
                  "Starting tables.list fetcher.");
        m_tablesFetcher.reset(new VTablesListFetcher(m_log, m_clientManager, m_settings.m_rowsFetchedPerBlock,
                                                     m_settings.m_sqlDialect, m_tableName));
        m_tablesFetcher->Start();
    }
    while (!(IsOnDataset() && m_tablesFetcher->GetTablesForProjectDatasetPair(
                                  CorvantaApi::DatasetReference(CurrentProjectId(), CurrentDatasetId()), m_tables)))
    {
        bool newPage = false;
        if (!MoveToNextDataset(&newPage))
        {
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "FetchNextSetOfTables",
                      "No datasets remaining, cannot fetch next set of tables.");
            return false;
        }
        if (newPage)
        {
            for (const std::string& dataset : m_datasets)
            {
                TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "FetchNextSetOfTables",
                          "Posting tables.list task for project %s and dataset %s.", CurrentProjectId().c_str(),
                          dataset.c_str());
                m_tablesFetcher->PostTask(CorvantaApi::DatasetReference(CurrentProjectId(), dataset), std::string());
            }
        }
    }
    TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "FetchNextSetOfTables",
              "Fetched %u tables from fetcher.", static_cast<unsigned>(m_tables.size()));
    if (!m_tables.empty() && m_tableFilter)
    {
        const std::size_t before = m_tables.size();
        VMetadataSourceUtils::FilterTables(m_tableFilter, m_tables);
        TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, TABLES_SOURCE_CLASS, "FetchNextSetOfTables",
                  "Filtered out %u tables from fetcher.", static_cast<unsigned>(before - m_tables.size()));
    }
    return true;
}

void VTablesMetadataSource::StopFetchers()
{
    if (m_tablesFetcher && !m_tablesFetcher->IsStopped())
    {
        m_tablesFetcher->Stop();
    }
    VDatasetsMetadataSource::StopFetchers();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
