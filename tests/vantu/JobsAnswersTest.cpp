// What the job responses read from the service's answers and which errors they make of them: canned
// answers from the stand-in, through the real client manager.
#include "RestTestSupport.h"

#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VBodyFollower.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonSkimmer.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsGetQueryResultsResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsListResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryResponse.h"
#include "Source/VantuAPI/Exceptions/VTransferException.h"

#include <boost/variant/get.hpp>
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <random>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::Support::AutoPtr;
using Orvex::Support::ErrorException;
using RestTest::StandIn;
using RestTest::StandInAuth;

namespace {

// Gives the part of an error that the tables below compare: its message key, or its text where it
// has no key. The tests put "!" in front of it to tell an error from a result.
std::string Key(const ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// Joins the message parameters in their order with "|", so one string compares both their values
// and their count. Parameters "Division by zero" and "invalidQuery" give "Division by
// zero|invalidQuery"; an error without parameters gives an empty string.
std::string Params(const ErrorException& in_error)
{
    std::string text;
    for (const auto& param : in_error.GetMessageParams())
    {
        // The separator depends on the text gathered so far and not on the position, so an empty
        // first parameter leaves no leading "|".
        text += (text.empty() ? "" : "|") + param.GetAsUTF8();
    }
    return text;
}

// One listed child job.
std::string Child(const std::string& in_id, const std::string& in_query, const std::string& in_status = std::string())
{
    // The id, status and statistics are pasted in as they are, without escaping: in_status and
    // in_query must be complete JSON values, and the id must need no escapes. An empty status or
    // query leaves its member out altogether, which is how the "no query statistics" case is made.
    std::string job = "{\"jobReference\": {\"jobId\": \"" + in_id + "\", \"location\": \"US\"}";
    if (!in_status.empty())
    {
        job += ", \"status\": " + in_status;
    }
    if (!in_query.empty())
    {
        job += ", \"statistics\": {\"query\": " + in_query + "}";
    }
    return job + "}";
}

// Query statistics that hold nothing but a statement type, for use as the in_query of Child.
std::string Type(const std::string& in_type)
{
    return "{\"statementType\": \"" + in_type + "\"}";
}

// A status for the in_status of Child. It has both a message and a reason, since the transaction
// error carries the two as its parameters; a case below leaves the reason out and gets a parsing
// error instead.
const std::string FAILED = R"({"errorResult": {"message": "Division by zero", "reason": "invalidQuery"}})";

class JobsAnswers : public ::testing::Test
{
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests use m_manager without
    // checking it.
    void SetUp() override
    {
        StandIn& standIn = StandIn::Get();
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        standIn.ClearScenarios();
        m_settings = standIn.MakeSettings();
        m_settings->m_timeoutMs = 20000;
        m_manager.reset(new VClientManager(std::make_shared<StandInAuth>(), *m_settings, nullptr));
    }

    // Replaces whatever was set before with one scenario for a method and path, so each call
    // starts afresh. in_answer is pasted into a JSON array and may hold several answers parted by
    // commas: the tests of cut transfers pass a cut answer followed by a whole one for the next
    // attempt.
    void Answer(const std::string& in_method, const std::string& in_resource, const std::string& in_answer)
    {
        StandIn::Get().ClearScenarios();
        StandIn::Get().AddScenario("{\"service\": \"corvanta\", \"method\": \"" + in_method +
            "\", \"path\": \"/corvanta/v2/" + in_resource + "\", \"answers\": [" + in_answer + "]}");
    }

    // Wraps a JSON value as a successful answer. The value goes in unquoted, so it has to be well
    // formed; tests that need exact or malformed bytes use a "body" string made with JsonString.
    static std::string Ok(const std::string& in_json) { return "{\"status\": 200, \"json\": " + in_json + "}"; }

    // Declared before m_manager, which is made from it, so that the manager is destroyed first.
    std::unique_ptr<VantuSettings> m_settings;
    std::unique_ptr<VClientManager> m_manager;
};

// One page of listed jobs and the text its records, or its error, should come to.
struct ListCase
{
    const char* m_name;
    std::string m_page;
    std::string m_expected; // id:statementType:isDdl isDml hasRowCount:rowCount per record, or "!" + error key
};

// Writes a record in a fixed form whose four flag places hold a letter or "-": D for DDL, M for
// DML, R for a row count result, S for a script job. "T:INSERT:-MRS:3" is job T, an INSERT that is
// DML, has a row count and belongs to a script, with 3 rows. A count of -1 stands where the answer
// gave none.
std::string Describe(const Job& in_job)
{
    return in_job.m_jobId + ":" + in_job.m_statementType.ToString() + ":" + (in_job.m_isDdl ? "D" : "-") +
        (in_job.m_isDml ? "M" : "-") + (in_job.m_hasRowCountResult ? "R" : "-") + (in_job.m_isScriptJob ? "S" : "-") +
        ":" + std::to_string(in_job.m_rowCount);
}

} // namespace

// Runs each page through the manager and compares the records, or the error, as one string. The
// pages list the latest job first, and the records are expected the other way round.
TEST_F(JobsAnswers, ListedChildJobs)
{
    // The transaction cases read from the end of the page. In "failure inside a transaction", B
    // opens it, T inserts 3 rows and F fails while it is open, so the whole list becomes an error.
    // With K between T and F the transaction is already over: T and X become records and F is left
    // out. A failed job at index 0 is still a record. For an export the count is the 12 of its own
    // statistics, not the 99 of numDmlAffectedRows. A page without "jobs" gives one record with an
    // empty id, while an empty list gives none.
    const ListCase cases[] = {
        {"no jobs member", "{}", ":UNKNOWN:D-RS:-1 "},
        {"empty jobs", R"({"jobs": []})", ""},
        {"reverse order", "{\"jobs\": [" + Child("J3", Type("SELECT")) + ", " + Child("J2", Type("SELECT")) + ", " +
            Child("J1", Type("SELECT")) + "]}", "J1:SELECT:---S:-1 J2:SELECT:---S:-1 J3:SELECT:---S:-1 "},
        {"transaction statements left out", "{\"jobs\": [" + Child("K", Type("COMMIT_TRANSACTION")) + ", " +
            Child("R", Type("ROLLBACK_TRANSACTION")) + ", " + Child("B", Type("BEGIN_TRANSACTION")) + "]}", ""},
        {"failure inside a transaction", "{\"jobs\": [" + Child("X", Type("SELECT")) + ", " + Child("F", Type("INSERT"), FAILED) +
            ", " + Child("T", "{\"statementType\": \"INSERT\", \"numDmlAffectedRows\": \"3\"}") + ", " +
            Child("B", Type("BEGIN_TRANSACTION")) + "]}", "!VTransactionJobError:Division by zero|invalidQuery"},
        {"failure after a commit", "{\"jobs\": [" + Child("X", Type("SELECT")) + ", " + Child("F", Type("INSERT"), FAILED) +
            ", " + Child("K", Type("COMMIT_TRANSACTION")) + ", " +
            Child("T", "{\"statementType\": \"INSERT\", \"numDmlAffectedRows\": \"3\"}") + ", " +
            Child("B", Type("BEGIN_TRANSACTION")) + "]}", "T:INSERT:-MRS:3 X:SELECT:---S:-1 "},
        {"failure at index 0 is a record", "{\"jobs\": [" + Child("F0", Type("SELECT"), FAILED) + "]}", "F0:SELECT:---S:-1 "},
        {"export with count", "{\"jobs\": [" + Child("E", R"({"statementType": "EXPORT_DATA", "numDmlAffectedRows": "99",
            "exportDataStatistics": {"rowCount": "12"}})") + "]}", "E:EXPORT_DATA:-MRS:12 "},
        {"export without statistics", "{\"jobs\": [" + Child("E", Type("EXPORT_DATA")) + "]}", "E:EXPORT_DATA:-MRS:-1 "},
        {"ddl", "{\"jobs\": [" + Child("C", R"({"statementType": "CREATE_TABLE", "ddlOperationPerformed": "CREATE"})") + "]}",
         "C:CREATE_TABLE:D-RS:-1 "},
        {"no query statistics", "{\"jobs\": [" + Child("N", "") + "]}", "N:UNKNOWN:---S:-1 "},
        {"unknown statement type reads as UNKNOWN", "{\"jobs\": [" + Child("U", Type("SOMETHING_NEW")) + "]}",
         "U:UNKNOWN:---S:-1 "},
        {"error result without reason", "{\"jobs\": [" + Child("X", Type("SELECT")) + ", " +
            Child("F", Type("SELECT"), R"({"errorResult": {"message": "m"}})") + "]}",
         "!VJSONParsingFailedGeneral:Error retrieving Error message for child jobs."},
    };
    for (const ListCase& c : cases)
    {
        Answer("GET", "projects/p/jobs", Ok(c.m_page));
        VJobsListRequest request(nullptr, "p");
        request.AddParameter("parentJobId", "parent");
        // A new response for each case, so no records of the page before can show up in this one.
        VJobsListResponse response(nullptr, request);
        std::string got;
        try
        {
            m_manager->ExecuteRetriable(request, response);
            for (const Job& job : response.GetJobs())
            {
                // Every record ends in a space, the last one too, which is why the expected texts
                // end in one.
                got += Describe(job) + " ";
            }
        }
        catch (const ErrorException& e)
        {
            // Assigned and not appended: an error stands for the whole page, whatever was gathered
            // before it.
            got = "!" + Key(e) + ":" + Params(e);
        }
        // An EXPECT, so one wrong case does not keep the rest of the table from running.
        EXPECT_EQ(c.m_expected, got) << c.m_name;
    }

    // The token for the next page is read even when the page itself holds no jobs, so a caller can
    // go on past an empty page.
    Answer("GET", "projects/p/jobs", Ok(R"({"nextPageToken": "t2", "jobs": []})"));
    VJobsListRequest request(nullptr, "p");
    VJobsListResponse response(nullptr, request);
    m_manager->ExecuteRetriable(request, response);
    EXPECT_EQ("t2", response.GetNextPageToken());
}

// Checks in turn what a query response reads from single members, which answers it refuses, and
// that a dry run is let through with an answer that would otherwise be refused.
TEST_F(JobsAnswers, QueryAnswerMembers)
{
    struct Case
    {
        const char* m_name;
        std::string m_answer;
        // Each case brings its own check, since each looks at different members of the response.
        std::function<void(const VJobsQueryResponse&)> m_check;
    };
    // Only a JSON true counts as complete here: the string "true" and a missing member both leave
    // the job running. A poll answer treats the missing member the other way, as PollAnswers
    // shows.
    const Case cases[] = {
        {"jobComplete as a string is not done", R"({"jobComplete": "true", "jobReference": {"jobId": "j"}})",
         [](const VJobsQueryResponse& r) { EXPECT_EQ("RUNNING", r.GetJobState().ToString()); }},
        {"no jobComplete is running", R"({"jobReference": {"jobId": "j"}})",
         [](const VJobsQueryResponse& r) { EXPECT_FALSE(r.JobIsDone()); }},
        {"other project in the answer",
         R"({"jobComplete": true, "jobReference": {"projectId": "other", "jobId": "j9", "location": "EU"}})",
         [](const VJobsQueryResponse& r) {
             // The project stays the "p" of the request although the answer names "other"; the job
             // id and location do come from the answer.
             EXPECT_EQ("p", r.GetJobReference().GetProjectId());
             EXPECT_EQ("j9", r.GetJobReference().GetJobId());
             EXPECT_EQ("EU", r.GetJobReference().GetLocation());
         }},
        {"session and partial statistics",
         R"({"jobComplete": true, "jobReference": {"jobId": "j"}, "sessionInfo": {"sessionId": "s1"},
             "numDmlAffectedRows": "5", "dmlStats": {"insertedRowCount": "5"}})",
         [](const VJobsQueryResponse& r) {
             EXPECT_EQ("s1", r.GetSessionId());
             EXPECT_EQ("5", r.GetNumDmlAffectedRows());
             // Counts are kept as text, so one the answer left out reads as an empty string and
             // can be told from "0".
             EXPECT_EQ("", r.GetDmlStats().m_deletedRowCount);
             EXPECT_EQ("5", r.GetDmlStats().m_insertedRowCount);
             EXPECT_EQ("", r.GetDmlStats().m_updatedRowCount);
         }},
    };
    for (const Case& c : cases)
    {
        Answer("POST", "projects/p/queries", Ok(c.m_answer));
        VJobsQueryRequest request(nullptr, "p");
        request.GetRequestBody().SetQuery("SELECT 1");
        VJobsQueryResponse response(nullptr, request);
        m_manager->ExecuteRetriable(request, response);
        // The checks inside m_check have no message of their own; the trace puts the name of the
        // case on their failures.
        SCOPED_TRACE(c.m_name);
        c.m_check(response);
    }

    // Answers that give nothing to read the statement from.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"jobReference": {"location": "US"}})", "Could not find the job ID for the query."},
        {R"({"jobComplete": true, "rows": []})", "The jobs.query answer holds neither a job reference nor a query ID."},
        {R"({"jobComplete": false})", "The jobs.query answer holds neither a job reference nor a query ID."},
    };
    // A job reference without a job id has its own message. Without any reference the other
    // message comes whether jobComplete is true or false, so a finished answer with rows is
    // refused as well.
    for (const auto& answer : refused)
    {
        SCOPED_TRACE(answer.first);
        Answer("POST", "projects/p/queries", Ok(answer.first));
        VJobsQueryRequest request(nullptr, "p");
        VJobsQueryResponse response(nullptr, request);
        try
        {
            m_manager->ExecuteRetriable(request, response);
            // Marks the test as failed but goes on with the next answer; reaching this line means
            // that no error was thrown.
            ADD_FAILURE() << "accepted";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(Orvex::Support::DIAG_GENERAL_ERROR, e.GetStateKey());
            EXPECT_EQ(std::string("VAPIErr:") + answer.second, Key(e) + ":" + Params(e));
        }
    }

    // This answer has neither a job reference nor a query ID, like those refused above. It is
    // accepted because the request asked for a dry run, which counts as done at once.
    Answer("POST", "projects/p/queries", Ok(R"({"kind": "query", "schema": {"fields": []}})"));
    VJobsQueryRequest dry(nullptr, "p");
    dry.GetRequestBody().SetQuery("SELECT 1")->SetDryRun(true);
    VJobsQueryResponse dryResponse(nullptr, dry);
    m_manager->ExecuteRetriable(dry, dryResponse);
    EXPECT_TRUE(dryResponse.JobIsDone());
    // With no job behind a dry run there is no reference to give, and asking for it throws instead
    // of returning an empty one.
    EXPECT_THROW(dryResponse.GetJobReference(), std::runtime_error);
}

// Covers how an insert request shapes the reading of its answer: the destination table that was
// asked for decides both which error a missing dataset becomes and whether the destination in the
// answer is read at all.
TEST_F(JobsAnswers, InsertAnswersAndErrors)
{
    struct Case
    {
        const char* m_name;
        const char* m_destDataset; // null: no destination table
        std::string m_answer;
        // For a result, the table name, the script flag, the session id and the location in one
        // string.
        std::string m_expected; // error key, or the result table "project.dataset.table" and script flag
    };
    // The dataset is named only in the message text. The first three cases send this same answer
    // and differ in the destination of the request, so a different key can come from nothing else.
    const std::string notFound = R"({"status": 404, "json": {"error": {"code": 404, "message": "top",
        "errors": [{"reason": "notFound", "message": "Not found: Dataset p1:tmpds was not found"}]}}})";
    // An answer that always names a destination table, sent both for a request that has one and
    // for a request that has none.
    const std::string answer = R"({"jobReference": {"jobId": "j", "location": "EU"},
        "configuration": {"query": {"destinationTable": {"projectId": "p1", "datasetId": "tmpds", "tableId": "t"}}},
        "statistics": {"query": {"statementType": "SCRIPT"}, "sessionInfo": {"sessionId": "s"}}})";
    // The missing dataset gets the large-results key when it is the requested destination "tmpds",
    // and the general key for destination "other" or none. A message that names a table and a
    // dataset counts as a missing table. Without a requested destination the three table parts
    // stay empty, so "" + "." + "" + "." + "" gives the ".." at the start of the last result,
    // while the script flag, session and location are still read.
    const Case cases[] = {
        {"large-results dataset missing", "tmpds", notFound, "!VLargeResultDatasetNotFound"},
        {"another dataset missing", "other", notFound, "!VDatasetNotFound"},
        {"dataset missing without destination", nullptr, notFound, "!VDatasetNotFound"},
        {"table missing", nullptr, R"({"status": 404, "json": {"error": {"message": "m",
            "errors": [{"reason": "notFound", "message": "Not found: Table p1:d.t; Not found: Dataset p1:d"}]}}})",
         "!VTableNotFound"},
        {"invalid query", nullptr, R"({"status": 400, "json": {"error": {"message": "Syntax error",
            "errors": [{"reason": "invalidQuery", "message": "em"}]}}})", "!VInvalidQuery"},
        {"destination read when one was requested", "tmpds", Ok(answer), "p1.tmpds.t script s EU"},
        {"destination ignored without a requested one", nullptr, Ok(answer), ".. script s EU"},
    };
    for (const Case& c : cases)
    {
        Answer("POST", "projects/p/jobs", c.m_answer);
        VJobsInsertRequest request(nullptr, "p");
        AutoPtr<VJobConfigurationQuery> query(new VJobConfigurationQuery());
        query->SetQuery("SELECT 1");
        // A null dataset means that the request goes out without a destination table, which is
        // different from one with an empty name.
        if (nullptr != c.m_destDataset)
        {
            AutoPtr<VTableReference> table(new VTableReference());
            table->SetProjectId("p1")->SetDatasetId(c.m_destDataset)->SetTableId("t");
            query->SetDestinationTable(table);
        }
        AutoPtr<VJobConfiguration> config(new VJobConfiguration());
        config->SetQueryConfig(query);
        request.GetRequestBody().SetJobConfiguration(config);
        VJobsInsertResponse response(nullptr, request);
        std::string got;
        try
        {
            m_manager->ExecuteRetriable(request, response);
            const MetadataEngine::V1::VTableIdentifier table = response.GetDestinationTable();
            got = table.GetProject() + "." + table.GetDataset() + "." + table.GetTable() +
                (response.IsScriptJob() ? " script " : " ") + response.GetSessionId() + " " + response.GetLocation();
        }
        catch (const ErrorException& e)
        {
            got = "!" + Key(e);
            if ("!VInvalidQuery" == got)
            {
                // The parameter is the message at the top of the error, "Syntax error", and not
                // the "em" of its first entry.
                EXPECT_EQ("Syntax error", Params(e));
            }
        }
        EXPECT_EQ(c.m_expected, got) << c.m_name;
    }

    // A dry run is accepted without a job id and reads nothing more.
    Answer("POST", "projects/p/jobs", Ok(R"({"statistics": {"query": {"statementType": "SCRIPT"}}})"));
    VJobsInsertRequest request(nullptr, "p");
    AutoPtr<VJobConfigurationQuery> query(new VJobConfigurationQuery());
    query->SetQuery("SELECT 1");
    AutoPtr<VJobConfiguration> config(new VJobConfiguration());
    config->SetDryRun(true)->SetQueryConfig(query);
    request.GetRequestBody().SetJobConfiguration(config);
    VJobsInsertResponse dry(nullptr, request);
    // The response knows from its request, before anything is sent, that this is a dry run.
    EXPECT_TRUE(dry.IsDryRun());
    m_manager->ExecuteRetriable(request, dry);
    EXPECT_EQ("", dry.GetJobId());
    // The answer does say SCRIPT, so a false here shows that its statistics were passed over and
    // not just absent.
    EXPECT_FALSE(dry.IsScriptJob());
    EXPECT_EQ("", dry.GetDestinationTable().GetTable());
}

// Checks the state and the affected rows read from a poll, and that zero values set on the request
// have the expected effect on its parameters.
TEST_F(JobsAnswers, PollAnswers)
{
    // False and null both mean still running, but an answer without jobComplete is done. This is
    // the reverse of the query answer, where a missing member means running.
    const struct
    {
        std::string m_answer;
        const char* m_state;
        const char* m_rows;
    } cases[] = {
        {R"({"jobComplete": false})", "RUNNING", ""},
        {R"({"jobComplete": null})", "RUNNING", ""},
        {R"({"numDmlAffectedRows": "7"})", "DONE", "7"},
    };
    for (const auto& c : cases)
    {
        Answer("GET", "projects/p/queries/j1", Ok(c.m_answer));
        VJobsGetQueryResultsRequest request("p", "j1", nullptr);
        request.SetPageToken("")->SetMaxResults(0)->SetTimeoutMs(0);
        VJobsGetQueryResultsResponse response(nullptr, request);
        m_manager->ExecuteRetriable(request, response);
        EXPECT_EQ(c.m_state, response.GetJobState().ToString()) << c.m_answer;
        EXPECT_EQ(c.m_rows, response.GetNumDmlAffectedRows()) << c.m_answer;
        const auto& params = request.GetParameters().GetParameterList();
        // An ASSERT, since the next lines index the second entry. Of the values set to empty or
        // zero above, the timeout must still be in the list, as "0".
        ASSERT_EQ(2u, params.size());
        EXPECT_EQ("timeoutMs", params[1].first);
        EXPECT_EQ("0", params[1].second);
    }
}

namespace {

// A results answer whose body is parsed here, without an exchange.
class BodyParseProbe : public VJobsGetQueryResultsResponse
{
public:
    // The arguments are fillers to construct the base class; nothing is sent to them.
    BodyParseProbe() : VJobsGetQueryResultsResponse(nullptr, "https://h", "/e", "j", "p") {}

    void Parse(const std::string& in_body)
    {
        GetPayload().m_body = in_body;
        // One probe parses many bodies in a row, so the flag from the body before has to be
        // cleared for this one to be parsed. Everything else is left in place on purpose of the
        // tests that look for remains of an earlier parse.
        GetPayload().m_isParsed = false;
        ParseBody();
    }
};

// The text as a JSON string.
std::string JsonString(const std::string& in_text)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The length is passed along, so a 0 byte inside the text is written as an escape and does not
    // end the string.
    writer.String(in_text.c_str(), static_cast<rapidjson::SizeType>(in_text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The oracle: the whole text parsed as a document, then the root's "rows" arrays emptied; the
// first one's elements counted.
std::size_t ParseWithoutRows(const std::string& in_body, VJsonDocument& out_document)
{
    // Parsing from c_str() stops at the first 0 byte, which makes this the expected result for
    // texts that hold one: what comes after it has no influence on the document or the error.
    out_document.Parse(in_body.c_str());
    std::size_t rows = 0;
    bool counted = false;
    if (!out_document.HasParseError() && out_document.IsObject())
    {
        // Walks the members of the root alone, so a "rows" deeper down, such as in "schema", keeps
        // its elements.
        for (auto& member : out_document.GetObject())
        {
            if ((std::string("rows") == member.name.GetString()) && member.value.IsArray())
            {
                // With "rows" given twice, as one row and then two, the count stays 1 although
                // both arrays are emptied.
                rows = counted ? rows : member.value.Size();
                counted = true;
                // The member stays with an empty array, so the document under test must have
                // "rows" as an empty list and not lack it. A "rows" that is no array is left as it
                // is and counts 0.
                member.value.Clear();
            }
        }
    }
    return rows;
}

} // namespace

// A query answer and a results answer keep their body as the service sent it, and their document
// has the rest of it with the root's rows left out.
TEST_F(JobsAnswers, AnswersWithRowsKeepTheirBody)
{
    // The row counts are 3, 0, 0, 0, 6 and 1. The bodies differ in what could mislead a search for
    // the rows: spacing and escapes, "rows" as a field name, as a string, deeper in the document,
    // with elements of mixed types, and given twice.
    const char* const bodies[] = {
        "{\"jobComplete\": true, \"jobReference\": {\"jobId\": \"j\", \"location\": \"US\"},\n"
        "  \"totalRows\": \"3\", \"pageToken\": \"t\\/2\",\n"
        "  \"rows\": [ {\"f\": [{\"v\": \"caf\\u00e9\"}, {\"v\": null}]},\n"
        "            {\"f\": [{\"v\": [{\"v\": \"1\"}]}, {\"v\": {\"f\": []}}]}, {\"f\": []} ],\n"
        "  \"schema\": {\"fields\": [{\"name\": \"rows\", \"type\": \"STRING\"}]}}\n",
        R"({"jobComplete":true,"jobReference":{"jobId":"j"},"rows":[]})",
        R"({"jobComplete":true,"jobReference":{"jobId":"j"},"rows":"not a list","totalRows":"0"})",
        R"({"jobComplete":true,"jobReference":{"jobId":"j"},"schema":{"rows":[1,2]},"x":[[1],{"rows":[3]}]})",
        R"({"jobComplete":true,"jobReference":{"jobId":"j"},"rows":[[1,2],3,"4",true,null,[]],"n":-1.5e3})",
        R"({"jobComplete":true,"jobReference":{"jobId":"j"},"rows":[{"f":[]}],"rows":[{"f":[]},{"f":[]}]})",
    };
    for (const char* body : bodies)
    {
        SCOPED_TRACE(body);
        const std::string text(body);
        VJsonDocument expected;
        const std::size_t rows = ParseWithoutRows(text, expected);
        ASSERT_FALSE(expected.HasParseError());
        // Sent as a string body, so that spacing, escapes and the final line break can be compared
        // byte for byte.
        const std::string answer = "{\"status\": 200, \"body\": " + JsonString(text) + "}";

        Answer("POST", "projects/p/queries", answer);
        VJobsQueryRequest request(nullptr, "p");
        request.GetRequestBody().SetQuery("SELECT 1");
        VJobsQueryResponse query(nullptr, request);
        m_manager->ExecuteRetriable(request, query);
        EXPECT_TRUE(query.RowsStayInBody());
        EXPECT_EQ(rows, query.GetRowCount());
        EXPECT_TRUE(expected == query.GetDocument());
        EXPECT_EQ("j", query.GetJobId());
        // Takes the text out of the response, so it comes after the checks that need the response
        // whole. The document is compared once more afterwards, as it must not point into the text
        // that was taken.
        EXPECT_EQ(text, query.TakeBody());
        EXPECT_TRUE(expected == query.GetDocument()) << "the document stays without the body";

        Answer("GET", "projects/p/queries/j", answer);
        VJobsGetQueryResultsRequest page("p", "j", nullptr);
        VJobsGetQueryResultsResponse results(nullptr, page);
        m_manager->ExecuteRetriable(page, results);
        EXPECT_EQ(rows, results.GetRowCount());
        EXPECT_TRUE(expected == results.GetDocument());
        EXPECT_EQ(text, results.TakeBody());
    }
}

// A long answer skimmed while it comes in small pieces gives the rows, their marks, the document
// and the body of a parse of the whole text, and one with a 0 byte is read up to it.
TEST_F(JobsAnswers, LongAnswersSkimmedWhileTheyComeAsWholeOnes)
{
    std::string rows;
    for (int i = 0; i < 5000; ++i)
    {
        // Each row holds its own number, so rows that were lost, repeated or swapped change the
        // text.
        rows += (i ? "," : "") + std::string("{\"f\":[{\"v\":\"") + std::to_string(i) + "\"},{\"v\":null}]}";
    }
    const std::string head = R"({"jobComplete":true,"jobReference":{"jobId":"j"},"totalRows":"5000","rows":[)";
    // The second text is complete before its 0 byte. The rows and document must come from the part
    // before it, yet the body must be kept to the end, " after" included.
    const std::string bodies[] = {
        head + rows + R"(],"pageToken":"t"})", head + rows + "]}" + std::string(1, '\0') + " after"};
    for (const std::string& text : bodies)
    {
        // The texts are long and differ at their end, so the last 30 bytes are enough to tell them
        // apart.
        SCOPED_TRACE(text.substr(text.size() - 30));
        VJsonDocument expected;
        const std::size_t count = ParseWithoutRows(text, expected);
        VJsonSkimmer::Rows found;
        std::vector<std::size_t> marks;
        // Skims the whole text at once for the marks to compare with. The marks depend on the
        // interval, so it is the constant of the response class.
        const bool skimmed = VJsonSkimmer::FindRows(text.c_str(), found, &marks, VHTTPResponse::ROW_MARK_EVERY);
        Answer("POST", "projects/p/queries",
               "{\"status\": 200, \"chunked\": 1000, \"body\": " + JsonString(text) + "}");
        VJobsQueryRequest request(nullptr, "p");
        request.GetRequestBody().SetQuery("SELECT 1");
        VJobsQueryResponse query(nullptr, request);
        m_manager->ExecuteRetriable(request, query);
        ASSERT_TRUE(skimmed);
        // Checks the oracle itself: two wrong counts that agree would otherwise pass.
        EXPECT_EQ(5000u, count);
        EXPECT_EQ(count, query.GetRowCount());
        EXPECT_TRUE(marks == query.TakeRowMarks());
        EXPECT_TRUE(expected == query.GetDocument());
        EXPECT_EQ(text, query.TakeBody());
    }
}

namespace {

// A results answer fed here as a transfer would feed it: its headers, then its body in pieces.
class BodyFeedProbe : public VJobsGetQueryResultsResponse
{
public:
    BodyFeedProbe() : VJobsGetQueryResultsResponse(nullptr, "https://h", "/e", "j", "p") {}

    // The body in pieces of in_piece bytes after a "Content-Length" header of in_length (none
    // when negative), then its parse.
    void Feed(const std::string& in_body, long long in_length, std::size_t in_piece)
    {
        // The header goes in before the first piece, because the room for the body is chosen from
        // it.
        if (in_length >= 0)
        {
            AddHeader("Content-Length: " + std::to_string(in_length));
        }
        for (std::size_t at = 0; at < in_body.size(); at += in_piece)
        {
            // A copy of its own for each piece, as the write function takes a pointer to writable
            // bytes. substr shortens the last piece to what is left.
            std::string piece = in_body.substr(at, in_piece);
            // The function is called with an element size of 1 and must return the count it was
            // given; less would mean that it did not take the piece. A failure here leaves Feed
            // before the parse.
            ASSERT_EQ(piece.size(), GetWriteFunction()(&piece[0], 1, piece.size(), &GetPayload()));
        }
        ParseBody();
    }
};

} // namespace

// A long answer that comes into the room its length gave it, skimmed beside the transfer, gives
// the rows, marks, document (or parse error) and body of a whole parse: whether the length is
// right, too short (the room then moves), too long or not given, for a malformed row or a 0 byte
// in the middle, and for an attempt cut half way and retried.
TEST_F(JobsAnswers, LongAnswersFollowedInTheirRoomAsWholeOnes)
{
    std::string rows;
    for (int i = 0; i < 40000; ++i)
    {
        rows += (i ? "," : "") + std::string("{\"f\":[{\"v\":\"") + std::to_string(i) + "\"},{\"v\":null}]}";
    }
    const std::string head = R"({"jobComplete":true,"jobReference":{"jobId":"j"},"totalRows":"40000","rows":[)";
    const std::string good = head + rows + R"(],"pageToken":"t","schema":{"fields":[]}})";
    // A place half way through the rows, where the malformed row and the 0 byte go, so that the
    // fault turns up long after the skimming has begun.
    const std::size_t middle = head.size() + rows.size() / 2;
    std::string malformed = good;
    // Inserted right before the start of a row, so the text is well formed up to it. The new row
    // has one "]" too many.
    malformed.insert(malformed.find("{\"f\"", middle), "{\"f\":[{\"v\":\"x\"}]]},");
    std::string zero = good;
    // Puts the 0 byte in place of a comma. Read up to there, the text ends with its rows still
    // open, so the expected result is a parse error.
    zero[good.find(',', middle)] = '\0';
    // The text must be longer than MIN_ROOM for the case this test is about; if that limit grows
    // past it, the test says so here.
    ASSERT_GT(good.size(), VBodyFollower::MIN_ROOM);
    const struct
    {
        const char* m_name;
        // A reference to one of the texts above, which spares a copy of each long text; they
        // outlive the table.
        const std::string& m_text;
        // Added to the true size to give the length in the header: -1000 announces 1000 bytes
        // fewer than will come.
        long long m_lengthOff;
        bool m_withLength;
    } cases[] = {
        {"right length", good, 0, true},
        {"length too short", good, -1000, true},
        {"length too long", good, 1000, true},
        {"no length", good, 0, false},
        {"malformed row", malformed, 0, true},
        {"0 byte", zero, 0, true},
    };
    for (const auto& c : cases)
    {
        // Six cases, two piece sizes, and with or without a first attempt make 24 runs, each with
        // a new probe.
        for (const std::size_t piece : {std::size_t(1000), std::size_t(16384)})
        {
            for (const bool retried : {false, true})
            {
                SCOPED_TRACE(std::string(c.m_name) + ", pieces of " + std::to_string(piece) +
                             (retried ? ", retried" : ""));
                VJsonDocument expected;
                const std::size_t count = ParseWithoutRows(c.m_text, expected);
                VJsonSkimmer::Rows found;
                std::vector<std::size_t> marks;
                VJsonSkimmer::FindRows(c.m_text.c_str(), found, &marks, VHTTPResponse::ROW_MARK_EVERY);
                // Without a length this is -1, which Feed takes as no header.
                const long long length = c.m_withLength ? static_cast<long long>(c.m_text.size()) + c.m_lengthOff : -1;
                BodyFeedProbe probe;
                if (retried)
                {
                    // The first attempt ends half way; nothing of it stays for the second.
                    probe.Feed(malformed.substr(0, malformed.size() / 2), length, piece);
                    // Feed has already parsed the half text, which fails as incomplete. Reset
                    // therefore has to clear a parse error too, besides the text, rows and marks,
                    // or the second attempt would add to them.
                    probe.Reset();
                }
                probe.Feed(c.m_text, length, piece);
                const VJsonDocument& document = probe.GetDocument();
                // The error is compared first and ends the test when it differs. Rows, marks and
                // document are compared for texts that parse; the malformed and 0 byte cases stop
                // at the error and its offset.
                ASSERT_EQ(expected.GetParseError(), document.GetParseError());
                EXPECT_EQ(expected.GetErrorOffset(), document.GetErrorOffset());
                if (!expected.HasParseError())
                {
                    EXPECT_EQ(count, probe.GetRowCount());
                    EXPECT_TRUE(marks == probe.TakeRowMarks());
                    EXPECT_TRUE(expected == document);
                }
                // Checked for texts with errors too: the body must be whole even past the point
                // where the parse gave up.
                EXPECT_EQ(c.m_text, probe.TakeBody());
            }
        }
    }
}

// A long answer followed while it comes over a real transfer that is cut or reset part way: a
// page is asked for again and gives the rows, marks, document and body of the whole text, none
// of the cut attempt's left; a query answer's transfer fails as a failed transfer.
TEST_F(JobsAnswers, LongAnswersCutInTransferAsWholeOnesOrFailed)
{
    std::string rows;
    for (int i = 0; i < 40000; ++i)
    {
        rows += (i ? "," : "") + std::string("{\"f\":[{\"v\":\"") + std::to_string(i) + "\"},{\"v\":true}]}";
    }
    // The rows come to about 1.3 million bytes, so a cut at 700000 falls among them, and the
    // members after the rows arrive only with the second attempt.
    const std::string text = R"({"kind":"queryResults","jobReference":{"jobId":"j"},"jobComplete":true,"rows":[)" +
                             rows + R"(],"totalRows":"40000","pageToken":"t"})";
    VJsonDocument expected;
    const std::size_t count = ParseWithoutRows(text, expected);
    VJsonSkimmer::Rows found;
    std::vector<std::size_t> marks;
    ASSERT_TRUE(VJsonSkimmer::FindRows(text.c_str(), found, &marks, VHTTPResponse::ROW_MARK_EVERY));
    const std::string whole = "{\"status\": 200, \"body\": " + JsonString(text) + "}";
    for (const char* cut : {"\"reset_after\": 700000", "\"cut_after\": 700000"})
    {
        SCOPED_TRACE(cut);
        const std::string cutAnswer = "{\"status\": 200, " + std::string(cut) + ", \"body\": " + JsonString(text) + "}";
        // The cut answer is served first and the whole one after it, so the page below can be read
        // in full only if the manager asks again by itself.
        Answer("GET", "projects/p/queries/j", cutAnswer + "," + whole);
        VJobsGetQueryResultsRequest page("p", "j", nullptr);
        VJobsGetQueryResultsResponse results(nullptr, page);
        m_manager->ExecuteRetriable(page, results);
        EXPECT_EQ(count, results.GetRowCount());
        EXPECT_TRUE(marks == results.TakeRowMarks());
        EXPECT_TRUE(expected == results.GetDocument());
        EXPECT_EQ(text, results.TakeBody());

        // The same two answers as for the page. If the manager repeated the query, it would get
        // the whole answer and nothing would be thrown, so the exception also shows that a query
        // is not sent twice.
        Answer("POST", "projects/p/queries", cutAnswer + "," + whole);
        VJobsQueryRequest request(nullptr, "p");
        request.GetRequestBody().SetQuery("SELECT 1");
        VJobsQueryResponse query(nullptr, request);
        EXPECT_THROW(m_manager->ExecuteRetriable(request, query), Orvex::VantuApiExceptions::VTransferException);
    }
}

// A body that does not parse gives the document the error and offset of a whole parse, also after
// a body that parsed, and a body that parses after one that did not has no error left.
TEST_F(JobsAnswers, AnswersWithRowsReportParseErrorsOfTheWholeText)
{
    // The order matters, as one probe goes through them all: the seventh body parses after six
    // that fail, the eighth fails right after it, and the last one parses again with one row.
    const char* const bodies[] = {
        R"({"rows":[{"f":[{"v":"a"}]},{"f":[{"v":"b"]}]})",
        R"({"rows":[{"f":[{"v":"a"}]}],)",
        R"({"rows":[{"f":[{"v":"\x"}]}]})",
        R"({"rows":[{"f":[{"v":"a"}]}]} {})",
        R"({"totalRows": 01, "rows": []})",
        "",
        R"({"rows":[{"f":[{"v":"a"}]}]})",
        "[1, 2",
        R"({"jobComplete": true, "rows": [[[[]]]], "pageToken": "t"})",
    };
    BodyParseProbe probe;
    for (const char* body : bodies)
    {
        SCOPED_TRACE(body);
        VJsonDocument expected;
        const std::size_t rows = ParseWithoutRows(body, expected);
        probe.Parse(body);
        const VJsonDocument& document = probe.GetDocument();
        EXPECT_EQ(expected.GetParseError(), document.GetParseError());
        EXPECT_EQ(expected.GetErrorOffset(), document.GetErrorOffset());
        // The parsed flag must follow the result of this body, whatever the one before left in it.
        EXPECT_EQ(expected.HasParseError(), !probe.IsParsed());
        if (!expected.HasParseError())
        {
            EXPECT_EQ(rows, probe.GetRowCount());
            EXPECT_TRUE(expected == document);
        }
    }
}

// Texts near a page's answer, each byte changed, dropped or doubled in turn, and a second change
// at random: every one parses as a whole parse would, with the same error and offset, the same
// rows and the same document, whichever way the rows were passed over.
TEST_F(JobsAnswers, AnswersWithRowsParseLikeTheWholeTextWhenMangled)
{
    // Short texts that between them have escapes, nested lists and objects, spacing, and a "rows"
    // below the root, so that a change of one byte often lands on something the search for the
    // rows depends on.
    const std::string seeds[] = {
        R"({"totalRows":"2","pageToken":"t","rows":[{"f":[{"v":"a\"b"},{"v":null}]},)"
        R"({"f":[{"v":[{"v":"1"},{"v":"-2.5"}]},{"v":{"f":[{"v":"\u00e9\n"}]}}]}],"n":[true,false,-0.5,12]})",
        "{ \"rows\" : [ [ ] , { } , 1 , \"x\" , null ] , \"schema\" : { \"fields\" : [ ] } }",
        R"({"a":{"rows":[1]},"rows":[[[{"k":[0]}]]],"z":""})",
    };
    // An array of single characters and not a string, so sizeof is the number of choices and the 0
    // byte is one of them.
    const char replacements[] = {'"', '\\', '[', ']', '{', '}', ',', ':', ' ', '0', '1', 'e', '.', '-', 'u', 'n',
        'x', '\0', '\x01', '\x7f'};
    // The fixed start value gives the same changes on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    BodyParseProbe probe;
    std::size_t checked = 0;
    for (const std::string& seed : seeds)
    {
        for (std::size_t at = 0; at < seed.size(); ++at)
        {
            // Change 0 drops the byte, 1 doubles it, 2 replaces it, and 3 replaces it and then one
            // more at random.
            for (int change = 0; change < 4; ++change)
            {
                std::string text = seed;
                if (0 == change)
                {
                    text.erase(at, 1);
                }
                else if (1 == change)
                {
                    text.insert(at, 1, text[at]);
                }
                else
                {
                    // The replacement can equal the byte it replaces; the text is then the seed
                    // itself and has to parse.
                    text[at] = replacements[random() % sizeof(replacements)];
                }
                if ((3 == change) && !text.empty())
                {
                    text[random() % text.size()] = replacements[random() % sizeof(replacements)];
                }
                VJsonDocument expected;
                const std::size_t rows = ParseWithoutRows(text, expected);
                // The probe gets the full text with any 0 byte in it, while the oracle reads up to
                // that byte; both must come to the same result.
                probe.Parse(text);
                const VJsonDocument& document = probe.GetDocument();
                // Ends the test at the first difference and prints the text that caused it.
                ASSERT_EQ(expected.GetParseError(), document.GetParseError()) << text;
                ASSERT_EQ(expected.GetErrorOffset(), document.GetErrorOffset()) << text;
                if (!expected.HasParseError())
                {
                    ASSERT_EQ(rows, probe.GetRowCount()) << text;
                    ASSERT_TRUE(expected == document) << text;
                }
                ++checked;
            }
        }
    }
    // Each byte of a seed gives four checks, so this holds while the seeds have more than 100
    // bytes together; it keeps the loops from passing with next to nothing checked.
    EXPECT_GT(checked, 400u);
}
