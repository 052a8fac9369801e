// Statements run end to end through the executors and the real query clients against the
// stand-in's jobs routes (SQLite behind them): rows over several pages, row counts, dry runs of
// both dialects, polling, the time-out, sessions and transactions.
#include "RestTestSupport.h"

#include "Source/Core/VantuConnectionContext.h"
#include "Source/Core/VantuSettings.h"
#include "DriverSupport/HTTP/Uri.h"
#include "Source/VantuAPI/ServiceUris.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/IColumn.h"
#include "DSI/IResult.h"
#include "DSI/IResults.h"
#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VLegacyQueryExecutor.h"
#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VSchemaOnlyQueryExecutor.h"
#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VStandardQueryExecutor.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VTransactionClient.h"
#include "Support/ErrorException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine;
using Orvex::Support::ErrorException;
using RestTest::JournalRequest;
using RestTest::StandIn;
using RestTest::StandInAuth;

namespace {

class QueryStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process-wide type questions that the driver object sets up.
        using namespace Orvex::Support;
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(new SqlCDataTypeUtilities());
        SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(new SqlCTypeMetadataFactory());
        StandIn& standIn = StandIn::Get();
        ASSERT_TRUE(standIn.IsRunning()) << standIn.GetError();
        standIn.ClearScenarios();
        // Taken after the scenarios are cleared and before any client exists, so Sent leaves out
        // whatever earlier tests wrote to the journal.
        m_mark = standIn.Mark();
        m_settings = standIn.MakeSettings();
        m_settings->m_catalog = "p";
        m_settings->m_sqlDialect = 1;
        m_settings->m_timeoutMs = 20000;
        // Two rows a page makes even tiny tables span several pages: five rows arrive as 2, 2 and
        // 1, nine rows as 2, 2, 2, 2 and 1. The page counts expected in the tests below depend on
        // this value.
        m_settings->m_rowsFetchedPerBlock = 2;
        // The address of the flag is passed, not its value, and TransactionsRunInOneSession
        // switches the flag on after this point. m_settings is declared before m_connection and
        // therefore destroyed after it, which keeps the address valid for the whole life of the
        // context.
        m_connection.reset(new VantuConnectionContext(&m_settings->m_enableSession));
        m_manager = std::make_shared<CorvantaApi::V3::VClientManager>(std::make_shared<StandInAuth>(), *m_settings, nullptr);
    }

    // Removes the instances in the reverse order of their creation. Executors are locals of the
    // test bodies and are gone by now, but m_connection and m_manager are destroyed later,
    // together with the fixture object.
    void TearDown() override
    {
        using namespace Orvex::Support;
        SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
        SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
    }

    // Callers use the resource as the beginning of a path: "projects/p/queries" is expected to
    // bring back the POST that submits a statement and also the GETs below it that poll or fetch
    // pages, while "projects/p/" covers jobs and queries together.
    std::vector<JournalRequest> Sent(const std::string& in_resource) const
    {
        return StandIn::Get().Requests(m_mark, "corvanta", "/corvanta/v2/" + in_resource);
    }

    // With in_direct false the constructor itself sends the dry run, so a prepare error is thrown
    // from here and not from Execute. With true nothing is sent until Execute.
    std::unique_ptr<V1::VAbstractQueryExecutor> Standard(const std::string& in_sql, bool in_direct)
    {
        return std::unique_ptr<V1::VAbstractQueryExecutor>(
            new V1::VStandardQueryExecutor(nullptr, in_sql, *m_settings, *m_connection, m_manager, nullptr, in_direct));
    }

    // The text of every cell of column in_column, row by row.
    static std::vector<std::string> Column(Orvex::DSI::IResult& io_result, std::uint16_t in_column)
    {
        // Reading moves the result forward to its end, so a result can be passed to this function
        // once. The column must exist, because its metadata is used without a check.
        Orvex::DSI::IColumn* column = io_result.GetSelectColumns()->GetColumn(in_column);
        Orvex::Support::SqlDataFactory factory;
        std::vector<std::string> cells;
        while (io_result.Move(Orvex::DSI::DSI_DIR_NEXT, 0))
        {
            Orvex::Support::AutoPtr<Orvex::Support::SqlData> data = factory.CreateNewSqlData(*column->GetMetadata());
            io_result.RetrieveData(in_column, data.Get(), 0, -1);
            if (data->IsNull())
            {
                // A null still adds an entry, which keeps the number of cells equal to the number
                // of rows. A text cell holding exactly "<null>" would look the same.
                cells.push_back("<null>");
                continue;
            }
            const std::int16_t type = column->GetMetadata()->GetSqlType();
            // Cells of this type are held as an eight-byte binary integer and need converting to
            // text; the bytes of all other types are taken as text as they stand. A test that
            // reads another binary type needs its own branch here.
            if (-5 == type)
            {
                std::int64_t value = 0;
                // Copying the bytes avoids any assumption about how the buffer is aligned.
                std::memcpy(&value, data->GetBuffer(), sizeof(value));
                cells.push_back(std::to_string(value));
            }
            else
            {
                // The length is passed explicitly, so the text needs no terminator and may contain
                // zero bytes.
                cells.push_back(std::string(reinterpret_cast<const char*>(data->GetBuffer()), data->GetLength()));
            }
        }
        return cells;
    }

    // Journal position from which Sent lists requests. A test with several rounds may move it
    // forward so that each round sees its own requests only.
    int m_mark = 0;
    std::unique_ptr<VantuSettings> m_settings;
    std::unique_ptr<VantuConnectionContext> m_connection;
    // Shared by all executors and the transaction client that a test creates.
    std::shared_ptr<CorvantaApi::V3::VClientManager> m_manager;
};

} // namespace

TEST_F(QueryStandIn, DirectSelectReadsEveryPageInOrder)
{
    std::unique_ptr<V1::VAbstractQueryExecutor> executor = Standard("SELECT id, name FROM ds1.people ORDER BY id", true);
    EXPECT_TRUE(Sent("projects/p/queries").empty()) << "direct execution sends nothing at prepare time";
    executor->Execute(nullptr, nullptr, nullptr, nullptr);
    Orvex::DSI::IResults* results = executor->GetResults();
    ASSERT_EQ(1u, results->GetResultsCount());
    Orvex::DSI::IResult* result = results->GetCurrentResult();
    ASSERT_EQ(2u, result->GetSelectColumns()->GetColumnCount());
    // Reading the rows is what fetches the later pages, so the request counts below are meaningful
    // only after this line.
    EXPECT_EQ((std::vector<std::string>{ "1", "2", "3", "4", "5" }), Column(*result, 0));

    std::vector<JournalRequest> sent;
    for (const JournalRequest& r : Sent("projects/p/queries"))
    {
        if ("POST" == r.m_method)
        {
            sent.push_back(r);
        }
    }
    // One POST submits the statement. The first page comes in its answer, and the other two pages
    // take a request each, which gives the minimum of three requests checked next; polling could
    // add more.
    ASSERT_EQ(1u, sent.size());
    EXPECT_LE(3u, Sent("projects/p/queries").size()) << "five rows in pages of two";
    EXPECT_NE(std::string::npos, sent[0].m_body.find("\"dryRun\":false"));
    EXPECT_NE(std::string::npos, sent[0].m_body.find("\"maxResults\":2"));
    EXPECT_NE(std::string::npos, sent[0].m_body.find("\"requestId\":\"Orvex-"));
    EXPECT_EQ(std::string::npos, sent[0].m_body.find("parameterMode")) << "no markers, no parameters";
}

// A result many times its first page is read through the storage read path: jobs.get names its
// destination table, whose read session serves every row, and no page is asked for after the
// first. With a ratio of rows to the first page that the result does not reach, it is read page
// after page from the first page of the query's answer, and no jobs.get is sent.
TEST_F(QueryStandIn, LargeResultIsReadThroughTheStorageReadPath)
{
    StandIn& standIn = StandIn::Get();
    if (!standIn.IsDefaultUniverse())
    {
        // gRPC resolves names itself: outside the stand-in's namespace its read service is
        // "localhost", which the service's certificate covers.
        m_settings->m_serviceUris->m_readApiAuthority = Orvex::DriverSupport::Uri::Authority(
            "localhost", static_cast<std::uint32_t>(standIn.GetInfo()["read_api"]["port"].GetInt()));
    }
    for (const bool storage : {true, false})
    {
        // Both rounds run the same statement, so without a new mark the second would also count
        // the requests of the first.
        m_mark = standIn.Mark();
        // Nine rows over a first page of two is a ratio of about 4.5: it reaches a threshold of 3
        // and turns the storage path on, but stays below 5 and leaves the second round on pages.
        m_settings->m_htapiActivationThreshold = storage ? 3 : 5;
        std::unique_ptr<V1::VAbstractQueryExecutor> executor = Standard("SELECT * FROM generated.rows_9", true);
        executor->Execute(nullptr, nullptr, nullptr, nullptr);
        Orvex::DSI::IResult* result = executor->GetResults()->GetCurrentResult();
        EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}), Column(*result, 0));
        std::size_t pages = 0;
        std::size_t jobs = 0;
        for (const JournalRequest& r : Sent("projects/p/"))
        {
            // The slash after "jobs" matters: jobs.get has the job's ID behind it, whereas
            // inserting a job posts to a path that ends in "/jobs".
            jobs += (std::string::npos != r.m_path.find("/jobs/")) ? 1 : 0;
            // Only follow-up pages carry a page token, so the first page, which is part of the
            // POST's answer, is not counted.
            pages += ("GET" == r.m_method && std::string::npos != r.m_query.find("pageToken=")) ? 1 : 0;
        }
        // A call's entry is written when the call has ended on the service's side.
        const std::string calls = standIn.Admin((storage ? "/journal/wait?count=2&timeout=20&kind=grpc&since="
                                                         : "/journal?kind=grpc&since=") +
                                                std::to_string(m_mark));
        // Only the storage round used the waiting form of the journal route above. The paged round
        // expects no read call, so there is no entry it could wait for.
        if (storage)
        {
            EXPECT_EQ(0u, pages) << "no page after the first";
            EXPECT_EQ(1u, jobs) << "jobs.get names the destination table";
            EXPECT_NE(std::string::npos, calls.find("\"ReadRows\"")) << calls;
        }
        else
        {
            EXPECT_EQ(4u, pages) << "nine rows in pages of two, the first from the answer";
            EXPECT_EQ(0u, jobs);
            EXPECT_EQ(std::string::npos, calls.find("\"ReadRows\"")) << calls;
        }
    }
}

// Setting score to itself counts the matched rows without changing the shared table, so the other
// tests still find the same data.
TEST_F(QueryStandIn, UpdateCountsItsRowsFromTheAnswerAndAsksJobsGetWithoutIt)
{
    std::unique_ptr<V1::VAbstractQueryExecutor> executor =
        Standard("UPDATE ds1.people SET score = score WHERE id <= 2", true);
    executor->Execute(nullptr, nullptr, nullptr, nullptr);
    std::uint64_t count = 0;
    ASSERT_TRUE(executor->GetResults()->GetCurrentResult()->GetRowCount(count));
    // The ids are 1 to 5, so the condition id <= 2 matches two rows.
    EXPECT_EQ(2u, count);

    // The service leaves the count out of the answer and of jobs.get: the statement fails with the
    // error jobs.get stored, after asking it.
    const int mark = StandIn::Get().Mark();
    std::unique_ptr<V1::VAbstractQueryExecutor> uncounted =
        Standard("UPDATE ds1.people SET score = score WHERE id <= 3 -- standin:no_dml_count", true);
    try
    {
        uncounted->Execute(nullptr, nullptr, nullptr, nullptr);
        FAIL() << "no count anywhere";
    }
    catch (const ErrorException& e)
    {
        ASSERT_FALSE(e.GetMessageParams().empty());
        EXPECT_EQ("Unable to find number of affected DML rows.", e.GetMessageParams()[0].GetAsUTF8());
    }
    // Uses the local mark, since the first UPDATE already lies behind m_mark. The empty path keeps
    // every request to the service in view, whichever route it took.
    bool askedJobsGet = false;
    for (const JournalRequest& r : StandIn::Get().Requests(mark, "corvanta", ""))
    {
        askedJobsGet = askedJobsGet || ("GET" == r.m_method && std::string::npos != r.m_path.find("/jobs/"));
    }
    EXPECT_TRUE(askedJobsGet);
}

TEST_F(QueryStandIn, PreparedStatementReportsItsDryRunTypesAndSendsValuesAsParameters)
{
    std::unique_ptr<V1::VAbstractQueryExecutor> executor =
        Standard("SELECT name FROM ds1.people WHERE id = ?", false);
    // Execute is never called in this test: the parameter count, the parameter types and the
    // column metadata all come from the dry run made during construction.
    EXPECT_EQ(1u, executor->GetNumParams());
    ASSERT_EQ(1u, executor->GetContext().m_parameterTypes.size());
    const std::vector<JournalRequest> dry = Sent("projects/p/jobs");
    ASSERT_EQ(1u, dry.size()) << "a parameterized statement is dry-run as an inserted job";
    EXPECT_NE(std::string::npos, dry[0].m_body.find("\"dryRun\":true"));
    EXPECT_NE(std::string::npos, dry[0].m_body.find("\"parameterMode\":\"POSITIONAL\""));
    EXPECT_EQ(std::string::npos, dry[0].m_body.find("queryParameters")) << "a dry run sends no values";
    ASSERT_NE(nullptr, executor->GetPrepareMetadata());
    EXPECT_EQ(1u, executor->GetPrepareMetadata()->GetColumnCount());
}

TEST_F(QueryStandIn, LegacyPrepareWrapsTheStatementAndKeepsItsText)
{
    m_settings->m_sqlDialect = 0;
    const std::string sql = "SELECT id FROM [ds1.people]";
    // Built directly because Standard creates the other dialect's executor. The last argument,
    // false, makes the constructor do the dry run.
    V1::VLegacyQueryExecutor executor(nullptr, sql, *m_settings, *m_connection, m_manager, nullptr, false);
    EXPECT_EQ(sql, executor.GetContext().m_query);
    const std::vector<JournalRequest> sent = Sent("projects/p/queries");
    ASSERT_EQ(1u, sent.size());
    // The statement can be searched for in the JSON body unchanged because it has no quotes or
    // backslashes that would be escaped there. The LIMIT 0 wrapper exists in the request alone;
    // the context keeps the caller's text.
    EXPECT_NE(std::string::npos, sent[0].m_body.find("\"query\":\"SELECT * FROM (" + sql + ") LIMIT 0\""));
    EXPECT_NE(std::string::npos, sent[0].m_body.find("\"useLegacySql\":true"));
    EXPECT_NE(std::string::npos, sent[0].m_body.find("\"dryRun\":true"));

    try
    {
        // The exception comes from the constructor, so no executor exists afterwards. Any
        // ErrorException is accepted, as the wording belongs to the service's answer.
        V1::VLegacyQueryExecutor bad(nullptr, "SELECT nothing FROM [ds1.missing]", *m_settings, *m_connection, m_manager,
                                     nullptr, false);
        FAIL() << "a failing dry run fails the prepare";
    }
    catch (const ErrorException&)
    {
    }
}

TEST_F(QueryStandIn, LongJobIsPolledAndTheTimeoutEndsIt)
{
    std::unique_ptr<V1::VAbstractQueryExecutor> executor = Standard("SELECT 7 AS seven -- standin:polls=2", true);
    executor->Execute(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{ "7" }), Column(*executor->GetResults()->GetCurrentResult(), 0));
    const std::string jobId = executor->GetContext().m_job.m_jobId;
    // Adding the job's ID to the path leaves out the POST that submitted the statement, so only
    // requests about this job are counted. The ID is known once Execute has filled the context.
    EXPECT_LE(2u, Sent("projects/p/queries/" + jobId).size());

    // Lowered from the 20000 of SetUp before the second executor is built. The fifty polls asked
    // for by the marker are meant to outlast this budget, so the time-out comes before the answer.
    m_settings->m_timeoutMs = 100;
    std::unique_ptr<V1::VAbstractQueryExecutor> late = Standard("SELECT 8 -- standin:polls=50", true);
    try
    {
        late->Execute(nullptr, nullptr, nullptr, nullptr);
        FAIL() << "the time budget ends the polling";
    }
    catch (const ErrorException& e)
    {
        const std::vector<Orvex::Support::orvex_wstring>& params = e.GetMessageParams();
        ASSERT_FALSE(params.empty());
        EXPECT_EQ("Timed out polling the job.", params[0].GetAsUTF8());
    }
}

TEST_F(QueryStandIn, CancelFromAnotherThreadBeforeTheFirstSubmissionEndsTheExecution)
{
    // The cancel creates the client on its own thread; the execution starts afterwards, ordered
    // only by a relaxed flag, so that what the two share is ordered by the executor's own locks.
    std::unique_ptr<V1::VAbstractQueryExecutor> executor = Standard("SELECT 7 AS seven", true);
    std::atomic<bool> cancelled(false);
    std::thread canceller([&] {
        executor->CancelExecute();
        cancelled.store(true, std::memory_order_relaxed);
    });
    // Waits on the flag instead of joining first: a join would itself order everything the
    // canceller did before the execution, and a lock missing in the executor could then go
    // unnoticed.
    while (!cancelled.load(std::memory_order_relaxed))
    {
        std::this_thread::yield();
    }
    try
    {
        executor->Execute(nullptr, nullptr, nullptr, nullptr);
        // Must not be FAIL, which returns from the test at once: the thread would be destroyed
        // while still joinable, and that ends the whole process through std::terminate. This way
        // control goes on to the join.
        ADD_FAILURE() << "a cancelled statement is not submitted";
    }
    catch (const ErrorException& e)
    {
        // HY008 is the ODBC state for a cancelled operation, so this tells the cancel apart from
        // any other failure of Execute.
        EXPECT_STREQ("HY008", Orvex::Support::SQLState(e.GetStateKey()).c_str());
    }
    canceller.join();
    EXPECT_TRUE(Sent("projects/p/queries").empty()) << "nothing was sent for the cancelled statement";
}

TEST_F(QueryStandIn, TransactionsRunInOneSession)
{
    m_settings->m_enableSession = true;
    // The client and the test share m_connection: BeginTransaction stores the session ID there,
    // and CommitTransaction takes it from there for its own request.
    V2::VTransactionClient transactions(nullptr, *m_settings, *m_connection, m_manager);
    transactions.BeginTransaction();
    EXPECT_FALSE(m_connection->m_sessionId.empty()) << "the first answer opens the session";
    transactions.CommitTransaction();
    const std::vector<JournalRequest> sent = Sent("projects/p/jobs");
    ASSERT_EQ(2u, sent.size());
    EXPECT_NE(std::string::npos, sent[0].m_body.find("\"query\":\"begin transaction;\""));
    EXPECT_NE(std::string::npos, sent[0].m_body.find("\"createSession\":true"));
    // The first request asks for a session and cannot name one yet. The second does the opposite:
    // it creates none and sends the stored ID as a connection property.
    EXPECT_EQ(std::string::npos, sent[0].m_body.find("session_id"));
    EXPECT_NE(std::string::npos, sent[1].m_body.find("\"query\":\"commit transaction;\""));
    EXPECT_NE(std::string::npos, sent[1].m_body.find("\"createSession\":false"));
    EXPECT_NE(std::string::npos,
              sent[1].m_body.find("{\"key\":\"session_id\",\"value\":\"" + m_connection->m_sessionId + "\"}"));
}

TEST_F(QueryStandIn, SchemaOnlyModeAnswersWithTheSchemaText)
{
    m_settings->m_schemaMode = VSchemaMode(SCHEMA_ONLY);
    try
    {
        // The refusal happens during construction, before anything is executed, and is recognised
        // by its message key.
        V1::VSchemaOnlyQueryExecutor refused(nullptr, "INSERT INTO ds1.people VALUES (9, 'x', 1)", *m_settings,
                                             *m_connection, m_manager, nullptr, true);
        FAIL() << "schema-only mode serves plain queries only";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("VInvalidSchemaOnlyQuery", e.GetMessageKeyOrText().GetAsUTF8());
    }
    V1::VSchemaOnlyQueryExecutor executor(nullptr, "SELECT id, name FROM ds1.people", *m_settings, *m_connection,
                                          m_manager, nullptr, true);
    EXPECT_TRUE(Sent("projects/p/queries").empty());
    executor.Execute(nullptr, nullptr, nullptr, nullptr);
    Orvex::DSI::IResult* result = executor.GetResults()->GetCurrentResult();
    // The statement selects two columns, yet the result has a single one named SCHEMA: it
    // describes the query's columns and does not return their data.
    ASSERT_EQ(1u, result->GetSelectColumns()->GetColumnCount());
    Orvex::Support::orvex_wstring name;
    result->GetSelectColumns()->GetColumn(0)->GetName(name);
    EXPECT_EQ("SCHEMA", name.GetAsUTF8());
}

// Affected-row counts of 2^31 and more keep their value on every road the count takes: the
// jobs.query answer, the jobless answer, the poll answer of an inserted job and a script's child
// jobs listed with jobs.list.
TEST_F(QueryStandIn, RowCountsKeepTheirSixtyFourBitsOnEveryRoad)
{
    // Ends in an equals sign so that the decimal digits of the wanted count can be appended, as in
    // "dml_rows=5000000000". The condition itself matches one row at most, so a large count can
    // only come from the marker.
    const char* const UPDATE = "UPDATE ds1.people SET score = score WHERE id = 1 -- standin:dml_rows=";
    // Each value breaks under a different narrowing. 2147483648 is 2^31, one above the signed
    // 32-bit maximum. 4294967297 is 2^32 + 1 and would be cut to 1, a believable count for this
    // statement. 5000000000 would become 705032704. 9223372036854775807 is 2^63 - 1, the signed
    // 64-bit maximum, which a double cannot hold exactly.
    for (const std::uint64_t rows : {2147483648ull, 4294967297ull, 5000000000ull, 9223372036854775807ull})
    {
        SCOPED_TRACE(rows);
        const std::string marker = std::to_string(rows);
        for (const char* road : {"jobs.query", "jobless", "inserted job"})
        {
            SCOPED_TRACE(road);
            m_settings->m_jobCreationMode = VJobCreationModeType(
                std::string("jobless") == road ? JOB_CREATION_OPTIONAL : JOB_CREATION_REQUIRED);
            // Setting a key name is what sends the statement through jobs.insert here. The request
            // count at the end of the loop proves the road taken: one request under "jobs" for
            // this case, none for the other two.
            m_settings->m_kmsKeyName = std::string("inserted job") == road ? "projects/p/keys/k" : "";
            const int mark = StandIn::Get().Mark();
            std::unique_ptr<V1::VAbstractQueryExecutor> executor = Standard(UPDATE + marker, true);
            executor->Execute(nullptr, nullptr, nullptr, nullptr);
            std::uint64_t count = 0;
            ASSERT_TRUE(executor->GetResults()->GetCurrentResult()->GetRowCount(count));
            EXPECT_EQ(rows, count);
            EXPECT_EQ(std::string("inserted job") == road ? 1u : 0u,
                      StandIn::Get().Requests(mark, "corvanta", "/corvanta/v2/projects/p/jobs").size());
        }
        // The last road leaves the key name set, so both settings are put back before the script
        // runs.
        m_settings->m_jobCreationMode = VJobCreationModeType(JOB_CREATION_REQUIRED);
        m_settings->m_kmsKeyName.clear();
        // The parentheses are needed: UPDATE is a plain character pointer, and two of those cannot
        // be added. Joining it to the std::string first makes the whole expression a string.
        std::unique_ptr<V1::VAbstractQueryExecutor> script = Standard("SELECT 1 AS a; " + (UPDATE + marker), true);
        script->Execute(nullptr, nullptr, nullptr, nullptr);
        Orvex::DSI::IResults* results = script->GetResults();
        EXPECT_EQ((std::vector<std::string>{"1"}), Column(*results->GetCurrentResult(), 0));
        // The SELECT's rows are the first result, and Next moves on to the UPDATE's row count.
        ASSERT_TRUE(results->Next());
        std::uint64_t count = 0;
        ASSERT_TRUE(results->GetCurrentResult()->GetRowCount(count));
        EXPECT_EQ(rows, count) << "script";
    }
}

// Children of a script that only evaluate an expression (DECLARE, SET) have no result and no
// destination table: the script runs, and its other children give their results in order.
TEST_F(QueryStandIn, ScriptsWithDeclareAndSetGiveTheResultsOfTheirOtherStatements)
{
    const struct
    {
        const char* m_script;
        // Expected entries in walking order: the text of each row, or "count N" for a statement
        // that reports affected rows. In the second case six statements leave three entries, since
        // DECLARE and both SETs add nothing.
        std::vector<std::string> m_results;
    } cases[] = {
        {"DECLARE n INT64 DEFAULT 2; SET n = 3; SELECT 'after' AS a", {"after"}},
        {"SELECT 'first' AS a; DECLARE n INT64; UPDATE ds1.people SET score = score WHERE id <= 2; SET n = 1; "
         "SELECT 'last' AS b; SET n = 2",
         {"first", "count 2", "last"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_script);
        std::unique_ptr<V1::VAbstractQueryExecutor> executor = Standard(c.m_script, true);
        executor->Execute(nullptr, nullptr, nullptr, nullptr);
        Orvex::DSI::IResults* results = executor->GetResults();
        std::vector<std::string> walked;
        // The results start out positioned on the first one, so the body runs before Next is
        // called; a plain while loop on Next would skip it.
        do
        {
            Orvex::DSI::IResult* result = results->GetCurrentResult();
            ASSERT_NE(nullptr, result);
            std::uint64_t count = 0;
            // Asked before reading, because a row count has no rows to walk and goes into the list
            // as text in its place.
            if (Orvex::DSI::ROW_COUNT == result->GetResultType())
            {
                ASSERT_TRUE(result->GetRowCount(count));
                walked.push_back("count " + std::to_string(count));
            }
            else
            {
                const std::vector<std::string> rows = Column(*result, 0);
                walked.insert(walked.end(), rows.begin(), rows.end());
            }
        } while (results->Next());
        EXPECT_EQ(c.m_results, walked);
    }
}

// A jobs.query answer that the statement cannot be read from is an error that says what is
// wrong, not an empty result.
TEST_F(QueryStandIn, MalformedQueryAnswersAreErrors)
{
    // This fragment and the next end in a comma, so "rows" must follow them as the last member for
    // the answer to be valid JSON. The first case leaves this one out, which makes the missing job
    // reference its only difference in kind from a readable answer.
    const std::string ref = R"("jobReference":{"projectId":"p","jobId":"j_malformed","location":"US"},)";
    const std::string schema = R"("schema":{"fields":[{"name":"a","type":"INTEGER"}]},"totalRows":"2",)";
    const struct
    {
        std::string m_answer;
        const char* m_text;
    } cases[] = {
        {R"({"kind":"query","jobComplete":true,)" + schema + R"("rows":[{"f":[{"v":"1"}]}]})",
         "The jobs.query answer holds neither a job reference nor a query ID."},
        {R"({"kind":"query","jobComplete":true,)" + ref + schema + R"("rows":[1,2]})",
         "The result page is malformed: an entry of its \"rows\" is not a row object."},
        {R"({"kind":"query","jobComplete":true,)" + ref + schema + R"("rows":[{"f":[{"v":"1"}]},{"f":7}]})",
         "The result page is malformed: the cells (\"f\") of a row are not an array."},
        {R"({"kind":"query","jobComplete":true,)" + ref + schema + R"("rows":{"f":[]}})",
         "The result page is malformed: its \"rows\" is not an array."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_answer);
        StandIn::Get().AddScenario(R"({"service":"corvanta","method":"POST","path":"/corvanta/v2/projects/p/queries",)"
                                   R"("answers":[{"json":)" + c.m_answer + "}]}");
        std::unique_ptr<V1::VAbstractQueryExecutor> executor = Standard("SELECT 1 AS a", true);
        try
        {
            executor->Execute(nullptr, nullptr, nullptr, nullptr);
            // Reading the rows belongs inside the try block: the test accepts the error from
            // Execute or from the reading, whichever notices the malformed answer.
            Column(*executor->GetResults()->GetCurrentResult(), 0);
            // A non-fatal failure, so that the loop still clears the scenario and goes on to the
            // remaining cases.
            ADD_FAILURE() << "read as a result";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(Orvex::Support::DIAG_GENERAL_ERROR, e.GetStateKey());
            ASSERT_FALSE(e.GetMessageParams().empty());
            EXPECT_EQ(c.m_text, e.GetMessageParams()[0].GetAsUTF8());
        }
        // Each case registers an answer for the same method and path, so the old one is removed
        // before the next is added.
        StandIn::Get().ClearScenarios();
    }
}
