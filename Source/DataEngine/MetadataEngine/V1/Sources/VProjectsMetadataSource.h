// The catalog list: one row per project, first those that projects.list gives the credential, page
// by page, then the AdditionalProjects that a one-dataset listing finds readable. The projects
// level of every source that walks projects first.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VProjectsListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VAbstractMetadataSource.h"
#include "Support/CriticalSection.h"

#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Orvex {
namespace Vantu {
struct VantuSettings;
namespace MetadataEngine {
namespace V1 {

class VProjectsMetadataSource : public VAbstractMetadataSource
{
public:
    // With the metadata-id flag off, a TABLE_CAT restriction is the one project listed.
    VProjectsMetadataSource(Support::ILogger* in_log, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                            const DSI::DSIMetadataRestrictions& in_restrictions, bool in_metadataId,
                            const VantuSettings& in_settings);
    ~VProjectsMetadataSource() override;

    // TABLE_CAT: the project id.
    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_columnTag, Support::SqlData* io_data, std::int32_t in_offset,
                     std::int32_t in_maxSize) override;
    // Takes the TABLE_CAT filter when no exact catalog is set.
    void PassdownFilters(const std::vector<DSI::DSIMetadataFilter*>& in_filters) override;
    // The next project; false at the end, and again after it.
    bool Move(DSI::DSIDirection in_direction, std::int32_t in_offset) override;

    // The row move, and the parent move of the sources below: out_newPage (when given) is set when a
    // further page of projects was fetched.
    bool MoveToNextProject(bool* out_newPage = nullptr);
    // The next page of projects in place of the current one (possibly emptied by the filter); false
    // when none is left.
    bool FetchNextSetOfProjects();
    // Keeps, in byte order of their names, the distinct names of the comma-separated text that a
    // one-dataset listing finds readable, all validated side by side.
    void ValidateAdditionalProjects(const std::string& in_additionalProjects);

protected:
    typedef std::vector<std::pair<std::string, std::string>> Projects;

    // A row move of the result, within the call's time limit: false at the end and after it; an
    // error stops every fetcher of the walk and is raised again by every later move.
    bool GuardedMove(const std::function<bool()>& in_move);
    // Stops the fetchers of the walk that still run, each level its own.
    virtual void StopFetchers();

    // Whether the projects level stands on a project.
    bool IsOnProject() const { return m_currentProject < m_projects.size(); }
    const std::string& CurrentProjectId() const { return m_projects[m_currentProject].first; }
    // Whether the walk of the result has ended: Move answers false from then on.
    bool m_isExhausted;
    // The error that ended the walk.
    std::exception_ptr m_failure;

    const VantuSettings& m_settings;
    const bool m_metadataId;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    DSI::DSIMetadataFilter* m_catalogFilter;
    Support::orvex_wstring m_catalogName;
    std::uint32_t m_projectCounter;
    Projects m_projects;
    std::unique_ptr<VProjectsListFetcher> m_projectsFetcher;
    Projects::size_type m_currentProject;

private:
    void TraceProjectMove();

    Support::CriticalSection m_validatedLock;
    Projects m_validatedProjects;
    // The ids that projects.list gave, so that an additional project it gave too is not listed twice.
    std::set<std::string> m_listedProjects;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
