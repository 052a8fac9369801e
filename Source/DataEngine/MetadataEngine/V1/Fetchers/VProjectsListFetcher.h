// The projects the credential can see, page by page (one chain), as project references or as
// (project id, friendly name) pairs; with a project filter only the project of that id.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VProjectsListTask.h"
#include "Support/orvex_wstring.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/ProjectReference.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class VProjectsListFetcher final : public VListFetcher<VProjectsListTraits>
{
public:
    // Every request asks for the page size; a filter that is not empty keeps only the project whose
    // id equals it byte for byte (UTF-8).
    VProjectsListFetcher(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                         std::uint32_t in_pageSize, const Support::orvex_wstring& in_projectFilter);
    // Stops the fetcher.
    ~VProjectsListFetcher() override;

    // Posts the page of the token (empty: the first page); the pages after it follow by themselves.
    void PostTask(const std::string& in_pageToken);
    using VThreadpoolFetcher::PostTask;

    // The next page that keeps a project, in page order: false when none is left, and when the
    // fetcher is stopping or stopped. A page's error is raised here.
    bool GetProjects(std::set<CorvantaApi::ProjectReference>& out_projects);
    bool GetProjects(std::vector<std::pair<std::string, std::string>>& out_projects);

    void FilterProjectsIntoList(const CorvantaApi::ProjectsList& in_page,
                                std::set<CorvantaApi::ProjectReference>& io_projects) const;
    void FilterProjectsIntoList(const CorvantaApi::ProjectsList& in_page,
                                std::vector<std::pair<std::string, std::string>>& io_projects) const;

private:
    template <class Out>
    bool GetNextPage(Out& out_projects);
    // The project's id: that of its reference, else its "id"; empty when it passes not the filter.
    std::string KeptProjectId(const CorvantaApi::ProjectsList::Project& in_project) const;

    const std::string m_projectFilter;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
