// The projects (catalogs) that the connection's credential can see, listed page by page through a
// projects fetcher into a cache, and the projects that a catalog name designates.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VProjectsListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/MetadataProviderBase.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/ProjectReference.h"

#include <set>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class ProjectsListProvider : public MetadataProviderBase<VProjectsListFetcher>
{
public:
    // A null fetcher: the provider makes its own, of the settings' page size and without a filter.
    ProjectsListProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                         const VantuSettings& in_settings, std::shared_ptr<VProjectsListFetcher> in_fetcher);
    ProjectsListProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                         const VantuSettings& in_settings);
    ~ProjectsListProvider() override;

    // Every accessible project; lists again on a refresh or while none is cached (an empty listing
    // is not kept). The reference stays valid until the next call that lists.
    virtual const std::set<CorvantaApi::ProjectReference>& ListProjects(bool in_forceRefresh);

    // The projects the name designates: a null name all of them, an empty one none; a literal name the
    // project of that id when a one-dataset listing of it finds a dataset, asked at the service and
    // past the cache; any other name the listed projects whose id equals it without regard to case.
    virtual std::set<CorvantaApi::ProjectReference> ListProjects(const Support::orvex_wstring& in_name,
                                                                 bool in_isLiteral, bool in_forceRefresh);

private:
    std::set<CorvantaApi::ProjectReference> m_projects;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
