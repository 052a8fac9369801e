/*
 * Answers which datasets belong to projects, by two routes. A listing goes through the set
 * overload, where CollectLists posts the projects to the fetcher and gathers their pages into
 * m_datasets; the single-project overload and a null or non-literal name end there too. A literal
 * name skips fetcher and cache and sends a tables.list request per project instead. The two
 * listing overloads hand out references into m_datasets, while the name overload returns a map of
 * its own.
 */
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/DatasetsListProvider.h"

#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/VListProviderSupport.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTaskErrors.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpNotFoundException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesListResponse.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const DATASETS_LIST_PROVIDER_CLASS = "DatasetsListProvider";

// Called from the constructor's initialiser list, so that the base class gets a fetcher in either
// case and the methods can use m_fetcher without testing it.
std::shared_ptr<VDatasetsListFetcher> DatasetsFetcherOrOwn(Support::ILogger* in_logger,
                                                 const std::shared_ptr<CorvantaApi::V3::VClientManager>& in_manager,
                                                 const VantuSettings& in_settings,
                                                 std::shared_ptr<VDatasetsListFetcher> in_fetcher)
{
    return in_fetcher ? std::move(in_fetcher)
                      : std::make_shared<VDatasetsListFetcher>(in_logger, in_manager, in_settings.m_rowsFetchedPerBlock,
                                                               Support::orvex_wstring());
}
} // namespace

// in_clientManager is copied, not moved, into the base: the helper call in the same argument list
// reads it too, and the order in which arguments are evaluated is unspecified, so a move could
// leave the helper with an empty pointer.
DatasetsListProvider::DatasetsListProvider(Support::ILogger* in_logger,
                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                           const VantuSettings& in_settings,
                                           std::shared_ptr<VDatasetsListFetcher> in_fetcher) :
    MetadataProviderBase<VDatasetsListFetcher>(in_logger, in_clientManager, in_settings,
                                               DatasetsFetcherOrOwn(in_logger, in_clientManager, in_settings, std::move(in_fetcher)))
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, DATASETS_LIST_PROVIDER_CLASS, DATASETS_LIST_PROVIDER_CLASS);
}

DatasetsListProvider::DatasetsListProvider(Support::ILogger* in_logger,
                                           std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                           const VantuSettings& in_settings) :
    DatasetsListProvider(in_logger, std::move(in_clientManager), in_settings, nullptr)
{
}

DatasetsListProvider::~DatasetsListProvider() = default;

const DatasetsListProvider::Datasets& DatasetsListProvider::ListDatasets(const CorvantaApi::ProjectReference& in_project,
                                                                         bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, DATASETS_LIST_PROVIDER_CLASS, "ListDatasets");
    // The reference returned points into m_datasets, not into the temporary set. A refresh of one
    // project affects the whole cache: with A and B cached, refreshing A leaves A alone.
    return ListDatasets(std::set<CorvantaApi::ProjectReference>{in_project}, in_forceRefresh).at(in_project);
}

const DatasetsListProvider::DatasetsByProject& DatasetsListProvider::ListDatasets(
    const std::set<CorvantaApi::ProjectReference>& in_projects, bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, DATASETS_LIST_PROVIDER_CLASS, "ListDatasets");
    VDatasetsListFetcher& fetcher = *m_fetcher;
    // The first callback starts a project's listing, the empty token standing for the first page;
    // the second takes a page and passes on the fetcher's answer. Both capture by reference and
    // are meant for use within this call. No lock is taken here; m_mutex is handed over together
    // with the cache it guards.
    CollectLists(m_mutex, fetcher, m_datasets, in_projects, in_forceRefresh,
        [&](const CorvantaApi::ProjectReference& in_key) { fetcher.PostTask(in_key.m_projectId, std::string()); },
        [&](const CorvantaApi::ProjectReference& in_key, Datasets& out_page) {
            return fetcher.GetDatasetsForProject(in_key.m_projectId, out_page);
        });
    return m_datasets;
}

DatasetsListProvider::DatasetsByProject DatasetsListProvider::ListDatasets(
    const std::set<CorvantaApi::ProjectReference>& in_projects, const Support::orvex_wstring& in_name,
    bool in_isLiteral, bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, DATASETS_LIST_PROVIDER_CLASS, "ListDatasets");
    // Null is tested before the length because the two mean opposite things: no restriction for
    // null, nothing to match for empty.
    if (in_name.IsNull())
    {
        // The cache is copied into the result, so a later refresh does not change what the caller
        // holds.
        return ListDatasets(in_projects, in_forceRefresh);
    }
    DatasetsByProject out;
    if (0 == in_name.GetLength())
    {
        return out;
    }
    const std::string name = in_name.GetAsUTF8();
    if (!in_isLiteral)
    {
        return MatchingEntries(ListDatasets(in_projects, in_forceRefresh), name,
                               [](const CorvantaApi::DatasetReference& in_dataset) { return in_dataset.m_datasetId; });
    }
    // in_forceRefresh plays no part from here on, since nothing cached is read. For the name
    // "sales" in projects A (dataset with tables), B (no such dataset) and C (dataset without
    // tables), the result has one entry, for A; B and C get no key at all, not an empty set.
    for (const CorvantaApi::ProjectReference& project : in_projects)
    {
        // The try stands inside the loop so that a 404 ends one project's turn; any other
        // exception leaves the method and the datasets found so far are dropped.
        try
        {
            CorvantaApi::V3::VTablesListRequest request(m_logger, project.m_projectId, name);
            CorvantaApi::V3::VTablesListResponse response(m_logger, request);
            VCatalogControl::Bind(request);
            m_clientManager->ExecuteRetriable(request, response);
            // The cancel is looked at before the response is judged, and the response is checked
            // for success before IsEmpty, since a failed answer must not pass for a dataset
            // without tables.
            VCatalogControl::CheckCancelled();
            VTaskErrors::ThrowUnlessSuccess(request, response);
            if (!response.IsEmpty())
            {
                // The id is the caller's spelling of the name, not one read from the response.
                out[project].insert(CorvantaApi::DatasetReference(project.m_projectId, name));
            }
        }
        catch (const CorvantaApi::V3::VHttpNotFoundException&)
        {
            DEBUG_LOG(m_logger, METADATA_LOG_NAMESPACE, DATASETS_LIST_PROVIDER_CLASS, "ListDatasets", "Dataset %s not found, continuing.",
                      name.c_str());
        }
    }
    return out;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
