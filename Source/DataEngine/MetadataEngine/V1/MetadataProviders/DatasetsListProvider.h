// The datasets (schemas) of projects, listed page by page through a datasets fetcher into a cache of
// one set per project, and the datasets that a schema name designates.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VDatasetsListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/MetadataProviderBase.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/DatasetReference.h"

#include <map>
#include <set>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

class DatasetsListProvider : public MetadataProviderBase<VDatasetsListFetcher>
{
public:
    typedef std::set<CorvantaApi::DatasetReference> Datasets;
    typedef std::map<CorvantaApi::ProjectReference, Datasets> DatasetsByProject;

    // A null fetcher: the provider makes its own, of the settings' page size and without a filter.
    DatasetsListProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                         const VantuSettings& in_settings, std::shared_ptr<VDatasetsListFetcher> in_fetcher);
    DatasetsListProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                         const VantuSettings& in_settings);
    ~DatasetsListProvider() override;

    // The project's datasets; "map::at" when its listing yielded nothing because the fetcher stopped.
    virtual const Datasets& ListDatasets(const CorvantaApi::ProjectReference& in_project, bool in_forceRefresh);

    // The cache once the projects are in it: all requested projects are listed on a refresh or an
    // empty cache (which drops every other project), else those not cached; a project without
    // datasets gets an empty entry. The reference stays valid until the next call that lists.
    virtual const DatasetsByProject& ListDatasets(const std::set<CorvantaApi::ProjectReference>& in_projects,
                                                  bool in_forceRefresh);

    // The datasets the name designates in those projects: a null name all of them, an empty one none;
    // a literal name, per project, the dataset of that id when a tables.list of it lists a table (a
    // 404 passes the project over), asked at the service and past the cache; any other name the
    // listed datasets whose id equals it without regard to case.
    virtual DatasetsByProject ListDatasets(const std::set<CorvantaApi::ProjectReference>& in_projects,
                                           const Support::orvex_wstring& in_name, bool in_isLiteral,
                                           bool in_forceRefresh);

private:
    DatasetsByProject m_datasets;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
