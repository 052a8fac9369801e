#include "DSI/DSIBatchExecutor.h"
#include "DSI/DSIException.h"

#include "../support/LoggingTestSupport.h"
#include "DSIResultsTestSupport.h"
#include "testdatastore/ScriptedBatchStatement.h"
#include "testdatastore/ScriptedResults.h"

#include <gtest/gtest.h>

#include <sql.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using OrvexTest::ExecutorScript;
using OrvexTest::RowCountScript;
using OrvexTest::Thrown;

namespace {

class BatchFixture : public ::testing::Test
{
protected:
    BatchFixture()
    {
        m_statement.m_scripts["ins1"] = RowCountScript(1);
        m_statement.m_scripts["ins0"] = RowCountScript(0);
        m_statement.m_scripts["ins5"] = RowCountScript(5);
        m_statement.m_scripts["unknown"] = RowCountScript(0, false);

        ExecutorScript withParam = RowCountScript(1);
        withParam.m_numParams = 1;
        m_statement.m_scripts["ins ?"] = withParam;

        ExecutorScript select;
        select.m_results = [this](DSIResults& io_results) {
            io_results.AddResult(new OrvexTest::ScriptedResultSet(m_types, {{"a", SQL_INTEGER, DSI_NULLABLE}}, {}));
        };
        m_statement.m_scripts["select"] = select;

        ExecutorScript none;
        none.m_results = [](DSIResults&) {};
        m_statement.m_scripts["none"] = none;

        ExecutorScript two = RowCountScript(1);
        two.m_results = [](DSIResults& io_results) {
            io_results.AddResult(new DSISimpleRowCountResult(1u));
            io_results.AddResult(new DSISimpleRowCountResult(2u));
        };
        m_statement.m_scripts["two"] = two;

        ExecutorScript silentFailure = RowCountScript(0);
        silentFailure.m_status = DSI_PARAMSET_ERROR;
        m_statement.m_scripts["silent"] = silentFailure;

        ExecutorScript posted = RowCountScript(0);
        posted.m_status = DSI_PARAMSET_ERROR;
        posted.m_duringExecute.push_back([](IWarningListener& io_listener) {
            io_listener.PostWarning(DIAG_GENERAL_WARNING, DSI_ERROR, orvex_wstring("Warned"), -1, -1);
            io_listener.PostError(DIAG_GENERAL_ERROR, DSI_ERROR, orvex_wstring("First"), 2, 3);
            io_listener.PostPreformattedError(DIAG_GENERAL_ERROR, 77, orvex_wstring("Second"), -1, -1);
        });
        m_statement.m_scripts["posted"] = posted;

        ExecutorScript throws = RowCountScript(0);
        throws.m_duringExecute.push_back([](IWarningListener&) {
            throw DSIException(DIAG_GENERAL_ERROR, orvex_wstring("Thrown"), {orvex_wstring("p")});
        });
        m_statement.m_scripts["throws"] = throws;
    }

    AutoPtr<IBatchResult> Run(const std::vector<std::string>& in_texts)
    {
        std::vector<orvex_wstring> texts;
        for (const std::string& text : in_texts)
        {
            texts.emplace_back(text);
        }
        return DSIBatchExecutor::ExecuteBatch(m_statement, m_batchListener, texts);
    }

    // Every entry as "count", "?" (no row count) or "errors: key(params) key".
    static std::vector<std::string> Entries(IBatchResult& io_result)
    {
        std::vector<std::string> entries;
        for (IBatchResult::EntryType type = io_result.MoveNext(); IBatchResult::BATCH_END != type;
             type = io_result.MoveNext())
        {
            if (IBatchResult::BATCH_ROWCOUNT == type)
            {
                std::uint64_t count = 0;
                entries.push_back(io_result.GetCurrentRowCount(count) ? std::to_string(count) : "?");
                EXPECT_TRUE(io_result.GetCurrentErrors().empty());
                continue;
            }
            std::string text = "errors:";
            for (const ErrorException& error : io_result.GetCurrentErrors())
            {
                // An assertion failure is kept without its place.
                std::string described = OrvexTest::Describe(error);
                if (0 == described.find("Assertion Failed at "))
                {
                    described.erase(0, described.find(": ") + 2);
                }
                text += " " + described;
            }
            entries.push_back(text);
        }
        EXPECT_EQ(IBatchResult::BATCH_END, io_result.MoveNext());
        return entries;
    }

    OrvexTest::TypeFactory m_types;
    OrvexTest::ScriptedBatchStatement m_statement;
    AutoPtr<IWarningListener> m_batchListener;
};

typedef std::vector<std::string> Strings;

} // namespace

TEST_F(BatchFixture, RowCountsInOrder)
{
    AutoPtr<IBatchResult> result = Run({"ins1", "ins0", "ins5", "unknown"});
    EXPECT_EQ((Strings{"1", "0", "5", "?"}), Entries(*result));
    EXPECT_EQ((Strings{"ins1", "ins0", "ins5", "unknown"}), m_statement.m_prepared);
    EXPECT_EQ(&m_statement.m_ownListener, m_statement.GetWarningListener());
    EXPECT_TRUE(m_statement.m_ownListener.m_posts.empty());
}

TEST_F(BatchFixture, TextsThatDoNotGiveOneRowCountFail)
{
    AutoPtr<IBatchResult> result = Run({"ins ?", "select", "none", "two", "silent", "bad sql"});
    EXPECT_EQ((Strings{"errors: ExecuteBatchParameters", "errors: ExecuteBatchResultSet",
                  "errors: ExecuteBatchNoResults", "errors: ExecuteBatchMultipleResults",
                  "errors: ExecuteBatchUnknownError", "errors: syntax error in bad sql"}),
        Entries(*result));
}

TEST_F(BatchFixture, PostedErrorsBecomeTheEntryAndWarningsPassThrough)
{
    AutoPtr<IBatchResult> result = Run({"posted", "throws", "ins1"});
    ASSERT_EQ(IBatchResult::BATCH_ERRORS, result->MoveNext());
    const std::vector<ErrorException>& errors = result->GetCurrentErrors();
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("First", OrvexTest::Describe(errors[0]));
    EXPECT_EQ(2, errors[0].GetRowNumber());
    EXPECT_EQ(3, errors[0].GetColumnNumber());
    EXPECT_TRUE(errors[1].HasPreformattedMessage());
    EXPECT_EQ("Second", OrvexTest::Describe(errors[1]));

    ASSERT_EQ(IBatchResult::BATCH_ERRORS, result->MoveNext());
    ASSERT_EQ(1u, result->GetCurrentErrors().size());
    EXPECT_EQ("Thrown(p)", OrvexTest::Describe(result->GetCurrentErrors()[0]));
    EXPECT_EQ(DSI_ERROR, result->GetCurrentErrors()[0].GetComponentId());

    ASSERT_EQ(IBatchResult::BATCH_ROWCOUNT, result->MoveNext());
    EXPECT_EQ(IBatchResult::BATCH_END, result->MoveNext());

    // Only the warning reached the statement's own diagnostics.
    EXPECT_EQ((Strings{"WARNING Warned"}), m_statement.m_ownListener.m_posts);
}

TEST_F(BatchFixture, StopOnErrorEndsTheBatchAtTheFirstFailedText)
{
    struct Case
    {
        std::uint32_t m_stopOnError;
        Strings m_entries;
    } cases[] = {
        {0, {"1", "errors: ExecuteBatchResultSet", "5"}},
        {1, {"1", "errors: ExecuteBatchResultSet"}},
        {2, {"1", "errors: ExecuteBatchResultSet", "5"}},
        {3, {"1", "errors: ExecuteBatchResultSet"}},
    };
    for (const Case& c : cases)
    {
        m_statement.m_stopOnError = c.m_stopOnError;
        m_statement.m_prepared.clear();
        AutoPtr<IBatchResult> result = Run({"ins1", "select", "ins5"});
        EXPECT_EQ(c.m_entries, Entries(*result)) << c.m_stopOnError;
        EXPECT_EQ(c.m_entries.size(), m_statement.m_prepared.size()) << c.m_stopOnError;
        EXPECT_EQ(&m_statement.m_ownListener, m_statement.GetWarningListener());
    }
}

TEST_F(BatchFixture, EmptyBatchAndRepeatedBatchesOnOneStatement)
{
    AutoPtr<IBatchResult> empty = Run({});
    EXPECT_EQ(IBatchResult::BATCH_END, empty->MoveNext());
    EXPECT_EQ(IBatchResult::BATCH_END, empty->MoveNext());

    AutoPtr<IBatchResult> first = Run({"ins1"});
    IWarningListener* listener = m_batchListener.Get();
    ASSERT_NE(nullptr, listener);
    AutoPtr<IBatchResult> second = Run({"ins5", "posted"});
    EXPECT_EQ(listener, m_batchListener.Get());
    EXPECT_EQ((Strings{"1"}), Entries(*first));
    EXPECT_EQ((Strings{"5", "errors: First Second"}), Entries(*second));
    EXPECT_EQ(&m_statement.m_ownListener, m_statement.GetWarningListener());
}

TEST_F(BatchFixture, ReadingRulesOfTheBatchResult)
{
    AutoPtr<IBatchResult> result = Run({"select", "ins1"});
    std::uint64_t count = 0;
    EXPECT_EQ("assert: RETURNING == m_addState", Thrown([&] { result->GetCurrentRowCount(count); }));
    EXPECT_EQ("assert: RETURNING == m_addState", Thrown([&] { result->GetCurrentErrors(); }));
    ASSERT_EQ(IBatchResult::BATCH_ERRORS, result->MoveNext());
    EXPECT_EQ("assert: UNKNOWN_ROWCOUNT == m_resultItr->first", Thrown([&] { result->GetCurrentRowCount(count); }));
    ASSERT_EQ(IBatchResult::BATCH_ROWCOUNT, result->MoveNext());
    EXPECT_TRUE(result->GetCurrentErrors().empty());
    EXPECT_EQ(IBatchResult::BATCH_END, result->MoveNext());
    EXPECT_EQ("assert: RETURNING == m_addState", Thrown([&] { result->GetCurrentRowCount(count); }));
}

TEST_F(BatchFixture, EachTextRunsDirectlyAndItsObjectsGoInOrder)
{
    ExecutorScript streaming = RowCountScript(4);
    streaming.m_mode = IQueryExecutor::PUSHED_PARAM_STREAMING;
    m_statement.m_scripts["stream"] = streaming;
    ExecutorScript wantsMore = streaming;
    wantsMore.m_moreParamsRequested = true;
    m_statement.m_scripts["stream more"] = wantsMore;

    AutoPtr<IBatchResult> result = Run({"ins1", "stream", "stream more", "throws"});
    EXPECT_EQ((Strings{"1", "4",
                  "errors: A query without parameters may not return true from "
                  "IQueryExecutor::GetNextPushedParamRequested()",
                  "errors: Thrown(p)"}),
        Entries(*result));
    EXPECT_EQ((Strings{"finalize", "execute", "~executor", "~engine",
                  "execute", "next-pushed", "finalize", "~executor", "~engine",
                  "execute", "next-pushed", "~executor", "~engine",
                  "finalize", "execute", "~executor", "~engine"}),
        *m_statement.m_events);
    for (const std::string& text : m_statement.m_prepared)
    {
        EXPECT_EQ(std::string::npos, text.find("not direct")) << text;
    }
}

TEST_F(BatchFixture, NativeTranslationAndQueryLogging)
{
    m_statement.m_scripts["NATIVE ins1"] = RowCountScript(1);
    LoggingTest::RecordingLogger log(LOG_DEBUG);
    m_statement.m_log = &log;

    m_statement.m_logQueryAtPrepare = 4;
    AutoPtr<IBatchResult> plain = Run({"ins1"});
    EXPECT_EQ((Strings{"ins1"}), m_statement.m_prepared);
    EXPECT_EQ((Strings{"LogInfo Orvex::DSI::IStatement::ExecuteBatch Executing query: ins1",
                  "LogDebug Orvex::DSI::IStatement::ExecuteBatch Result for statement 0 is KNOWN_ROWCOUNT(1)"}),
        log.m_records);

    log.m_records.clear();
    m_statement.m_prepared.clear();
    m_statement.m_nativeSqlBeforePrepare = 1;
    m_statement.m_logQueryAtPrepare = 3;
    AutoPtr<IBatchResult> native = Run({"ins1"});
    EXPECT_EQ((Strings{"1"}), Entries(*native));
    EXPECT_EQ((Strings{"NATIVE ins1"}), m_statement.m_prepared);
    EXPECT_EQ((Strings{"LogWarning Orvex::DSI::IStatement::ExecuteBatch Query before IConnection::ToNativeSql: ins1",
                  "LogWarning Orvex::DSI::IStatement::ExecuteBatch Executing query: NATIVE ins1",
                  "LogDebug Orvex::DSI::IStatement::ExecuteBatch Result for statement 0 is KNOWN_ROWCOUNT(1)"}),
        log.m_records);

    log.m_records.clear();
    m_statement.m_nativeSqlBeforePrepare = 0;
    m_statement.m_logQueryAtPrepare = 4;
    log.m_throwOnMessage = true;
    AutoPtr<IBatchResult> quiet = Run({"ins1", "select"});
    EXPECT_EQ((Strings{"1", "errors: ExecuteBatchResultSet"}), Entries(*quiet));
}

TEST_F(BatchFixture, FailureOutsideATextEndsTheBatchWithTheListenerDetached)
{
    m_statement.m_nativeSqlBeforePrepare = 1;
    m_statement.m_nativeFails = true;
    // A foreign exception passes through unchanged.
    EXPECT_THROW(Run({"ins1"}), std::runtime_error);
    EXPECT_EQ(&m_statement.m_ownListener, m_statement.GetWarningListener());

    // Outside a batch the intercepting listener forwards everything to the statement's listener.
    m_batchListener->PostError(DIAG_GENERAL_ERROR, DSI_ERROR, orvex_wstring("Late"), -1, -1);
    EXPECT_EQ((Strings{"ERROR Late"}), m_statement.m_ownListener.m_posts);
    EXPECT_EQ("en-US", m_batchListener->GetLocale());
}

TEST_F(BatchFixture, LocaleMayNotChangeDuringABatch)
{
    m_statement.m_ownListener.m_locale = "de-DE";
    ExecutorScript relocating = RowCountScript(1);
    relocating.m_duringExecute.push_back([](IWarningListener& io_listener) {
        io_listener.SetLocale(io_listener.GetLocale());
        io_listener.SetLocale("fr-FR");
    });
    m_statement.m_scripts["relocate"] = relocating;
    AutoPtr<IBatchResult> result = Run({"relocate"});
    EXPECT_EQ((Strings{"errors: Attempting to change statement WarningListener locale from \"de-DE\" to \"fr-FR\" "
                       "during IStatement::ExecuteBatch()."}),
        Entries(*result));
    EXPECT_EQ("de-DE", m_statement.m_ownListener.m_locale);
}

TEST_F(BatchFixture, StatementWithoutListenerIsRefused)
{
    m_statement.m_listener = nullptr;
    EXPECT_EQ("assert: current", Thrown([&] { Run({"ins1"}); }));
    EXPECT_EQ(nullptr, m_statement.GetWarningListener());
}
