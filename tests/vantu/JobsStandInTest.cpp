// The job operations end to end against the stand-in's jobs routes (SQLite behind them) through the
// real client manager; canned answers only where the service's errors are the subject.
#include "RestTestSupport.h"

#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpBadRequestException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsCancelRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsListResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryExecFailException.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::Support::AutoPtr;
using Orvex::Support::ErrorException;
using RestTest::JournalRequest;
using RestTest::StandIn;
using RestTest::StandInAuth;

namespace {

std::string Key(const ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// An index past the end gives an empty string, so a missing parameter shows up as a failed
// comparison and not as a read out of range.
std::string Param(const ErrorException& in_error, std::size_t in_index)
{
    const auto& params = in_error.GetMessageParams();
    return (in_index < params.size()) ? params[in_index].GetAsUTF8() : std::string();
}

class JobsStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StandIn& standIn = StandIn::Get();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // manager.
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        // Scenarios played by an earlier test would otherwise still answer this one's requests.
        standIn.ClearScenarios();
        // Sent looks at the journal from this mark on, so requests of earlier tests do not count.
        m_mark = standIn.Mark();
        m_settings = standIn.MakeSettings();
        // This is above the 10000 ms that the queries and polls below send as timeoutMs, so the
        // client's limit is the longer of the two.
        m_settings->m_timeoutMs = 20000;
        m_manager.reset(new VClientManager(std::make_shared<StandInAuth>(), *m_settings, nullptr));
    }

    // The answers are pasted in as raw JSON, so the caller passes a complete array. The path
    // prefix is the one Sent adds, which lets one resource string serve both calls.
    void Play(const std::string& in_method, const std::string& in_resource, const std::string& in_answers)
    {
        StandIn::Get().AddScenario("{\"service\": \"corvanta\", \"method\": \"" + in_method +
            "\", \"path\": \"/corvanta/v2/" + in_resource + "\", \"answers\": " + in_answers + "}");
    }

    // A job id no other test of this process sends to the shared stand-in, on any repetition.
    static std::string NewJobId(const std::string& in_prefix)
    {
        // The process id separates concurrent or later processes and the counter separates calls
        // within one. In process 4711 the first call with "a_" gives a_4711_1 and the next
        // a_4711_2.
        static int s_count = 0;
        return in_prefix + std::to_string(::getpid()) + "_" + std::to_string(++s_count);
    }

    std::vector<JournalRequest> Sent(const std::string& in_resource) const
    {
        return StandIn::Get().Requests(m_mark, "corvanta", "/corvanta/v2/" + in_resource);
    }

    // jobs.query of a statement (a dry run when asked); the response is handed back after the exchange.
    std::unique_ptr<VJobsQueryResponse> Query(const std::string& in_sql, bool in_jobless = false, bool in_dryRun = false)
    {
        VJobsQueryRequest request(nullptr, "p");
        // The order of these setters is the member order of the body, which
        // QueryAnswersWithItsJobAndSendsTheBodyAsWritten compares as text. The optional members
        // are added after them, so a plain query's body has just these three.
        request.GetRequestBody().SetQuery(in_sql)->SetUseLegacySql(false)->SetTimeoutMs(VJobsQueryRequest::s_defaultTimeout);
        if (in_dryRun)
        {
            request.GetRequestBody().SetDryRun(true);
        }
        if (in_jobless)
        {
            request.GetRequestBody().SetJobCreationMode("JOB_CREATION_OPTIONAL");
        }
        // The request is local and gone when this method returns, so callers work with the
        // response alone.
        std::unique_ptr<VJobsQueryResponse> response(new VJobsQueryResponse(nullptr, request));
        m_manager->ExecuteRetriable(request, *response);
        return response;
    }

    // jobs.insert of a statement, with an optional destination table; a dry run when asked.
    std::unique_ptr<VJobsInsertResponse> Insert(const std::string& in_sql, const std::string& in_jobId,
                                                const std::string& in_destDataset = std::string(),
                                                bool in_dryRun = false)
    {
        VJobsInsertRequest request(nullptr, "p");
        AutoPtr<VJobReference> ref(new VJobReference());
        // The location given here is what the tests expect back from GetLocation and send again as
        // a parameter when polling.
        ref->SetProjectId("p")->SetJobId(in_jobId)->SetLocation("US");
        request.GetRequestBody().SetJobReference(ref);
        AutoPtr<VJobConfigurationQuery> query(new VJobConfigurationQuery());
        query->SetQuery(in_sql)->SetUseLegacySql(false);
        if (!in_destDataset.empty())
        {
            AutoPtr<VTableReference> table(new VTableReference());
            // The table id is derived from the job id, so two jobs with different ids do not write
            // to the same table.
            table->SetProjectId("p")->SetDatasetId(in_destDataset)->SetTableId("t_" + in_jobId);
            query->SetDestinationTable(table)->SetWriteDisposition("WRITE_TRUNCATE");
        }
        AutoPtr<VJobConfiguration> config(new VJobConfiguration());
        // The flag is written here even when false, unlike in Query, where the member is added
        // just for a dry run.
        config->SetDryRun(in_dryRun)->SetQueryConfig(query);
        request.GetRequestBody().SetJobConfiguration(config);
        std::unique_ptr<VJobsInsertResponse> response(new VJobsInsertResponse(nullptr, request));
        m_manager->ExecuteRetriable(request, *response);
        return response;
    }

    // Polls jobs.getQueryResults until the job is done.
    void PollUntilDone(const std::string& in_jobId, int in_maxPolls = 20)
    {
        VJobsGetQueryResultsRequest request("p", in_jobId, nullptr);
        // A maximum of 0 leaves no trace in the query string: LongJobIsRunningUntilPolledDone
        // expects location and timeoutMs there, but no maxResults.
        request.SetLocation("US")->SetMaxResults(0)->SetTimeoutMs(10000);
        VJobsGetQueryResultsResponse response(nullptr, request);
        for (int i = 0; i < in_maxPolls; ++i)
        {
            // One request and one response serve every round, so JobIsDone has to reflect the
            // latest exchange and not the first.
            m_manager->ExecuteRetriable(request, response);
            if (response.JobIsDone())
            {
                return;
            }
        }
        // FAIL returns from this method only, which is why it must return void. The calling test
        // goes on after it with the failure recorded.
        FAIL() << "job " << in_jobId << " not done";
    }

    int m_mark = 0;
    // Declared before the manager and so destroyed after it, since members are destroyed in
    // reverse order.
    std::unique_ptr<VantuSettings> m_settings;
    std::unique_ptr<VClientManager> m_manager;
};

} // namespace

TEST_F(JobsStandIn, QueryAnswersWithItsJobAndSendsTheBodyAsWritten)
{
    std::unique_ptr<VJobsQueryResponse> response = Query("SELECT 1 AS one");
    EXPECT_TRUE(response->JobIsDone());
    EXPECT_EQ("DONE", response->GetJobState().ToString());
    // Without a job reference GetJobReference throws, as the jobless query below shows, so the
    // test stops here if there is none.
    ASSERT_TRUE(response->HasJobReference());
    EXPECT_EQ("p", response->GetJobReference().GetProjectId());
    EXPECT_EQ(response->GetJobId(), response->GetJobReference().GetJobId());
    EXPECT_FALSE(response->GetJobId().empty());
    EXPECT_EQ("US", response->GetLocation());
    // An answer that names a job has no query id. The jobless answer further down is the reverse:
    // a query id and no job reference.
    EXPECT_THROW(response->GetQueryId(), std::runtime_error);
    EXPECT_EQ(1u, response->GetRowCount()) << "the first page's rows stay in the body";
    EXPECT_NE(std::string::npos, response->TakeBody().find("\"rows\""));

    // The journal is read before the second query, which posts to the same resource and would
    // raise the count to two.
    const std::vector<JournalRequest> sent = Sent("projects/p/queries");
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("POST", sent[0].m_method);
    EXPECT_EQ("prettyPrint=false", sent[0].m_query);
    EXPECT_EQ(R"({"query":"SELECT 1 AS one","useLegacySql":false,"timeoutMs":10000})", sent[0].m_body);

    std::unique_ptr<VJobsQueryResponse> jobless = Query("SELECT 2", true);
    EXPECT_FALSE(jobless->HasJobReference());
    EXPECT_FALSE(jobless->GetQueryId().empty());
    EXPECT_THROW(jobless->GetJobReference(), std::runtime_error);
}

TEST_F(JobsStandIn, LongJobIsRunningUntilPolledDone)
{
    std::unique_ptr<VJobsQueryResponse> response = Query("SELECT 3 -- standin:polls=2");
    EXPECT_FALSE(response->JobIsDone());
    EXPECT_EQ("RUNNING", response->GetJobState().ToString());
    PollUntilDone(response->GetJobId());
    const std::vector<JournalRequest> polls = Sent("projects/p/queries/" + response->GetJobId());
    // The lower bound also guards polls[0] below, which would be out of range on an empty list.
    ASSERT_LE(2u, polls.size());
    EXPECT_EQ("GET", polls[0].m_method);
    EXPECT_EQ("prettyPrint=false&location=US&timeoutMs=10000", polls[0].m_query);
}

TEST_F(JobsStandIn, InsertedDmlJobReportsItsCountThroughJobsGet)
{
    const std::string jobId = NewJobId("jobs_test_dml_");
    // The statement sets each name to itself, so it reports two affected rows but leaves the
    // shared table as other tests expect it.
    std::unique_ptr<VJobsInsertResponse> inserted =
        Insert("UPDATE ds1.people SET name = name WHERE id <= 2", jobId);
    EXPECT_EQ(jobId, inserted->GetJobId());
    EXPECT_EQ("US", inserted->GetLocation());
    EXPECT_FALSE(inserted->JobIsDone()) << "an inserted job is learnt done by polling";
    EXPECT_FALSE(inserted->IsScriptJob());
    PollUntilDone(jobId);

    VJobsGetRequest request(nullptr, "p", jobId);
    request.SetLocation("US");
    VJobsGetResponse response(nullptr, request);
    m_manager->ExecuteRetriable(request, response);
    EXPECT_EQ("2", response.GetNumDmlAffectedRows());
    // Reading the count empties it, so a second read throws. The statistics read next are held
    // apart from it and still carry their own count.
    EXPECT_THROW(response.GetNumDmlAffectedRows(), std::runtime_error) << "a value is taken once";
    EXPECT_EQ("2", response.GetDmlStats().m_updatedRowCount);
    EXPECT_EQ("UPDATE", response.GetStatementType().ToString());
    EXPECT_FALSE(response.IsExpressionEvaluation());
}

TEST_F(JobsStandIn, SelectJobNamesItsDestinationTableInTheRequestsProject)
{
    std::unique_ptr<VJobsQueryResponse> query = Query("SELECT 4");
    VJobsGetRequest request(nullptr, "p", query->GetJobId());
    VJobsGetResponse response(nullptr, request);
    m_manager->ExecuteRetriable(request, response);
    // The query named no destination, yet its job reports one: a table in the service's dataset
    // _anon, under the project of the request.
    Orvex::Support::AutoPtr<MetadataEngine::V1::VTableIdentifier> table = response.GetDestinationTableFuture().Get();
    EXPECT_EQ("p", table->GetProject());
    EXPECT_EQ("_anon", table->GetDataset());
    // EXPECT_THROW would check the type alone; the catch block is needed to look at the key and
    // its first parameter.
    try
    {
        response.GetNumDmlAffectedRows();
        FAIL() << "a SELECT has no affected-row count";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VAPIErr", Key(e));
        EXPECT_EQ("Unable to find number of affected DML rows.", Param(e, 0));
    }
    // A stored error can be raised any number of times, in contrast to a stored value, whose
    // second read in the DML test throws std::runtime_error.
    EXPECT_THROW(response.GetNumDmlAffectedRows(), ErrorException) << "an error is raised again";
}

TEST_F(JobsStandIn, ScriptChildJobsAreListedOldestFirst)
{
    const std::string jobId = NewJobId("jobs_test_script_");
    std::unique_ptr<VJobsInsertResponse> inserted =
        Insert("SELECT 1; UPDATE ds1.people SET name = name WHERE id = 1; SELECT 2", jobId);
    PollUntilDone(jobId);
    VJobsListRequest request(nullptr, "p");
    // The filter restricts the list to children of the script. Three statements give three
    // entries, and the parent job itself is not among them.
    request.AddParameter("parentJobId", jobId);
    request.AddParameter("projection", "full");
    VJobsListResponse response(nullptr, request);
    m_manager->ExecuteRetriable(request, response);
    const std::vector<Job>& jobs = response.GetJobs();
    // The checks below index up to jobs[2], so any other size ends the test here.
    ASSERT_EQ(3u, jobs.size());
    EXPECT_EQ("SELECT", jobs[0].m_statementType.ToString());
    EXPECT_FALSE(jobs[0].m_hasRowCountResult);
    EXPECT_EQ("UPDATE", jobs[1].m_statementType.ToString());
    EXPECT_TRUE(jobs[1].m_isDml);
    // The UPDATE matches the single row with id 1, hence a count of 1.
    EXPECT_EQ(1, jobs[1].m_rowCount);
    EXPECT_TRUE(jobs[2].m_isScriptJob);
    EXPECT_EQ("US", jobs[2].m_location);
    EXPECT_TRUE(response.GetNextPageToken().empty());
}

TEST_F(JobsStandIn, CancelledJobAnswersStoppedOnItsNextPoll)
{
    const std::string jobId = NewJobId("jobs_test_cancel_");
    // With 100 polls to go the job is still running when the cancel request arrives. The response
    // is not needed and is dropped at once.
    Insert("SELECT 5 -- standin:polls=100", jobId);
    VJobsCancelRequest cancel(nullptr, "p", jobId);
    cancel.SetLocation("US");
    VHTTPResponse cancelled(nullptr, cancel);
    EXPECT_TRUE(m_manager->ExecuteRetriable(cancel, cancelled));
    const std::vector<JournalRequest> sent = Sent("projects/p/jobs/" + jobId + "/cancel");
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("POST", sent[0].m_method);
    // The cancel request carries just the location it was given, without the prettyPrint parameter
    // the other requests send, and its body is empty.
    EXPECT_EQ("location=US", sent[0].m_query);
    EXPECT_EQ("", sent[0].m_body);

    VJobsGetQueryResultsRequest poll("p", jobId, nullptr);
    VJobsGetQueryResultsResponse response(nullptr, poll);
    try
    {
        // Cancelling succeeded above without an error; the stop becomes visible here, when the
        // next poll is answered with a bad request. Another exception type would not be caught and
        // would fail the test.
        m_manager->ExecuteRetriable(poll, response);
        FAIL() << "a cancelled job is an error";
    }
    catch (const VHttpBadRequestException& e)
    {
        EXPECT_NE(std::string::npos, e.GetReason().find("stopped"));
    }
}

// Errors of a submission through the real routes and canned answers.
TEST_F(JobsStandIn, SubmissionErrors)
{
    try
    {
        // FAIL leaves the test by returning, not by throwing, so the catch block cannot swallow
        // it.
        Query("SELECT * FROM ds1.no_such_table");
        FAIL();
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VTableNotFound", Key(e));
        EXPECT_EQ(Orvex::Support::DIAG_BASE_TABLE_OR_VIEW_MISSING, e.GetStateKey()) << Key(e);
    }
    try
    {
        // The missing dataset is the destination this request asked for, which selects the
        // large-result key. The canned "404 dataset" case below has no destination and gets
        // VDatasetNotFound.
        Insert("SELECT 6", NewJobId("jobs_test_lr_"), "tmpds");
        FAIL();
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VLargeResultDatasetNotFound", Key(e)) << "the 404 names p:tmpds of the requested destination";
    }

    struct Case
    {
        const char* m_name;
        std::string m_answers;
        // Null means that the submission is expected to succeed. m_requests counts the first
        // attempt together with its retries.
        const char* m_key;
        std::size_t m_requests;
    };
    const std::string ok = R"({"status": 200, "json": {"jobReference": {"jobId": "j", "location": "EU"}, "jobComplete": true}})";
    // The message appears twice, at the top level and in the errors list, but the reason in the
    // list alone. The texts are inserted without escaping, so they must not contain quotes or
    // backslashes.
    auto error = [](int in_status, const char* in_reason, const char* in_message) {
        return "{\"status\": " + std::to_string(in_status) + ", \"json\": {\"error\": {\"code\": " +
            std::to_string(in_status) + ", \"message\": \"" + in_message + "\", \"errors\": [{\"reason\": \"" +
            in_reason + "\", \"message\": \"" + in_message + "\"}]}}}";
    };
    // The answers are used up in order. "rate limit retried" gets a 403 and then the good answer,
    // which makes two requests; "other 403 not retried" has the same status but a different reason
    // and stops after one.
    const Case cases[] = {
        {"rate limit retried", "[" + error(403, "rateLimitExceeded", "slow down") + ", " + ok + "]", nullptr, 2},
        {"quota retried", "[" + error(403, "quotaExceeded", "quota") + ", " + ok + "]", nullptr, 2},
        {"other 403 not retried", "[" + error(403, "accessDenied", "denied") + "]", "VAPIErr", 1},
        {"invalid query", "[" + error(400, "invalidQuery", "Syntax error at [1:1]") + "]", "VInvalidQuery", 1},
        {"other 400", "[" + error(400, "badThing", "bad") + "]", "VHttpError", 1},
        {"404 dataset", "[" + error(404, "notFound", "Not found: Dataset p:x") + "]", "VDatasetNotFound", 1},
        {"404 table wins", "[" + error(404, "notFound", "Not found: Dataset p:x; Not found: Table p:x.t") + "]",
         "VTableNotFound", 1},
        {"404 other", "[" + error(404, "notFound", "Not found: Job") + "]", "VHttpError", 1},
        {"500 then 200", "[" + error(500, "backendError", "oops") + ", " + ok + "]", nullptr, 2},
    };
    for (const Case& c : cases)
    {
        StandIn::Get().ClearScenarios();
        // Moving the mark makes the count at the end of the loop cover this case alone.
        m_mark = StandIn::Get().Mark();
        Play("POST", "projects/p/queries", c.m_answers);
        try
        {
            std::unique_ptr<VJobsQueryResponse> response = Query("SELECT 7");
            // Reaching this line means nothing was thrown, which is right only for a case without
            // a key.
            EXPECT_EQ(nullptr, c.m_key) << c.m_name;
            EXPECT_EQ("EU", response->GetLocation()) << c.m_name;
        }
        catch (const ErrorException& e)
        {
            // A null key is compared as an empty text, so an unexpected error in a retried case is
            // reported with its actual key.
            EXPECT_EQ(c.m_key ? c.m_key : "", Key(e)) << c.m_name;
            if (std::string("VInvalidQuery") == Key(e))
            {
                EXPECT_EQ("Syntax error at [1:1]", Param(e, 0)) << "the top-level message, not the reason";
            }
            if (std::string("VAPIErr") == Key(e))
            {
                EXPECT_EQ(Orvex::Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, e.GetStateKey());
            }
        }
        // The count stands after the try block, so it is checked whether the case succeeded or
        // threw.
        EXPECT_EQ(c.m_requests, Sent("projects/p/queries").size()) << c.m_name;
    }
}

TEST_F(JobsStandIn, JobsGetSettlesFromTheFinalAnswerOnly)
{
    std::unique_ptr<VJobsQueryResponse> query = Query("SELECT 8");
    const std::string resource = "projects/p/jobs/" + query->GetJobId();
    Play("GET", resource, R"([{"status": 503, "json": {"error": {"code": 503, "message": "later"}}}, {"pass": true}])");
    VJobsGetRequest request(nullptr, "p", query->GetJobId());
    VJobsGetResponse response(nullptr, request);
    m_manager->ExecuteRetriable(request, response);
    EXPECT_EQ(2u, Sent(resource).size());
    // If the 503 had already settled the future, this read would give its error and not the table
    // of the second answer.
    EXPECT_EQ("_anon", response.GetDestinationTableFuture().Get()->GetDataset());
}

TEST_F(JobsStandIn, RefusedSubmissionRaisesQueryExecFail)
{
    // Server errors past the transport's count end the retries without a typed error; the submission
    // is then refused with the service's message, a dry run's as well as an execution's.
    const struct
    {
        const char* m_name;
        const char* m_resource;
        bool m_dryRun;
    } cases[] = {
        {"jobs.insert", "projects/p/jobs", false},
        {"jobs.insert dry run", "projects/p/jobs", true},
        {"jobs.query", "projects/p/queries", false},
        {"jobs.query dry run", "projects/p/queries", true},
    };
    for (const auto& c : cases)
    {
        StandIn::Get().ClearScenarios();
        m_mark = StandIn::Get().Mark();
        // Five equal answers match the five requests expected below: the first attempt and four
        // retries. The error has a message but no reason.
        Play("POST", c.m_resource, R"([{"status": 503, "repeat": 5, "json": {"error": {"message": "not taken"}}}])");
        try
        {
            // The resource is a const char*, so it is compared through a std::string; comparing
            // the pointers would not compare the text.
            if (std::string("projects/p/queries") == c.m_resource)
            {
                Query("SELECT 9", false, c.m_dryRun);
            }
            else
            {
                Insert("SELECT 9", NewJobId("jobs_test_refused_"), std::string(), c.m_dryRun);
            }
            // ADD_FAILURE records the failure without returning, so the remaining cases still run.
            ADD_FAILURE() << c.m_name << ": accepted";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("VQueryExecFail", Key(e)) << c.m_name;
            EXPECT_EQ("not taken", Param(e, 0)) << c.m_name;
        }
        EXPECT_EQ(5u, Sent(c.m_resource).size()) << c.m_name;
    }
}
