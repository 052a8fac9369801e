// The catalog list fetchers against the local stand-in: pages of every kind complete and in request
// order, at most MaxThreads requests at once, a failing page failing its own call and ending its
// chain, Stop while a page is on the way, recycled tasks, the table resources of the fixture, and the
// project validation outcomes.
#include "Source/Core/VConnectionPropertyKey.h"
#include "Source/Core/VDriver.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/IColumn.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VDatasetsListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VProjectsListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VRoutinesListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VTableColumnsFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Fetchers/VTablesListFetcher.h"
#include "Source/DataEngine/MetadataEngine/V1/Tasks/VValidateProjectTask.h"
#include "RestTestSupport.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ThreadPool.h"
#include "Support/Variant.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/AggregationThresholdPolicy.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrimaryKey.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrivacyPolicy.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableConstraints.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TablePolicyTags.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableSchema.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/ViewDefinition.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetResponse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi;
using namespace Orvex::Vantu::MetadataEngine::V1;
using namespace RestTest;
using Orvex::DSI::DSIOutputMetadataColumnTag;
using Orvex::Support::AutoPtr;
using Orvex::Support::ErrorException;
using Orvex::Support::orvex_wstring;

namespace {

// Serves both as an exact path and as the start of longer ones: Queries(ALPHA) counts the dataset
// lists alone, while Requests(ALPHA) also takes in the table and routine lists below it.
const char* const ALPHA = "/corvanta/v2/projects/alpha-proj/datasets";
// The tables of alpha-proj.sales as listed, without the legacy view that standard SQL passes over.
const std::vector<std::string> SALES_STANDARD = {"orders", "Orders", "order_items", "v_std", "v_nodef", "mv", "ext",
                                                 "snap", "clone1", "notype", "caf\xc3\xa9", "ghost"};

// "<SQLSTATE> <key>: <parameters>" of an ErrorException a call raises, or "ok".
std::string Raised(const std::function<void()>& in_call)
{
    // Turns an outcome into one line that a test can compare whole. Only ErrorException is caught;
    // an exception of another type passes through and fails the test. The call's own return value
    // is dropped, so "ok" says that nothing was raised, not that the call returned true.
    try
    {
        in_call();
        return "ok";
    }
    catch (const ErrorException& e)
    {
        std::string text = std::string(Orvex::Support::GetSQLStateText(e.GetStateKey())) + " " +
            e.GetMessageKeyOrText().GetAsUTF8() + ":";
        // Each parameter brings its own leading space, so an error without parameters ends at the
        // colon, as in "HY000 VListPageTokenRepeated:". Expected texts have to keep that colon.
        for (const auto& parameter : e.GetMessageParams())
        {
            text += " " + parameter.GetAsUTF8();
        }
        return text;
    }
}

// The query as sent, with %XX decoded.
std::string Decoded(const std::string& in_query)
{
    std::string text;
    for (std::size_t i = 0; i < in_query.size(); ++i)
    {
        // An escape needs two characters after the percent sign; one cut short at the end of the
        // query is copied as it stands. In "a%2Cb" the sign is at 1, "2C" gives a comma, i moves
        // to 3 and the loop goes on at the "b". Two characters that are not hexadecimal make
        // std::stoi throw, and a plus sign stays a plus sign.
        if (('%' == in_query[i]) && (i + 2 < in_query.size()))
        {
            text += static_cast<char>(std::stoi(in_query.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
        {
            text += in_query[i];
        }
    }
    return text;
}

// Reads through m_tableReference without a check, so it is for tables that came from a list
// answer, each with its reference set.
std::vector<std::string> TableIds(const std::vector<Table>& in_tables)
{
    std::vector<std::string> ids;
    for (const Table& table : in_tables)
    {
        ids.push_back(table.m_tableReference->m_tableId);
    }
    return ids;
}

class CatalogStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As the driver does when it is loaded: the column descriptions make wide names.
        orvex_wstring::InitializeAppCharEncoding();
        StandIn& standIn = StandIn::Get();
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        standIn.ClearScenarios();
        // The journal goes on growing from test to test. Requests and Queries count from this
        // mark, which keeps the exact request counts below free of what earlier tests sent.
        m_mark = standIn.Mark();
        m_settings = standIn.MakeSettings();
        m_auth = std::make_shared<StandInAuth>();
        m_manager = std::make_shared<CorvantaApi::V3::VClientManager>(m_auth, *m_settings, nullptr);
        // The limit belongs to the process and not to the fixture; the value found here is what
        // TearDown puts back.
        m_threads = VDriver::s_customDriverProperties().at(MAX_THREADS).GetValue();
    }

    void TearDown() override
    {
        // Without this the limit of 1 or 2 that a test sets would hold for the tests that run
        // after it.
        VDriver::s_customDriverProperties().at(MAX_THREADS).SetValue(m_threads);
        StandIn::Get().ClearScenarios();
    }

    // Changes the limit for the whole process. The tests call it before they construct their
    // fetcher, and TearDown restores the old value.
    static void SetMaxThreads(int in_threads)
    {
        VDriver::s_customDriverProperties().at(MAX_THREADS).SetValue(Orvex::Support::Variant(in_threads));
    }

    // A gate of the stand-in that holds answers of this test alone; opened at the latest when it goes,
    // so that no held answer keeps a worker (and the fetcher's Stop) waiting. Made after the fetcher.
    struct HeldAnswers
    {
        // The name carries the test's mark, so a mark of 17 gives "held-17" and a gate opened by
        // one test does not let go the answers of another.
        explicit HeldAnswers(int in_mark) : m_name("held-" + std::to_string(in_mark)) {}
        // Locals are destroyed in reverse order, so a gate declared after the fetcher opens before
        // the fetcher is destroyed, also when a failed ASSERT leaves the test early.
        ~HeldAnswers() { Open(); }
        // Runs twice in a test that opens the gate itself, the second time from the destructor, so
        // opening an open gate has to stay harmless.
        void Open() const { StandIn::Get().Admin("/gate", R"({"name": ")" + m_name + R"(", "open": true})"); }
        const std::string m_name;
    };

    std::vector<JournalRequest> Requests(const std::string& in_prefix) const
    {
        return StandIn::Get().Requests(m_mark, "corvanta", in_prefix);
    }

    // The decoded queries of the requests of one path since the mark.
    std::vector<std::string> Queries(const std::string& in_path) const
    {
        std::vector<std::string> queries;
        for (const JournalRequest& request : Requests(in_path))
        {
            // Requests matches by prefix, so a question for the dataset list also brings
            // ".../datasets/sales/tables". The comparison keeps the one path asked for, and the
            // order of the journal is kept.
            if (request.m_path == in_path)
            {
                queries.push_back(Decoded(request.m_query));
            }
        }
        return queries;
    }

    // Every table of the dataset, page by page: the pages' ids.
    static std::vector<std::vector<std::string>> TablePages(VTablesListFetcher& io_fetcher, const DatasetReference& in_dataset)
    {
        std::vector<std::vector<std::string>> pages;
        std::vector<Table> tables;
        // Each call hands out one page and takes it off the list; false ends the dataset. The loop
        // therefore uses the list up, and a second call for the same dataset needs a new PostTask.
        // An error of a page leaves through this function, and the pages gathered so far are lost
        // with it.
        while (io_fetcher.GetTablesForProjectDatasetPair(in_dataset, tables))
        {
            pages.push_back(TableIds(tables));
        }
        return pages;
    }

    // Joins the pages in the order they were handed out, so comparing the result with a list
    // checks the order across page borders too.
    static std::vector<std::string> Flat(const std::vector<std::vector<std::string>>& in_pages)
    {
        std::vector<std::string> all;
        for (const auto& page : in_pages)
        {
            all.insert(all.end(), page.begin(), page.end());
        }
        return all;
    }

    int m_mark = 0;
    std::unique_ptr<VantuSettings> m_settings;
    std::shared_ptr<StandInAuth> m_auth;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_manager;
    // The thread limit found at SetUp, kept as the Variant it was stored in.
    Orvex::Support::Variant m_threads;
};

TEST_F(CatalogStandIn, ProjectsPageByPageInOrder)
{
    // Five projects at two a page make three requests: the first without a token, then pos-2 and
    // pos-4. The last page holds one project and ends the list.
    VProjectsListFetcher fetcher(nullptr, m_manager, 2, orvex_wstring());
    fetcher.Start();
    fetcher.PostTask("");
    std::vector<std::pair<std::string, std::string>> page;
    std::vector<std::vector<std::pair<std::string, std::string>>> pages;
    while (fetcher.GetProjects(page))
    {
        pages.push_back(page);
    }
    const std::vector<std::vector<std::pair<std::string, std::string>>> expected = {
        {{"p", "Warehouse"}, {"alpha-proj", "Alpha"}}, {{"beta-proj", "Beta"}, {"empty-proj", "Empty"}},
        {{"gamma-proj", "Gamma"}}};
    EXPECT_EQ(expected, pages);
    EXPECT_EQ((std::vector<std::string>{"prettyPrint=false&maxResults=2", "prettyPrint=false&maxResults=2&pageToken=pos-2",
                                        "prettyPrint=false&maxResults=2&pageToken=pos-4"}),
              Queries("/corvanta/v2/projects"));

    // Stopped, it hands out nothing; started again, it lists from the first page.
    fetcher.Stop();
    // Asked of a stopped fetcher, the call returns false at once instead of waiting for a page
    // that will not come.
    EXPECT_FALSE(fetcher.GetProjects(page));
    fetcher.Start();
    fetcher.PostTask("");
    std::set<ProjectReference> references;
    ASSERT_TRUE(fetcher.GetProjects(references));
    ASSERT_EQ(2u, references.size());
    // The set sorts by project id, so "alpha-proj" comes first here although the page lists "p"
    // before it.
    EXPECT_EQ("alpha-proj", references.begin()->m_projectId);
    EXPECT_EQ("p", references.rbegin()->m_projectId);
    fetcher.Stop();

    // A filter passes over the pages without the project.
    VProjectsListFetcher filtered(nullptr, m_manager, 2, orvex_wstring("gamma-proj"));
    filtered.Start();
    filtered.PostTask("");
    // The project is on the third page. One call has to get past two pages without a match, since
    // a false here would read as the end of the list.
    ASSERT_TRUE(filtered.GetProjects(page));
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"gamma-proj", "Gamma"}}), page);
    EXPECT_FALSE(filtered.GetProjects(page));
    filtered.Stop();

    // A page that is refused fails its call; the pages after it are never asked for.
    StandIn::Get().AddScenario(R"({"service": "corvanta", "path": "/corvanta/v2/projects", "query_regex":
        "pageToken=pos-2$", "answers": [{"status": 403, "json": {"error": {"code": 403, "message": "denied",
        "errors": [{"reason": "accessDenied", "message": "denied"}]}}}]})");
    // A mark of its own, because the listings above already sent requests to this path. From here
    // the count is 2: page 1 and the refused page 2.
    const int before = StandIn::Get().Mark();
    VProjectsListFetcher refused(nullptr, m_manager, 2, orvex_wstring());
    refused.Start();
    refused.PostTask("");
    EXPECT_TRUE(refused.GetProjects(page));
    EXPECT_EQ("HY000 VHttpError: 403 accessDenied denied", Raised([&] { refused.GetProjects(page); }));
    // The error was handed out by the call before and is not raised again; the chain has ended, so
    // this is the plain end of the list.
    EXPECT_FALSE(refused.GetProjects(page));
    refused.Stop();
    EXPECT_EQ(2u, StandIn::Get().Requests(before, "corvanta", "/corvanta/v2/projects").size());
}

// Projects listed side by side, one of them slowed down and one answered once with a body that is no
// JSON (sent again at once): each project's datasets come back complete and in page order.
TEST_F(CatalogStandIn, DatasetsOfSeveralProjects)
{
    // The pattern ends at maxResults=1, so it meets only the first page's request; later ones go
    // on with a pageToken. The answer is given once, and the repeated request gets the real page.
    StandIn::Get().AddScenario(std::string(R"({"service": "corvanta", "path": ")") + ALPHA +
                               R"(", "query_regex": "maxResults=1$", "answers": [{"status": 200, "body": "{not json"}]})");
    StandIn::Get().AddScenario(R"({"service": "corvanta", "path": "/corvanta/v2/projects/beta-proj/datasets",
                                   "answers": [{"pass": true, "delay_ms": 200}]})");
    VDatasetsListFetcher fetcher(nullptr, m_manager, 1, orvex_wstring());
    std::vector<std::string> ids;
    // Before Start nothing is listed, and the call returns false instead of waiting.
    EXPECT_FALSE(fetcher.GetDatasetsForProject("alpha-proj", ids));
    EXPECT_EQ("HY000 VAPIErr: Invalid project ID specified.", Raised([&] { fetcher.PostTask("", ""); }));
    fetcher.Start();
    for (const char* project : {"beta-proj", "alpha-proj", "p", "empty-proj"})
    {
        fetcher.PostTask(project, "");
    }
    std::vector<std::vector<std::string>> pages;
    while (fetcher.GetDatasetsForProject("alpha-proj", ids))
    {
        pages.push_back(ids);
    }
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"sales"}, {"Sales_Archive"}, {"empty_ds"}, {"hr"}}), pages);
    // Four pages of one dataset each, and the first page asked for twice because of the unreadable
    // body: five requests.
    EXPECT_EQ(5u, Queries(ALPHA).size());

    std::set<DatasetReference> beta;
    std::set<DatasetReference> betaAll;
    while (fetcher.GetDatasetsForProject("beta-proj", beta))
    {
        // The set is filled afresh by each call. Were the pages added up in it, the second page
        // would show two entries here.
        ASSERT_EQ(1u, beta.size());
        betaAll.insert(beta.begin(), beta.end());
    }
    ASSERT_EQ(2u, betaAll.size());
    EXPECT_TRUE(betaAll.begin()->IsPcntDataset());
    EXPECT_EQ("beta_ds", betaAll.rbegin()->m_datasetId);

    std::set<std::string> warehouse;
    while (fetcher.GetDatasetsForProject("p", ids))
    {
        warehouse.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(1u, warehouse.count("ds1"));
    EXPECT_EQ(1u, warehouse.count("ds2"));
    // The two false results differ in what they do to the caller's list. A project that was posted
    // and has no datasets clears it; a project that was never posted leaves it alone, so "kept"
    // survives.
    ids = {"kept"};
    EXPECT_FALSE(fetcher.GetDatasetsForProject("empty-proj", ids));
    EXPECT_TRUE(ids.empty());
    ids = {"kept"};
    EXPECT_FALSE(fetcher.GetDatasetsForProject("gamma-proj", ids));
    EXPECT_EQ(std::vector<std::string>{"kept"}, ids);
    fetcher.Stop();

    // The filter is exact and case-sensitive.
    for (const char* filter : {"Sales_Archive", "sales_archive"})
    {
        VDatasetsListFetcher filtered(nullptr, m_manager, 1, orvex_wstring(filter));
        filtered.Start();
        filtered.PostTask("alpha-proj", "");
        std::vector<std::string> found;
        while (filtered.GetDatasetsForProject("alpha-proj", ids))
        {
            found.insert(found.end(), ids.begin(), ids.end());
        }
        EXPECT_EQ(std::string("sales_archive") == filter ? std::vector<std::string>{}
                                                         : std::vector<std::string>{"Sales_Archive"},
                  found)
            << filter;
        filtered.Stop();
    }
}

// The first pages of four datasets are held at the stand-in: two of them (MaxThreads) arrive and
// wait, and no request beyond two is ever in flight; opened, every dataset comes back complete, its
// pages in order, the views chosen by the dialect.
TEST_F(CatalogStandIn, TablesWithUpToMaxThreadsInFlight)
{
    // Two workers for four first pages: with the answers held, two requests go out and the other
    // datasets wait for a free worker.
    SetMaxThreads(2);
    VTablesListFetcher fetcher(nullptr, m_manager, 3, 1, orvex_wstring());
    const HeldAnswers held(m_mark);
    // The anchored pattern holds first pages only, four times for the four datasets. Requests with
    // a pageToken do not match and are answered straight away, so a single opening of the gate is
    // enough for the test to finish.
    StandIn::Get().AddScenario(std::string(R"({"service": "corvanta", "path_regex": ")") + ALPHA +
                               R"(/[^/]+/tables", "query_regex": "^prettyPrint=false&maxResults=3$",
                                  "answers": [{"pass": true, "hold": ")" + held.m_name + R"(", "repeat": 4}]})");
    fetcher.Start();
    const DatasetReference sales("alpha-proj", "sales");
    const DatasetReference archive("alpha-proj", "Sales_Archive");
    const DatasetReference empty("alpha-proj", "empty_ds");
    const DatasetReference hr("alpha-proj", "hr");
    for (const DatasetReference& dataset : {sales, archive, empty, hr})
    {
        fetcher.PostTask(dataset, "");
    }
    // A dataset reference without an id is accepted by PostTask and lists as empty; it must not
    // raise an error or keep the reader waiting.
    fetcher.PostTask(DatasetReference("alpha-proj", ""), "");
    ASSERT_TRUE(WaitFor([&] { return 2u <= Requests(ALPHA).size(); }));
    held.Open();

    const std::vector<std::vector<std::string>> pages = TablePages(fetcher, sales);
    EXPECT_EQ(SALES_STANDARD, Flat(pages));
    // The twelve expected tables and the legacy view that is passed over are thirteen entries,
    // which at three a page take five requests, the last one from pos-12.
    EXPECT_EQ(5u, pages.size());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"orders"}}), TablePages(fetcher, archive));
    EXPECT_TRUE(TablePages(fetcher, empty).empty());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"employees"}}), TablePages(fetcher, hr));
    EXPECT_TRUE(TablePages(fetcher, DatasetReference("alpha-proj", "")).empty());
    fetcher.Stop();
    // One API client per exchange in flight at once.
    EXPECT_EQ(2u, m_manager->GetIdleClientCount());
    const std::vector<std::string> salesQueries = Queries(std::string(ALPHA) + "/sales/tables");
    ASSERT_EQ(5u, salesQueries.size());
    EXPECT_EQ("prettyPrint=false&maxResults=3&pageToken=pos-12", salesQueries.back());

    // The legacy dialect keeps the legacy view and passes over the standard one; a filter keeps one id.
    VTablesListFetcher legacy(nullptr, m_manager, 100, 0, orvex_wstring());
    // The fourth argument picks the dialect: 0 keeps v_leg and drops v_std, 1 does the opposite.
    // The filter on the second fetcher tells "orders" from "Orders".
    VTablesListFetcher named(nullptr, m_manager, 100, 1, orvex_wstring("orders"));
    for (VTablesListFetcher* each : {&legacy, &named})
    {
        each->Start();
        each->PostTask(sales, "");
    }
    std::vector<std::string> legacyIds = Flat(TablePages(legacy, sales));
    EXPECT_EQ(1, std::count(legacyIds.begin(), legacyIds.end(), "v_leg"));
    EXPECT_EQ(0, std::count(legacyIds.begin(), legacyIds.end(), "v_std"));
    // A view without a definition in the list cannot be told to be of either dialect and is kept
    // by both; SALES_STANDARD has it too.
    EXPECT_EQ(1, std::count(legacyIds.begin(), legacyIds.end(), "v_nodef"));
    EXPECT_EQ(std::vector<std::string>{"orders"}, Flat(TablePages(named, sales)));
    legacy.Stop();
    named.Stop();
}

// Page 3 answers 500 until the retries end: calls 1 and 2 get pages 1 and 2, call 3 raises the error,
// call 4 finds nothing, and page 4 is never asked for. A dataset that is not found fails its first
// call; the other dataset posted with it is unaffected.
TEST_F(CatalogStandIn, AFailingPageFailsItsCallAndEndsItsChain)
{
    m_settings->m_timeoutMs = 0;
    // At two tables a page the tokens are pos-2, pos-4 and pos-6, so pos-4 is the third page and
    // the first two are answered as usual.
    StandIn::Get().AddScenario(std::string(R"({"service": "corvanta", "path": ")") + ALPHA +
                               R"(/sales/tables", "query_regex": "pageToken=pos-4$", "answers": [{"status": 500,
                                  "json": {"error": {"code": 500, "message": "backend"}}, "repeat": 10}]})");
    VTablesListFetcher fetcher(nullptr, m_manager, 2, 1, orvex_wstring());
    fetcher.Start();
    const DatasetReference sales("alpha-proj", "sales");
    fetcher.PostTask(sales, "");
    fetcher.PostTask(DatasetReference("alpha-proj", "nope"), "");
    fetcher.PostTask(DatasetReference("alpha-proj", "hr"), "");
    std::vector<Table> tables;
    ASSERT_TRUE(fetcher.GetTablesForProjectDatasetPair(sales, tables));
    EXPECT_EQ((std::vector<std::string>{"orders", "Orders"}), TableIds(tables));
    ASSERT_TRUE(fetcher.GetTablesForProjectDatasetPair(sales, tables));
    EXPECT_EQ((std::vector<std::string>{"order_items", "v_std"}), TableIds(tables));
    const std::string failed = Raised([&] { fetcher.GetTablesForProjectDatasetPair(sales, tables); });
    // Compares only the start of the text and looks for the status inside it; the rest of the
    // message is left open.
    EXPECT_EQ(0u, failed.find("HY000 VOperationTimedOut: ")) << failed;
    EXPECT_NE(std::string::npos, failed.find("Error Code:500")) << failed;
    EXPECT_FALSE(fetcher.GetTablesForProjectDatasetPair(sales, tables));
    EXPECT_EQ("HY000 VHttpError: 404 notFound Not found: Dataset alpha-proj:nope",
              Raised([&] { fetcher.GetTablesForProjectDatasetPair(DatasetReference("alpha-proj", "nope"), tables); }));
    ASSERT_TRUE(fetcher.GetTablesForProjectDatasetPair(DatasetReference("alpha-proj", "hr"), tables));
    EXPECT_EQ(std::vector<std::string>{"employees"}, TableIds(tables));
    fetcher.Stop();
    // A token pos-6 would be page 4, asked for although page 3 had failed.
    for (const std::string& query : Queries(std::string(ALPHA) + "/sales/tables"))
    {
        EXPECT_EQ(std::string::npos, query.find("pos-6")) << query;
    }
}

// Five server errors end the client manager's retries without an exception: the page fails with the
// last status instead of passing as an empty last page.
TEST_F(CatalogStandIn, ServerErrorsPastTheRetriesFailThePage)
{
    // The scenario covers five requests, as many as the client manager sends for the page. A sixth
    // would get past it to the usual answer, and the page would no longer fail.
    StandIn::Get().AddScenario(R"({"service": "corvanta", "path": "/corvanta/v2/projects/gamma-proj/datasets",
        "answers": [{"status": 503, "json": {"error": {"code": 503, "message": "busy", "errors": [{"reason":
        "backendError", "message": "busy"}]}}, "repeat": 5}]})");
    VDatasetsListFetcher fetcher(nullptr, m_manager, 10, orvex_wstring());
    fetcher.Start();
    fetcher.PostTask("gamma-proj", "");
    std::vector<std::string> ids;
    EXPECT_EQ("HY000 VHttpError: 503 backendError busy",
              Raised([&] { fetcher.GetDatasetsForProject("gamma-proj", ids); }));
    EXPECT_FALSE(fetcher.GetDatasetsForProject("gamma-proj", ids));
    fetcher.Stop();
    EXPECT_EQ(5u, Queries("/corvanta/v2/projects/gamma-proj/datasets").size());
}

// Page 2 is held at the stand-in; Stop comes while it is on the way. When its answer arrives the page
// is dropped and page 3 is never asked for; started again, the fetcher lists from page 1.
TEST_F(CatalogStandIn, StopWhileAPageIsOnTheWaySendsNoFurtherRequest)
{
    VTablesListFetcher fetcher(nullptr, m_manager, 2, 1, orvex_wstring());
    const HeldAnswers held(m_mark);
    StandIn::Get().AddScenario(std::string(R"({"service": "corvanta", "path": ")") + ALPHA +
                               R"(/sales/tables", "query_regex": "pageToken=pos-2$",
                                  "answers": [{"pass": true, "hold": ")" + held.m_name + R"("}]})");
    fetcher.Start();
    const DatasetReference sales("alpha-proj", "sales");
    fetcher.PostTask(sales, "");
    std::vector<Table> tables;
    ASSERT_TRUE(fetcher.GetTablesForProjectDatasetPair(sales, tables));
    const std::string path = std::string(ALPHA) + "/sales/tables";
    // Page 2 is asked for without a second call from the reader. Its request in the journal shows
    // that the worker is now waiting on the held answer.
    ASSERT_TRUE(WaitFor([&] { return 2u == Queries(path).size(); }));
    // Stop waits for the worker, and the worker waits for the gate that this thread opens. Called
    // from here directly, it would not return.
    std::thread stopper([&] { fetcher.Stop(); });
    // The gate may open only when the stop is already known to the fetcher; otherwise page 2 could
    // arrive first and its worker would rightly ask for page 3.
    EXPECT_TRUE(WaitFor([&] { return fetcher.IsStopped(); }));
    held.Open();
    stopper.join();
    EXPECT_EQ(2u, Queries(path).size());
    EXPECT_FALSE(fetcher.GetTablesForProjectDatasetPair(sales, tables));
    // A task posted to a stopped fetcher is dropped without an error, and the call after it finds
    // nothing.
    fetcher.PostTask(sales, "");
    EXPECT_FALSE(fetcher.GetTablesForProjectDatasetPair(sales, tables));

    fetcher.Start();
    fetcher.PostTask(sales, "");
    ASSERT_TRUE(fetcher.GetTablesForProjectDatasetPair(sales, tables));
    EXPECT_EQ((std::vector<std::string>{"orders", "Orders"}), TableIds(tables));
    fetcher.Stop();
    const std::vector<std::string> queries = Queries(path);
    // The first run left two requests, so index 2 is the first one after the restart; it has no
    // pageToken. Only a lower bound is checked, as further pages may have been asked for by the
    // time Stop took effect.
    ASSERT_LE(3u, queries.size());
    EXPECT_EQ("prettyPrint=false&maxResults=2", queries[2]);
}

// With one worker, a page's task posts the next page while it still runs, and the page after that
// recycles it: two tasks serve every page.
// A list whose service gives a token its chain followed before (the same one again, or a cycle of
// two) fails the page of that token without asking for it, after the entries before it; a list
// started again follows its tokens afresh.
TEST_F(CatalogStandIn, ATokenFollowedBeforeFailsItsPageWithoutAskingForIt)
{
    const std::string path = std::string(ALPHA) + "/sales/tables";
    const DatasetReference sales("alpha-proj", "sales");
    // Builds the answer for one page: a single table and the token of the next page. The repeat of
    // 50 keeps the answer in place for both rounds, and also for a fetcher that went on following
    // the token.
    const auto page = [](const char* in_table, const char* in_next) {
        return std::string(R"({"json": {"kind": "corvanta#tableList", "tables": [{"tableReference": {"projectId":
            "alpha-proj", "datasetId": "sales", "tableId": ")") + in_table + R"("}, "type": "TABLE"}],
            "nextPageToken": ")" + in_next + R"("}, "repeat": 50})";
    };
    const struct
    {
        const char* m_name;
        // In the cycle, page 1 is the fixture's own and gives pos-2, which answers "x" and t-b,
        // which answers "y" and pos-2 again. That token was followed before, so three requests
        // were sent and the error takes the place of a fourth.
        std::vector<std::pair<std::string, std::string>> m_answers;  // token asked with, answer
        std::vector<std::string> m_tables;
        std::size_t m_asked;  // requests of the list
    } cases[] = {
        {"the same token", {{"pos-2", page("again", "pos-2")}}, {"orders", "Orders", "again"}, 2},
        {"a cycle", {{"pos-2", page("x", "t-b")}, {"t-b", page("y", "pos-2")}}, {"orders", "Orders", "x", "y"}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        StandIn::Get().ClearScenarios();
        for (const auto& answer : c.m_answers)
        {
            StandIn::Get().AddScenario(R"({"service": "corvanta", "path": ")" + path + R"(", "query_regex":
                "pageToken=)" + answer.first + R"($", "answers": [)" + answer.second + "]}");
        }
        const int mark = StandIn::Get().Mark();
        VTablesListFetcher fetcher(nullptr, m_manager, 2, 1, orvex_wstring());
        fetcher.Start();
        // The second round uses the same fetcher and the same tokens. It gives the same tables
        // only if the tokens followed are remembered for each chain and not for the life of the
        // fetcher.
        for (int round = 0; round < 2; ++round)
        {
            fetcher.PostTask(sales, "");
            std::vector<std::string> listed;
            std::vector<Table> tables;
            std::string failed;
            // The limit of ten calls ends the loop if the repeated token is followed on and on;
            // the lists compared below are then too long and the test fails instead of hanging.
            for (int pages = 0; pages < 10 && failed.empty(); ++pages)
            {
                failed = Raised([&] {
                    if (!fetcher.GetTablesForProjectDatasetPair(sales, tables))
                    {
                        // A list that ends quietly is made an error of its own here, so that it
                        // stops the loop and still differs from the VListPageTokenRepeated
                        // expected below.
                        throw ErrorException(Orvex::Support::DIAG_GENERAL_ERROR, 100, orvex_wstring("ended"));
                    }
                    const std::vector<std::string> ids = TableIds(tables);
                    listed.insert(listed.end(), ids.begin(), ids.end());
                });
                // "ok" becomes the empty string, which the loop condition takes as the sign to ask
                // for the next page.
                failed = ("ok" == failed) ? std::string() : failed;
            }
            EXPECT_EQ(c.m_tables, listed) << "round " << round;
            EXPECT_EQ("HY000 VListPageTokenRepeated:", failed) << "round " << round;
            EXPECT_FALSE(fetcher.GetTablesForProjectDatasetPair(sales, tables));
        }
        fetcher.Stop();
        // Two rounds of 2 requests make 4 for the same token, two rounds of 3 make 6 for the
        // cycle.
        EXPECT_EQ(2 * c.m_asked, StandIn::Get().Requests(mark, "corvanta", path).size());
    }
}

TEST_F(CatalogStandIn, FinishedTasksAreRecycled)
{
    SetMaxThreads(1);
    VTablesListFetcher fetcher(nullptr, m_manager, 3, 1, orvex_wstring());
    fetcher.Start();
    const DatasetReference sales("alpha-proj", "sales");
    fetcher.PostTask(sales, "");
    EXPECT_EQ(SALES_STANDARD, Flat(TablePages(fetcher, sales)));
    // Five pages went through two task objects: page 3 takes over the task of page 1, page 4 that
    // of page 2. With more workers the number could differ, hence the limit of 1.
    EXPECT_EQ(2u, fetcher.GetPostedTaskCount());
    fetcher.PostTask(DatasetReference("alpha-proj", "hr"), "");
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"employees"}}),
              TablePages(fetcher, DatasetReference("alpha-proj", "hr")));
    // The next dataset is served by the tasks that are there already, so the count does not grow
    // with the number of datasets.
    EXPECT_EQ(2u, fetcher.GetPostedTaskCount());
    fetcher.Stop();
    EXPECT_EQ(0u, fetcher.GetPostedTaskCount());
}

// The names as UTF-8 in column order, so that they can be compared with plain literals, also where
// a name is not ASCII.
std::vector<std::string> ColumnNames(const Orvex::DSI::DSIResultSetColumns& in_columns)
{
    std::vector<std::string> names;
    for (std::uint16_t i = 0; i < in_columns.GetColumnCount(); ++i)
    {
        orvex_wstring name;
        in_columns.GetColumn(i)->GetName(name);
        names.push_back(name.GetAsUTF8());
    }
    return names;
}

// Tables of two projects asked for at once, one of them twice, one listed but not found; each call
// takes the columns of the table it names, whatever the order the answers came in.
TEST_F(CatalogStandIn, ColumnsOfTablesFromTablesGet)
{
    SetMaxThreads(4);
    // The name "id" given here does not cut the columns down: alltypes still comes back with all
    // 18 and orders with all 20.
    VTableColumnsFetcher fetcher(nullptr, m_manager, *m_settings, orvex_wstring("id"));
    fetcher.Start();
    const TableReference orders("alpha-proj", "sales", "orders");
    const TableReference cafe("alpha-proj", "sales", "caf\xc3\xa9");
    const TableReference ghost("alpha-proj", "sales", "ghost");
    const TableReference alltypes("p", "ds1", "alltypes");
    // orders is posted twice and counts as two results. The loop below takes both, and the third
    // call finds none left.
    for (const TableReference& table : {orders, cafe, ghost, alltypes, orders})
    {
        fetcher.PostTask(table);
    }
    AutoPtr<Orvex::DSI::DSIResultSetColumns> columns;
    ASSERT_TRUE(fetcher.GetColumnsForTable(alltypes, columns));
    const std::vector<std::string> all = ColumnNames(*columns);
    ASSERT_EQ(18u, all.size());
    EXPECT_EQ("c_bool", all.front());
    EXPECT_EQ("c_timestamp_picos", all.back());
    EXPECT_EQ("HY000 VHttpError: 404 notFound Not found: Table alpha-proj:sales.ghost",
              Raised([&] { fetcher.GetColumnsForTable(ghost, columns); }));
    // The call that raised for ghost left the columns of alltypes in place: the result is replaced
    // only when a call succeeds.
    EXPECT_EQ(18u, columns->GetColumnCount());
    ASSERT_TRUE(fetcher.GetColumnsForTable(cafe, columns));
    EXPECT_EQ(std::vector<std::string>{"prix \xe2\x82\xac"}, ColumnNames(*columns));
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(fetcher.GetColumnsForTable(orders, columns));
        EXPECT_EQ(20u, columns->GetColumnCount());
        EXPECT_EQ("id", ColumnNames(*columns).front());
    }
    // Neither a table whose results are used up nor one that was never posted makes the call wait
    // or raise; the 20 columns from the last success stay.
    EXPECT_FALSE(fetcher.GetColumnsForTable(orders, columns));
    EXPECT_FALSE(fetcher.GetColumnsForTable(TableReference("alpha-proj", "hr", "employees"), columns));
    EXPECT_EQ(20u, columns->GetColumnCount());
    fetcher.Stop();
    fetcher.PostTask(orders);
    EXPECT_FALSE(fetcher.GetColumnsForTable(orders, columns));
}

// Every table resource of the fixture that the service can return becomes a Table with its nested
// models.
TEST_F(CatalogStandIn, TableResourcesOfTheFixture)
{
    // Asks through the client manager on the test's own thread, without a fetcher, so these checks
    // are about the request, its retries and the reading of the JSON alone.
    const auto get = [&](const TableReference& in_table) {
        CorvantaApi::V3::VTablesGetRequest request(nullptr, in_table.m_projectId, in_table.m_datasetId, in_table.m_tableId);
        CorvantaApi::V3::VTablesGetResponse response(nullptr, request);
        m_manager->ExecuteRetriable(request, response);
        EXPECT_TRUE(response.GetTable()) << in_table.m_tableId;
        return response.GetTable();
    };
    const std::shared_ptr<Table> orders = get(TableReference("alpha-proj", "sales", "orders"));
    // Counts, precisions and thresholds are kept as the text the service sends, so long numbers
    // such as the threshold below are compared digit by digit without rounding.
    EXPECT_EQ("3", orders->m_numRows);
    EXPECT_EQ(std::vector<std::string>{"id"}, orders->m_tableConstraints->m_primaryKey->m_columns);
    const std::vector<TableFieldSchema>& fields = orders->m_schema->m_fields;
    EXPECT_EQ(20u, fields.size());
    EXPECT_EQ(1u, fields[1].m_policyTags->m_names.size());
    EXPECT_EQ("10", fields[3].m_precision);
    // Field 7 is a record holding a record: its third field is again a RECORD, whose second field
    // is "lng". This checks that nested fields are read to more than one level.
    EXPECT_EQ("RECORD", fields[7].m_fields[2].m_type);
    EXPECT_EQ("lng", fields[7].m_fields[2].m_fields[1].m_name);
    const std::shared_ptr<Table> items = get(TableReference("alpha-proj", "sales", "order_items"));
    const std::vector<ForeignKey>& keys = items->m_tableConstraints->m_foreignKeys;
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(2u, keys.size());
    EXPECT_EQ("hr", keys[1].m_referencedTable->m_datasetId);
    EXPECT_EQ("site", keys[1].m_columnReferences[1].m_referencedColumn);
    const std::shared_ptr<Table> standard = get(TableReference("alpha-proj", "sales", "v_std"));
    EXPECT_EQ("9223372036854775807", standard->m_view->m_privacyPolicy->m_aggregationThresholdPolicy->m_threshold);
    const std::shared_ptr<Table> legacy = get(TableReference("alpha-proj", "sales", "v_leg"));
    EXPECT_TRUE(legacy->m_view->m_useLegacySql);
    EXPECT_EQ("var f = 1;", legacy->m_view->m_userDefinedFunctionResources.at(0).m_inlineCode);
    const std::shared_ptr<Table> events = get(TableReference("p", "ds2", "events"));
    EXPECT_EQ("people", events->m_tableConstraints->m_foreignKeys.at(0).m_referencedTable->m_tableId);
    const std::shared_ptr<Table> people = get(TableReference("p", "ds1", "people"));
    EXPECT_EQ("name", people->m_schema->m_fields.at(1).m_name);
    EXPECT_TRUE(people->m_schema->m_fields.at(1).m_policyTags);
}

TEST_F(CatalogStandIn, RoutinesAsProceduresRows)
{
    // Has to be set before the fetcher is made; it turns up as maxResults=2 in the queries checked
    // below. Five routines then come as pages of 2, 2 and 1.
    m_settings->m_rowsFetchedPerBlock = 2;
    VRoutinesListFetcher fetcher(nullptr, m_manager, *m_settings, orvex_wstring(), false);
    fetcher.Start();
    const DatasetReference sales("alpha-proj", "sales");
    fetcher.PostTask(sales, "");
    std::vector<VRoutineIdentifier> routines;
    std::vector<std::vector<VRoutineIdentifier>> pages;
    while (fetcher.GetRoutinesForProjectDatasetPair(sales, routines))
    {
        pages.push_back(routines);
    }
    fetcher.Stop();
    ASSERT_EQ(3u, pages.size());
    // Joins the columns with a bar after each, so an empty value stays visible: "fn_s||1" is a
    // routine without a language.
    const auto row = [](VRoutineIdentifier& io_routine) {
        std::string text;
        for (DSIOutputMetadataColumnTag tag :
             {Orvex::DSI::DSI_PROCEDURE_CAT_COLUMN_TAG, Orvex::DSI::DSI_PROCEDURE_SCHEM_COLUMN_TAG,
              Orvex::DSI::DSI_PROCEDURE_NAME_COLUMN_TAG, Orvex::DSI::DSI_REMARKS_COLUMN_TAG,
              Orvex::DSI::DSI_NUM_INPUT_PARAMS_COLUMN_TAG, Orvex::DSI::DSI_NUM_OUTPUT_PARAMS_COLUMN_TAG,
              Orvex::DSI::DSI_NUM_RESULT_SETS_COLUMN_TAG, Orvex::DSI::DSI_PROCEDURE_TYPE_COLUMN_TAG})
        {
            text += io_routine.GetRoutineInfo(tag) + "|";
        }
        return text;
    };
    // The last number is ODBC's procedure type: 1 for a procedure, 2 for a function, 0 for
    // unknown, which is what the table function gets. The 7 inputs and 2 outputs of proc_a add up
    // to more than its 8 arguments because one of them is both.
    EXPECT_EQ("alpha-proj|sales|proc_a|SQL|7|2|-1|1|", row(pages[0][0]));
    EXPECT_EQ("alpha-proj|sales|fn_s||1|0|-1|2|", row(pages[0][1]));
    EXPECT_EQ("alpha-proj|sales|tvf|SQL|1|0|-1|0|", row(pages[1][1]));
    EXPECT_EQ("alpha-proj|sales|noargs|SQL|0|0|-1|1|", row(pages[2][0]));
    for (const std::string& query : Queries(std::string(ALPHA) + "/sales/routines"))
    {
        // Only the start is compared, as the later pages add their token at the end.
        EXPECT_EQ(0u, query.find("prettyPrint=false&readMask=routineType,language,arguments&maxResults=2")) << query;
    }

    // A name keeps only that routine: the page without it counts as empty.
    VRoutinesListFetcher named(nullptr, m_manager, *m_settings, orvex_wstring("fn_any"), false);
    named.Start();
    named.PostTask(sales, "");
    // fn_any is the third routine and so on the second page; the first call must pass over page 1
    // and not report the end.
    ASSERT_TRUE(named.GetRoutinesForProjectDatasetPair(sales, routines));
    ASSERT_EQ(1u, routines.size());
    EXPECT_EQ("fn_any", routines[0].GetRoutineId());
    EXPECT_FALSE(named.GetRoutinesForProjectDatasetPair(sales, routines));
    named.Stop();
}

// The argument rows of SQLProcedureColumns, made on the workers by the column helper.
TEST_F(CatalogStandIn, RoutinesAsProcedureColumnRows)
{
    // The last argument chooses the rows: true gives one row for each argument, false in the tests
    // above one row for each routine. All five routines fit on one page at the default page size.
    VRoutinesListFetcher fetcher(nullptr, m_manager, *m_settings, orvex_wstring(), true);
    fetcher.Start();
    const DatasetReference sales("alpha-proj", "sales");
    fetcher.PostTask(sales, "");
    std::vector<VRoutineIdentifier> routines;
    ASSERT_TRUE(fetcher.GetRoutinesForProjectDatasetPair(sales, routines));
    EXPECT_FALSE(fetcher.GetRoutinesForProjectDatasetPair(sales, routines));
    fetcher.Stop();
    ASSERT_EQ(5u, routines.size());
    VRoutineIdentifier& proc = routines[0];
    ASSERT_EQ(8u, proc.GetColumnCount());
    using namespace Orvex::DSI;
    // The order of the bar-separated values in the expected rows, after the procedure name that
    // each row begins with.
    const DSIOutputMetadataColumnTag tags[] = {DSI_COLUMN_NAME_COLUMN_TAG, DSI_TYPE_NAME_COLUMN_TAG,
        DSI_DATA_TYPE_COLUMN_TAG, DSI_COLUMN_SIZE_COLUMN_TAG, DSI_BUFFER_LENGTH_COLUMN_TAG,
        DSI_DECIMAL_DIGITS_COLUMN_TAG, DSI_NUM_PREC_RADIX_COLUMN_TAG, DSI_NULLABLE_COLUMN_TAG,
        DSI_IS_NULLABLE_COLUMN_TAG, DSI_CHAR_OCTET_LENGTH_COLUMN_TAG, DSI_COLUMN_TYPE_COLUMN_TAG,
        DSI_SQL_DATA_TYPE_COLUMN_TAG, DSI_SQL_DATETIME_SUB_COLUMN_TAG};
    const auto row = [&](VRoutineIdentifier& io_routine, std::uint32_t in_index) {
        std::string text = io_routine.GetColumnValue(in_index, DSI_PROCEDURE_NAME_COLUMN_TAG);
        for (DSIOutputMetadataColumnTag tag : tags)
        {
            text += "|" + io_routine.GetColumnValue(in_index, tag);
        }
        return text;
    };
    // The column type (fourth from the end after splitting at the bars is the octet length, the
    // next is this one) is 1 for input, 2 for both ways and 4 for output. Here y is 4 and z is 2,
    // which gives the 2 outputs and 7 inputs of the procedures row. The two date types carry 9 as
    // SQL data type with the subcode 1 or 3, and the unnamed argument keeps an empty name.
    const char* const expected[] = {
        "proc_a|x|INT64|-5|19|20|0|10|1|YES|-1|1|-5|0",
        "proc_a|y|STRING|12|16384|16384|-1|-1|1|YES|16384|4|12|0",
        "proc_a|z|FLOAT64|8|53|8|9|2|1|YES|-1|2|8|0",
        "proc_a|w|NUMERIC|2|38|40|9|10|1|YES|-1|1|2|0",
        "proc_a|arr|ARRAY|12|16384|16384|-1|-1|0|NO|16384|1|12|0",
        "proc_a|ts|TIMESTAMP|93|26|16|6|-1|1|YES|-1|1|9|3",
        "proc_a|rec|STRUCT|12|16384|16384|-1|-1|1|YES|16384|1|12|0",
        "proc_a||DATE|91|10|6|-1|-1|1|YES|-1|1|9|1",
    };
    for (std::uint32_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(expected[i], row(proc, i)) << i;
    }
    EXPECT_EQ("fn_any|t|ANY_TYPE|0|-1|0|-1|-1|1|YES|-1|1|0|0", row(routines[2], 0));
    // noargs stays in the list with no rows of its own, so a reader of the rows has to expect a
    // routine with a column count of 0.
    EXPECT_EQ(0u, routines[4].GetColumnCount());
}

// A routines page that answers 503 once is read from its next answer; a page whose routine lacks an
// id fails with the model's error instead of leaving the reader waiting.
TEST_F(CatalogStandIn, RoutinesPagesAfterAServerErrorAndWithAMalformedRoutine)
{
    m_settings->m_timeoutMs = 0;
    StandIn::Get().AddScenario(std::string(R"({"service": "corvanta", "path": ")") + ALPHA +
                               R"(/hr/routines", "answers": [{"status": 503, "json": {"error": {"code": 503,
                                  "message": "try again"}}}]})");
    // Valid JSON, but the reference has no routineId, so the failure comes from reading the model
    // on the worker and not from the request.
    StandIn::Get().AddScenario(std::string(R"({"service": "corvanta", "path": ")") + ALPHA +
                               R"(/sales/routines", "answers": [{"status": 200, "json": {"routines": [
                                  {"routineReference": {"projectId": "alpha-proj", "datasetId": "sales"},
                                   "routineType": "PROCEDURE"}]}}]})");
    VRoutinesListFetcher fetcher(nullptr, m_manager, *m_settings, orvex_wstring(), false);
    fetcher.Start();
    const DatasetReference hr("alpha-proj", "hr");
    const DatasetReference sales("alpha-proj", "sales");
    fetcher.PostTask(hr, "");
    fetcher.PostTask(sales, "");
    std::vector<VRoutineIdentifier> routines;
    ASSERT_TRUE(fetcher.GetRoutinesForProjectDatasetPair(hr, routines));
    EXPECT_EQ("hire", routines.at(0).GetRoutineId());
    // The 503 and the answer after it: the page was asked for twice, and the reader saw only the
    // good one.
    EXPECT_EQ(2u, Queries(std::string(ALPHA) + "/hr/routines").size());
    EXPECT_EQ("HY000 MissingRequiredJsonFieldsError: routineId",
              Raised([&] { fetcher.GetRoutinesForProjectDatasetPair(sales, routines); }));
    EXPECT_FALSE(fetcher.GetRoutinesForProjectDatasetPair(sales, routines));
    fetcher.Stop();
}

TEST_F(CatalogStandIn, ProjectValidation)
{
    // A project counts as valid if it can be listed and has at least one dataset. An empty one, a
    // refused one and an unknown one all come out as false without an error.
    const struct
    {
        const char* m_project;
        bool m_valid;
    } cases[] = {{"p", true}, {"extra-ok", true}, {"empty-proj", false}, {"extra-empty", false},
                 {"extra-403", false}, {"no-such-project", false}};
    Orvex::Support::ThreadPool pool(4);
    pool.Start();
    std::vector<std::unique_ptr<VValidateProjectTask>> tasks;
    for (const auto& c : cases)
    {
        // The pool gets a reference to the task, not ownership. The vector holds pointers, so the
        // tasks stay at their addresses while it grows, and they must live until the pool is done
        // with them.
        tasks.emplace_back(new VValidateProjectTask(c.m_project, nullptr, m_manager));
        pool.PostTask(*tasks.back());
    }
    for (std::size_t i = 0; i < tasks.size(); ++i)
    {
        // Taken while the pool still runs: the call waits for the task's outcome, so no other wait
        // is needed before it.
        EXPECT_EQ(cases[i].m_valid, tasks[i]->IsValidProject()) << cases[i].m_project;
    }
    pool.Stop();
    for (const auto& c : cases)
    {
        const std::string path = std::string("/corvanta/v2/projects/") + c.m_project + "/datasets";
        // One request for each project, with maxResults=1 because a single dataset settles the
        // question. For the refused and the unknown project it also shows that their answers are
        // not asked for again.
        EXPECT_EQ((std::vector<std::string>{"prettyPrint=false&filter=type:any&maxResults=1"}), Queries(path))
            << c.m_project;
    }

    // A check that the service does not answer fails, rather than leave out a project that may be
    // there: a rate limit, server errors past the retries.
    const struct
    {
        const char* m_answer;
        const char* m_raised;
    } unanswered[] = {
        {R"({"status": 429, "json": {"error": {"code": 429, "message": "slow down", "errors": [{"reason":
            "rateLimitExceeded", "message": "slow down"}]}}})", "HY000 VHttpError: 429 rateLimitExceeded slow down"},
        {R"({"status": 500, "repeat": 6, "json": {"error": {"code": 500, "message": "backend"}}})", "HY000 "}};
    for (const auto& c : unanswered)
    {
        // Removes the scenario of the round before, which is for the same path and could otherwise
        // still have answers to give.
        StandIn::Get().ClearScenarios();
        StandIn::Get().AddScenario(std::string(R"({"service": "corvanta", "path": "/corvanta/v2/projects/p/datasets",
            "answers": [)") + c.m_answer + "]}");
        VValidateProjectTask task("p", nullptr, m_manager);
        // Run directly on this thread; the task does not need a pool, and its outcome is there
        // when Run returns.
        task.Run();
        // A position of 0 means that the text starts as expected. "ok" would give npos, so the
        // bare "HY000 " of the second case still demands an error while leaving its message open.
        EXPECT_EQ(0u, Raised([&] { task.IsValidProject(); }).find(c.m_raised)) << c.m_answer;
    }
    StandIn::Get().ClearScenarios();

    // Cancelled before it runs, the task still asks and keeps the cancellation; cancelled after, the
    // outcome stays; the outcome is taken once.
    VValidateProjectTask early("p", nullptr, m_manager);
    early.Cancel();
    early.Run();
    EXPECT_EQ(0u, Raised([&] { early.IsValidProject(); }).find("HY000 VTaskCancelled: VValidateProjectTask "));
    VValidateProjectTask late("p", nullptr, m_manager);
    late.Run();
    late.Cancel();
    EXPECT_TRUE(late.IsValidProject());
    // Taking the outcome a second time is an error of the caller and raises std::runtime_error,
    // not an ErrorException, so Raised would not catch it.
    EXPECT_THROW(late.IsValidProject(), std::runtime_error);
}

} // namespace
