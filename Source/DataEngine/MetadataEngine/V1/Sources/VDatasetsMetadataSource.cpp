/*
 * Walks the datasets of one project after another and outputs the id of the current one.
 * MoveToNextDataset leaves the stepping to the inherited MoveStep and supplies callbacks that
 * fetch a batch, stop the fetcher and log the move. FetchNextSetOfDatasets asks the fetcher about
 * the current project and advances the projects level when nothing is left there, posting one task
 * per project of a new page. An exact schema name reaches the fetcher only when that is created,
 * so it must be settled before the first move; m_schemaFilter is applied to a batch after it
 * arrives.
 */
#include "Source/DataEngine/MetadataEngine/V1/Sources/VDatasetsMetadataSource.h"

#include "Source/Core/VantuSettings.h"
#include "DSI/DSIMetadataFilter.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VMetadataSourceUtils.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VDatasetReference.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const DATASETS_SOURCE_CLASS = "VDatasetsMetadataSource";
} // namespace

VDatasetsMetadataSource::VDatasetsMetadataSource(Support::ILogger* in_log,
                                                 std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                                 const DSI::DSIMetadataRestrictions& in_restrictions,
                                                 bool in_metadataId, const VantuSettings& in_settings) :
    VProjectsMetadataSource(in_log, std::move(in_clientManager), in_restrictions, in_metadataId, in_settings),
    m_currentDataset(0),
    m_schemaFilter(nullptr),
    m_datasetCounter(0)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, DATASETS_SOURCE_CLASS);
    const auto schema = m_restrictions.find(DSI::DSI_TABLE_SCHEM_COLUMN_TAG);
    // In metadata-id mode the restriction is not copied, so the fetcher is not limited to one
    // exact name on its account.
    if (!m_metadataId && (m_restrictions.end() != schema))
    {
        m_schemaName = schema->second;
    }
}

VDatasetsMetadataSource::~VDatasetsMetadataSource()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "~VDatasetsMetadataSource");
    if (m_datasetsFetcher && !m_datasetsFetcher->IsStopped())
    {
        m_datasetsFetcher->Stop();
    }
}

bool VDatasetsMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data,
                                          std::int32_t in_offset, std::int32_t in_maxSize)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "GetMetadata");
    // The dataset id is the only field this level has; a request for another tag is rejected
    // before the current dataset is read.
    if (DSI::DSI_TABLE_SCHEM_COLUMN_TAG != in_columnTag)
    {
        ThrowBadColumn(in_columnTag);
    }
    return OutputText(CurrentDatasetId(), io_data, in_offset, in_maxSize);
}

void VDatasetsMetadataSource::PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "PassdownFilters");
    for (DSI::DSIMetadataFilter* filter : in_filters)
    {
        // When an exact catalog name is already set, a TABLE_CAT filter fails this test and the
        // next one too, and is dropped. The schema filter has no such condition: it is kept even
        // beside an exact m_schemaName, and both then narrow the list.
        if ((DSI::DSI_TABLE_CAT_COLUMN_TAG == filter->GetTag()) && (0 == m_catalogName.GetLength()))
        {
            m_catalogFilter = filter;
        }
        else if (DSI::DSI_TABLE_SCHEM_COLUMN_TAG == filter->GetTag())
        {
            m_schemaFilter = filter;
        }
    }
}

void VDatasetsMetadataSource::TakeSchemaFilter(DSI::DSIMetadataFilter* in_filter, bool in_useDefaultDataset)
{
    const std::shared_ptr<CorvantaApi::V3::VDatasetReference>& defaultDataset = m_settings.m_defaultDataset;
    Support::orvex_wstring value;
    // Three things must hold for the default dataset to be used: the caller allows it, the
    // connection has one, and the filter is of a kind that carries text but has a null one.
    // GetStringFilterValue returns false for a filter without text, so that filter is stored below
    // like one with a value.
    if (in_useDefaultDataset && defaultDataset && VMetadataSourceUtils::GetStringFilterValue(in_filter, value) &&
        value.IsNull())
    {
        const std::string& id = defaultDataset->GetDatasetId();
        m_schemaName = Support::orvex_wstring(id.data(), static_cast<int>(id.size()), Support::ENC_UTF8);
        // Returning here leaves m_schemaFilter as it was: the exact name does the narrowing and
        // the filter with the null text is not applied.
        return;
    }
    m_schemaFilter = in_filter;
}

// Direction and offset are ignored; the walk only goes forward, one dataset a call.
bool VDatasetsMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "Move");
    return GuardedMove([this]() { return MoveToNextDataset(); });
}

bool VDatasetsMetadataSource::MoveToNextDataset(bool* out_newPage)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "MoveToNextDataset");
    static const LevelTexts s_texts = {DATASETS_SOURCE_CLASS, "MoveToNextDataset", "Reached end of current datasets.list page.",
                                       "Attempting to fetch next set of datasets.", "No more datasets to fetch."};
    // The second argument tells whether a fetcher existed before this step, so it is false on the
    // first move, when there is no earlier position to step from. The stop callback dereferences
    // the fetcher and relies on the fetch callback having created it.
    return MoveStep(
        s_texts, nullptr != m_datasetsFetcher, m_currentDataset, m_datasets, [this]() { return FetchNextSetOfDatasets(); }, [this]() { m_datasetsFetcher->Stop(); },
        [this]() {
            // Counts the datasets moved to across projects, while m_currentDataset is an index
            // into the present batch. The log below reads CurrentDatasetId, so this callback may
            // run only with the index on an existing element.
            ++m_datasetCounter;
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "MoveToNextDataset", "Move to project #%u",
                      m_projectCounter);
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "MoveToNextDataset",
                      "Dataset iterator moved. Current dataset: %s", CurrentDatasetId().c_str());
        },
        out_newPage);
}

bool VDatasetsMetadataSource::FetchNextSetOfDatasets()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "FetchNextSetOfDatasets");
    // Covers both the first fetch and a fetch after the end was reached, since a stopped fetcher
    // is replaced. The block size and m_schemaName are read at this point only.
    if (!m_datasetsFetcher || m_datasetsFetcher->IsStopped())
    {
        TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "FetchNextSetOfDatasets",
                  "Starting datasets.list fetcher.");
        m_datasetsFetcher.reset(new VDatasetsListFetcher(m_log, m_clientManager, m_settings.m_rowsFetchedPerBlock,
                                                         m_schemaName));
        m_datasetsFetcher->Start();
    }
    // The current project is asked again before moving on, so a project whose datasets come in
    // several batches is finished first. IsOnProject guards the read of CurrentProjectId.
    while (!(IsOnProject() && m_datasetsFetcher->GetDatasetsForProject(CurrentProjectId(), m_datasets)))
    {
        bool newPage = false;
        if (!MoveToNextProject(&newPage))
        {
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "FetchNextSetOfDatasets",
                      "No projects remaining, cannot fetch next set of datasets.");
            return false;
        }
        if (newPage)
        {
            // The whole page of projects is posted at once, before results for its first project
            // are awaited; project.first is the project id.
            for (const auto& project : m_projects)
            {
                TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "FetchNextSetOfDatasets",
                          "Posting datasets.list task for project: %s.", project.first.c_str());
                m_datasetsFetcher->PostTask(project.first, std::string());
            }
        }
    }
    TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "FetchNextSetOfDatasets",
              "Fetched %u datasets from fetcher.", static_cast<unsigned>(m_datasets.size()));
    // Filtering may leave the batch empty and the result is still true, so true means that a batch
    // was fetched, not that it holds a dataset. The difference logged cannot underflow, because
    // the filter only removes.
    if (!m_datasets.empty() && m_schemaFilter)
    {
        const std::size_t before = m_datasets.size();
        VMetadataSourceUtils::FilterSchemas(m_schemaFilter, m_datasets);
        TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, DATASETS_SOURCE_CLASS, "FetchNextSetOfDatasets",
                  "Filtered out %u datasets from fetcher.", static_cast<unsigned>(before - m_datasets.size()));
    }
    return true;
}

// The chain goes upwards: this level's fetcher first, then those of the projects level. The
// fetcher is null when no move has been made.
void VDatasetsMetadataSource::StopFetchers()
{
    if (m_datasetsFetcher && !m_datasetsFetcher->IsStopped())
    {
        m_datasetsFetcher->Stop();
    }
    VProjectsMetadataSource::StopFetchers();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
