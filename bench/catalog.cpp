// Listing a generated catalog of 10 projects x 100 datasets x 100 tables (1011 list requests) from the
// local stand-in through the catalog fetchers, as the tables source walks it: the projects, then the
// datasets of every project posted at once, then the first tables page of every dataset posted at
// once and every dataset's tables taken in order. Wall time against MaxThreads 1, 4 and 8, once with
// the stand-in answering at once (its own speed then bounds the figures) and once with each answer
// held 5 ms, as a service's processing would. A smoke run lists 2 x 5 x 10 tables in pages of 4.
//
// The catalog sources themselves, as SQLColumns and SQLTables drive them: the columns of a dataset of
// 1000 tables (one tables.get per table), and the tables of 10 projects x 100 datasets x 10 tables;
// the requests sent and the wall time against MaxThreads.
#include <benchmark/benchmark.h>

#include "Source/Core/VConnectionPropertyKey.h"
#include "Source/Core/VDriver.h"
#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VDatasetsListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VProjectsListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VTablesListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Sources/VColumnsMetadataSource.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"

// The stand-in helper of the tests; ORVEX_SOURCE_DIR comes from the build.
#include "../tests/vantu/RestTestSupport.h"
#include "BenchSize.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi;
using namespace Orvex::Vantu::MetadataEngine::V1;

namespace {

const std::uint32_t PAGE_SIZE = BenchSize(100000u, 4u);
const int PROJECTS = BenchSize(10, 2);
const int DATASETS = BenchSize(100, 5);
const int TABLES = BenchSize(100, 10);

struct Catalog
{
    Catalog() : m_auth(std::make_shared<RestTest::StandInAuth>())
    {
        RestTest::StandIn& standIn = RestTest::StandIn::Get();
        if (!standIn.IsRunning())
        {
            return;
        }
        m_settings = standIn.MakeSettings();
        m_manager = std::make_shared<CorvantaApi::V3::VClientManager>(m_auth, *m_settings, nullptr);
        m_manager->Authenticate();
    }

    void Generate(int in_latencyMs, int in_projects = PROJECTS, int in_datasets = DATASETS,
                  int in_tables = TABLES) const
    {
        RestTest::StandIn::Get().Admin("/catalog/generated", "{\"projects\": " + std::to_string(in_projects) +
                                       ", \"datasets\": " + std::to_string(in_datasets) + ", \"tables\": " +
                                       std::to_string(in_tables) + ", \"latency_ms\": " +
                                       std::to_string(in_latencyMs) + "}");
    }

    // The rows of a catalog source's whole walk.
    static std::size_t Rows(Orvex::DSI::DSIMetadataSource& io_source)
    {
        std::size_t rows = 0;
        while (io_source.Move(Orvex::DSI::DSI_DIR_NEXT, 0))
        {
            ++rows;
        }
        return rows;
    }

    // The number of tables listed.
    std::size_t Walk() const
    {
        VProjectsListFetcher projects(nullptr, m_manager, PAGE_SIZE, Orvex::Support::orvex_wstring());
        projects.Start();
        projects.PostTask("");
        std::vector<std::string> generated;
        std::set<ProjectReference> page;
        while (projects.GetProjects(page))
        {
            for (const ProjectReference& project : page)
            {
                if (0 == project.m_projectId.compare(0, 4, "gen-"))
                {
                    generated.push_back(project.m_projectId);
                }
            }
        }
        projects.Stop();

        VDatasetsListFetcher datasets(nullptr, m_manager, PAGE_SIZE, Orvex::Support::orvex_wstring());
        datasets.Start();
        for (const std::string& project : generated)
        {
            datasets.PostTask(project, "");
        }
        VTablesListFetcher tables(nullptr, m_manager, PAGE_SIZE, 1, Orvex::Support::orvex_wstring());
        tables.Start();
        std::vector<DatasetReference> all;
        for (const std::string& project : generated)
        {
            std::set<DatasetReference> found;
            while (datasets.GetDatasetsForProject(project, found))
            {
                for (const DatasetReference& dataset : found)
                {
                    tables.PostTask(dataset, "");
                    all.push_back(dataset);
                }
            }
        }
        datasets.Stop();
        std::size_t count = 0;
        std::vector<Table> listed;
        for (const DatasetReference& dataset : all)
        {
            while (tables.GetTablesForProjectDatasetPair(dataset, listed))
            {
                count += listed.size();
            }
        }
        tables.Stop();
        return count;
    }

    std::shared_ptr<RestTest::StandInAuth> m_auth;
    std::unique_ptr<VantuSettings> m_settings;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_manager;
};

// Every run of the benchmarks sends some 40000 requests to the one stand-in.
const int s_requestCap = ::setenv("ORVEX_STANDIN_MAX_REQUESTS", "200000", 0);

void BM_ListGeneratedCatalog(benchmark::State& state)
{
    static Catalog s_catalog;
    if (!s_catalog.m_manager)
    {
        state.SkipWithError(RestTest::StandIn::Get().GetError().c_str());
        return;
    }
    VDriver::s_customDriverProperties().at(MAX_THREADS).SetValue(
        Orvex::Support::Variant(static_cast<int>(state.range(0))));
    s_catalog.Generate(static_cast<int>(state.range(1)));
    std::size_t tables = 0;
    for (auto _ : state)
    {
        tables = s_catalog.Walk();
    }
    const std::size_t expected = static_cast<std::size_t>(PROJECTS) * DATASETS * TABLES;
    if (expected != tables)
    {
        state.SkipWithError(
            ("listed " + std::to_string(tables) + " tables instead of " + std::to_string(expected)).c_str());
    }
    state.counters["tables"] = static_cast<double>(tables);
}
BENCHMARK(BM_ListGeneratedCatalog)
    ->ArgNames({"MaxThreads", "latency_ms"})
    ->ArgsProduct({{1, 4, 8}, {0, 5}})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A catalog source's walk of a generated catalog: the rows, the requests and the wall time.
template <class Source>
void WalkSource(benchmark::State& state, int in_projects, int in_datasets, int in_tables,
                const Orvex::DSI::DSIMetadataRestrictions& in_restrictions, std::size_t in_rows)
{
    static Catalog s_catalog;
    if (!s_catalog.m_manager)
    {
        state.SkipWithError(RestTest::StandIn::Get().GetError().c_str());
        return;
    }
    VDriver::s_customDriverProperties().at(MAX_THREADS).SetValue(
        Orvex::Support::Variant(static_cast<int>(state.range(0))));
    s_catalog.Generate(static_cast<int>(state.range(1)), in_projects, in_datasets, in_tables);
    std::size_t rows = 0;
    std::size_t requests = 0;
    for (auto _ : state)
    {
        const int mark = RestTest::StandIn::Get().Mark();
        try
        {
            Source source(nullptr, s_catalog.m_manager, in_restrictions, false, *s_catalog.m_settings);
            rows = Catalog::Rows(source);
        }
        catch (const Orvex::Support::ErrorException& e)
        {
            state.SkipWithError(e.GetMessageKeyOrText().GetAsUTF8().c_str());
            return;
        }
        state.PauseTiming();
        requests = RestTest::StandIn::Get().Requests(mark, "corvanta").size();
        state.ResumeTiming();
    }
    if (rows < in_rows)
    {
        state.SkipWithError(("walked " + std::to_string(rows) + " rows instead of " + std::to_string(in_rows)).c_str());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["requests"] = static_cast<double>(requests);
}

// SQLColumns("gen-0", "ds_000", NULL, NULL) over a dataset of 1000 tables of three columns.
void BM_ColumnsOfDataset(benchmark::State& state)
{
    const Orvex::DSI::DSIMetadataRestrictions restrictions = {
        {Orvex::DSI::DSI_TABLE_CAT_COLUMN_TAG, Orvex::Support::orvex_wstring("gen-0")},
        {Orvex::DSI::DSI_TABLE_SCHEM_COLUMN_TAG, Orvex::Support::orvex_wstring("ds_000")}};
    const int tables = BenchSize(1000, 20);
    WalkSource<VColumnsMetadataSource>(state, 1, 1, tables, restrictions, 3 * static_cast<std::size_t>(tables));
}
BENCHMARK(BM_ColumnsOfDataset)
    ->ArgNames({"MaxThreads", "latency_ms"})
    ->ArgsProduct({{1, 4, 8}, {0, 5}})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// SQLTables(NULL, NULL, NULL, NULL) over 10 projects x 100 datasets x 10 tables (and the fixture's).
void BM_TablesOfProjects(benchmark::State& state)
{
    const int projects = BenchSize(10, 2);
    const int datasets = BenchSize(100, 3);
    const int tables = BenchSize(10, 4);
    WalkSource<VTablesMetadataSource>(state, projects, datasets, tables, Orvex::DSI::DSIMetadataRestrictions(),
                                      static_cast<std::size_t>(projects) * datasets * tables);
}
BENCHMARK(BM_TablesOfProjects)
    ->ArgNames({"MaxThreads", "latency_ms"})
    ->ArgsProduct({{1, 4, 8}, {0, 5}})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
