#include "Source/DataEngine/MetadataEngine/V1/Sources/VProceduresMetadataSource.h"

#include "DSI/DSIMetadataFilter.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VMetadataSourceUtils.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VProceduresMetadataSource::VProceduresMetadataSource(Support::ILogger* in_log,
                                                     std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                                     const DSI::DSIMetadataRestrictions& in_restrictions,
                                                     bool in_metadataId, const VantuSettings& in_settings) :
    VProceduresMetadataSource(in_log, std::move(in_clientManager), in_restrictions, in_metadataId, in_settings, false,
                              "VProceduresMetadataSource")
{
}

VProceduresMetadataSource::VProceduresMetadataSource(Support::ILogger* in_log,
                                                     std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                                     const DSI::DSIMetadataRestrictions& in_restrictions,
                                                     bool in_metadataId, const VantuSettings& in_settings,
                                                     bool in_procedureColumns, const char* in_className) :
    VDatasetsMetadataSource(in_log, std::move(in_clientManager), in_restrictions, in_metadataId, in_settings),
    m_className(in_className),
    m_procedureColumns(in_procedureColumns),
    m_routineCounter(0),
    m_currentRoutine(0),
    m_routineFilter(nullptr)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, m_className);
    const auto routine = m_restrictions.find(DSI::DSI_PROCEDURE_NAME_COLUMN_TAG);
    if (!m_metadataId && (m_restrictions.end() != routine))
    {
        m_routineName = routine->second;
    }
}

VProceduresMetadataSource::~VProceduresMetadataSource()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "~VProceduresMetadataSource");
    if (m_routinesFetcher && !m_routinesFetcher->IsStopped())
    {
        m_routinesFetcher->Stop();
    }
}

bool VProceduresMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data,
                                            std::int32_t in_offset, std::int32_t in_maxSize)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "GetMetadata");
    VRoutineIdentifier& routine = m_routines[m_currentRoutine];
    switch (in_columnTag)
    {
        case DSI::DSI_PROCEDURE_CAT_COLUMN_TAG:
        case DSI::DSI_PROCEDURE_SCHEM_COLUMN_TAG:
        case DSI::DSI_REMARKS_COLUMN_TAG:
        case DSI::DSI_PROCEDURE_NAME_COLUMN_TAG:
            return OutputText(routine.GetRoutineInfo(in_columnTag), io_data, in_offset, in_maxSize);
        case DSI::DSI_PROCEDURE_TYPE_COLUMN_TAG:
            return OutputInteger(Support::NumberConverter::ConvertStringToInt16(routine.GetRoutineInfo(in_columnTag), true),
                                 io_data);
        case DSI::DSI_NUM_INPUT_PARAMS_COLUMN_TAG:
        case DSI::DSI_NUM_OUTPUT_PARAMS_COLUMN_TAG:
        case DSI::DSI_NUM_RESULT_SETS_COLUMN_TAG:
            return OutputInteger(Support::NumberConverter::ConvertStringToInt32(routine.GetRoutineInfo(in_columnTag), true),
                                 io_data);
        default:
            ThrowBadColumn(in_columnTag);
    }
}

void VProceduresMetadataSource::PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "PassdownFilters");
    for (DSI::DSIMetadataFilter* filter : in_filters)
    {
        switch (filter->GetTag())
        {
            case DSI::DSI_PROCEDURE_CAT_COLUMN_TAG:
                if (0 == m_catalogName.GetLength())
                {
                    m_catalogFilter = filter;
                }
                break;
            case DSI::DSI_PROCEDURE_SCHEM_COLUMN_TAG:
                if (0 == m_schemaName.GetLength())
                {
                    TakeSchemaFilter(filter, true);
                }
                break;
            case DSI::DSI_PROCEDURE_NAME_COLUMN_TAG:
                m_routineFilter = filter;
                break;
            default:
                break;
        }
    }
}

bool VProceduresMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "Move");
    return GuardedMove([this]() { return MoveToNextRoutine(); });
}

bool VProceduresMetadataSource::MoveToNextRoutine()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "MoveToNextRoutine");
    const LevelTexts texts = {m_className, "MoveToNextRoutine", "Reached end of current routines.list page.",
                              "Attempting to fetch next set of routines.", "No more routines to fetch."};
    return MoveStep(
        texts, nullptr != m_routinesFetcher, m_currentRoutine, m_routines, [this]() { return FetchNextSetOfRoutines(); },
        [this]() { m_routinesFetcher->Stop(); },
        [this]() {
            ++m_routineCounter;
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "MoveToNextRoutine", "Move to routine #%u.",
                      m_routineCounter);
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "MoveToNextRoutine", "Routine iterator moved.");
        },
        nullptr);
}

bool VProceduresMetadataSource::FetchNextSetOfRoutines()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "FetchNextSetOfRoutines");
    if (!m_routinesFetcher)
    {
        TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "FetchNextSetOfRoutines",
                  "Starting routines.list fetcher.");
        m_routinesFetcher.reset(
            new VRoutinesListFetcher(m_log, m_clientManager, m_settings, m_routineName, m_procedureColumns));
        m_routinesFetcher->Start();
    }
    while (true)
    {
        if (IsOnDataset() && m_routinesFetcher->GetRoutinesForProjectDatasetPair(
                                 CorvantaApi::DatasetReference(CurrentProjectId(), CurrentDatasetId()), m_routines))
        {
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "FetchNextSetOfRoutines",
                      "Fetched %u routines from fetcher.", static_cast<unsigned>(m_routines.size()));
            if (!m_routines.empty() && m_routineFilter)
            {
                const std::size_t before = m_routines.size();
                VMetadataSourceUtils::FilterRoutines(m_routineFilter, m_routines);
                TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "FetchNextSetOfRoutines",
                          "Filtered out %u routines from fetcher.", static_cast<unsigned>(before - m_routines.size()));
            }
            return true;
        }
        bool newPage = false;
        if (!MoveToNextDataset(&newPage))
        {
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "FetchNextSetOfRoutines",
                      "No datasets remaining, cannot fetch next set of routines.");
            return false;
        }
        if (newPage)
        {
            for (const std::string& dataset : m_datasets)
            {
                TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, m_className, "FetchNextSetOfRoutines",
                          "Posting routines.list task for project %s and dataset %s.", CurrentProjectId().c_str(),
                          dataset.c_str());
                m_routinesFetcher->PostTask(CorvantaApi::DatasetReference(CurrentProjectId(), dataset), std::string());
            }
        }
    }
}

void VProceduresMetadataSource::StopFetchers()
{
    if (m_routinesFetcher && !m_routinesFetcher->IsStopped())
    {
        m_routinesFetcher->Stop();
    }
    VDatasetsMetadataSource::StopFetchers();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
