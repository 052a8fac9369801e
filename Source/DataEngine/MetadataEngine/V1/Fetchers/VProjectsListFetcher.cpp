/*
 * Lists projects by putting the shared paging of VListFetcher under one fixed key and filtering
 * each page on the consumer's thread. A first page has to be posted before GetProjects can return
 * anything, because reading takes only pages already queued. Both forms of GetProjects run through
 * one template, and the type of the output picks the matching FilterProjectsIntoList.
 */
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VProjectsListFetcher.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

VProjectsListFetcher::VProjectsListFetcher(Support::ILogger* in_logger,
                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                           std::uint32_t in_pageSize,
                                           const Support::orvex_wstring& in_projectFilter) :
    VListFetcher<VProjectsListTraits>(in_logger, std::move(in_clientManager), in_pageSize, Context()),
    m_projectFilter(in_projectFilter.GetAsUTF8())
{
}

VProjectsListFetcher::~VProjectsListFetcher()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VProjectsListFetcher", "~VProjectsListFetcher");
    // Has to happen in this destructor: the functor, the queues and the lock that a worker may
    // still use belong to the base class and are destroyed right after it.
    Stop();
}

void VProjectsListFetcher::PostTask(const std::string& in_pageToken)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VProjectsListFetcher", "PostTask");
    // Two VNoKey values never order before one another, so every post lands in the same map entry
    // and the pages form a single queue.
    PostPage(VNoKey(), in_pageToken);
}

bool VProjectsListFetcher::GetProjects(std::set<CorvantaApi::ProjectReference>& out_projects)
{
    return GetNextPage(out_projects);
}

bool VProjectsListFetcher::GetProjects(std::vector<std::pair<std::string, std::string>>& out_projects)
{
    return GetNextPage(out_projects);
}

template <class Out>
bool VProjectsListFetcher::GetNextPage(Out& out_projects)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VProjectsListFetcher", "GetProjects");
    // Returning here leaves the output as the caller passed it, whereas a read that finds pages
    // clears it first.
    if (IsStopped())
    {
        INFO_LOG(m_logger, LOG_NAMESPACE, "VProjectsListFetcher", "GetProjects", "Fetcher has been stopped.");
        return false;
    }
    // A page without a list or without a kept project adds nothing, so the wait moves on to the
    // next page. With the filter "b" and the pages {a}, {b}, one call takes both pages and returns
    // b.
    return TakeNextNonEmptyPage(VNoKey(), out_projects, [this](Result& io_page, Out& io_projects) {
        if (const std::shared_ptr<CorvantaApi::ProjectsList> list = io_page->GetProjectsList())
        {
            FilterProjectsIntoList(*list, io_projects);
            TRACE_LOG(m_logger, LOG_NAMESPACE, "VProjectsListFetcher", "GetProjects",
                      "Retrieved list of projects of size %u.", static_cast<unsigned>(io_projects.size()));
        }
    });
}

std::string VProjectsListFetcher::KeptProjectId(const CorvantaApi::ProjectsList::Project& in_project) const
{
    // A reference, once present, decides alone: if its id is empty, "id" is not consulted. The
    // empty string is also the sign for "dropped", so a project without an id is left out even
    // when no filter is set.
    const std::string& id =
        in_project.m_projectReference ? in_project.m_projectReference->m_projectId : in_project.m_id;
    return (m_projectFilter.empty() || (id == m_projectFilter)) ? id : std::string();
}

void VProjectsListFetcher::FilterProjectsIntoList(const CorvantaApi::ProjectsList& in_page,
                                                  std::set<CorvantaApi::ProjectReference>& io_projects) const
{
    for (const CorvantaApi::ProjectsList::Project& project : in_page.m_projects)
    {
        std::string id = KeptProjectId(project);
        if (!id.empty())
        {
            // The set merges equal references within one page only, since the output is emptied on
            // the next call; the pair form below keeps repeats.
            io_projects.insert(CorvantaApi::ProjectReference(std::move(id)));
        }
    }
}

void VProjectsListFetcher::FilterProjectsIntoList(const CorvantaApi::ProjectsList& in_page,
                                                  std::vector<std::pair<std::string, std::string>>& io_projects) const
{
    for (const CorvantaApi::ProjectsList::Project& project : in_page.m_projects)
    {
        std::string id = KeptProjectId(project);
        if (!id.empty())
        {
            io_projects.emplace_back(std::move(id), project.m_friendlyName);
        }
    }
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
