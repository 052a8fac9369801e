/*
 * Lists the tables of datasets into a cache with one ordered set per dataset and resolves a table
 * name against it or at the service. The overload for a set of datasets does the listing by
 * handing CollectLists two callables, one that posts a dataset's first page and one that takes its
 * next page; the single-dataset overload reads its entry from that result. The overload with a
 * name either filters the listed tables or, for a literal name, sends one tables.get per dataset
 * and leaves the cache alone.
 */
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/TablesListProvider.h"

#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/VListProviderSupport.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTaskErrors.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpNotFoundException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetResponse.h"

#include <vector>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const TABLES_LIST_PROVIDER_CLASS = "TablesListProvider";

// Runs before the base class is built, so it logs through the logger argument and not through the
// member.
std::shared_ptr<VTablesListFetcher> TablesFetcherOrOwn(Support::ILogger* in_logger,
                                               const std::shared_ptr<CorvantaApi::V3::VClientManager>& in_manager,
                                               const VantuSettings& in_settings,
                                               std::shared_ptr<VTablesListFetcher> in_fetcher)
{
    if (in_fetcher)
    {
        return in_fetcher;
    }
    INFO_LOG(in_logger, METADATA_LOG_NAMESPACE, TABLES_LIST_PROVIDER_CLASS, TABLES_LIST_PROVIDER_CLASS, "Null fetcher provided. Defaulting to a provider-owned fetcher.");
    return std::make_shared<VTablesListFetcher>(in_logger, in_manager, in_settings.m_rowsFetchedPerBlock,
                                                in_settings.m_sqlDialect, Support::orvex_wstring());
}
} // namespace

// Keeps the strict ordering std::set relies on. With only the left reference missing the result is
// true, with only the right one missing it is false, and with both missing it is false in either
// order. Two tables without a reference therefore count as equal, and a set keeps just one of
// them.
bool TableByReference::operator()(const CorvantaApi::Table& in_left, const CorvantaApi::Table& in_right) const
{
    if (!in_left.m_tableReference || !in_right.m_tableReference)
    {
        return !in_left.m_tableReference && in_right.m_tableReference;
    }
    return *in_left.m_tableReference < *in_right.m_tableReference;
}

// The client manager is passed on as an lvalue, since the fetcher helper and the base class both
// need it and their arguments are evaluated in no fixed order.
TablesListProvider::TablesListProvider(Support::ILogger* in_logger,
                                       std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                       const VantuSettings& in_settings,
                                       std::shared_ptr<VTablesListFetcher> in_fetcher) :
    MetadataProviderBase<VTablesListFetcher>(in_logger, in_clientManager, in_settings,
                                             TablesFetcherOrOwn(in_logger, in_clientManager, in_settings, std::move(in_fetcher)))
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, TABLES_LIST_PROVIDER_CLASS, TABLES_LIST_PROVIDER_CLASS);
}

TablesListProvider::TablesListProvider(Support::ILogger* in_logger,
                                       std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                       const VantuSettings& in_settings) :
    TablesListProvider(in_logger, std::move(in_clientManager), in_settings, nullptr)
{
}

TablesListProvider::~TablesListProvider() = default;

// The result refers into the cache. Listing further datasets leaves it valid, because map nodes do
// not move, but a forced refresh clears the map and ends its life.
const TablesListProvider::Tables& TablesListProvider::ListTables(const CorvantaApi::DatasetReference& in_dataset, bool)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, TABLES_LIST_PROVIDER_CLASS, "ListTables");
    return ListTables(std::set<CorvantaApi::DatasetReference>{in_dataset}, false).at(in_dataset);
}

// Takes no lock itself, because CollectLists locks the mutex it is given. The map returned is the
// whole cache: with dataset A cached and only B asked for, it holds both A and B.
const TablesListProvider::TablesByDataset& TablesListProvider::ListTables(
    const std::set<CorvantaApi::DatasetReference>& in_datasets, bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, TABLES_LIST_PROVIDER_CLASS, "ListTables");
    VTablesListFetcher& fetcher = *m_fetcher;
    CollectLists(m_mutex, fetcher, m_tables, in_datasets, in_forceRefresh,
        [&](const CorvantaApi::DatasetReference& in_key) { fetcher.PostTask(in_key, std::string()); },
        [&](const CorvantaApi::DatasetReference& in_key, Tables& out_page) {
            // The fetcher fills a vector while the cache keeps ordered sets, so each page is
            // converted here. CollectLists reuses one page set for all pages of a dataset, hence
            // the clear. Tables with equal references collapse into one on insertion.
            std::vector<CorvantaApi::Table> page;
            const bool more = fetcher.GetTablesForProjectDatasetPair(in_key, page);
            out_page.clear();
            out_page.insert(page.begin(), page.end());
            return more;
        });
    return m_tables;
}

TablesListProvider::TablesByDataset TablesListProvider::ListTables(
    const std::set<CorvantaApi::DatasetReference>& in_datasets, const Support::orvex_wstring& in_name,
    bool in_isLiteral, bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, TABLES_LIST_PROVIDER_CLASS, "ListTables");
    if (in_name.IsNull())
    {
        // Copied into the return value, so the caller's map does not change with later listings.
        return ListTables(in_datasets, in_forceRefresh);
    }
    TablesByDataset out;
    if (0 == in_name.GetLength())
    {
        return out;
    }
    const std::string name = in_name.GetAsUTF8();
    if (!in_isLiteral)
    {
        // A table without a reference gets an empty id, which cannot match: names of length zero
        // have already returned above, and the comparison requires equal lengths.
        return MatchingEntries(ListTables(in_datasets, in_forceRefresh), name, [](const CorvantaApi::Table& in_table) {
            return in_table.m_tableReference ? in_table.m_tableReference->m_tableId : std::string();
        });
    }
    for (const CorvantaApi::DatasetReference& dataset : in_datasets)
    {
        // The try block sits inside the loop so that a missing table skips one dataset only. Any
        // other error leaves the method and discards what was found so far. For datasets A, B and
        // C with a 404 from B, the result has entries for A and C.
        try
        {
            CorvantaApi::V3::VTablesGetRequest request(m_logger, dataset.m_projectId, dataset.m_datasetId, name);
            CorvantaApi::V3::VTablesGetResponse response(m_logger, request);
            VCatalogControl::Bind(request);
            m_clientManager->ExecuteRetriable(request, response);
            // Comes ahead of the success check, so when a call is both cancelled and failed, the
            // cancellation is what gets reported.
            VCatalogControl::CheckCancelled();
            VTaskErrors::ThrowUnlessSuccess(request, response);
            if (const std::shared_ptr<CorvantaApi::Table> table = response.GetTable())
            {
                // Indexing creates the dataset's entry, so it is done only with a table in hand; a
                // dataset without a match has no key in the result.
                out[dataset].insert(*table);
            }
        }
        catch (const CorvantaApi::V3::VHttpNotFoundException&)
        {
            DEBUG_LOG(m_logger, METADATA_LOG_NAMESPACE, TABLES_LIST_PROVIDER_CLASS, "ListTables", "Table %s not found, continuing.", name.c_str());
        }
    }
    return out;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
