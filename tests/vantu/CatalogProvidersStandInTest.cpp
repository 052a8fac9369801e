// The catalog providers against the local stand-in: lists of several keys posted together and
// cached for the call, names resolved literally at the service or case-insensitively among the
// listed entries, a page error that leaves no partial entry behind, table resources, primary keys
// and foreign keys read once per table, and the exported-keys query text.
#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/DatasetsListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/ForeignKeysProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/PrimaryKeyProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/ProjectsListProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/TablesGetProvider.h"
#include "Source/DataEngine/MetadataEngine/V1/MetadataProviders/TablesListProvider.h"
#include "RestTestSupport.h"
#include "Support/ErrorException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi;
using namespace Orvex::Vantu::MetadataEngine::V1;
using namespace RestTest;
using Orvex::Support::orvex_wstring;

namespace {

const char* const PROVIDERS_ALPHA_DATASETS = "/corvanta/v2/projects/alpha-proj/datasets";

std::vector<std::string> ProjectIds(const std::set<ProjectReference>& in_projects)
{
    std::vector<std::string> ids;
    for (const ProjectReference& project : in_projects)
    {
        ids.push_back(project.m_projectId);
    }
    return ids;
}

// "project.dataset" per dataset of every project, in map order.
std::vector<std::string> DatasetKeys(const DatasetsListProvider::DatasetsByProject& in_datasets)
{
    std::vector<std::string> keys;
    for (const auto& project : in_datasets)
    {
        for (const DatasetReference& dataset : project.second)
        {
            keys.push_back(project.first.m_projectId + "." + dataset.m_datasetId);
        }
    }
    return keys;
}

std::vector<std::string> TableKeys(const TablesListProvider::TablesByDataset& in_tables)
{
    std::vector<std::string> keys;
    for (const auto& dataset : in_tables)
    {
        for (const Table& table : dataset.second)
        {
            keys.push_back(dataset.first.m_datasetId + "." + table.m_tableReference->m_tableId);
        }
    }
    return keys;
}

class CatalogProvidersStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvex_wstring::InitializeAppCharEncoding();
        StandIn& standIn = StandIn::Get();
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        standIn.ClearScenarios();
        m_mark = standIn.Mark();
        m_settings = standIn.MakeSettings();
        // Pages of two: every listing of the fixture spans pages.
        m_settings->m_rowsFetchedPerBlock = 2;
        m_manager = std::make_shared<CorvantaApi::V3::VClientManager>(std::make_shared<StandInAuth>(), *m_settings,
                                                                      nullptr);
    }

    void TearDown() override { StandIn::Get().ClearScenarios(); }

    std::size_t RequestCount(const std::string& in_prefix) const
    {
        return StandIn::Get().Requests(m_mark, "corvanta", in_prefix).size();
    }

    // The projects.list requests since the mark.
    std::size_t ProjectsListCount() const
    {
        std::size_t count = 0;
        for (const JournalRequest& request : StandIn::Get().Requests(m_mark, "corvanta", "/corvanta/v2/projects"))
        {
            count += ("/corvanta/v2/projects" == request.m_path) ? 1 : 0;
        }
        return count;
    }

    int m_mark = 0;
    std::unique_ptr<VantuSettings> m_settings;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_manager;
};

TEST_F(CatalogProvidersStandIn, ProjectsListedOnceAndResolvedByName)
{
    ProjectsListProvider provider(nullptr, m_manager, *m_settings);
    const std::vector<std::string> all = {"alpha-proj", "beta-proj", "empty-proj", "gamma-proj", "p"};
    EXPECT_EQ(all, ProjectIds(provider.ListProjects(false)));
    EXPECT_EQ(3u, ProjectsListCount());
    // Cached: a null name designates every project, without a request.
    EXPECT_EQ(all, ProjectIds(provider.ListProjects(orvex_wstring(), false, false)));
    EXPECT_EQ((std::vector<std::string>{"alpha-proj"}), ProjectIds(provider.ListProjects(orvex_wstring("ALPHA-Proj"), false, false)));
    // An empty name designates none, and nothing is asked.
    EXPECT_TRUE(provider.ListProjects(orvex_wstring(""), true, false).empty());
    EXPECT_EQ(3u, RequestCount("/corvanta/v2/projects"));

    // Literal names go to the service exactly as written: one-dataset listings, past the cache.
    EXPECT_EQ((std::vector<std::string>{"extra-ok"}), ProjectIds(provider.ListProjects(orvex_wstring("extra-ok"), true, false)));
    for (const char* refused : {"extra-403", "extra-empty", "Alpha-proj"})
    {
        EXPECT_TRUE(provider.ListProjects(orvex_wstring(refused), true, false).empty()) << refused;
    }
    const auto probes = StandIn::Get().Requests(m_mark, "corvanta", "/corvanta/v2/projects/");
    ASSERT_EQ(4u, probes.size());
    EXPECT_EQ("/corvanta/v2/projects/Alpha-proj/datasets", probes[3].m_path);
    EXPECT_EQ(3u, ProjectsListCount());
}

TEST_F(CatalogProvidersStandIn, DatasetsOfProjectsPostedTogetherAndCached)
{
    DatasetsListProvider provider(nullptr, m_manager, *m_settings);
    const std::set<ProjectReference> two = {ProjectReference("alpha-proj"), ProjectReference("empty-proj")};
    const DatasetsListProvider::DatasetsByProject& datasets = provider.ListDatasets(two, false);
    EXPECT_EQ((std::vector<std::string>{"alpha-proj.Sales_Archive", "alpha-proj.empty_ds", "alpha-proj.hr",
                                        "alpha-proj.sales"}),
              DatasetKeys(datasets));
    // A project without datasets has its empty entry, so it is not listed again.
    ASSERT_EQ(1u, datasets.count(ProjectReference("empty-proj")));
    EXPECT_TRUE(datasets.at(ProjectReference("empty-proj")).empty());
    const std::size_t first = RequestCount("/corvanta/v2/projects/");
    EXPECT_EQ(3u, first);
    provider.ListDatasets(two, false);
    EXPECT_EQ(first, RequestCount("/corvanta/v2/projects/"));
    // A new key is listed alone and joins the cache; a refresh lists the requested keys only.
    EXPECT_EQ(2u, provider.ListDatasets(ProjectReference("beta-proj"), false).size());
    EXPECT_EQ(first + 1, RequestCount("/corvanta/v2/projects/"));
    EXPECT_EQ(1u, provider.ListDatasets({ProjectReference("gamma-proj")}, true).size());

    // Names: case-insensitive among the listed ones, or literal through one tables.list per project
    // (a dataset without tables, or one not found, gives nothing).
    EXPECT_EQ((std::vector<std::string>{"alpha-proj.Sales_Archive"}),
              DatasetKeys(provider.ListDatasets(two, orvex_wstring("sales_archive"), false, false)));
    const int mark = StandIn::Get().Mark();
    const std::set<ProjectReference> three = {ProjectReference("alpha-proj"), ProjectReference("beta-proj"),
                                              ProjectReference("empty-proj")};
    EXPECT_EQ((std::vector<std::string>{"alpha-proj.hr"}), DatasetKeys(provider.ListDatasets(three, orvex_wstring("hr"), true, false)));
    EXPECT_TRUE(provider.ListDatasets(three, orvex_wstring("empty_ds"), true, false).empty());
    const auto probes = StandIn::Get().Requests(mark, "corvanta", "/corvanta/v2/projects/");
    ASSERT_EQ(6u, probes.size());
    EXPECT_EQ("/corvanta/v2/projects/beta-proj/datasets/hr/tables", probes[1].m_path);
    EXPECT_EQ("prettyPrint=false", probes[1].m_query);
    EXPECT_EQ(404, probes[1].m_status);
}

// A page that fails leaves with its error; the project it interrupted keeps no partial list, so the
// next call lists it again from its first page.
TEST_F(CatalogProvidersStandIn, FailedPageLeavesNoPartialList)
{
    StandIn::Get().AddScenario(std::string(R"({"service": "corvanta", "path": ")") + PROVIDERS_ALPHA_DATASETS +
                               R"(", "query_regex": "pageToken=pos-2", "answers": [{"status": 400, "json": {"error":
                               {"code": 400, "message": "bad", "errors": [{"reason": "invalid", "message": "bad"}]}}}]})");
    DatasetsListProvider provider(nullptr, m_manager, *m_settings);
    const std::set<ProjectReference> alpha = {ProjectReference("alpha-proj")};
    EXPECT_THROW(provider.ListDatasets(alpha, false), Orvex::Support::ErrorException);
    EXPECT_EQ(4u, provider.ListDatasets(alpha, false).at(ProjectReference("alpha-proj")).size());
}

TEST_F(CatalogProvidersStandIn, TablesByNameAndOrder)
{
    TablesListProvider provider(nullptr, m_manager, *m_settings);
    const std::set<DatasetReference> datasets = {DatasetReference("alpha-proj", "sales"),
                                                 DatasetReference("alpha-proj", "hr"),
                                                 DatasetReference("alpha-proj", "empty_ds")};
    const TablesListProvider::TablesByDataset& tables = provider.ListTables(datasets, false);
    EXPECT_TRUE(tables.at(DatasetReference("alpha-proj", "empty_ds")).empty());
    // Ordered by reference, byte-wise; the standard dialect drops the legacy view.
    const std::vector<std::string> sales = {"Orders", "caf\xc3\xa9", "clone1", "ext", "ghost", "mv", "notype",
                                            "order_items", "orders", "snap", "v_nodef", "v_std"};
    std::vector<std::string> ids;
    for (const Table& table : tables.at(DatasetReference("alpha-proj", "sales")))
    {
        ids.push_back(table.m_tableReference->m_tableId);
    }
    EXPECT_EQ(sales, ids);
    EXPECT_EQ((std::vector<std::string>{"sales.Orders", "sales.orders"}),
              TableKeys(provider.ListTables(datasets, orvex_wstring("ORDERS"), false, false)));

    // Literal: tables.get per dataset, a 404 passed over.
    const int mark = StandIn::Get().Mark();
    EXPECT_EQ((std::vector<std::string>{"sales.orders"}), TableKeys(provider.ListTables(datasets, orvex_wstring("orders"), true, false)));
    EXPECT_TRUE(provider.ListTables(datasets, orvex_wstring("ghost"), true, false).empty());
    EXPECT_EQ(6u, StandIn::Get().Requests(mark, "corvanta", "/corvanta/v2/projects/").size());
}

TEST_F(CatalogProvidersStandIn, TableResourcesAndKeysReadOncePerTable)
{
    auto tables = std::make_shared<TablesGetProvider>(nullptr, m_manager, *m_settings);
    PrimaryKeyProvider primary(nullptr, m_manager, *m_settings, tables);
    ForeignKeysProvider foreign(nullptr, m_manager, *m_settings, tables);
    const TableReference orders("alpha-proj", "sales", "orders");
    const TableReference items("alpha-proj", "sales", "order_items");
    const TableReference twin("alpha-proj", "sales", "Orders");

    ASSERT_TRUE(primary.GetPrimaryKey(orders, false));
    EXPECT_EQ((std::vector<std::string>{"id"}), primary.GetPrimaryKey(orders, false)->m_columns);
    EXPECT_FALSE(primary.GetPrimaryKey(twin, false));
    EXPECT_FALSE(primary.GetPrimaryKey(twin, false));
    const std::vector<ForeignKey> keys = foreign.GetForeignKeys(items, false);
    ASSERT_EQ(2u, keys.size());
    EXPECT_EQ("fk_items_orders", keys[0].m_name);
    EXPECT_EQ(2u, keys[1].m_columnReferences.size());
    EXPECT_TRUE(foreign.GetForeignKeys(orders, false).empty());
    // One tables.get per table for both providers; a forced lookup asks again.
    EXPECT_EQ(3u, RequestCount("/corvanta/v2/projects/alpha-proj/datasets/sales/tables/"));
    EXPECT_TRUE(tables->GetTable(orders, true));
    EXPECT_EQ(4u, RequestCount("/corvanta/v2/projects/alpha-proj/datasets/sales/tables/"));

    // A table that is listed but not found fails its lookup and caches nothing.
    EXPECT_THROW(primary.GetPrimaryKey(TableReference("alpha-proj", "sales", "ghost"), false),
                 Orvex::Support::ErrorException);
    EXPECT_EQ(2u, tables->GetTables(std::set<TableReference>{orders, twin}, false).size());
    EXPECT_EQ(5u, RequestCount("/corvanta/v2/projects/alpha-proj/datasets/sales/tables/"));
}

TEST(ExportedKeysQuery, TextOfTheTemplateWithQuotedNames)
{
    const std::string query =
        ForeignKeysProvider::ExportedKeysQuery(TableReference("my-proj", "sales", "orders"), "europe-west1");
    EXPECT_EQ(0u, query.find("with pk_constraint as (\r\nselect key_column_usage.constraint_catalog as pk_project,\r\n"));
    EXPECT_NE(std::string::npos, query.find("from `my-proj.sales.INFORMATION_SCHEMA.KEY_COLUMN_USAGE` key_column_usage\r\n"));
    EXPECT_NE(std::string::npos, query.find("    and TRIM(table_constraints.table_name) = 'orders'), \r\npk_references as (\r\n"));
    EXPECT_NE(std::string::npos, query.find("from `my-proj.region-europe-west1`.INFORMATION_SCHEMA.KEY_COLUMN_USAGE"));
    EXPECT_NE(std::string::npos, query.find("fk_table_name, \r\n"));
    EXPECT_EQ(std::string::npos, query.find('{'));
    const std::string tail = "fk_table_name ASC, fk_column_ordinal_position ASC";
    EXPECT_EQ(query.size() - tail.size(), query.rfind(tail));

    // Names cannot leave their quotes; a location that is no region name is refused.
    const std::string quoted =
        ForeignKeysProvider::ExportedKeysQuery(TableReference("p`x", "d\\", "t' OR '1'='1"), "US");
    EXPECT_NE(std::string::npos, quoted.find("`p\\`x.d\\\\.INFORMATION_SCHEMA.TABLE_CONSTRAINTS`"));
    EXPECT_NE(std::string::npos, quoted.find("= 't\\' OR \\'1\\'=\\'1'), "));
    EXPECT_THROW(ForeignKeysProvider::ExportedKeysQuery(TableReference("p", "d", "t"), "US`; DROP"),
                 Orvex::Support::ErrorException);
}

} // namespace
