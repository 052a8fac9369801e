/*
 * Answers table lookups from a map keyed by table reference and sends a tables.get request when
 * the map has no entry or a refresh is forced. The GetTable overload for references does the
 * locking, the request and the caching; the overload for models and the GetTables batches all end
 * in it. Batches run their lookups one by one and collect the non-null resources into a map of
 * their own.
 */
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/TablesGetProvider.h"

#include "Source/DataEngine/MetadataEngine/V1/Tasks/VTaskErrors.h"
#include "Source/DataEngine/MetadataEngine/V1/VCatalogControl.h"
#include "Source/DataEngine/MetadataEngine/V1/VMetadataEngineLog.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetResponse.h"

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

namespace {
const char* const TABLES_GET_PROVIDER_CLASS = "TablesGetProvider";
} // namespace

std::shared_ptr<TablesGetProvider> TablesGetProviderOrOwn(
    Support::ILogger* in_logger, const std::shared_ptr<CorvantaApi::V3::VClientManager>& in_clientManager,
    const VantuSettings& in_settings, std::shared_ptr<TablesGetProvider> in_tables)
{
    return in_tables ? std::move(in_tables) : std::make_shared<TablesGetProvider>(in_logger, in_clientManager, in_settings);
}

// The logger is kept as a raw pointer and not deleted here, so it has to outlive the provider.
TablesGetProvider::TablesGetProvider(Support::ILogger* in_logger,
                                     std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                                     const VantuSettings& in_settings) :
    m_logger(in_logger), m_clientManager(std::move(in_clientManager))
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, TABLES_GET_PROVIDER_CLASS, TABLES_GET_PROVIDER_CLASS);
}

TablesGetProvider::TablePtr TablesGetProvider::GetTable(const CorvantaApi::TableReference& in_table, bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, METADATA_LOG_NAMESPACE, TABLES_GET_PROVIDER_CLASS, "GetTable");
    // Taken here and not in the callers: the mutex is not recursive, so a batch that locked it
    // around its loop would block on its first lookup.
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto cached = m_tableCache.find(in_table);
    // The test is on the key and not on the pointer, so a stored null counts as a hit and is
    // returned without a new request.
    if (m_tableCache.end() != cached)
    {
        if (!in_forceRefresh)
        {
            return cached->second;
        }
        cached->second.reset();
    }
    CorvantaApi::V3::VTablesGetRequest request(m_logger, in_table.m_projectId, in_table.m_datasetId, in_table.m_tableId);
    CorvantaApi::V3::VTablesGetResponse response(m_logger, request);
    VCatalogControl::Bind(request);
    m_clientManager->ExecuteRetriable(request, response);
    // Cancellation is checked before the response is judged, and both checks come before the
    // store, so a throw from either keeps this response out of the cache.
    VCatalogControl::CheckCancelled();
    VTaskErrors::ThrowUnlessSuccess(request, response);
    TablePtr table = response.GetTable();
    m_tableCache[in_table] = table;
    return table;
}

TablesGetProvider::TablePtr TablesGetProvider::GetTable(const CorvantaApi::Table& in_table, bool in_forceRefresh)
{
    return in_table.m_tableReference ? GetTable(*in_table.m_tableReference, in_forceRefresh) : TablePtr();
}

// Dereferences the model's reference unchecked. Callers meet that precondition by passing what
// GetTable returned for the same model, which is null when the model has no reference.
void TablesGetProvider::Keep(const CorvantaApi::Table& in_table, TablePtr in_resource, TablesByReference& io_out)
{
    if (in_resource)
    {
        io_out[*in_table.m_tableReference] = std::move(in_resource);
    }
}

// The set orders its elements by pointer, so two models of one table can both be in it. Without a
// refresh the second is answered from the cache; with one, the table is requested twice. Either
// way the result has one entry for it.
TablesGetProvider::TablesByReference TablesGetProvider::GetTables(
    const std::set<std::shared_ptr<CorvantaApi::Table>>& in_tables, bool in_forceRefresh)
{
    TablesByReference out;
    for (const std::shared_ptr<CorvantaApi::Table>& table : in_tables)
    {
        if (table)
        {
            Keep(*table, GetTable(*table, in_forceRefresh), out);
        }
    }
    return out;
}

TablesGetProvider::TablesByReference TablesGetProvider::GetTables(const std::set<CorvantaApi::TableReference>& in_tables,
                                                                  bool in_forceRefresh)
{
    TablesByReference out;
    for (const CorvantaApi::TableReference& table : in_tables)
    {
        // An error from a lookup ends the batch and loses the partial result, but tables already
        // read stay cached for the next call.
        if (TablePtr resource = GetTable(table, in_forceRefresh))
        {
            out[table] = std::move(resource);
        }
    }
    return out;
}

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
