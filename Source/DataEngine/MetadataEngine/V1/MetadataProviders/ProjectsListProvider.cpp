/*
 * Lists projects through a paged fetcher into one cached set and picks from it the projects a name
 * stands for. The flag-only ListProjects owns the cache: under the mutex it starts the fetcher,
 * posts one task, merges pages until none is left and stops the fetcher. The overload with a name
 * goes through it for a null or non-literal name, while a literal name is checked by a validation
 * task that neither reads nor fills the cache.
 */
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/ProjectsListProvider.h"

#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/VListProviderSupport.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VValidateProjectTask.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const PROJECTS_LIST_PROVIDER_CLASS = "ProjectsListProvider";

// A free function because it runs while the base class is being initialised, before any member of
// the provider exists.
std::shared_ptr<VProjectsListFetcher> ProjectsFetcherOrOwn(Support::ILogger* in_logger,
                                                 const std::shared_ptr<CorvantaApi::V3::VClientManager>& in_manager,
                                                 const VantuSettings& in_settings,
                                                 std::shared_ptr<VProjectsListFetcher> in_fetcher)
{
    // The condition is evaluated before either branch, so moving from the pointer just tested
    // cannot disturb the test.
    return in_fetcher ? std::move(in_fetcher)
                      : std::make_shared<VProjectsListFetcher>(in_logger, in_manager, in_settings.m_rowsFetchedPerBlock,
                                                               Support::orvex_wstring());
}
} // namespace

// The client manager goes to both base arguments as an lvalue: argument evaluation order is
// unspecified, so moving it into one could hand the other a null pointer.
ProjectsListProvider::ProjectsListProvider(Support::ILogger* in_logger,
                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                           const VantuSettings& in_settings,
                                           std::shared_ptr<VProjectsListFetcher> in_fetcher) :
    MetadataProviderBase<VProjectsListFetcher>(in_logger, in_clientManager, in_settings,
                                               ProjectsFetcherOrOwn(in_logger, in_clientManager, in_settings, std::move(in_fetcher)))
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, PROJECTS_LIST_PROVIDER_CLASS, PROJECTS_LIST_PROVIDER_CLASS);
}

ProjectsListProvider::ProjectsListProvider(Support::ILogger* in_logger,
                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                           const VantuSettings& in_settings) :
    ProjectsListProvider(in_logger, std::move(in_clientManager), in_settings, nullptr)
{
}

ProjectsListProvider::~ProjectsListProvider() = default;

const std::set<CorvantaApi::ProjectReference>& ProjectsListProvider::ListProjects(bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, PROJECTS_LIST_PROVIDER_CLASS, "ListProjects");
    // Held for the whole listing, so a second caller waits and then finds the cache filled. The
    // mutex is not recursive, which is why the overload with a name calls this method without
    // locking first.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (in_forceRefresh)
    {
        m_projects.clear();
    }
    // Emptiness doubles as the "not listed yet" mark, so a refresh needs no more than the clear
    // above.
    if (m_projects.empty())
    {
        m_fetcher->Start();
        m_fetcher->PostTask(std::string());
        try
        {
            std::set<CorvantaApi::ProjectReference> page;
            // What a false return leaves in the page is not merged; the set drops projects that
            // appear on more than one page.
            while (m_fetcher->GetProjects(page))
            {
                m_projects.insert(page.begin(), page.end());
            }
        }
        catch (...)
        {
            // A listing cut short is no listing.
            m_projects.clear();
            // Both ways out of the listing stop the fetcher; without this call an exception would
            // leave it started.
            m_fetcher->Stop();
            throw;
        }
        m_fetcher->Stop();
    }
    return m_projects;
}

std::set<CorvantaApi::ProjectReference> ProjectsListProvider::ListProjects(const Support::orvex_wstring& in_name,
                                                                           bool in_isLiteral, bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, PROJECTS_LIST_PROVIDER_CLASS, "ListProjects");
    if (in_name.IsNull())
    {
        return ListProjects(in_forceRefresh);
    }
    std::set<CorvantaApi::ProjectReference> out;
    if (0 == in_name.GetLength())
    {
        return out;
    }
    const std::string name = in_name.GetAsUTF8();
    if (in_isLiteral)
    {
        // The refresh flag has no effect on this path, and the mutex is not taken.
        VValidateProjectTask task(name, m_logger, m_clientManager);
        task.Run();
        if (task.IsValidProject())
        {
            // Built from the name as the caller spelled it, not from an id in an answer.
            out.insert(CorvantaApi::ProjectReference(name));
        }
        return out;
    }
    for (const CorvantaApi::ProjectReference& project : ListProjects(in_forceRefresh))
    {
        // Several projects may match: for the name "Sales", listed ids "sales" and "SALES" would
        // both be returned, while "sales1" fails on length.
        if (SameUpperCase(project.m_projectId, name))
        {
            out.insert(project);
        }
    }
    return out;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
