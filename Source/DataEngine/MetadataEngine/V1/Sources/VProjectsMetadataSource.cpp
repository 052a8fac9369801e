#include "Source/DataEngine/MetadataEngine/V1/Sources/VProjectsMetadataSource.h"

#include "Source/Core/VConnectionPropertyKey.h"
#include "Source/Core/VDriver.h"
#include "Source/Core/VantuSettings.h"
#include "DSI/DSIMetadataFilter.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VMetadataSourceUtils.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VValidateProjectTask.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/CriticalSectionLock.h"
#include "Support/ILogger.h"
#include "Support/StringHelpers.h"
#include "Support/ThreadPool.h"

#include <map>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const PROJECTS_SOURCE_CLASS = "VProjectsMetadataSource";
} // namespace

VProjectsMetadataSource::VProjectsMetadataSource(Support::ILogger* in_log,
                                                 std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                                 const DSI::DSIMetadataRestrictions& in_restrictions,
                                                 bool in_metadataId, const VantuSettings& in_settings) :
    VAbstractMetadataSource(in_log, in_restrictions),
    m_isExhausted(false),
    m_settings(in_settings),
    m_metadataId(in_metadataId),
    m_clientManager(std::move(in_clientManager)),
    m_catalogFilter(nullptr),
    m_projectCounter(0),
    m_currentProject(0)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, PROJECTS_SOURCE_CLASS);
    const auto catalog = m_restrictions.find(DSI::DSI_TABLE_CAT_COLUMN_TAG);
    if (!m_metadataId && (m_restrictions.end() != catalog))
    {
        m_catalogName = catalog->second;
    }
}

VProjectsMetadataSource::~VProjectsMetadataSource()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "~VProjectsMetadataSource");
    VProjectsMetadataSource::StopFetchers();
}

bool VProjectsMetadataSource::GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data,
                                          std::int32_t in_offset, std::int32_t in_maxSize)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "GetMetadata");
    if (DSI::DSI_TABLE_CAT_COLUMN_TAG != in_columnTag)
    {
        ThrowBadColumn(in_columnTag);
    }
    return OutputText(CurrentProjectId(), io_data, in_offset, in_maxSize);
}

void VProjectsMetadataSource::PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "PassdownFilters");
    if (0 != m_catalogName.GetLength())
    {
        return;
    }
    for (DSI::DSIMetadataFilter* filter : in_filters)
    {
        if (DSI::DSI_TABLE_CAT_COLUMN_TAG == filter->GetTag())
        {
            m_catalogFilter = filter;
        }
    }
}

bool VProjectsMetadataSource::Move(DSI::DSIDirection, std::int32_t)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "Move");
    return GuardedMove([this]() { return MoveToNextProject(); });
}

bool VProjectsMetadataSource::GuardedMove(const std::function<bool()>& in_move)
{
    if (m_failure)
    {
        std::rethrow_exception(m_failure);
    }
    if (m_isExhausted)
    {
        return false;
    }
    const VCatalogControl::Scope scope(m_control.get());
    try
    {
        VCatalogControl::Check();
        m_isExhausted = !in_move();
    }
    catch (...)
    {
        m_failure = std::current_exception();
        StopFetchers();
        throw;
    }
    return !m_isExhausted;
}

void VProjectsMetadataSource::StopFetchers()
{
    if (m_projectsFetcher && !m_projectsFetcher->IsStopped())
    {
        m_projectsFetcher->Stop();
    }
}

void VProjectsMetadataSource::TraceProjectMove()
{
    ++m_projectCounter;
    TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "MoveToNextProject", "Move to project #%u.",
              m_projectCounter);
    TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "MoveToNextProject",
              "Project iterator moved. Current project: %s", CurrentProjectId().c_str());
}

bool VProjectsMetadataSource::MoveToNextProject(bool* out_newPage)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "MoveToNextProject");
    static const LevelTexts s_texts = {PROJECTS_SOURCE_CLASS, "MoveToNextProject",
                                       "Reached end of current projects.list page.",
                                       "Attempting to fetch next set of projects.", "No more projects to fetch."};
    return MoveStep(
        s_texts, nullptr != m_projectsFetcher, m_currentProject, m_projects, [this]() { return FetchNextSetOfProjects(); },
        [this]() { m_projectsFetcher->Stop(); }, [this]() { TraceProjectMove(); }, out_newPage);
}

bool VProjectsMetadataSource::FetchNextSetOfProjects()
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "FetchNextSetOfProjects");
    if (!m_projectsFetcher || m_projectsFetcher->IsStopped())
    {
        TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "FetchNextSetOfProjects",
                  "Starting projects.list fetcher.");
        m_projectsFetcher.reset(new VProjectsListFetcher(m_log, m_clientManager, m_settings.m_rowsFetchedPerBlock,
                                                         m_catalogName));
        m_projectsFetcher->Start();
        m_projectsFetcher->PostTask(std::string());
        if (!m_settings.m_additionalProjects.empty())
        {
            ValidateAdditionalProjects(m_settings.m_additionalProjects);
        }
    }
    if (m_projectsFetcher->GetProjects(m_projects))
    {
        TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "FetchNextSetOfProjects",
                  "Fetched %u projects from fetcher.", static_cast<unsigned>(m_projects.size()));
        for (const auto& project : m_projects)
        {
            m_listedProjects.insert(project.first);
        }
        if ((0 == m_catalogName.GetLength()) && m_catalogFilter)
        {
            VMetadataSourceUtils::FilterCatalogs(m_catalogFilter, m_projects);
        }
        return true;
    }
    Support::CriticalSectionLock lock(m_validatedLock);
    m_projects.clear();
    for (auto& project : m_validatedProjects)
    {
        if (0 == m_listedProjects.count(project.first))
        {
            m_projects.push_back(std::move(project));
        }
    }
    const bool handedOver = !m_validatedProjects.empty();
    m_validatedProjects.clear();
    if (handedOver)
    {
        TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "FetchNextSetOfProjects",
                  "No more fetched projects. Getting validated additional projects.");
    }
    return handedOver;
}

void VProjectsMetadataSource::ValidateAdditionalProjects(const std::string& in_additionalProjects)
{
    ENTRANCE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "ValidateAdditionalProjects");
    Support::CriticalSectionLock lock(m_validatedLock);
    std::vector<std::string> pieces;
    Support::Split(in_additionalProjects, ',', pieces);
    Projects candidates;
    for (std::string& piece : pieces)
    {
        Support::LTrim(piece);
        Support::RTrim(piece);
        candidates.emplace_back(piece, piece);
    }
    if ((0 == m_catalogName.GetLength()) && m_catalogFilter)
    {
        VMetadataSourceUtils::FilterCatalogs(m_catalogFilter, candidates);
    }
    if (candidates.empty())
    {
        return;
    }
    const std::string restriction = m_catalogName.GetAsUTF8();
    // Declared before the pool, so that the pool has joined its workers before a task goes.
    std::map<std::pair<std::string, std::string>, std::unique_ptr<VValidateProjectTask>> tasks;
    const std::int32_t maxThreads = VDriver::s_customDriverProperties().at(MAX_THREADS).GetValue().GetInt32Value();
    Support::ThreadPool pool(static_cast<unsigned int>(maxThreads < 0 ? 0 : maxThreads));
    pool.Start();
    try
    {
        for (const auto& candidate : candidates)
        {
            if (candidate.first.empty() || (!restriction.empty() && (candidate.first != restriction)) ||
                (0 != tasks.count(candidate)))
            {
                continue;
            }
            TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "ValidateAdditionalProjects",
                      "Validating project: %s.", candidate.first.c_str());
            std::unique_ptr<VValidateProjectTask>& task = tasks[candidate];
            task.reset(new VValidateProjectTask(candidate.first, m_log, m_clientManager));
            pool.PostTask(*task);
        }
        for (const auto& task : tasks)
        {
            if (task.second->IsValidProject())
            {
                TRACE_LOG(m_log, METADATA_LOG_NAMESPACE, PROJECTS_SOURCE_CLASS, "ValidateAdditionalProjects",
                          "Project %s is valid.", task.first.first.c_str());
                m_validatedProjects.push_back(task.first);
            }
        }
    }
    catch (...)
    {
        pool.Stop();
        throw;
    }
    pool.Stop();
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
