// The tables of datasets, listed page by page through a tables fetcher into a cache of one set per
// dataset, and the tables that a table name designates.
#pragma once

#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VTablesListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/MetadataProviderBase.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/Table.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

#include <map>
#include <set>

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

// Tables by their references (project, dataset and table id, byte-wise); a table without one comes
// before every table that has one.
struct TableByReference
{
    bool operator()(const CorvantaApi::Table& in_left, const CorvantaApi::Table& in_right) const;
};

class TablesListProvider : public MetadataProviderBase<VTablesListFetcher>
{
public:
    typedef std::set<CorvantaApi::Table, TableByReference> Tables;
    typedef std::map<CorvantaApi::DatasetReference, Tables> TablesByDataset;

    // A null fetcher: the provider makes its own, of the settings' page size and dialect and without
    // a filter.
    TablesListProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                       const VantuSettings& in_settings, std::shared_ptr<VTablesListFetcher> in_fetcher);
    TablesListProvider(Support::ILogger* in_logger, std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
                       const VantuSettings& in_settings);
    ~TablesListProvider() override;

    // The dataset's tables, asked of the cache without a refresh; "map::at" when its listing yielded
    // nothing because the fetcher stopped.
    virtual const Tables& ListTables(const CorvantaApi::DatasetReference& in_dataset, bool in_forceRefresh);

    // The cache once the datasets are in it, as DatasetsListProvider lists projects.
    virtual const TablesByDataset& ListTables(const std::set<CorvantaApi::DatasetReference>& in_datasets,
                                              bool in_forceRefresh);

    // The tables the name designates in those datasets: a null name all of them, an empty one none; a
    // literal name, per dataset, the table of that id as tables.get answers it (a 404 passes the
    // dataset over), asked at the service and past the cache; any other name the listed tables whose
    // id equals it without regard to case.
    virtual TablesByDataset ListTables(const std::set<CorvantaApi::DatasetReference>& in_datasets,
                                       const Support::orvex_wstring& in_name, bool in_isLiteral, bool in_forceRefresh);

private:
    TablesByDataset m_tables;
};

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
