// Table resources read with tables.get, kept by table reference for one catalog call: each table is
// asked for once unless a refresh is forced. One lookup at a time, the request included.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/Table.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
struct VantuSettings;
namespace CorvantaApi {
namespace V3 {
class VClientManager;
}
} // namespace CorvantaApi
namespace MetadataEngine {
namespace V1 {

class TablesGetProvider
{
public:
    typedef std::shared_ptr<const CorvantaApi::Table> TablePtr;
    typedef std::map<CorvantaApi::TableReference, TablePtr> TablesByReference;

    TablesGetProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                      const VantuSettings& in_settings);

    TablesGetProvider(const TablesGetProvider&) = delete;
    TablesGetProvider& operator=(const TablesGetProvider&) = delete;

    // The table's resource, null when the answer held none (a cached value too). The request's error
    // leaves with nothing stored.
    TablePtr GetTable(const CorvantaApi::TableReference& in_table, bool in_forceRefresh);
    // Null for a model without a reference, without a request.
    TablePtr GetTable(const CorvantaApi::Table& in_table, bool in_forceRefresh);

    // Each table's resource under the table's own reference (the requested one for references),
    // one after the other; tables without a resource are left out.
    TablesByReference GetTables(const std::set<std::shared_ptr<CorvantaApi::Table>>& in_tables, bool in_forceRefresh);
    template <class Compare>
    TablesByReference GetTables(const std::set<CorvantaApi::Table, Compare>& in_tables, bool in_forceRefresh)
    {
        TablesByReference out;
        for (const CorvantaApi::Table& table : in_tables)
        {
            Keep(table, GetTable(table, in_forceRefresh), out);
        }
        return out;
    }
    TablesByReference GetTables(const std::set<CorvantaApi::TableReference>& in_tables, bool in_forceRefresh);

private:
    static void Keep(const CorvantaApi::Table& in_table, TablePtr in_resource, TablesByReference& io_out);

    Support::ILogger* m_logger;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_clientManager;
    std::mutex m_mutex;
    TablesByReference m_tableCache;
};

// The table-resource provider given, or a new one of the provider's own.
std::shared_ptr<TablesGetProvider> TablesGetProviderOrOwn(
    Support::ILogger* in_logger, const std::shared_ptr<CorvantaApi::V3::VClientManager>& in_clientManager,
    const VantuSettings& in_settings, std::shared_ptr<TablesGetProvider> in_tables);

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
