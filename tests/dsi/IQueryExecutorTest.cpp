/*
 * Checks what the executor and result interfaces do by default when a driver supplies only the
 * minimum, and also the table of statement kinds. In the scripted tests a callback fills a
 * DSIResults, ScriptedQueryExecutor offers that collection through GetResults, and the pull
 * wrapper hands the results out one per Next call. PullArguments carries the three arguments that
 * Next needs, and Count reads the 64-bit row count off what comes back. The result tests need no
 * executor: they set public fields on small local classes and watch how the base class builds its
 * other forms on the overrides.
 */
#include "DSI/DSIResults.h"
#include "DSI/DSISimpleRowCountResult.h"
#include "DSI/ExecutedSQLInfo.h"
#include "DSI/IQueryExecutor.h"

#include "../support/LoggingTestSupport.h"
#include "DSIResultsTestSupport.h"
#include "testdatastore/RecordingWarningListener.h"
#include "testdatastore/ScriptedQueryExecutor.h"
#include "testdatastore/ScriptedResults.h"

#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using OrvexTest::Thrown;

namespace {

// Only what an executor must supply; everything else keeps the defaults.
class BareExecutor : public IQueryExecutor
{
public:
    void CancelExecute() override {}
    void ClearCancel() override {}
    void PopulateParameters(IParameterManager*) override {}
    void PushParamData(std::uint32_t, IParameterSource*) override {}
    void FinalizePushedParamData() override {}
    void Execute(IWarningListener*, IParameterSetIter*, IParameterSetIter*, IParameterSetStatusSet*) override {}
    std::uint16_t GetNumParams() override { return 0; }
};

// A result that keeps the defaults of the row-count and retrieval operations.
class DefaultsResult : public DSIRowCountResult
{
public:
    bool HasRowCount() override { return m_hasRowCount; }
    // This override hides the base class's other forms of the same name; the using declaration
    // below is what lets a test call the 64-bit GetRowCount on this type.
    std::uint32_t GetRowCount() override { return m_rowCount; }
    using IResult::GetRowCount;

    // Tests write these two fields directly between calls, and the overrides above read them
    // afresh each time.
    bool m_hasRowCount = true;
    std::uint32_t m_rowCount = 0;
};

// Stands for an execution without parameter sets: Next is false from the first call, and the count
// of 0 agrees with IsEmpty. GetParameterSet answers null, so code given this iterator may use a
// set only after Next has returned true.
class NoIterator : public IParameterSetIter
{
public:
    bool Next() override { return false; }
    IParameterSet* GetParameterSet() override { return nullptr; }
    std::uint32_t GetParameterSetIndex() override { return 0; }
    std::uint32_t GetParameterSetCount() override { return 0; }
    bool IsEmpty() override { return true; }
};

// Discards every status written to it and answers DSI_PARAMSET_UNUSED for whatever index is asked,
// so a test that passes this object cannot observe statuses through it.
class NoStatuses : public IParameterSetStatusSet
{
public:
    DSIParamSetStatus GetStatus(std::uint32_t) override { return DSI_PARAMSET_UNUSED; }
    void SetStatus(std::uint32_t, DSIParamSetStatus) override {}
    std::uint32_t GetStatusSetCount() override { return 0; }
    bool IsEmpty() override { return true; }
};

// One object serves a whole sequence of pulls, so each Next made through it sees the same
// listener, iterator and status set.
struct PullArguments
{
    OrvexTest::RecordingWarningListener m_listener;
    NoIterator m_iterator;
    NoStatuses m_statuses;

    IResult* Next(IQueryExecutor::Results& io_results) { return io_results.Next(m_listener, m_iterator, m_statuses); }
};

// Builds a script that adds one row-count result per entry, numbering the parameter sets from 0:
// {1, 2, 3} gives count 1 for set 0, count 2 for set 1 and count 3 for set 2. An empty list still
// yields a callback, but one that adds nothing.
OrvexTest::ExecutorScript Results(std::vector<std::uint32_t> in_counts)
{
    OrvexTest::ExecutorScript script;
    // The counts are captured by value because the callback runs after this function has returned
    // and its parameter is gone.
    script.m_results = [=](DSIResults& io_results) {
        std::uint32_t paramSet = 0;
        for (std::uint32_t count : in_counts)
        {
            io_results.AddResult(AutoPtr<IResult>(new DSISimpleRowCountResult(count)), paramSet++);
        }
    };
    return script;
}

// Reads the row count through the 64-bit form. EXPECT_NE does not stop the test, so the null check
// below is still needed before the call; a null result is recorded as a failure and counted as 0.
std::uint64_t Count(IResult* in_result)
{
    std::uint64_t count = 0;
    EXPECT_NE(nullptr, in_result);
    if (in_result)
    {
        EXPECT_TRUE(in_result->GetRowCount(count));
    }
    return count;
}

} // namespace

TEST(ExecutedSQLInfoTable, KindsCodesAndTexts)
{
    struct Case
    {
        const ExecutedSQLInfo& m_info;
        // Signed, because the ODBC codes for creating and dropping an index are negative.
        std::int16_t m_code;
        const char* m_text;
    } cases[] = {
        {ExecutedSQLInfo::ALTER_DOMAIN, SQL_DIAG_ALTER_DOMAIN, "ALTER DOMAIN"},
        {ExecutedSQLInfo::ALTER_TABLE, SQL_DIAG_ALTER_TABLE, "ALTER TABLE"},
        {ExecutedSQLInfo::CREATE_ASSERTION, SQL_DIAG_CREATE_ASSERTION, "CREATE ASSERTION"},
        {ExecutedSQLInfo::CREATE_CHARACTER_SET, SQL_DIAG_CREATE_CHARACTER_SET, "CREATE CHARACTER SET"},
        {ExecutedSQLInfo::CREATE_COLLATION, SQL_DIAG_CREATE_COLLATION, "CREATE COLLATION"},
        {ExecutedSQLInfo::CREATE_INDEX, SQL_DIAG_CREATE_INDEX, "CREATE INDEX"},
        {ExecutedSQLInfo::CREATE_TABLE, SQL_DIAG_CREATE_TABLE, "CREATE TABLE"},
        {ExecutedSQLInfo::CREATE_VIEW, SQL_DIAG_CREATE_VIEW, "CREATE VIEW"},
        {ExecutedSQLInfo::SELECT_CURSOR, SQL_DIAG_SELECT_CURSOR, "SELECT CURSOR"},
        {ExecutedSQLInfo::DYNAMIC_DELETE_CURSOR, SQL_DIAG_DYNAMIC_DELETE_CURSOR, "DYNAMIC DELETE CURSOR"},
        {ExecutedSQLInfo::DELETE_WHERE, SQL_DIAG_DELETE_WHERE, "DELETE WHERE"},
        {ExecutedSQLInfo::CREATE_DOMAIN, SQL_DIAG_CREATE_DOMAIN, "CREATE DOMAIN"},
        {ExecutedSQLInfo::DROP_ASSERTION, SQL_DIAG_DROP_ASSERTION, "DROP ASSERTION"},
        {ExecutedSQLInfo::DROP_CHARACTER_SET, SQL_DIAG_DROP_CHARACTER_SET, "DROP CHARACTER SET"},
        {ExecutedSQLInfo::DROP_COLLATION, SQL_DIAG_DROP_COLLATION, "DROP COLLATION"},
        {ExecutedSQLInfo::DROP_DOMAIN, SQL_DIAG_DROP_DOMAIN, "DROP DOMAIN"},
        {ExecutedSQLInfo::DROP_INDEX, SQL_DIAG_DROP_INDEX, "DROP INDEX"},
        {ExecutedSQLInfo::DROP_SCHEMA, SQL_DIAG_DROP_SCHEMA, "DROP SCHEMA"},
        {ExecutedSQLInfo::DROP_TABLE, SQL_DIAG_DROP_TABLE, "DROP TABLE"},
        {ExecutedSQLInfo::DROP_TRANSLATION, SQL_DIAG_DROP_TRANSLATION, "DROP TRANSLATION"},
        {ExecutedSQLInfo::DROP_VIEW, SQL_DIAG_DROP_VIEW, "DROP VIEW"},
        {ExecutedSQLInfo::GRANT, SQL_DIAG_GRANT, "GRANT"},
        {ExecutedSQLInfo::INSERT, SQL_DIAG_INSERT, "INSERT"},
        {ExecutedSQLInfo::CALL, SQL_DIAG_CALL, "CALL"},
        {ExecutedSQLInfo::REVOKE, SQL_DIAG_REVOKE, "REVOKE"},
        {ExecutedSQLInfo::CREATE_SCHEMA, SQL_DIAG_CREATE_SCHEMA, "CREATE SCHEMA"},
        {ExecutedSQLInfo::CREATE_TRANSLATION, SQL_DIAG_CREATE_TRANSLATION, "CREATE TRANSLATION"},
        {ExecutedSQLInfo::DYNAMIC_UPDATE_CURSOR, SQL_DIAG_DYNAMIC_UPDATE_CURSOR, "DYNAMIC UPDATE CURSOR"},
        {ExecutedSQLInfo::UPDATE_WHERE, SQL_DIAG_UPDATE_WHERE, "UPDATE WHERE"},
        {ExecutedSQLInfo::UPSERT, 82, "UPSERT"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_code, c.m_info.m_code) << c.m_text;
        EXPECT_EQ(c.m_text, c.m_info.m_name.GetAsUTF8());
    }
    // Both kinds carry code 82, so the code alone cannot tell an upsert from an update; only the
    // name or the object's identity can.
    EXPECT_EQ(ExecutedSQLInfo::UPDATE_WHERE.m_code, ExecutedSQLInfo::UPSERT.m_code);
    EXPECT_EQ(-1, ExecutedSQLInfo::CREATE_INDEX.m_code);
    EXPECT_EQ(-2, ExecutedSQLInfo::DROP_INDEX.m_code);
    EXPECT_EQ(0, ExecutedSQLInfo::UNKNOWN_STATEMENT.m_code);
    // The unknown kind has a null name, which is not the same as an empty one.
    EXPECT_TRUE(ExecutedSQLInfo::UNKNOWN_STATEMENT.m_name.IsNull());

    // Every result reports the unknown kind unless it says otherwise.
    DSISimpleRowCountResult plain(1u);
    // Addresses are compared, not contents: the result must hand out the shared constant itself,
    // not an equal copy.
    EXPECT_EQ(&ExecutedSQLInfo::UNKNOWN_STATEMENT, &plain.GetExecutedSQLInfo());
    OrvexTest::ScriptedRowCountResult deleted(3, true, ExecutedSQLInfo::DELETE_WHERE);
    EXPECT_EQ(SQL_DIAG_DELETE_WHERE, deleted.GetExecutedSQLInfo().m_code);
}

TEST(IQueryExecutorDefaults, PullWrapperOverTheExecutorsCollection)
{
    OrvexTest::ScriptedQueryExecutor executor(Results({1, 2, 3}));
    // Starts from a value other than the expected one, so the check below proves that GetResults
    // really wrote to it.
    IQueryExecutor::Result code = IQueryExecutor::RESULT_STATUSES_ON_CONSUME;
    PullArguments args;
    {
        AutoPtr<IQueryExecutor::Results> results = executor.GetResults(code);
        EXPECT_EQ(IQueryExecutor::RESULT_STATUSES_FINAL, code);
        std::uint64_t count = 0;
        // Asking for the total before the first pull consumes nothing: the next call still returns
        // the first result.
        EXPECT_TRUE(results->GetResultsCount(count));
        EXPECT_EQ(3u, count);

        EXPECT_EQ(1u, Count(args.Next(*results)));
        std::uint32_t paramSet = 99;
        // The answer is false while the result of set 0 is current and true with 1 for the next
        // one. The return value must therefore be checked before the number is used.
        EXPECT_FALSE(results->GetSourceParameterSet(paramSet));
        EXPECT_EQ(2u, Count(args.Next(*results)));
        EXPECT_TRUE(results->GetSourceParameterSet(paramSet));
        EXPECT_EQ(1u, paramSet);
        EXPECT_EQ(3u, Count(args.Next(*results)));
        EXPECT_EQ(nullptr, args.Next(*results));
        // A second pull past the end must also return null, so running out is a lasting state.
        EXPECT_EQ(nullptr, args.Next(*results));
    }
    // The collection belongs to the executor and outlives the wrapper.
    EXPECT_EQ(3, executor.GetResults()->GetResultsCount());
}

TEST(IQueryExecutorDefaults, WrapperOverNoCollection)
{
    // This script has no callback at all, yet GetResults(code) must still return a wrapper that
    // can be called.
    OrvexTest::ScriptedQueryExecutor executor{OrvexTest::ExecutorScript()};
    IQueryExecutor::Result code;
    AutoPtr<IQueryExecutor::Results> results = executor.GetResults(code);
    PullArguments args;
    std::uint64_t count = 7;
    std::uint32_t paramSet = 7;
    EXPECT_FALSE(results->GetResultsCount(count));
    EXPECT_EQ(nullptr, args.Next(*results));
    EXPECT_FALSE(results->GetSourceParameterSet(paramSet));
    // The 7 set beforehand is still there: a refused GetResultsCount leaves its output alone.
    EXPECT_EQ(7u, count);
}

TEST(IQueryExecutorDefaults, WrapIResultsTakesTheCollectionOver)
{
    // Lives outside the collection, which holds only a reference to it, so the destructor's work
    // can be read after the object is gone.
    int destroyed = 0;
    class Counted : public DSIResults
    {
    public:
        explicit Counted(int& io_destroyed) : m_destroyed(io_destroyed) {}
        ~Counted() override { ++m_destroyed; }
        int& m_destroyed;
    };
    AutoPtr<IResults> collection(new Counted(destroyed));
    // The pointer is typed as the interface, so the cast gives access to AddResult; it is valid
    // because the object created above derives from DSIResults.
    static_cast<DSIResults*>(collection.Get())->AddResult(new DSISimpleRowCountResult(9u));
    {
        // Ownership moves into the wrapper here, which leaves the local pointer null. The
        // collection must then live exactly as long as the wrapper, which ends with this block.
        AutoPtr<IQueryExecutor::Results> results = IQueryExecutor::WrapIResults(std::move(collection));
        EXPECT_TRUE(collection.IsNull());
        PullArguments args;
        EXPECT_EQ(9u, Count(args.Next(*results)));
        EXPECT_EQ(nullptr, args.Next(*results));
    }
    // Exactly one destruction rules out both a leak and a double delete.
    EXPECT_EQ(1, destroyed);
}

TEST(IQueryExecutorDefaults, DefaultsOfAnExecutorThatOverridesNothing)
{
    BareExecutor executor;
    EXPECT_EQ(IQueryExecutor::PUSHED_PARAM_CLASSIC, executor.GetPushedParamMode());
    EXPECT_EQ("", Thrown([&] { executor.Reset(); }));
    EXPECT_EQ("assert: Orvex::DSI::IQueryExecutor::GetResults() not overriden!",
        Thrown([&] { executor.GetResults(); }));
    IQueryExecutor::Result code;
    // The overload with a code fails with the same text, so the message names GetResults()
    // whichever form was called.
    EXPECT_EQ("assert: Orvex::DSI::IQueryExecutor::GetResults() not overriden!",
        Thrown([&] { executor.GetResults(code); }));
    std::uint32_t paramSet = 0;
    std::uint16_t paramNum = 0;
    const std::string thrown = Thrown([&] { executor.GetNextPushedParamRequested(paramSet, paramNum); });
    // The text is checked as a prefix plus a fragment, and whatever follows the file name is left
    // open. HY000 is ODBC's general error state.
    EXPECT_EQ(0u, thrown.find("InvalidOperation(GetNextPushedParamRequested,IQueryExecutor.cpp,")) << thrown;
    EXPECT_NE(std::string::npos, thrown.find("[HY000,3]")) << thrown;
}

TEST(IQueryExecutorDefaults, PrepareMetadataIsTheFirstResultSetsColumns)
{
    // The callback below captures this factory by reference, so it is declared before the executor
    // and outlives it.
    OrvexTest::TypeFactory types;
    OrvexTest::ExecutorScript resultSetFirst;
    resultSetFirst.m_results = [&](DSIResults& io_results) {
        io_results.AddResult(new OrvexTest::ScriptedResultSet(types, {{"a", SQL_INTEGER, DSI_NO_NULLS}}, {}));
    };
    OrvexTest::ScriptedQueryExecutor selecting(resultSetFirst);
    IColumns* columns = selecting.GetPrepareMetadata();
    ASSERT_NE(nullptr, columns);
    // Pointer equality shows that the metadata is the result set's own column object, not a copy
    // made for the caller.
    EXPECT_EQ(selecting.GetResults()->GetCurrentResult()->GetSelectColumns(), columns);

    OrvexTest::ScriptedQueryExecutor counting(Results({5}));
    // A row-count result comes first here, so there are no columns to report and the answer is
    // null.
    EXPECT_EQ(nullptr, counting.GetPrepareMetadata());

    OrvexTest::ExecutorScript empty;
    // The collection exists but holds nothing. This differs from a script without a callback,
    // which has no collection and is covered by the death test below.
    empty.m_results = [](DSIResults&) {};
    OrvexTest::ScriptedQueryExecutor noResult(empty);
    EXPECT_EQ(nullptr, noResult.GetPrepareMetadata());
}

TEST(IQueryExecutorDefaultsDeathTest, PrepareMetadataTracesAMissingCollection)
{
    // Runs in a child process, and two things must hold: exit code 0 and a match in the child's
    // error output. The text is a regular expression, hence the escaped parentheses.
    EXPECT_EXIT(LoggingTest::TraceAndRun("1n",
                    [] {
                        OrvexTest::ScriptedQueryExecutor executor{OrvexTest::ExecutorScript()};
                        LOGGING_CHILD_CHECK(nullptr == executor.GetPrepareMetadata());
                    }),
        ::testing::ExitedWithCode(0), "GetResults\\(\\) returned NULL!");
}

TEST(IResultDefaults, RowCountThroughTheThirtyTwoBitForm)
{
    DefaultsResult result;
    std::uint64_t count = 11;
    // The largest 32-bit value means that the count is not known, so the 64-bit form returns
    // false. One less, 4294967294, is the highest count that passes through.
    result.m_rowCount = 4294967295u;
    EXPECT_FALSE(result.GetRowCount(count));
    result.m_rowCount = 4294967294u;
    EXPECT_TRUE(result.GetRowCount(count));
    EXPECT_EQ(4294967294u, count);
    // The stored count is still the valid 4294967294, so the refusal comes from HasRowCount alone,
    // and the caller's 11 stays untouched.
    result.m_hasRowCount = false;
    count = 11;
    EXPECT_FALSE(result.GetRowCount(count));
    EXPECT_EQ(11u, count);
}

TEST(IResultDefaults, RetrievalAnswersFromThePointerForm)
{
    class Cells : public DefaultsResult
    {
    public:
        using IResult::RetrieveData;
        // Plays the pointer form with answers set by the test: it records the offset, puts the
        // null flag and length on the cell, and returns whether more data remains. The column and
        // the size limit are ignored.
        bool RetrieveData(std::uint16_t, SqlData* io_data, std::int32_t in_offset, std::int32_t) override
        {
            m_offset = in_offset;
            io_data->SetNull(m_null);
            io_data->SetLength(m_length);
            return m_more;
        }
        std::int32_t m_offset = -1;
        bool m_null = false;
        bool m_more = false;
        std::uint32_t m_length = 0;
    } result;
    OrvexTest::TypeFactory types;
    AutoPtr<SqlTypeMetadata> type = types.Make(SQL_VARBINARY);
    AutoPtr<SqlData> cell = SqlDataFactory().CreateNewSqlData(*type);

    result.m_length = 17;
    // The length on the cell is returned as it is: 17 with offset 10 stays 17, not 7.
    EXPECT_EQ(17, result.RetrieveData(0, *cell, 10, 100));
    EXPECT_EQ(10, result.m_offset);
    result.m_more = true;
    // More data remaining replaces the length with -4, which is SQL_NO_TOTAL in ODBC.
    EXPECT_EQ(-4, result.RetrieveData(0, *cell, 0, 100));
    result.m_more = false;
    result.m_null = true;
    // For a null cell the answer is 0, although the length on the cell is still 17.
    EXPECT_EQ(0, result.RetrieveData(0, *cell, 0, 100));

    // A result that holds no data keeps the base's pointer form; the row count refuses it
    // after the offset check.
    DSISimpleRowCountResult rowCount(1u);
    EXPECT_EQ("CannotPerformCursorOrDataRetrievalOperationOnRowCountResult [HY000,2]",
        Thrown([&] { rowCount.RetrieveData(0, *cell, 0, -1); }));
    // 0xFFFFFFFF does not fit the signed 32-bit offset of the pointer form, whose maximum is
    // 2147483647, so the conversion check speaks before the row-count refusal can.
    EXPECT_EQ("due to being outside the maximum bound of the new type.",
        OrvexTest::CastCheck([&] { rowCount.RetrieveData(0, *cell, 0xFFFFFFFFull, -1); }));

    // Derives straight from IResult and overrides no form of RetrieveData, so the call below goes
    // through the interface's own defaults and ends in their assertion.
    class PlainResult : public IResult
    {
    public:
        std::uint32_t BulkFetch(std::uint32_t, const std::vector<IBulkProcessor*>&) override { return 0; }
        void CloseCursor() override {}
        void SetDataNeeded(std::uint16_t, bool) override {}
        bool GetDataNeeded(std::uint16_t) override { return false; }
        void MarkCell(std::uint16_t) override {}
        DSIResultType GetResultType() override { return RESULT_SET; }
        bool HasRowCount() override { return false; }
        IColumns* GetSelectColumns() override { return nullptr; }
        bool IsBulkFetchSupported(std::set<std::uint32_t>&) override { return false; }
        void SetCursorType(DSICursorType) override {}
        void SetFetchRowsetSize(std::uint32_t) override {}
        bool Move(DSIDirection, std::int32_t) override { return false; }
    } plain;
    EXPECT_EQ("assert: Not implemented!", Thrown([&] { plain.RetrieveData(0, *cell, 0, -1); }));
}
