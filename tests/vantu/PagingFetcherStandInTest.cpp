// The parallel page fetcher against the local stand-in: the first page from the query's answer,
// later pages requested by their tokens and streamed in chunks, a first page fetched with no token,
// a page that keeps failing, and a stop while pages are still on the way or the first page is
// still being parsed.
#include "Source/Core/VConnectionPropertyKey.h"
#include "Source/Core/VDriver.h"
#include "Source/DataEngine/QueryEngine/V1/Job.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VFetchTask.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VParallelFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "RestTestSupport.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonSkimmer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;
using namespace RestTest;

namespace {

const char* const PROJECT = "paging-proj";
const char* const JOB = "paging-job";
const char* const PAGE_PATH = "/corvanta/v2/projects/paging-proj/queries/paging-job";

std::string Page(int in_first, int in_count, const std::string& in_token, int in_totalRows = 9)
{
    std::string page = "{\"kind\":\"q#getQueryResultsResponse\",\"jobComplete\":true,\"totalRows\":\"" +
        std::to_string(in_totalRows) + "\",";
    if (!in_token.empty())
    {
        page += "\"pageToken\":\"" + in_token + "\",";
    }
    page += "\"rows\":[";
    for (int i = 0; i < in_count; ++i)
    {
        page += (i ? "," : "");
        page += "{\"f\":[{\"v\":\"" + std::to_string(in_first + i) + "\"},{\"v\":null}]}";
    }
    return page + "]}";
}

// A JSON text of a page body for a scenario answer.
std::string Answer(const std::string& in_body, const std::string& in_options = std::string())
{
    VJsonDocument doc;
    doc.Parse(in_body.c_str());
    return "{\"status\": 200, \"json\": " + Stringify(doc) + in_options + "}";
}

class PagingFetcherStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StandIn& standIn = StandIn::Get();
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        standIn.ClearScenarios();
        m_mark = standIn.Mark();
        m_settings = standIn.MakeSettings();
        m_settings->m_catalog = PROJECT;
        m_settings->m_rowsFetchedPerBlock = 3;
        m_settings->m_sqlDialect = 1;
        m_auth = std::make_shared<StandInAuth>();
        m_manager = std::make_shared<CorvantaApi::V3::VClientManager>(m_auth, *m_settings, nullptr);
        m_context.reset(new VantuExecutionContext("SELECT 1", *m_settings));
        m_job.m_jobId = JOB;
        m_job.m_location = "EU";
        m_context->m_currentJob = &m_job;
        m_context->m_rowsPerBlock = 3;
        m_context->m_timeoutMs = 10000;
        m_columns.resize(2);
    }

    void Play(const std::string& in_answers)
    {
        StandIn::Get().AddScenario(std::string("{\"service\": \"corvanta\", \"path\": \"") + PAGE_PATH +
                                   "\", \"answers\": " + in_answers + "}");
    }

    std::vector<JournalRequest> PageRequests() const { return StandIn::Get().Requests(m_mark, "corvanta", PAGE_PATH); }

    // The first cells of the rows, then "error <key>: <text>" when the reading ends in an error.
    static std::vector<std::string> CellsThenError(VParallelFetcher& io_fetcher)
    {
        std::vector<std::string> cells;
        try
        {
            while (io_fetcher.MoveToNextRow())
            {
                const std::optional<std::string_view> cell = io_fetcher.GetCellText(0);
                cells.push_back(cell ? std::string(*cell) : "<null>");
            }
        }
        catch (const Orvex::Support::ErrorException& e)
        {
            const std::vector<Orvex::Support::orvex_wstring>& params = e.GetMessageParams();
            cells.push_back("error " + e.GetMessageKeyOrText().GetAsUTF8() + ": " +
                            (params.empty() ? std::string() : params[0].GetAsUTF8()));
        }
        return cells;
    }

    std::vector<std::string> ReadAll(VParallelFetcher& io_fetcher)
    {
        std::vector<std::string> cells;
        while (io_fetcher.MoveToNextRow())
        {
            const std::optional<std::string_view> cell = io_fetcher.GetCellText(0);
            cells.push_back(cell ? std::string(*cell) : "<null>");
            EXPECT_FALSE(io_fetcher.GetCellText(1));
        }
        return cells;
    }

    int m_mark = 0;
    std::unique_ptr<VantuSettings> m_settings;
    std::shared_ptr<StandInAuth> m_auth;
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_manager;
    std::unique_ptr<VantuExecutionContext> m_context;
    Job m_job;
    std::vector<_CVCellMetadata> m_columns;
};

std::vector<std::string> Numbers(int in_count)
{
    std::vector<std::string> numbers;
    for (int i = 1; i <= in_count; ++i)
    {
        numbers.push_back(std::to_string(i));
    }
    return numbers;
}

TEST_F(PagingFetcherStandIn, FirstPageFromTheAnswerThenPagesByToken)
{
    m_context->m_firstPage = Page(1, 3, "tok-2");
    Play("[" + Answer(Page(4, 3, "tok-3"), ", \"chunked\": 7, \"chunk_delay_ms\": 1") + "," +
         Answer(Page(7, 3, ""), ", \"chunked\": 5") + "]");
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    EXPECT_EQ(Numbers(9), ReadAll(fetcher));
    EXPECT_FALSE(fetcher.MoveToNextRow());
    fetcher.StopFetching();

    const std::vector<JournalRequest> requests = PageRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_NE(std::string::npos, requests[0].m_query.find("pageToken=tok-2"));
    EXPECT_NE(std::string::npos, requests[1].m_query.find("pageToken=tok-3"));
    for (const JournalRequest& request : requests)
    {
        EXPECT_NE(std::string::npos, request.m_query.find("maxResults=3")) << request.m_query;
        EXPECT_NE(std::string::npos, request.m_query.find("location=EU")) << request.m_query;
        EXPECT_NE(std::string::npos, request.m_query.find("timeoutMs=10000")) << request.m_query;
    }
}

// Wherever the first page has its token, before or after its rows or before a row that does not
// parse, the next page is asked for once by that token; a first page without one asks for none. A
// row that does not parse ends its page, and the result then fails for the rows its count still
// lacks. A row count that is no number fails the result after the rows before it.
TEST_F(PagingFetcherStandIn, FirstPageTokenAsksForTheNextPageOnce)
{
    const std::string rows =
        "\"rows\":[{\"f\":[{\"v\":\"1\"},{\"v\":null}]},{\"f\":[{\"v\":\"2\"},{\"v\":null}]}]";
    const struct
    {
        const char* m_name;
        std::string m_firstPage;
        std::vector<std::string> m_cells;
        std::size_t m_requests;
    } cases[] = {
        {"token first", "{\"pageToken\":\"tok-2\"," + rows + "}", {"1", "2", "4", "5", "6"}, 1},
        {"token last", "{" + rows + ",\"pageToken\":\"tok-2\"}", {"1", "2", "4", "5", "6"}, 1},
        {"no token", "{" + rows + ",\"totalRows\":\"2\"}", {"1", "2"}, 0},
        {"token, then a row that does not parse",
         "{\"pageToken\":\"tok-2\",\"rows\":[{\"f\":[{\"v\":\"1\"},{\"v\":null}]},{\"f\":[{\"v\":\"2\"]}]}",
         {"1", "4", "5", "6", "error VResultEndedEarly: 4"}, 1},
        {"token, then a row count that is no number", "{\"pageToken\":\"tok-2\",\"totalRows\":\"many\"," + rows + "}",
         {"error StrToNumConvFailed: many"}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        StandIn::Get().ClearScenarios();
        m_mark = StandIn::Get().Mark();
        Play("[" + Answer(Page(4, 3, "", 5), ", \"chunked\": 9") + "]");
        m_context->m_firstPage = c.m_firstPage;
        VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
        EXPECT_TRUE(m_context->m_firstPage.empty()) << "the fetcher takes the first page over";
        const std::vector<std::string> cells = CellsThenError(fetcher);
        EXPECT_EQ(c.m_cells, cells);
        // A failed result stops its fetching: the page asked for may not have gone out yet.
        const bool failed = !cells.empty() && (0 == cells.back().rfind("error ", 0));
        fetcher.StopFetching();
        const std::vector<JournalRequest> requests = PageRequests();
        ASSERT_TRUE(failed ? requests.size() <= c.m_requests : requests.size() == c.m_requests) << requests.size();
        if (!requests.empty())
        {
            EXPECT_NE(std::string::npos, requests[0].m_query.find("pageToken=tok-2"));
        }
    }
}

TEST_F(PagingFetcherStandIn, WithoutFirstPageTheFirstRequestCarriesNoToken)
{
    Play("[" + Answer(Page(1, 2, "t", 3)) + "," + Answer(Page(3, 0, "u", 3)) + "," + Answer(Page(3, 1, "", 3)) + "]");
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    // An empty page in the middle is passed over.
    EXPECT_EQ(Numbers(3), ReadAll(fetcher));
    fetcher.StopFetching();
    const std::vector<JournalRequest> requests = PageRequests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(std::string::npos, requests[0].m_query.find("pageToken"));
}

TEST_F(PagingFetcherStandIn, APageThatKeepsFailingReachesTheReader)
{
    m_context->m_firstPage = Page(1, 1, "bad");
    const std::string denied =
        "{\"status\": 403, \"json\": {\"error\": {\"code\": 403, \"message\": \"no\", "
        "\"errors\": [{\"reason\": \"accessDenied\", \"message\": \"no\"}]}}}";
    Play("[" + denied + "," + denied + "]");
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    ASSERT_TRUE(fetcher.MoveToNextRow());
    EXPECT_THROW(fetcher.MoveToNextRow(), Orvex::Support::ErrorException);
    // The error stays: the result does not end as if it were complete.
    EXPECT_THROW(fetcher.MoveToNextRow(), Orvex::Support::ErrorException);
    fetcher.StopFetching();
    EXPECT_EQ(2u, PageRequests().size());
}

TEST_F(PagingFetcherStandIn, APageCutOffInTransferFailsWithoutItsPartialRows)
{
    m_context->m_firstPage = Page(1, 1, "cut");
    const std::string cut = Answer(Page(2, 3, "never"), ", \"cut_after\": 60");
    Play("[" + cut + "," + cut + "," + cut + "," + cut + "," + cut + "]");
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    ASSERT_TRUE(fetcher.MoveToNextRow());
    EXPECT_EQ("1", *fetcher.GetCellText(0));
    EXPECT_THROW(fetcher.MoveToNextRow(), Orvex::Support::ErrorException);
    EXPECT_THROW(fetcher.MoveToNextRow(), Orvex::Support::ErrorException);
    fetcher.StopFetching();
}

// The reader takes a page's rows while it downloads: a transfer cut after some of them were taken
// is sent again, and the new answer's rows go on after them, none twice and none lost; a new
// answer with fewer rows, rows of another shape or another token fails the page after the rows
// taken, as do transfers cut every time. The new answer waits at a gate until the reader holds
// rows of the cut one.
TEST_F(PagingFetcherStandIn, APageCutAfterTheReaderTookRowsGoesOnWithItsRetry)
{
    const int rows = 40000;
    const std::string page = Page(2, rows, "tok-3");
    std::string otherShape = page;
    for (std::size_t at = otherShape.find("{\"v\":null}]}"); std::string::npos != at;
         at = otherShape.find("{\"v\":null}]}", at + 1))
    {
        otherShape.replace(at, 10, "{\"v\":null},{\"v\":\"x\"}");
    }
    const struct
    {
        const char* m_name;
        std::string m_retried;
        // The cut answers after the held one (each cut where the first is).
        int m_cutsAfter;
        // Empty: the whole result comes; else the error's text after the rows taken.
        const char* m_error;
    } cases[] = {
        {"the same page", page, 0, ""},
        {"fewer rows", Page(2, 100, "tok-3"), 0, "fewer rows"},
        {"rows of another shape", otherShape, 0, "other rows"},
        {"another token", Page(2, rows, "tok-other"), 0, "another page token"},
        {"cut every time", page, 3, "VLinkFailed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        StandIn::Get().ClearScenarios();
        m_mark = StandIn::Get().Mark();
        const std::string gate = "cut-retry-" + std::to_string(m_mark);
        const auto scenario = [](const std::string& in_token, const std::string& in_answers) {
            StandIn::Get().AddScenario(std::string("{\"service\": \"corvanta\", \"path\": \"") + PAGE_PATH +
                                       "\", \"query_regex\": \"pageToken=" + in_token + "\", \"answers\": " +
                                       in_answers + "}");
        };
        const std::string cut = ", \"cut_after\": 900000";
        std::string answers = "[" + Answer(page, cut) + "," +
            Answer(c.m_retried, (c.m_cutsAfter ? cut : std::string()) + ", \"hold\": \"" + gate + "\"");
        for (int i = 0; i < c.m_cutsAfter; ++i)
        {
            answers += "," + Answer(page, cut);
        }
        scenario("tok-2(&|$)", answers + "]");
        scenario("tok-3(&|$)", "[" + Answer(Page(rows + 2, 2, ""), "") + "]");
        m_context->m_firstPage = Page(1, 1, "tok-2");
        std::vector<std::string> cells;
        {
            VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
            ASSERT_TRUE(fetcher.MoveToNextRow());
            // The second row is the cut answer's: the new one is held until the gate opens.
            ASSERT_TRUE(fetcher.MoveToNextRow());
            cells.push_back(std::string(*fetcher.GetCellText(0)));
            StandIn::Get().Admin("/gate", "{\"name\": \"" + gate + "\", \"open\": true}");
            const std::vector<std::string> rest = CellsThenError(fetcher);
            cells.insert(cells.end(), rest.begin(), rest.end());
            fetcher.StopFetching();
        }
        std::vector<std::string> numbers = Numbers(rows + 3);
        numbers.erase(numbers.begin());
        if (0 == *c.m_error)
        {
            EXPECT_EQ(numbers, cells);
        }
        else
        {
            // The rows taken of the cut answer, in order, then the error.
            ASSERT_GE(cells.size(), 2u);
            EXPECT_NE(std::string::npos, cells.back().find(c.m_error)) << cells.back();
            cells.pop_back();
            ASSERT_LT(cells.size(), numbers.size());
            numbers.resize(cells.size());
            EXPECT_EQ(numbers, cells);
        }
        const std::vector<JournalRequest> requests = PageRequests();
        ASSERT_LE(2u, requests.size());
        EXPECT_NE(std::string::npos, requests[0].m_query.find("pageToken=tok-2"));
        EXPECT_EQ(2 + c.m_cutsAfter,
                  std::count_if(requests.begin(), requests.end(), [](const JournalRequest& in_request) {
                      return std::string::npos != in_request.m_query.find("pageToken=tok-2");
                  }));
    }
}

// A stop from another thread while the reader follows a page that is still on its way: the reader
// gets the page's rows in order, then an error unless the page was whole; never a silent end.
TEST_F(PagingFetcherStandIn, StopWhileTheReaderFollowsAPageEndsItWithAnError)
{
    const int rows = 40000;
    m_context->m_firstPage = Page(1, 1, "tok-2");
    Play("[" + Answer(Page(2, rows, ""), ", \"chunked\": 65536, \"chunk_delay_ms\": 100") + "]");
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    ASSERT_TRUE(fetcher.MoveToNextRow());
    ASSERT_TRUE(fetcher.MoveToNextRow());
    std::vector<std::string> cells = {std::string(*fetcher.GetCellText(0))};
    std::thread stopper([&fetcher]() { fetcher.StopFetching(); });
    const std::vector<std::string> rest = CellsThenError(fetcher);
    stopper.join();
    cells.insert(cells.end(), rest.begin(), rest.end());
    std::vector<std::string> numbers = Numbers(rows + 1);
    numbers.erase(numbers.begin());
    const bool cut = cells.size() <= static_cast<std::size_t>(rows);
    if (cut)
    {
        EXPECT_EQ(0u, cells.back().rfind("error ", 0)) << cells.back();
        cells.pop_back();
        // The error stays.
        EXPECT_THROW(fetcher.MoveToNextRow(), Orvex::Support::ErrorException);
    }
    numbers.resize(std::min(numbers.size(), cells.size()));
    EXPECT_EQ(numbers, cells);
}

// The statement's cancel flag set from another thread while the reader waits for the service: for
// a page whose answer has not come, and for the rest of a page it follows. The reader gets the rows
// it had, then HY008, on every later move too; the page under way is never taken for a whole one.
TEST_F(PagingFetcherStandIn, ACancelEndsTheReadersWaitWithHY008)
{
    const int rows = 4000;
    struct Case
    {
        const char* m_name;
        std::string m_answer;
    } const cases[] = {
        {"a page that has not come", Answer(Page(4, rows, ""), ", \"delay_ms\": 5000")},
        {"a page that stops in its rows", Answer(Page(4, rows, ""), ", \"chunked\": 65536, \"chunk_delay_ms\": 5000")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        StandIn::Get().ClearScenarios();
        m_mark = StandIn::Get().Mark();
        m_context->m_isCancelled = false;
        m_context->m_firstPage = Page(1, 3, "tok-2");
        Play("[" + c.m_answer + "]");
        VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
        std::thread canceller([this]() {
            for (int i = 0; (i < 500) && PageRequests().empty(); ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            m_context->m_isCancelled = true;
        });
        std::vector<std::string> cells = CellsThenError(fetcher);
        canceller.join();
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ("error VOperationCanceled: ", cells.back());
        cells.pop_back();
        EXPECT_EQ(Numbers(static_cast<int>(cells.size())), cells);
        EXPECT_LT(cells.size(), static_cast<std::size_t>(rows + 3));
        try
        {
            fetcher.MoveToNextRow();
            ADD_FAILURE() << "a move after the cancel passed";
        }
        catch (const Orvex::Support::ErrorException& error)
        {
            EXPECT_EQ(Orvex::Support::DIAG_OPER_CANCELED, error.GetStateKey());
        }
        fetcher.StopFetching();
    }
    m_context->m_isCancelled = false;
}

TEST_F(PagingFetcherStandIn, StopWhilePagesAreOnTheWay)
{
    m_context->m_firstPage = Page(1, 1, "slow");
    Play("[" + Answer(Page(2, 3, "later"), ", \"body_delay_ms\": 3000") + "]");
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    ASSERT_TRUE(fetcher.MoveToNextRow());
    fetcher.StopFetching();
    EXPECT_TRUE(fetcher.IsStopped());
    fetcher.StopFetching();
}

// Closing while the first page is still being parsed: the reader keeps the start of the page, in
// order, and nothing after it.
TEST_F(PagingFetcherStandIn, StopWhileTheFirstPageIsParsed)
{
    const int rows = 8 * static_cast<int>(VStreamingParser::WHOLE_PAGE_BATCH_ROWS);
    m_context->m_firstPage = Page(1, rows, "tok-2");
    Play("[" + Answer(Page(rows + 1, 3, ""), ", \"body_delay_ms\": 200") + "]");
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    fetcher.StopFetching();
    const std::vector<std::string> cells = ReadAll(fetcher);
    EXPECT_LE(cells.size(), static_cast<std::size_t>(rows));
    EXPECT_EQ(Numbers(static_cast<int>(cells.size())), cells);
}

// A large first page whose answer's parse marked its rows is parsed in parts at once: whatever
// its rows hold, and wherever its token stands, the reader gets what a parse of the whole page
// gives, the same error where an entry is no row, and the next page is asked for as often.
TEST_F(PagingFetcherStandIn, AFirstPageParsedInPartsGivesWhatAWholeParseGives)
{
    const int rows = 5 * static_cast<int>(CorvantaApi::V3::VHTTPResponse::ROW_MARK_EVERY) + 17;
    const std::string odd[] = {"{\"f\":[]}", "{}", "[1,2]", "\"text\"", "null",
        "{\"f\":[{\"v\":\"x\"}],\"more\":[1,{\"f\":[{\"v\":\"y\"}]}]}", "{\"f\":[{\"v\":{\"f\":[{\"v\":\"n\"}]}}]}",
        "{\"f\":[{\"v\":[{\"v\":\"1\"}]}]}", "{\"f\":{\"v\":\"1\"}}", "{\"f\":[{\"w\":\"1\"}]}",
        "{\"f\":[{\"v\":\"1\"}],\"totalRows\":\"x\"}"};
    // Among them the rows before, at and after those that the marks can cut at.
    const int every = static_cast<int>(CorvantaApi::V3::VHTTPResponse::ROW_MARK_EVERY);
    const int places[] = {0, 100, every - 1, every, every + 1, 3 * every, 3 * every + 1, rows / 2, rows - 1};
    struct Case
    {
        std::string m_name;
        std::string m_before;
        std::string m_after;
        int m_place;
        std::string m_odd;
        // What stands between two rows.
        std::string m_comma = ",";
    };
    std::vector<Case> cases = {
        {"token first", "\"pageToken\":\"tok-2\",", "", -1, ""},
        {"token last", "", ",\"pageToken\":\"tok-2\"", -1, ""},
        {"no token", "", ",\"totalRows\":\"7\"", -1, ""},
        {"token first, then a row count that is no number", "\"pageToken\":\"tok-2\",", ",\"totalRows\":\"many\"", -1,
         ""},
    };
    for (const std::string& row : odd)
    {
        for (const int place : places)
        {
            cases.push_back({"token first, odd row " + row + " at " + std::to_string(place),
                "\"pageToken\":\"tok-2\",", "", place, row});
        }
        cases.push_back({"token last, odd row " + row, "", ",\"pageToken\":\"tok-2\"", rows / 2, row});
    }
    // Blanks around the commas move where the parts end and begin; a row that opens with a blank
    // is no cut.
    for (const std::string comma : {", ", " ,", ",\n  ", "\t,\r\n"})
    {
        cases.push_back({"rows apart by \"" + comma + "\"", "\"pageToken\":\"tok-2\",", "", -1, "", comma});
        for (const int place : {every - 1, every, every + 1})
        {
            for (const std::string row : {"{\"f\":[]}", "{ \"f\":[{\"v\":\"x\"},{\"v\":null}]}", "{\"f\":{\"v\":\"1\"}}"})
            {
                cases.push_back({"rows apart by \"" + comma + "\", odd row " + row + " at " + std::to_string(place),
                    "\"pageToken\":\"tok-2\",", "", place, row, comma});
            }
        }
    }
    // The cells the reader gets, and the page requests, with the rows marked or not.
    const auto read = [&](const std::string& in_page, bool in_marked) {
        StandIn::Get().ClearScenarios();
        m_mark = StandIn::Get().Mark();
        Play("[" + Answer(Page(rows + 1, 3, "")) + "]");
        m_context->m_firstPage = in_page;
        m_context->m_firstPageRowMarks.clear();
        if (in_marked)
        {
            CorvantaApi::V3::VJsonSkimmer::Rows found;
            EXPECT_TRUE(CorvantaApi::V3::VJsonSkimmer::FindRows(in_page.c_str(), found,
                &m_context->m_firstPageRowMarks, CorvantaApi::V3::VHTTPResponse::ROW_MARK_EVERY));
            EXPECT_GE(m_context->m_firstPageRowMarks.size(), 3u);
        }
        VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
        const std::vector<std::string> cells = CellsThenError(fetcher);
        fetcher.StopFetching();
        EXPECT_TRUE(m_context->m_firstPageRowMarks.empty()) << "the fetcher takes the marks over";
        return std::make_pair(cells, PageRequests().size());
    };
    // Cases whose page a whole parse ends before its last row: the parts after such a row give
    // nothing.
    int cutShort = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        std::string page = "{\"kind\":\"q\"," + c.m_before + "\"rows\":[";
        for (int i = 0; i < rows; ++i)
        {
            page += (i ? c.m_comma : "");
            page += (i == c.m_place) ? c.m_odd : "{\"f\":[{\"v\":\"" + std::to_string(i + 1) + "\"},{\"v\":null}]}";
        }
        page += "]" + c.m_after + "}";
        const auto whole = read(page, false);
        const auto parts = read(page, true);
        EXPECT_EQ(whole.first.size(), parts.first.size());
        EXPECT_TRUE(whole.first == parts.first);
        // A failed result stops its fetching: the page asked for may not have gone out yet.
        if (whole.first.empty() || (0 != whole.first.back().rfind("error ", 0)))
        {
            EXPECT_EQ(whole.second, parts.second);
        }
        cutShort += ((c.m_place >= 0) && (c.m_place + 1 < rows) &&
                     (whole.first.size() + 1 < static_cast<std::size_t>(rows))) ? 1 : 0;
        if (c.m_odd.empty() && (std::string::npos == c.m_after.find("many")))
        {
            std::vector<std::string> expected = Numbers(rows);
            if (0 != whole.second)
            {
                expected = Numbers(rows + 3);
            }
            EXPECT_TRUE(expected == parts.first);
        }
    }
    EXPECT_GT(cutShort, 0);
}

// A result of many pages of three rows: the first from the query's answer, the others by token.
class PagingReadAhead : public PagingFetcherStandIn
{
protected:
    static const int PAGES = 40;

    void SetUp() override
    {
        PagingFetcherStandIn::SetUp();
        m_context->m_firstPage = Page(1, 3, "tok-2");
        std::string answers;
        for (int page = 2; page <= PAGES; ++page)
        {
            const std::string next = (page < PAGES) ? "tok-" + std::to_string(page + 1) : std::string();
            answers += (answers.empty() ? "[" : ",") + Answer(Page(3 * page - 2, 3, next), ", \"chunked\": 40");
        }
        Play(answers + "]");
    }

    // The page requests once there are at least in_atLeast of them (or a long wait has passed, on a
    // slow or emulated machine) and their number has then stopped growing for a while.
    std::vector<JournalRequest> SettledPageRequests(std::size_t in_atLeast) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::vector<JournalRequest> requests = PageRequests();
        while ((requests.size() < in_atLeast) && (std::chrono::steady_clock::now() < deadline))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            requests = PageRequests();
        }
        for (int quiet = 0; quiet < 5;)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::vector<JournalRequest> now = PageRequests();
            quiet = (now.size() == requests.size()) ? quiet + 1 : 0;
            requests = now;
        }
        return requests;
    }

    static std::vector<std::string> Tokens(const std::vector<JournalRequest>& in_requests)
    {
        std::vector<std::string> tokens;
        for (const JournalRequest& request : in_requests)
        {
            const std::string::size_type at = request.m_query.find("pageToken=");
            tokens.push_back((std::string::npos == at) ? std::string()
                                                       : request.m_query.substr(at + 10, request.m_query.find('&', at) - at - 10));
        }
        return tokens;
    }
};

TEST_F(PagingReadAhead, ASlowReaderHoldsBackThePagesBeyondTheLimit)
{
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    const std::size_t limit = fetcher.GetReadAheadLimit();
    ASSERT_LT(limit + 2, static_cast<std::size_t>(PAGES));
    ASSERT_TRUE(fetcher.MoveToNextRow());
    // The reader stays on the first page: no more pages are asked for than the limit.
    EXPECT_EQ(limit, SettledPageRequests(limit).size());

    // Each page the reader takes lets one more be asked for.
    for (int row = 2; row <= 6; ++row)
    {
        ASSERT_TRUE(fetcher.MoveToNextRow());
    }
    EXPECT_EQ("6", *fetcher.GetCellText(0));
    EXPECT_EQ(limit + 1, SettledPageRequests(limit + 1).size());

    // Reading on, every row arrives once and in order, and every page is asked for once.
    std::vector<std::string> cells = {"1", "2", "3", "4", "5", "6"};
    const std::vector<std::string> rest = ReadAll(fetcher);
    cells.insert(cells.end(), rest.begin(), rest.end());
    EXPECT_EQ(Numbers(3 * PAGES), cells);
    fetcher.StopFetching();
    std::vector<std::string> expected;
    for (int page = 2; page <= PAGES; ++page)
    {
        expected.push_back("tok-" + std::to_string(page));
    }
    EXPECT_EQ(expected, Tokens(PageRequests()));
}

TEST_F(PagingReadAhead, StopWhileAPageIsHeldBackAsksForNoMore)
{
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    ASSERT_TRUE(fetcher.MoveToNextRow());
    const std::size_t asked = SettledPageRequests(fetcher.GetReadAheadLimit()).size();
    EXPECT_EQ(fetcher.GetReadAheadLimit(), asked);
    fetcher.StopFetching();
    // The rows of the current page are still there; the pages held ahead are dropped.
    EXPECT_TRUE(fetcher.MoveToNextRow());
    EXPECT_TRUE(fetcher.MoveToNextRow());
    EXPECT_FALSE(fetcher.MoveToNextRow());
    EXPECT_EQ(asked, SettledPageRequests(asked).size());
}

TEST_F(PagingReadAhead, APageOfManyBytesHoldsTheReadAheadToFewerPages)
{
    // The first page's text passes half the bytes held ahead: one page is asked for ahead of it.
    m_context->m_firstPage = Page(1, 3, "tok-2") + std::string(VParallelFetcher::READ_AHEAD_BYTES / 2 + 1, ' ');
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    EXPECT_EQ(1u, fetcher.GetReadAheadLimit());
    ASSERT_TRUE(fetcher.MoveToNextRow());
    EXPECT_EQ(1u, SettledPageRequests(1).size());
    EXPECT_EQ(Numbers(3 * PAGES), [&] {
        std::vector<std::string> cells = {"1"};
        const std::vector<std::string> rest = ReadAll(fetcher);
        cells.insert(cells.end(), rest.begin(), rest.end());
        return cells;
    }());
    fetcher.StopFetching();
    EXPECT_EQ(static_cast<std::size_t>(PAGES - 1), PageRequests().size());
}

TEST_F(PagingReadAhead, TheFirstPageCountsAsItsRowsTakeUntilAFetchedPageIsRead)
{
    // A first page of small rows in some two sevenths of the bytes held ahead, with the row marks
    // its answer's parse leaves: their cells' records take about as much again as its text, so
    // one page goes ahead of it, not three.
    const int first = 280000;
    m_context->m_firstPage = Page(1, first, "tok-2");
    ASSERT_LT(m_context->m_firstPage.size(), VParallelFetcher::READ_AHEAD_BYTES / 3);
    ASSERT_GT(m_context->m_firstPage.size(), VParallelFetcher::READ_AHEAD_BYTES / 4);
    using Orvex::Vantu::CorvantaApi::V3::VHTTPResponse;
    using Orvex::Vantu::CorvantaApi::V3::VJsonSkimmer;
    VJsonSkimmer::Rows found;
    ASSERT_TRUE(VJsonSkimmer::FindRows(m_context->m_firstPage.c_str(), found, &m_context->m_firstPageRowMarks,
                                       VHTTPResponse::ROW_MARK_EVERY));
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    EXPECT_EQ(1u, fetcher.GetReadAheadLimit());
    std::vector<std::string> cells;
    for (int row = 1; row <= first + 4; ++row)
    {
        ASSERT_TRUE(fetcher.MoveToNextRow());
        cells.push_back(std::string(*fetcher.GetCellText(0)));
        if (1 == row)
        {
            EXPECT_EQ(1u, SettledPageRequests(1).size());
        }
    }
    // Past the second page, which a task fetched, its small rows count instead of the estimate.
    const std::int32_t threads = VDriver::s_customDriverProperties().at(MAX_THREADS).GetValue().GetInt32Value();
    EXPECT_EQ(static_cast<std::size_t>(std::max(threads, 1) + 1), fetcher.GetReadAheadLimit());
    const std::vector<std::string> rest = ReadAll(fetcher);
    cells.insert(cells.end(), rest.begin(), rest.end());
    std::vector<std::string> expected = Numbers(first);
    const std::vector<std::string> pages = Numbers(3 * PAGES);
    expected.insert(expected.end(), pages.begin() + 3, pages.end());
    EXPECT_EQ(expected, cells);
    fetcher.StopFetching();
    EXPECT_EQ(static_cast<std::size_t>(PAGES - 1), PageRequests().size());
}

// Pages of one row each, the second with a text of more than half the bytes held ahead, read by
// a fetcher of one worker (two pages ahead at most). Past the bytes, a page goes ahead only into
// the room of a page the reader has passed that is nearly as large as the largest page.
class PagingRoomsAhead : public PagingReadAhead
{
protected:
    static constexpr int ROOM_PAGES = 8;

    void SetUp() override
    {
        PagingFetcherStandIn::SetUp();
        m_threads = VDriver::s_customDriverProperties().at(MAX_THREADS).GetValue();
        VDriver::s_customDriverProperties().at(MAX_THREADS).SetValue(Orvex::Support::Variant(1));
        m_context->m_firstPage = Page(1, 1, "tok-2", ROOM_PAGES);
        std::string answers;
        for (int page = 2; page <= ROOM_PAGES; ++page)
        {
            const std::string next = (page < ROOM_PAGES) ? "tok-" + std::to_string(page + 1) : std::string();
            std::string body = Page(page, 1, next, ROOM_PAGES);
            if (2 == page)
            {
                const std::string::size_type at = body.rfind("null");
                body.replace(at, 4, "\"" + std::string(VParallelFetcher::READ_AHEAD_BYTES / 2 + 1, 'x') + "\"");
            }
            answers += (answers.empty() ? "[" : ",") + Answer(body);
        }
        Play(answers + "]");
    }

    void TearDown() override { VDriver::s_customDriverProperties().at(MAX_THREADS).SetValue(m_threads); }

    Orvex::Support::Variant m_threads;
};

TEST_F(PagingRoomsAhead, APagePastTheBytesTakesOnlyTheRoomOfALargePage)
{
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    ASSERT_EQ(2u, fetcher.GetReadAheadLimit());
    // Where the reader rests, and the pages asked for by then. On the first page two go ahead. On
    // the third, the second page's large room takes the fifth past the one page of the bytes. On
    // the fourth, the third page's room is a small one: the sixth waits.
    const struct
    {
        int m_page;
        std::size_t m_asked;
        std::size_t m_limit;
    } rests[] = {{1, 2, 2}, {3, 4, 1}, {4, 4, 1}};
    int page = 0;
    for (const auto& rest : rests)
    {
        while (page < rest.m_page)
        {
            ASSERT_TRUE(fetcher.MoveToNextRow());
            ++page;
            ASSERT_EQ(std::to_string(page), *fetcher.GetCellText(0));
            EXPECT_EQ(2 == page, fetcher.GetCellText(1).has_value());
        }
        EXPECT_EQ(rest.m_asked, SettledPageRequests(rest.m_asked).size()) << "on page " << page;
        EXPECT_EQ(rest.m_limit, fetcher.GetReadAheadLimit()) << "on page " << page;
    }
    // Reading on, every row arrives once and in order, and every page is asked for once.
    while (fetcher.MoveToNextRow())
    {
        ++page;
        ASSERT_EQ(std::to_string(page), *fetcher.GetCellText(0));
        EXPECT_FALSE(fetcher.GetCellText(1));
    }
    EXPECT_EQ(ROOM_PAGES, page);
    fetcher.StopFetching();
    std::vector<std::string> expected;
    for (int next = 2; next <= ROOM_PAGES; ++next)
    {
        expected.push_back("tok-" + std::to_string(next));
    }
    EXPECT_EQ(expected, Tokens(PageRequests()));
}

TEST_F(PagingFetcherStandIn, RequestParametersOfATask)
{
    std::string project = PROJECT;
    std::string job = JOB;
    std::string location;
    VFetcherFunctor functor;
    VFetchTask task(functor, nullptr, m_manager, project, job, location, 0, true, m_columns, 500, "abc");
    const std::string parameters = task.GetRequestParamString();
    EXPECT_NE(std::string::npos, parameters.find("timeoutMs=500;"));
    EXPECT_NE(std::string::npos, parameters.find("pageToken=abc;"));
    EXPECT_EQ(std::string::npos, parameters.find("maxResults"));
    EXPECT_EQ(std::string::npos, parameters.find("location"));
}

} // namespace

// A streamed page whose row count is no number stops every pass before its rows, while the text
// stays well-formed: the page fails with the number's error, and the reader does not wait for rows
// that never come.
TEST_F(PagingFetcherStandIn, AStreamedPageThatIsNotReadToItsEndFails)
{
    m_context->m_firstPage = Page(1, 1, "tok-2");
    Play("[" + Answer("{\"totalRows\":\"many\",\"rows\":[{\"f\":[{\"v\":\"2\"},{\"v\":null}]}]}",
                      ", \"chunked\": 9") + "]");
    VParallelFetcher fetcher(nullptr, m_manager, *m_settings, *m_context, m_columns);
    ASSERT_TRUE(fetcher.MoveToNextRow());
    EXPECT_EQ("1", *fetcher.GetCellText(0));
    for (int i = 0; i < 2; ++i)
    {
        try
        {
            fetcher.MoveToNextRow();
            ADD_FAILURE() << "the page passed";
        }
        catch (const Orvex::Support::ErrorException& error)
        {
            EXPECT_EQ("StrToNumConvFailed", error.GetMessageKeyOrText().GetAsUTF8());
        }
    }
    fetcher.StopFetching();
    EXPECT_EQ(1u, PageRequests().size());
}
