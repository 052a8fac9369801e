// The query executors and results with a recording query client in place of the service: statement
// classification, the client choice, parameter values, script results and the cancel check.
#include "Source/Core/VantuConnectionContext.h"
#include "Source/Core/VantuSettings.h"
#include "DSI/DSIColumnMetadata.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "Source/DataEngine/QueryEngine/V1/QueryExecutors/VStandardQueryExecutor.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VPlaceholderResult.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VResultSet.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VResults.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VSchemaOnlyResultSet.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VJobsInsertClient.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VJobsQueryClient.h"
#include "Support/ErrorException.h"
#include "Support/SafeRegex.h"
#include "Support/orvex_wstring.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Source/Utils/VRegexUtils.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobResponse.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <sstream>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine;
using Orvex::DriverSupport::PushedParamValue;
using Orvex::Support::ErrorException;

namespace {

// Answers every call from the context alone and counts the calls.
class RecordingClient : public V2::IQueryClient
{
public:
    void CancelQuery(VantuExecutionContext& io_context) const override
    {
        io_context.m_isCancelled = true;
        ++m_cancels;
    }
    // Counts the call and answers with a null response, so a test can tell that a dry run was sent
    // but gets no metadata from it.
    std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteDryRun(VantuExecutionContext&) const override
    {
        ++m_dryRuns;
        return nullptr;
    }
    // The call number drives the behaviour. It is raised before the failure check, so a call that
    // throws still counts, and m_failAt = 2 lets the first call through and fails the second. The
    // default 0 matches no call, since the count is at least 1 by then. On success the same number
    // becomes the current job's row count, which lets a test tell one execution's result from the
    // next.
    std::shared_ptr<CorvantaApi::V3::VJobResponse> ExecuteQuery(VantuExecutionContext& io_context) const override
    {
        ++m_queries;
        if (m_failAt == m_queries)
        {
            throw ErrorException(Orvex::Support::DIAG_GENERAL_ERROR, 100, Orvex::Support::orvex_wstring("VQueryExecFail"));
        }
        // Only the first bound parameter is recorded, as "null" when there is none or it has no
        // value. The emptiness test comes first so that element 0 is not read from an empty list.
        m_sentValues.push_back(io_context.m_parameters.empty() || !io_context.m_parameters[0].value
                                   ? std::string("null")
                                   : *io_context.m_parameters[0].value);
        io_context.m_currentJob->m_rowCount = static_cast<std::int32_t>(m_queries);
        return nullptr;
    }
    std::shared_ptr<CorvantaApi::V3::VJobResponse> FinalizeExecute(
        VantuExecutionContext& io_context,
        std::shared_ptr<CorvantaApi::V3::VJobResponse> in_response) const override
    {
        // The id is recorded before the decision to throw, so a finalize that fails also appears
        // in m_finalized. Otherwise the response goes back unchanged, null included.
        m_finalized.push_back(io_context.m_currentJob->m_jobId);
        if (io_context.m_currentJob->m_jobId == m_failFinalizeOf)
        {
            throw ErrorException(Orvex::Support::DIAG_GENERAL_ERROR, 100, Orvex::Support::orvex_wstring("VQueryExecFail"));
        }
        return in_response;
    }
    void InitializeMetadata(VantuExecutionContext&, const VJsonDocument&) const override {}

    // The interface's methods are const, so what they record has to be mutable. m_failAt and
    // m_failFinalizeOf are set by a test beforehand and only read during the calls, so they need
    // no mutable.
    mutable int m_cancels = 0;
    mutable int m_dryRuns = 0;
    mutable int m_queries = 0;
    int m_failAt = 0;
    std::string m_failFinalizeOf;
    mutable std::vector<std::string> m_sentValues;
    mutable std::vector<std::string> m_finalized;
};

// A standard executor prepared for direct execution, so that its constructor sends nothing.
class TestExecutor : public V1::VStandardQueryExecutor
{
public:
    TestExecutor(const std::string& in_sql, const VantuSettings& in_settings, VantuConnectionContext& io_connection) :
        V1::VStandardQueryExecutor(nullptr, in_sql, in_settings, io_connection, nullptr, nullptr, true)
    {
    }
    // The client goes to two places: the executor submits through m_queryClient, while the results
    // need it to finalize a script's child when Next moves to it. Both must be the same object, or
    // the counts and the finalized ids a test reads would be split between two clients. Call it
    // before the first Execute.
    void UseClient(std::shared_ptr<RecordingClient> in_client)
    {
        m_queryClient = in_client;
        m_results.SetQueryClient(in_client);
    }
    using V1::VStandardQueryExecutor::ManageResultsAndAdd;
    // The state a prepare leaves: the job's columns, shown by a placeholder result.
    void PrepareColumns(const std::vector<const char*>& in_names)
    {
        Orvex::DSI::DSIResultSetColumns& columns = *m_context.m_job.m_columns;
        for (const char* name : in_names)
        {
            Orvex::Support::AutoPtr<Orvex::DSI::DSIColumnMetadata> metadata(new Orvex::DSI::DSIColumnMetadata());
            metadata->m_name = Orvex::Support::orvex_wstring(name);
            // Tests compare these columns by name only, so each gets the same type, SQL_BIGINT.
            // The metadata is moved into the column and must not be used after this statement.
            columns.AddColumn(Orvex::Support::AutoPtr<Orvex::DSI::IColumn>(new Orvex::DSI::DSIResultSetColumn(
                VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(SQL_BIGINT), std::move(metadata))));
        }
        // The placeholder receives the address of the job's own columns, the same object that was
        // filled in the loop above.
        m_results.AddResult(new V1::VPlaceholderResult(&columns));
    }
};

std::vector<std::string> ColumnNames(Orvex::DSI::IColumns* in_columns)
{
    std::vector<std::string> names;
    // The pointer is tested before the count is asked for, so null columns give an empty list and
    // not a crash.
    for (std::uint16_t i = 0; in_columns && i < in_columns->GetColumnCount(); ++i)
    {
        Orvex::Support::orvex_wstring name;
        in_columns->GetColumn(i)->GetName(name);
        names.push_back(name.GetAsUTF8());
    }
    return names;
}

// GoogleTest creates a new fixture object for each test, so what a test changes in m_settings ends
// with that test.
class QueryExecutor : public ::testing::Test
{
protected:
    // The connection context is given the address of a field inside m_settings. m_settings
    // therefore has to stay declared before m_connection: members are constructed in declaration
    // order and destroyed in reverse, which keeps the field alive for as long as the connection
    // exists.
    QueryExecutor() : m_connection(&m_settings.m_enableSession)
    {
        m_settings.m_catalog = "p";
        m_settings.m_sqlDialect = 1;
    }

    // Returns a pushed value holding its own copy of the bytes, so the caller's variable may go
    // away afterwards. A null pointer means SQL NULL and leaves the buffer unallocated, while a
    // non-null pointer with length 0 is an empty value and not NULL. No terminator is added: "a'b"
    // passed with length 3 is exactly three bytes.
    std::unique_ptr<PushedParamValue> Value(std::int16_t in_sqlType, const void* in_bytes, std::uint32_t in_length)
    {
        std::unique_ptr<PushedParamValue> value(new PushedParamValue(in_sqlType, nullptr == in_bytes));
        if (in_bytes)
        {
            value->m_buffer = Orvex::Support::AutoArrayPtr<unsigned char>(in_length);
            std::memcpy(value->m_buffer.Get(), in_bytes, in_length);
            value->m_bufferSize = in_length;
            value->m_length = in_length;
        }
        return value;
    }

    // Narrow texts are read as UTF-8 from here on.
    static void ReadTextsAsUtf8()
    {
        // The assignment follows the initializer so that UTF-8 has the last word. The encoding is
        // static and outlives the test; ProcessStateGuard calls ResetProcessEncodings before the
        // next test starts.
        Orvex::Support::orvex_wstring::InitializeAppCharEncoding();
        Orvex::Support::orvex_wstring::s_appCharEncoding = Orvex::Support::ENC_UTF8;
    }

    VantuSettings m_settings;
    VantuConnectionContext m_connection;
};

// The three classes' patterns compiled once and searched over the whole text, as the executors
// searched them before they read the text themselves.
class PatternOracle
{
public:
    PatternOracle() :
        m_script(Compile(&VRegexUtils::BuildScriptRegex)),
        m_dml(Compile(&VRegexUtils::BuildDmlRegex)),
        m_ddl(Compile(&VRegexUtils::BuildDdlRegex))
    {
    }
    bool Script(const std::string& in_text) const { return Found(m_script, in_text); }
    bool Dml(const std::string& in_text) const { return Found(m_dml, in_text); }
    bool Ddl(const std::string& in_text) const { return Found(m_ddl, in_text); }

private:
    // The pattern text comes from the same VRegexUtils builders that the per-text oracle uses. The
    // second argument also equals the last one given to RegexMatch there; keep the two equal, so
    // that both oracles apply a pattern in the same way.
    static Orvex::Support::SafeRegex Compile(void (*in_build)(std::stringstream&))
    {
        std::stringstream pattern;
        in_build(pattern);
        return Orvex::Support::SafeRegex(Orvex::Support::orvex_wstring(pattern.str()), 2);
    }
    static bool Found(const Orvex::Support::SafeRegex& in_pattern, const std::string& in_text)
    {
        const Orvex::Support::orvex_wstring text(in_text);
        // SetText changes the regex, so each search works on a copy: the compiled pattern stays
        // unchanged and these methods can be const. text is declared before the copy and so
        // outlives it.
        Orvex::Support::SafeRegex regex(in_pattern);
        regex.SetText(text);
        return regex.Find(0);
    }

    Orvex::Support::SafeRegex m_script;
    Orvex::Support::SafeRegex m_dml;
    Orvex::Support::SafeRegex m_ddl;
};

// A short text of fragments the patterns treat specially: separators, comment marks, spaces of
// both kinds, line terminators that end a comment and those that do not, and keywords (whole,
// cut short or run on) in random letter case, with the letters that fold to s and k.
std::string GeneratedStatement(std::mt19937& io_random)
{
    // The semicolon is listed twice, so it is drawn twice as often as any other fragment. The
    // script answer depends on what follows a semicolon, and a text without one tests little of
    // that.
    static const char* const s_fragments[] = { ";", ";", " ", "\n", "\r", "\r\n", "\t", "\v", "/*", "*/", "/",
        "*", "--", "-", "#", "x", "'", "(", "\xC2\xA0", "\xC2\x85", "\xE2\x80\xA8", "\xE3\x80\x80", "\xE2\x80\x8B" };
    // Two entries are several words long because drawing "create", "temp" and "function" one after
    // another, in the right order, would be rare. The last three are keywords cut short, which
    // must not count as whole ones.
    static const char* const s_words[] = { "select", "with", "set", "settings", "if", "create", "temp", "temporary",
        "function", "create temp function", "create temporary function f() as (1);", "insert", "update", "drop",
        "alter", "begin", "break", "declare", "truncate", "merge", "rollback", "selec", "creat", "func" };
    std::string text;
    // Gives 0 to 11 pieces, so empty texts occur too. About two pieces in three are fragments and
    // the rest are words.
    const std::uint32_t count = io_random() % 12;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (0 != io_random() % 3)
        {
            text += s_fragments[io_random() % (sizeof(s_fragments) / sizeof(s_fragments[0]))];
            continue;
        }
        for (const char* letter = s_words[io_random() % (sizeof(s_words) / sizeof(s_words[0]))]; *letter; ++letter)
        {
            // One draw settles each letter: 0 to 3 writes it in upper case and 4 to 7 leaves it as
            // listed. For s and k a 0 writes the multi-byte letter that folds to it instead, so
            // that happens about one time in eight. The cast to unsigned char is needed because
            // toupper is undefined for negative values. Spaces and brackets inside a word entry
            // pass through unchanged.
            const std::uint32_t draw = io_random() % 8;
            if (('s' == *letter) && (0 == draw))
            {
                text += "\xC5\xBF";
            }
            else if (('k' == *letter) && (0 == draw))
            {
                text += "\xE2\x84\xAA";
            }
            else
            {
                text += (draw < 4) ? static_cast<char>(std::toupper(static_cast<unsigned char>(*letter))) : *letter;
            }
        }
    }
    return text;
}

// The text with every byte outside printable ASCII written as \xNN, for failure messages.
std::string Visible(const std::string& in_text)
{
    std::string out;
    for (const char c : in_text)
    {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and the
        // shift below would give a wrong index. The backslash is escaped as well, so an escape in
        // the output cannot be mistaken for text that was there. A line feed, 0x0A, becomes \x0A:
        // the upper four bits give 0, the lower four give A.
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte < 0x20) || (byte >= 0x7F) || ('\\' == c))
        {
            static const char* const s_digits = "0123456789ABCDEF";
            out += "\\x";
            out += s_digits[byte >> 4];
            out += s_digits[byte & 0xF];
        }
        else
        {
            out += c;
        }
    }
    return out;
}

} // namespace

TEST_F(QueryExecutor, ClassifiesTheTrimmedStatement)
{
    struct Case
    {
        const char* m_sql;
        bool m_script, m_dml, m_ddl, m_parameterized;
    };
    // The job's flags are narrower than the Has...Statements answers. The last text starts with
    // INSERT, yet its job is a script and not DML, while the long-text test below expects both the
    // script and the DML answer to be true for one text. When a text is a script, the other two
    // flags stay false here.
    const Case cases[] = {
        { "SELECT * FROM t", false, false, false, false },
        { " \n\tupdate t set a = 1", false, true, false, false },
        { "CREATE TABLE t (a INT64)", false, false, true, false },
        { "SELECT 1; SELECT 2", true, false, false, false },
        { "INSERT INTO t VALUES (1); UPDATE t SET a = 2", true, false, false, false },
    };
    for (const Case& c : cases)
    {
        TestExecutor executor(c.m_sql, m_settings, m_connection);
        const Job& job = executor.GetContext().m_job;
        EXPECT_EQ(c.m_script, job.m_isScript) << c.m_sql;
        EXPECT_EQ(c.m_dml, job.m_isDml) << c.m_sql;
        EXPECT_EQ(c.m_ddl, job.m_isDdl) << c.m_sql;
        // A row count is expected exactly when one of the three classes applies, so of these texts
        // only the plain SELECT has none.
        EXPECT_EQ(c.m_script || c.m_dml || c.m_ddl, job.m_hasRowCountResult) << c.m_sql;
        EXPECT_EQ(c.m_parameterized, executor.GetContext().m_isParameterized) << c.m_sql;
        EXPECT_TRUE(executor.GetContext().m_isDryRun) << "every request before the first execution is a dry run";
        // The 'x' stands in for an empty query, so a first character is looked at only where there
        // is one. The update text with leading white space is the case that needs trimming.
        EXPECT_NE(' ', executor.GetContext().m_query.empty() ? 'x' : executor.GetContext().m_query[0]);
    }
    // A question mark counts wherever it stands, also inside a literal. (A parameterized text is
    // dry-run at prepare time, so the marker test is asked directly here.)
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    EXPECT_FALSE(executor.GetContext().m_isParameterized);
    EXPECT_TRUE(executor.IsParameterizedQueryCandidate("SELECT '?' FROM t"));
    EXPECT_TRUE(executor.IsParameterizedQueryCandidate("DELETE FROM t WHERE id = ?"));
    EXPECT_FALSE(executor.IsParameterizedQueryCandidate("SELECT 1"));
    EXPECT_FALSE(executor.IsParameterizedQueryCandidate(""));
}

TEST_F(QueryExecutor, ClassesAnswerAsTheirPatternsCompiledForTheText)
{
    // Each class against its pattern built and compiled for this text alone; texts that match and
    // texts that do not alternate, so no answer can come from the text before.
    const char* const texts[] = {
        "SELECT 1",
        "sElEcT 1; sElEcT 2",
        "/* a */ -- b\n  INSERT INTO t VALUES (1)",
        "# note\nDelete FROM t WHERE a = 1",
        "merge t USING s ON FALSE WHEN NOT MATCHED THEN INSERT ROW",
        "CREATE TEMP FUNCTION f(x INT64) AS (x); SELECT f(1)",
        "create or replace table t (a INT64)",
        "DROP TABLE t",
        "DECLARE x INT64 DEFAULT 1; SET x = 2",
        "BEGIN SELECT 1; END",
        "WITH a AS (SELECT 1) SELECT * FROM a",
        "truncate table t",
        "",
        "   \n\t  ",
        "SELECT 'update t set a = 1'",
        "ALTER TABLE t ADD COLUMN b STRING",
    };
    using Build = void (*)(std::stringstream&);
    // Builds the expected answer from nothing but the text and the builder, so it carries no state
    // between calls. start and length are required outputs of RegexMatch and are not looked at.
    const auto oracle = [](const std::string& in_text, Build in_build) {
        std::stringstream pattern;
        in_build(pattern);
        int start = 0;
        int length = 0;
        return Orvex::Support::orvex_wstring(in_text).RegexMatch(
            Orvex::Support::orvex_wstring(pattern.str()), start, length, 2);
    };
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    // The second round asks about each text again after all the others have been seen, so an
    // answer that depends on earlier calls shows up as a mismatch.
    for (int round = 0; round < 2; ++round)
    {
        for (const char* text : texts)
        {
            EXPECT_EQ(oracle(text, &VRegexUtils::BuildScriptRegex), executor.HasScriptStatements(text)) << text;
            EXPECT_EQ(oracle(text, &VRegexUtils::BuildDmlRegex), executor.HasDMLStatements(text)) << text;
            EXPECT_EQ(oracle(text, &VRegexUtils::BuildDdlRegex), executor.HasDDLStatements(text)) << text;
        }
    }
    // Agreement with the oracle would also hold if both sides answered false to everything. These
    // three require a true from each class.
    EXPECT_TRUE(executor.HasScriptStatements("sElEcT 1; sElEcT 2"));
    EXPECT_TRUE(executor.HasDMLStatements("# note\nDelete FROM t WHERE a = 1"));
    EXPECT_TRUE(executor.HasDDLStatements("create or replace table t (a INT64)"));
}

// Whether the executor puts the text in the classes its patterns give (each mismatch is also a
// failure); counts the patterns' script, DML and DDL answers in io_found.
bool SameClasses(const PatternOracle& in_oracle, TestExecutor& in_executor, const std::string& in_text,
                 int (&io_found)[3])
{
    const bool script = in_oracle.Script(in_text);
    const bool dml = in_oracle.Dml(in_text);
    const bool ddl = in_oracle.Ddl(in_text);
    // The comparison stops at the first class that differs. The message therefore gives the
    // patterns' three answers and the text, and leaves out what the executor said.
    const bool same = (script == in_executor.HasScriptStatements(in_text)) &&
                      (dml == in_executor.HasDMLStatements(in_text)) && (ddl == in_executor.HasDDLStatements(in_text));
    EXPECT_TRUE(same) << "script " << script << ", DML " << dml << ", DDL " << ddl << ": " << Visible(in_text);
    // Each bool adds 0 or 1. The patterns' answers are counted, not the executor's, so the minimum
    // counts in the callers measure how good the texts are and do not depend on the code being
    // tested.
    io_found[0] += script;
    io_found[1] += dml;
    io_found[2] += ddl;
    return same;
}

TEST_F(QueryExecutor, ClassesAnswerAsTheirPatternsOnTrickyTexts)
{
    // No expected classes are written down, because the patterns supply them, so a text can be
    // added on its own. Literals are split after some escapes, as in "\x85" "delete", because a
    // hex escape takes in each hex digit that follows and would swallow the d and the e.
    const char* const texts[] = {
        // Comments before the keyword, between the definitions and after the semicolon.
        "/**/SELECT 1; /* a */ -- b\r\n# c\rupdate t SET a = 1",
        "/* a */ /* b ; */ DROP TABLE t",
        "/*/ INSERT */ INSERT INTO t VALUES (1)",
        "/*/ INSERT INTO t VALUES (1)",
        "/* a */*/ INSERT INTO t VALUES (1)",
        "SELECT 1;/* a */*/ SELECT 2",
        "SELECT 1; /* never closed SELECT 2",
        "SELECT 1; /* never closed; SELECT 2",
        "SELECT 1; -- no line break SELECT 2",
        "SELECT 1; -- no line break\vSELECT 2",
        "SELECT 1; -- comment\fSELECT 2",
        "SELECT 1; # comment\r\n\r\n  SELECT 2",
        "SELECT 1; #\nSELECT 2",
        "SELECT 1; ---\nSELECT 2",
        "SELECT 1; - -\nSELECT 2",
        "--",
        "-- a\n",
        "#",
        "-- a\rdelete from t",
        "-- a\xC2\x85" "delete from t",
        "-- a\xE2\x80\xA8" "delete from t",
        "/* a */\xE2\x80\xA9" "delete from t",
        // After a semicolon a "--" or "#" comment runs over the other line terminators.
        "-- a\vb\nDELETE FROM t",
        "SELECT 1; -- a\vb\nSELECT 2",
        "SELECT 1; # a\xE2\x80\xA8" "b\rSELECT 2",
        "SELECT 1; # a\xC2\x85" "b SELECT 2",
        "CREATE TEMP FUNCTION f() AS (1); -- a\xE2\x80\xA8" "b\nDELETE FROM t",
        "CREATE TEMP -- a\vb\nFUNCTION f() AS (1); DELETE FROM t",
        "CREATE -- a\nTEMP FUNCTION f() AS (1); DELETE FROM t",
        // Temporary functions, with and without a statement after them.
        "CREATE TEMP FUNCTION f() AS (1);",
        "CREATE TEMP FUNCTION f() AS (1)",
        "CREATE TEMP FUNCTION f() AS (1); CREATE TEMP FUNCTION g() AS (2)",
        "CREATE TEMP FUNCTION f() AS (1); CREATE TEMP FUNCTION g() AS (2); SET x = 1",
        "CREATE TEMP FUNCTION f() AS (1); /* c */ CREATE TEMPORARY FUNCTION g() AS (2); -- d\nDROP TABLE t",
        "create temporaryfunction f() as (1);merge t",
        "CREATETEMPFUNCTION;INSERT",
        "CREATE TEMPORAR FUNCTION f() AS (1); INSERT INTO t VALUES (1)",
        "CREATE TEMP /* c */ FUNCTION f() AS (1); DELETE FROM t",
        "CREATE TEMP FUNCTION f() AS (1); SELECT 1; INSERT INTO t VALUES (1)",
        "CREATE TEMP FUNCTION f() AS ('a;b'); SELECT 1",
        "CREATE TEMP FUNCTION f() AS (1); CREATE TEMP FUNCTIO g() AS (2); SELECT 1",
        "CREATE TABLE t (a INT64); CREATE TEMP FUNCTION f() AS (1)",
        // Keywords inside literals after a semicolon, in mixed case, as prefixes of longer words.
        "SELECT 'a; wItH b' FROM t",
        "SELECT 'a;' || ';Insert' FROM t",
        "SELECT \"x;\"\"SeT\"",
        "SETTINGS",
        "Iffy",
        "SELECTED; INSERTED",
        "SELECT 1; selectivity",
        "SELECT 1; (SELECT 2)",
        "SELECT 1; x SELECT 2",
        "SELECT 1;;SELECT 2",
        "SELECT 1;;",
        ";SELECT 1",
        ";",
        "",
        // Spaces beyond ASCII, and letters that fold to ASCII ones.
        "\xC2\xA0\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80UPDATE t SET a = 1",
        "SELECT 1;\xC2\x85\xE2\x80\xA8\xE2\x80\xA9SELECT 2",
        "\xE2\x80\x8BUPDATE t SET a = 1",
        "SELECT 1;\xEF\xBB\xBFSELECT 2",
        "\xC5\xBF" "et x = 1",
        "brea\xE2\x84\xAA",
        "\xC4\xB0" "F a THEN SELECT 1; END IF",
        "\xC4\xB1" "F a THEN SELECT 1; END IF",
        "SELECT 1; \xF0\x9F\x98\x80 SELECT 2",
    };
    // This has to come before any text is converted. The oracle turns its patterns and each
    // searched text into orvex_wstring, and the escaped bytes in the table form the intended
    // characters only when they are read as UTF-8.
    ReadTextsAsUtf8();
    const PatternOracle oracle;
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    int found[3] = { 0, 0, 0 };
    for (const char* text : texts)
    {
        SameClasses(oracle, executor, text, found);
    }
    // The table holds texts of every class.
    EXPECT_LE(5, found[0]);
    EXPECT_LE(5, found[1]);
    EXPECT_LE(5, found[2]);
}

TEST_F(QueryExecutor, ClassesAnswerAsTheirPatternsOnGeneratedTexts)
{
    ReadTextsAsUtf8();
    const PatternOracle oracle;
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    // The standard fixes the sequence std::mt19937 yields for a seed, and GeneratedStatement
    // reduces it with % and not with a library distribution, whose results may differ between
    // libraries. A failure therefore comes back with the same text on each run.
    std::mt19937 random(20240611u);
    int found[3] = { 0, 0, 0 };
    int mismatches = 0;
    // Ten mismatches end the loop, since each has already reported its text and a broken rule
    // could otherwise print thousands. An early stop can also leave the class counts below their
    // minimums, so look at the mismatches first.
    for (int i = 0; (i < 20000) && (mismatches < 10); ++i)
    {
        mismatches += SameClasses(oracle, executor, GeneratedStatement(random), found) ? 0 : 1;
    }
    // The texts reach every class often.
    EXPECT_LT(500, found[0]);
    EXPECT_LT(500, found[1]);
    EXPECT_LT(500, found[2]);
}

TEST_F(QueryExecutor, LongTextsAreClassifiedAsTheirShortForms)
{
    // Each text is built at two sizes: the pattern answers for the short one, the executor for the
    // long one, of megabytes.
    struct Case
    {
        // Builds the text for a repeat count n. The flags beside it are required of the pattern at
        // n = 3 and of the executor at n = 1000000, so a new builder must give the same classes at
        // both sizes.
        std::function<std::string(std::size_t)> m_build;
        bool m_script, m_dml, m_ddl;
    };
    // The builders capture this lambda by reference, so it must be declared before them and stay
    // alive while they are called. The full size is reserved first, which spares a million appends
    // from reallocating again and again.
    const auto repeat = [](const std::string& in_part, std::size_t in_count) {
        std::string out;
        out.reserve(in_part.size() * in_count);
        for (std::size_t i = 0; i < in_count; ++i)
        {
            out += in_part;
        }
        return out;
    };
    const Case cases[] = {
        { [&](std::size_t n) { return "SELECT '" + std::string(8 * n, 'x') + "' AS v"; }, false, false, false },
        { [&](std::size_t n) { return "SELECT '" + repeat("x;", n) + "'"; }, false, false, false },
        { [&](std::size_t n) { return "SELECT '" + repeat("x;", n) + "'; update t set a = 1"; }, true, false, false },
        { [&](std::size_t n) { return "INSERT INTO t VALUES " + repeat("(1, 'a; drop'), ", n) + "(2, 'c')"; }, true,
            true, false },
        { [&](std::size_t n) { return "INSERT INTO t VALUES " + repeat("(1, 'ab'), ", n) + "(2, 'c')"; }, false,
            true, false },
        // Runs from many semicolons that meet after one comment, then a keyword or not.
        { [&](std::size_t n) { return "SELECT 1" + repeat(";/*", n) + "*/" + std::string(n, ' ') + "Select 2"; },
            true, false, false },
        { [&](std::size_t n) { return "SELECT 1" + repeat(";--", n) + "\n" + std::string(n, '\t') + "x"; }, false,
            false, false },
        { [&](std::size_t n) { return "SELECT 1" + repeat("; /*", n) + std::string(n, ' ') + "SELECT 2"; }, false,
            false, false },
        { [&](std::size_t n) { return repeat("CREATE TEMP FUNCTION f() AS (1);\n", n) + "DROP TABLE t"; }, false,
            false, true },
    };
    const PatternOracle oracle;
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    for (const Case& c : cases)
    {
        const std::string shortText = c.m_build(3);
        EXPECT_EQ(c.m_script, oracle.Script(shortText)) << shortText;
        EXPECT_EQ(c.m_dml, oracle.Dml(shortText)) << shortText;
        EXPECT_EQ(c.m_ddl, oracle.Ddl(shortText)) << shortText;
        const std::string longText = c.m_build(1000000);
        // The messages print the short text, so a failure does not write megabytes to the log.
        EXPECT_EQ(c.m_script, executor.HasScriptStatements(longText)) << shortText;
        EXPECT_EQ(c.m_dml, executor.HasDMLStatements(longText)) << shortText;
        EXPECT_EQ(c.m_ddl, executor.HasDDLStatements(longText)) << shortText;
    }
}

TEST_F(QueryExecutor, ChoosesTheClientOncePerExecutor)
{
    struct Case
    {
        const char* m_sql;
        const char* m_kms;
        bool m_allowLarge;
        const char* m_largeDataset;
        bool m_inserted;
    };
    // Here the insert client is expected for a parameterized text, a script, a SELECT with large
    // results, and a SELECT with a KMS key. CREATE TABLE stays with the query client even when a
    // key is set, and so does UPDATE when large results are on. The switch without a dataset
    // changes nothing.
    const Case cases[] = {
        { "SELECT 1", "", false, "", false },
        { "SELECT 1", "projects/p/keys/k", false, "", true },
        { "CREATE TABLE t (a INT64)", "projects/p/keys/k", false, "", false },
        { "SELECT ?", "", false, "", true },
        { "SELECT 1; SELECT 2", "", false, "", true },
        { "SELECT 1", "", true, "", false },
        { "SELECT 1", "", true, "big", true },
        { "UPDATE t SET a = 1", "", true, "big", false },
    };
    for (const Case& c : cases)
    {
        // The cases share m_settings, so all three fields are assigned on each pass. Otherwise the
        // KMS key of one case would still be set in the next and change its client.
        m_settings.m_kmsKeyName = c.m_kms;
        m_settings.m_allowLargeResults = c.m_allowLarge;
        m_settings.m_largeResultsDatasetId = c.m_largeDataset;
        // The large-results case with a plain SELECT dry-runs at prepare time even when executed
        // directly; build that one with a parameterized text's twin instead of calling the service.
        if (c.m_allowLarge && *c.m_largeDataset && std::string("SELECT 1") == c.m_sql)
        {
            // This case checks only the context's decision for large results; its m_inserted value
            // is not compared with a client.
            VantuExecutionContext context(c.m_sql, m_settings);
            EXPECT_TRUE(context.ExecuteAsLargeResults());
            continue;
        }
        const bool parameterized = (std::string("SELECT ?") == c.m_sql);
        TestExecutor executor(parameterized ? "SELECT 1" : c.m_sql, m_settings, m_connection);
        // The flag is set after construction and before the first GetQueryClient, because that
        // call makes the choice. Later calls must return the same pointer, so changing the flag
        // afterwards could not change the client.
        executor.GetContext().m_isParameterized = parameterized;
        V2::IQueryClient* client = executor.GetQueryClient();
        // Together the two casts turn away a null client and one of any other type, because one of
        // them requires a non-null result in each case.
        EXPECT_EQ(c.m_inserted, nullptr != dynamic_cast<V2::VJobsInsertClient*>(client)) << c.m_sql << " " << c.m_kms;
        EXPECT_EQ(!c.m_inserted, nullptr != dynamic_cast<V2::VJobsQueryClient*>(client)) << c.m_sql;
        EXPECT_EQ(client, executor.GetQueryClient());
    }
}

TEST_F(QueryExecutor, LargeResultsNeedTheSwitchAndTheDataset)
{
    struct Case
    {
        bool m_allow;
        const char* m_dataset;
        const char* m_sql;
        bool m_large;
    };
    const Case cases[] = {
        { true, "", "SELECT 1", false },
        { false, "big", "SELECT 1", false },
        { true, "big", "SELECT 1", true },
        { true, "big", "SELECT 1; SELECT 2", false },
        { true, "big", "DROP TABLE t", false },
    };
    for (const Case& c : cases)
    {
        m_settings.m_allowLargeResults = c.m_allow;
        m_settings.m_largeResultsDatasetId = c.m_dataset;
        // This context is built without an executor, so the test sets the script and DDL flags
        // itself from the text. The settings alone would allow large results for the last two
        // cases; the flags are what must prevent it.
        VantuExecutionContext context(c.m_sql, m_settings);
        if (std::string(c.m_sql).find(';') != std::string::npos)
        {
            context.m_job.m_isScript = true;
        }
        if (std::string(c.m_sql).find("DROP") == 0)
        {
            context.m_job.m_isDdl = true;
        }
        EXPECT_EQ(c.m_large, context.ExecuteAsLargeResults()) << c.m_sql << " " << c.m_dataset;
    }
    m_settings.m_sqlDialect = 0;
    // Dialect 0 means legacy SQL and 1, the fixture's value, standard SQL. The setting goes back
    // to 1 before the second context is built.
    EXPECT_TRUE(VantuExecutionContext("SELECT 1", m_settings).m_useLegacySql);
    m_settings.m_sqlDialect = 1;
    VantuExecutionContext standard("SELECT 1", m_settings);
    EXPECT_FALSE(standard.m_useLegacySql);
    EXPECT_TRUE(standard.m_defaultDataset.expired()) << "no default dataset, no reference";
    EXPECT_EQ(0u, standard.m_numParams);
    // The current job starts out as the context's own job. Only a script moves it on to a child,
    // as the script tests below check.
    EXPECT_EQ(&standard.m_job, standard.m_currentJob);
}

TEST_F(QueryExecutor, ParameterValuesBecomeTheirText)
{
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    const std::int32_t int32 = -42;
    const std::int16_t int16 = 7;
    // This is 2^53 + 1, the smallest positive integer that a double cannot hold. A conversion that
    // went through double would give 9007199254740992.
    const std::int64_t int64 = 9007199254740993LL;
    const double real64 = 1.5;
    // A negative zero keeps its sign.
    const double negativeZero = -0.0;
    const float negativeZero32 = -0.0f;
    // A bit value other than 0 or 1 shows that anything non-zero counts as true.
    const unsigned char bitTwo = 2;
    const unsigned char bitZero = 0;
    // The leading zero byte shows that the length decides how much is read, not a terminator. In
    // Base64 the first three bytes give "AAEC", and the fourth gives "/w" with two padding signs.
    const unsigned char bytes[] = { 0x00, 0x01, 0x02, 0xFF };
    const char text[] = "a'b";
    // Unsigned C integers arrive as unsigned SQL values of the same width.
    const std::uint32_t uint32 = 4294967295u;
    const std::uint16_t uint16 = 65535;
    const std::uint8_t uint8 = 200;
    const std::uint64_t uint64 = 18446744073709551615ull;
    struct Case
    {
        std::int16_t m_sqlType;
        const void* m_bytes;
        std::uint32_t m_length;
        const char* m_expected;
        bool m_isUnsigned;
    };
    // The unsigned flag, not the SQL type, decides how the bits are read: the same four bytes with
    // SQL_INTEGER give 4294967295 with the flag and -1 without it. The row with a null pointer has
    // a null expected text, which the loop takes to mean SQL NULL.
    const Case cases[] = {
        { SQL_INTEGER, &int32, sizeof(int32), "-42", false },
        { SQL_SMALLINT, &int16, sizeof(int16), "7", false },
        { SQL_BIGINT, &int64, sizeof(int64), "9007199254740993", false },
        { SQL_DOUBLE, &real64, sizeof(real64), "1.5", false },
        { SQL_DOUBLE, &negativeZero, sizeof(negativeZero), "-0", false },
        { SQL_REAL, &negativeZero32, sizeof(negativeZero32), "-0", false },
        { SQL_BIT, &bitTwo, 1, "true", false },
        { SQL_BIT, &bitZero, 1, "false", false },
        { SQL_VARCHAR, text, 3, "a'b", false },
        { SQL_BINARY, bytes, sizeof(bytes), "AAEC/w==", false },
        { SQL_VARCHAR, nullptr, 0, nullptr, false },
        { SQL_INTEGER, &uint32, sizeof(uint32), "4294967295", true },
        { SQL_SMALLINT, &uint16, sizeof(uint16), "65535", true },
        { SQL_TINYINT, &uint8, sizeof(uint8), "200", true },
        { SQL_BIGINT, &uint64, sizeof(uint64), "18446744073709551615", true },
        { SQL_INTEGER, &uint32, sizeof(uint32), "-1", false },
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<PushedParamValue> value = Value(c.m_sqlType, c.m_bytes, c.m_length);
        value->m_isUnsigned = c.m_isUnsigned;
        const CorvantaParameter parameter = executor.GetCorvantaParamFromPushedParam(VCVDatatype(CV_STRING), value.get(), 1);
        EXPECT_EQ(CV_STRING, parameter.type.GetValue());
        if (!c.m_expected)
        {
            EXPECT_FALSE(parameter.value) << "SQL NULL has no text";
            continue;
        }
        ASSERT_TRUE(parameter.value) << c.m_sqlType;
        EXPECT_EQ(c.m_expected, *parameter.value) << c.m_sqlType;
    }
    // An INT64 parameter holds an unsigned value up to the largest signed one.
    const std::uint64_t largestSigned = 9223372036854775807ull;
    const std::uint64_t beyondSigned = 9223372036854775808ull;
    // 2^63 - 1 must pass, while 2^63 and 2^64 - 1 must be refused. The loop runs over addresses,
    // so comparing with &largestSigned asks which case this is. The check in the try block fails
    // if a value too large is accepted, the one in the catch block if the largest signed value is
    // refused.
    for (const std::uint64_t* unsignedValue : { &largestSigned, &beyondSigned, &uint64 })
    {
        std::unique_ptr<PushedParamValue> value = Value(SQL_BIGINT, unsignedValue, sizeof(*unsignedValue));
        value->m_isUnsigned = true;
        try
        {
            const CorvantaParameter parameter =
                executor.GetCorvantaParamFromPushedParam(VCVDatatype(CV_INT64), value.get(), 3);
            EXPECT_EQ(&largestSigned, unsignedValue) << *unsignedValue << ": accepted";
            EXPECT_EQ("9223372036854775807", *parameter.value);
        }
        catch (const ErrorException& e)
        {
            EXPECT_NE(&largestSigned, unsignedValue) << *unsignedValue << ": refused";
            EXPECT_EQ(Orvex::Support::DIAG_NUM_VAL_OUT_OF_RANGE, e.GetStateKey());
            // The parameter number passed as the third argument, 3, comes back as the error's
            // column number.
            EXPECT_EQ(3, e.GetColumnNumber());
        }
    }
    std::unique_ptr<PushedParamValue> guid = Value(SQL_GUID, bytes, sizeof(bytes));
    try
    {
        executor.GetCorvantaParamFromPushedParam(VCVDatatype(CV_STRING), guid.get(), 1);
        FAIL() << "a GUID value has no warehouse text";
    }
    catch (const ErrorException& e)
    {
        // Binary data has a text form but a GUID does not, so the conversion has to stop with an
        // error that carries one message parameter.
        EXPECT_EQ("VUnknownType", e.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ(1u, e.GetMessageParams().size());
    }
}

TEST_F(QueryExecutor, FloatingPointValuesForAnInt64GoAsTheIntegerTheyAre)
{
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    struct Case
    {
        double m_value;
        bool m_isFloat;
        // The text for an INT64 parameter, and for a FLOAT64 one.
        const char* m_int64;
        const char* m_float64;
    };
    // For INT64 a whole number in range is written as plain digits. -2^63 fits and 2^63 does not,
    // because the type ends at 9223372036854775807, so the positive one keeps its exponent form.
    // Negative zero becomes "0" for INT64, since an integer has no signed zero, and stays "-0" for
    // FLOAT64. The FLOAT64 texts have three exponent digits, as in "1e+017", and these comparisons
    // are exact.
    const Case cases[] = {
        { 1e17, false, "100000000000000000", "1e+017" },
        { 123456789012345680.0, false, "123456789012345680", "1.2345678901234568e+017" },
        { -9223372036854775808.0, false, "-9223372036854775808", "-9.2233720368547758e+018" },
        // Beyond the range, a fraction or no number at all: the number text, which the service refuses.
        { 9223372036854775808.0, false, "9.2233720368547758e+018", "9.2233720368547758e+018" },
        { 1.5, false, "1.5", "1.5" },
        { std::numeric_limits<double>::quiet_NaN(), false, "NaN", "NaN" },
        { -0.0, false, "0", "-0" },
        { 1e10, true, "10000000000", "1e+010" },
        { 2.5, true, "2.5", "2.5" },
    };
    for (const Case& c : cases)
    {
        // 1e10 and 2.5, the two float cases, are exact in single precision, so narrowing them does
        // not change the expected text.
        const float single = static_cast<float>(c.m_value);
        std::unique_ptr<PushedParamValue> value = c.m_isFloat ? Value(SQL_REAL, &single, sizeof(single))
                                                               : Value(SQL_DOUBLE, &c.m_value, sizeof(c.m_value));
        // Both targets convert the same pushed value, so the first conversion must leave its
        // buffer as it was.
        for (const CorvantaDatatype target : { CV_INT64, CV_FLOAT64 })
        {
            const CorvantaParameter parameter = executor.GetCorvantaParamFromPushedParam(VCVDatatype(target), value.get(), 1);
            ASSERT_TRUE(parameter.value) << c.m_value;
            EXPECT_EQ((CV_INT64 == target) ? c.m_int64 : c.m_float64, *parameter.value) << c.m_value << " for " << target;
        }
    }
}

TEST_F(QueryExecutor, CharacterValuesGoAsTheyAreOnlyWhenTheyAreUtf8)
{
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    struct Case
    {
        const char* m_name;
        std::string m_bytes;
        bool m_valid;
    };
    // Accepted and refused rows meet at the limits: the last code point before the surrogates
    // against a surrogate, and four-byte texts against one beyond U+10FFFF. A limit that is off by
    // one therefore fails a row. The zero-byte text is given its length, 3, because a string made
    // from the literal alone would end at the zero.
    const Case cases[] = {
        { "empty", "", true },
        { "ASCII with a quote and a backslash", "a'b\\c\"", true },
        { "two-byte", "\xC3\x89mile", true },
        { "three-byte", "\xE4\xB8\xAD\xEF\xBF\xBF", true },
        { "beyond the BMP", "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true },
        { "the last code point before the surrogates", "\xED\x9F\xBF", true },
        { "a zero byte", std::string("a\0b", 3), true },
        { "a Latin-1 byte", "\xC9mile", false },
        { "a stray continuation byte", "a\x80", false },
        { "an overlong two-byte form", "\xC0\x80", false },
        { "an overlong three-byte form", "\xE0\x9F\xBF", false },
        { "an overlong four-byte form", "\xF0\x8F\xBF\xBF", false },
        { "a surrogate", "\xED\xA0\x80", false },
        { "beyond U+10FFFF", "\xF4\x90\x80\x80", false },
        { "a lead byte that is never one", "\xF5\x80\x80\x80", false },
        { "a sequence cut off at the end", "ab\xF0\x9F\x98", false },
        { "a sequence cut off by ASCII", "\xE4\xB8" "a", false },
    };
    for (const std::int16_t sqlType : { SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR })
    {
        for (const Case& c : cases)
        {
            // data() of an empty std::string is not null, so the "empty" case becomes a value of
            // length 0 and not SQL NULL. That is why a parameter value can be required for it
            // below.
            std::unique_ptr<PushedParamValue> value = Value(sqlType, c.m_bytes.data(), static_cast<std::uint32_t>(c.m_bytes.size()));
            try
            {
                const CorvantaParameter parameter =
                    executor.GetCorvantaParamFromPushedParam(VCVDatatype(CV_STRING), value.get(), 2);
                EXPECT_TRUE(c.m_valid) << c.m_name << ": accepted";
                ASSERT_TRUE(parameter.value) << c.m_name;
                EXPECT_EQ(c.m_bytes, *parameter.value) << c.m_name << ": the bytes go unchanged";
            }
            catch (const ErrorException& e)
            {
                EXPECT_FALSE(c.m_valid) << c.m_name << ": refused";
                EXPECT_EQ(Orvex::Support::DIAG_INVALID_CHAR_VAL_FOR_CAST, e.GetStateKey()) << c.m_name;
                EXPECT_EQ("VParamTextNotUtf8", e.GetMessageKeyOrText().GetAsUTF8()) << c.m_name;
                ASSERT_EQ(1u, e.GetMessageParams().size()) << c.m_name;
                EXPECT_EQ("2", e.GetMessageParams()[0].GetAsUTF8()) << c.m_name << ": names the parameter";
                EXPECT_EQ(2, e.GetColumnNumber()) << c.m_name;
            }
        }
    }
    // Through the set: the parameter's number is its place in it.
    Orvex::DriverSupport::PushedParamSet set(2);
    set.m_values[0] = Value(SQL_VARCHAR, "ok", 2);
    // The bad value is at index 1 and the error must say "2", because parameters are numbered from
    // 1. The valid value before it shows that the number is the place in the set, not a count of
    // failures.
    set.m_values[1] = Value(SQL_VARCHAR, "\xC9", 1);
    try
    {
        executor.GetBoundParameters(&set);
        FAIL() << "a set with a value that is not UTF-8 was bound";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("2", e.GetMessageParams().at(0).GetAsUTF8());
    }
}

TEST_F(QueryExecutor, ValuesBeyondTheReportedTypesAreSentAsStrings)
{
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    // One type is reported for two values. Index 0 takes INT64 from the list; index 1 lies past
    // its end and must fall back to STRING without reading beyond the list.
    executor.GetContext().m_parameterTypes.push_back(VCVDatatype(CV_INT64));
    const std::int32_t one = 1;
    Orvex::DriverSupport::PushedParamSet set(2);
    set.m_values[0] = Value(SQL_INTEGER, &one, sizeof(one));
    set.m_values[1] = Value(SQL_VARCHAR, "x", 1);
    executor.GetBoundParameters(&set);
    ASSERT_EQ(2u, executor.GetContext().m_parameters.size());
    EXPECT_EQ(CV_INT64, executor.GetContext().m_parameters[0].type.GetValue());
    EXPECT_EQ(CV_STRING, executor.GetContext().m_parameters[1].type.GetValue());
    EXPECT_EQ("x", *executor.GetContext().m_parameters[1].value);
}

TEST_F(QueryExecutor, RowCountStatementAddsItsCountAndResetStartsAfresh)
{
    auto client = std::make_shared<RecordingClient>();
    TestExecutor executor("UPDATE t SET a = 1", m_settings, m_connection);
    executor.UseClient(client);
    executor.Execute(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(1, client->m_queries);
    EXPECT_EQ(0, client->m_dryRuns) << "direct execution of DML sends no dry run";
    // The flag is true before the first execution, as the classification test checks, and must be
    // off once the statement has really run.
    EXPECT_FALSE(executor.GetContext().m_isDryRun);
    Orvex::DSI::IResults* results = executor.GetResults();
    ASSERT_EQ(1u, results->GetResultsCount());
    std::uint64_t count = 0;
    ASSERT_TRUE(results->GetCurrentResult()->GetRowCount(count));
    EXPECT_EQ(1u, count);
    EXPECT_FALSE(results->Next()) << "only scripts walk further results";

    // The client sets the row count to its call number, so a count of 2 after this call proves
    // that the result comes from the second execution and is not the first one left in place.
    executor.Execute(nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(1u, executor.GetResults()->GetResultsCount()) << "each execution replaces the results";
    ASSERT_TRUE(executor.GetResults()->GetCurrentResult()->GetRowCount(count));
    EXPECT_EQ(2u, count);
}

TEST_F(QueryExecutor, FailedExecutionKeepsThePreparedColumns)
{
    auto client = std::make_shared<RecordingClient>();
    TestExecutor executor("SELECT a, b FROM t", m_settings, m_connection);
    executor.UseClient(client);
    executor.PrepareColumns({"a", "b"});
    // The pointer is kept to check that the very same column object survives each failure. The
    // names compared in the loop check that its contents do too.
    Orvex::DSI::IColumns* prepared = executor.GetPrepareMetadata();
    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        // The client counts on across attempts, so the call to fail has to move along with them.
        // With m_failAt left at 1, the second Execute would not be made to fail.
        client->m_failAt = attempt;
        EXPECT_THROW(executor.Execute(nullptr, nullptr, nullptr, nullptr), ErrorException) << attempt;
        EXPECT_EQ(prepared, executor.GetPrepareMetadata()) << attempt;
        EXPECT_EQ((std::vector<std::string>{"a", "b"}), ColumnNames(executor.GetPrepareMetadata())) << attempt;
        EXPECT_EQ(1u, executor.GetResults()->GetResultsCount()) << attempt;
    }
    EXPECT_EQ(2, client->m_queries);
}

TEST_F(QueryExecutor, ScriptShowsItsFirstRealChildAndWalksTheRest)
{
    auto client = std::make_shared<RecordingClient>();
    TestExecutor executor("SELECT 1; UPDATE t SET a = 1; SELECT 2", m_settings, m_connection);
    executor.UseClient(client);
    VantuExecutionContext& context = executor.GetContext();
    Job& own = context.m_job;
    // The test writes by hand the state of a finished script: a script job with its children, of
    // which "expr" is marked as an expression, "upd" as DML with a count of 3, and "sel" not at
    // all.
    own.m_isScriptJob = true;
    const char* ids[] = { "expr", "upd", "sel" };
    for (const char* id : ids)
    {
        Job child;
        child.m_jobId = id;
        own.m_childJobs.push_back(child);
    }
    own.m_childJobs[0].m_isExpressionEvaluation = true;
    own.m_childJobs[1].m_isDml = true;
    own.m_childJobs[1].m_hasRowCountResult = true;
    own.m_childJobs[1].m_rowCount = 3;
    // The address is taken after the last child has been added, so no later push_back can
    // invalidate it.
    context.m_currentChildJob = &own.m_childJobs[0];
    executor.ManageResultsAndAdd();

    Orvex::DSI::IResults* results = executor.GetResults();
    ASSERT_EQ(2u, results->GetResultsCount()) << "the expression child adds no result";
    EXPECT_EQ(&own.m_childJobs[1], context.m_currentJob) << "the first child that is more than an expression";
    std::uint64_t count = 0;
    ASSERT_TRUE(results->GetCurrentResult()->GetRowCount(count));
    EXPECT_EQ(3u, count);

    // Next goes on from the current child. It was left on the expression, so the test puts it on
    // "upd", the child being shown, and the move then lands on "sel".
    context.m_currentChildJob = &own.m_childJobs[1];
    ASSERT_TRUE(results->Next());
    EXPECT_EQ(&own.m_childJobs[2], context.m_currentJob);
    // "upd" is missing from the list because ManageResultsAndAdd showed it without finalizing it
    // through the client; only a move with Next did that here.
    EXPECT_EQ((std::vector<std::string>{ "sel" }), client->m_finalized);
    // "sel" has no row count, so its result is a VResultSet, not a bare count.
    EXPECT_NE(nullptr, dynamic_cast<V1::VResultSet*>(results->GetCurrentResult()));
    EXPECT_FALSE(results->Next());
}

TEST_F(QueryExecutor, ScriptChildThatFailsToShowIsPassedByTheNextMove)
{
    auto client = std::make_shared<RecordingClient>();
    client->m_failFinalizeOf = "bad";
    TestExecutor executor("UPDATE t SET a = 1; UPDATE t SET a = 2; UPDATE t SET a = 3", m_settings, m_connection);
    executor.UseClient(client);
    VantuExecutionContext& context = executor.GetContext();
    Job& own = context.m_job;
    own.m_isScriptJob = true;
    // The three counts differ, so the count read at the end shows which child's result is on
    // display.
    const struct
    {
        const char* m_id;
        std::int32_t m_count;
    } children[] = {{"first", 2}, {"bad", 5}, {"third", 4}};
    for (const auto& entry : children)
    {
        Job child;
        child.m_jobId = entry.m_id;
        child.m_isDml = true;
        child.m_hasRowCountResult = true;
        child.m_rowCount = entry.m_count;
        own.m_childJobs.push_back(child);
    }
    // Here the first child is itself the one shown, so the current child needs no adjusting before
    // Next, unlike in the test above.
    context.m_currentChildJob = &own.m_childJobs[0];
    executor.ManageResultsAndAdd();
    Orvex::DSI::IResults* results = executor.GetResults();
    ASSERT_EQ(3u, results->GetResultsCount());

    // The move reaches "bad" and its finalize throws. The context has already moved on to that
    // child by then, which is what lets the next call go on to "third" and not try "bad" again.
    EXPECT_THROW(results->Next(), ErrorException);
    EXPECT_EQ(&own.m_childJobs[1], context.m_currentJob) << "the context stays on the child that failed";
    ASSERT_TRUE(results->Next());
    EXPECT_EQ(&own.m_childJobs[2], context.m_currentJob);
    std::uint64_t count = 0;
    ASSERT_TRUE(results->GetCurrentResult()->GetRowCount(count));
    EXPECT_EQ(4u, count) << "the result shown is the third child's";
    EXPECT_FALSE(results->Next());
    // "bad" appears once, so it was not retried, and the final Next that returned false finalized
    // nothing more.
    EXPECT_EQ((std::vector<std::string>{"bad", "third"}), client->m_finalized);
}

TEST_F(QueryExecutor, CancelBeforeTheFirstExecutionStopsItAtTheCheck)
{
    // The real synchronous client: no job id yet, so the cancel sends nothing, and the next
    // submission ends at the cancel check before anything is sent (no client manager here).
    TestExecutor executor("SELECT 1", m_settings, m_connection);
    // The cancel leaves its mark in the context, and the Execute that follows must find it and
    // throw. SQLSTATE HY008 is ODBC's code for a cancelled operation.
    executor.CancelExecute();
    EXPECT_TRUE(executor.GetContext().m_isCancelled);
    try
    {
        executor.Execute(nullptr, nullptr, nullptr, nullptr);
        FAIL() << "a cancelled statement is not submitted";
    }
    catch (const ErrorException& e)
    {
        EXPECT_STREQ("HY008", Orvex::Support::SQLState(e.GetStateKey()).c_str());
        EXPECT_EQ("VOperationCanceled", e.GetMessageKeyOrText().GetAsUTF8());
    }
    // ClearCancel takes back the mark set by CancelExecute, so that the mark does not stop a later
    // execution.
    executor.ClearCancel();
    EXPECT_FALSE(executor.GetContext().m_isCancelled);
}

TEST(QueryResults, SchemaOnlyRowComesOnceAndRequestIdsHaveTheirShape)
{
    Orvex::DSI::DSIResultSetColumns columns;
    V1::VSchemaOnlyResultSet result(columns, "{\"fields\":[]}");
    // The column object is empty, yet the first move finds the one schema row. The second move
    // reports the end.
    EXPECT_TRUE(result.Move(Orvex::DSI::DSI_DIR_NEXT, 0));
    EXPECT_FALSE(result.Move(Orvex::DSI::DSI_DIR_NEXT, 0));
    EXPECT_FALSE(result.HasRowCount());

    // The shape is that of a random UUID, with the version digit 4 and a variant digit from 8 to
    // b, but its last group has 6 digits where a UUID has 12. The prefix "Orvex-" takes up the 6
    // characters saved: 6 + 26 digits + 4 hyphens = 36, the length of a plain UUID.
    const std::regex shape("Orvex-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{6}");
    const std::string first = V2::VJobsQueryClient::GenerateRequestId();
    EXPECT_EQ(36u, first.size());
    EXPECT_TRUE(std::regex_match(first, shape)) << first;
    EXPECT_NE(first, V2::VJobsQueryClient::GenerateRequestId());
}
