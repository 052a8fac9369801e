/*
 * Exercises a collection of results that is walked by position, then the result that carries
 * nothing but a row count. Ownership is checked through a counter shared by reference: tracked
 * results raise it when built and lower it when destroyed, so its value after an erase, a clear or
 * the end of a scope tells whether the collection deleted what it was given. Errors are compared
 * as text built by the support helper, where the empty string stands for a call that returned.
 */
#include "DSI/DSIResults.h"
#include "DSI/DSISimpleRowCountResult.h"
#include "DSI/IColumns.h"

#include "DSIResultsTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;
using OrvexTest::Thrown;

namespace {

// Counts live results to show who destroys them.
class TrackedResult : public DSISimpleRowCountResult
{
public:
    TrackedResult(std::uint32_t in_rowCount, int& io_live) : DSISimpleRowCountResult(in_rowCount), m_live(io_live)
    {
        ++m_live;
    }
    ~TrackedResult() override { --m_live; }

private:
    // Refers to the test's own variable, which has to be declared before the collection so that it
    // still exists when the last result is destroyed.
    int& m_live;
};

std::uint64_t Count(IResult* in_result)
{
    // A result without a row count fails the expectation but does not stop the helper, which then
    // returns whatever is in this variable, so it starts at 0.
    std::uint64_t count = 0;
    EXPECT_TRUE(in_result->GetRowCount(count));
    return count;
}

} // namespace

TEST(DSIResultsPositioning, EmptyCollection)
{
    DSIResults results;
    // The 99 is a marker: with no current result the call must return false and leave the output
    // alone.
    std::uint32_t paramSet = 99;
    EXPECT_EQ(nullptr, results.GetCurrentResult());
    EXPECT_FALSE(results.Next());
    EXPECT_EQ(0, results.GetResultsCount());
    EXPECT_FALSE(results.GetSourceParameterSet(paramSet));
    EXPECT_EQ(99u, paramSet);
}

TEST(DSIResultsPositioning, WalkResetAndParameterSets)
{
    int live = 0;
    {
        // The collection takes over the pointers and empties the vector, so the test must not
        // delete them itself.
        std::vector<IResult*> initial{new TrackedResult(1, live), new TrackedResult(2, live)};
        DSIResults results(initial);
        EXPECT_TRUE(initial.empty());
        // This result comes with parameter set 7, while the two from the vector have none.
        results.AddResult(AutoPtr<IResult>(new TrackedResult(3, live)), 7);
        EXPECT_EQ(3, results.GetResultsCount());

        // Unlike the empty collection, a current result without a parameter set turns the 99 into
        // 0, although the answer is still false.
        std::uint32_t paramSet = 99;
        EXPECT_FALSE(results.GetSourceParameterSet(paramSet));
        EXPECT_EQ(0u, paramSet);
        EXPECT_EQ(1u, Count(results.GetCurrentResult()));

        // Two steps from index 0 reach index 2, the result with count 3 and parameter set 7.
        EXPECT_TRUE(results.Next());
        EXPECT_TRUE(results.Next());
        EXPECT_EQ(3u, Count(results.GetCurrentResult()));
        EXPECT_TRUE(results.GetSourceParameterSet(paramSet));
        EXPECT_EQ(7u, paramSet);
        EXPECT_FALSE(results.Next());
        EXPECT_EQ(nullptr, results.GetCurrentResult());
        // A second step past the end must stay there and not wrap round to the first result.
        EXPECT_FALSE(results.Next());
        EXPECT_EQ(nullptr, results.GetCurrentResult());

        results.Reset();
        EXPECT_EQ(1u, Count(results.GetCurrentResult()));
        // Walking to the end and resetting destroy nothing: all three results are still alive.
        EXPECT_EQ(3, live);
    }
    EXPECT_EQ(0, live);
}

TEST(DSIResultsPositioning, EraseKeepsThePositionNumber)
{
    int live = 0;
    DSIResults results;
    for (std::uint32_t n : {10u, 20u, 30u})
    {
        results.AddResult(new TrackedResult(n, live));
    }
    // Index 3 is one past the last of three results, and erasing it must change nothing.
    results.EraseResult(3);
    EXPECT_EQ(3, results.GetResultsCount());

    ASSERT_TRUE(results.Next());
    // The position is 1, on the result with 20 rows. Erasing index 0 moves 20 to index 0 and 30 to
    // index 1, so the current result changes without a call to Next.
    results.EraseResult(0);
    EXPECT_EQ(2, live);
    // The position still names index 1, now the result that followed.
    EXPECT_EQ(30u, Count(results.GetCurrentResult()));

    results.Clear();
    EXPECT_EQ(0, live);
    EXPECT_EQ(nullptr, results.GetCurrentResult());
    // A null result is refused by an assertion before it is stored, so the count stays 0.
    EXPECT_EQ("assert: !Result.IsNull()", Thrown([&] { results.AddResult(nullptr); }));
    EXPECT_EQ(0, results.GetResultsCount());
}

TEST(DSISimpleRowCountResultCounts, NoRowCountMarkerAndSixtyFourBitCounts)
{
    DSISimpleRowCountResult none(DSI_NO_ROW_COUNT);
    // The 5 shows that a refused count leaves the output untouched.
    std::uint64_t count = 5;
    EXPECT_FALSE(none.HasRowCount());
    EXPECT_FALSE(none.GetRowCount(count));
    EXPECT_EQ(5u, count);

    DSISimpleRowCountResult twelve(12u);
    EXPECT_TRUE(twelve.GetRowCount(count));
    EXPECT_EQ(12u, count);
    // The overload without an argument throws even though this result has a count. Comparing the
    // find position with 0 checks just the start of the text, so the parameter after the file name
    // may vary.
    EXPECT_EQ(0u, Thrown([&] { twelve.GetRowCount(); }).find("InvalidOperation(GetRowCount,IResult.cpp,"));

    // 5000000000 is above 4294967295, so a count cut to 32 bits would come back as 705032704.
    DSISimpleRowCountResult large(std::uint64_t(5000000000ull), true);
    EXPECT_TRUE(large.GetRowCount(count));
    EXPECT_EQ(5000000000ull, count);
    EXPECT_EQ(ROW_COUNT, large.GetResultType());
    EXPECT_EQ(nullptr, large.GetSelectColumns());
}

TEST(DSISimpleRowCountResultCounts, ThirtyTwoBitSetterGoesThroughTheVirtualSetter)
{
    class Watching : public DSISimpleRowCountResult
    {
    public:
        // A virtual call made while the base constructor runs cannot reach the override below, so
        // the list holds just the two calls made by the test.
        Watching() : DSISimpleRowCountResult(0u) {}
        using DSISimpleRowCountResult::SetRowCount;
        // This declaration hides the base class overloads of the same name; the using-declaration
        // above keeps the 32-bit one callable on this class.
        void SetRowCount(std::uint64_t in_rowCount, bool in_hasRowCount) override
        {
            m_seen.emplace_back(in_rowCount, in_hasRowCount);
            DSISimpleRowCountResult::SetRowCount(in_rowCount, in_hasRowCount);
        }
        std::vector<std::pair<std::uint64_t, bool>> m_seen;
    } result;
    result.SetRowCount(std::uint32_t(4));
    result.SetRowCount(DSI_NO_ROW_COUNT);
    // The 4 arrives widened with true, and the no-count marker arrives as 4294967295 with false,
    // so the flag and not the number says whether a count exists.
    EXPECT_EQ((std::vector<std::pair<std::uint64_t, bool>>{{4, true}, {4294967295ull, false}}), result.m_seen);
    EXPECT_FALSE(result.HasRowCount());
}

TEST(DSIRowCountResultRefusals, CursorAndDataOperationsAreRefused)
{
    DSISimpleRowCountResult result(3u);
    const std::string refused =
        "CannotPerformCursorOrDataRetrievalOperationOnRowCountResult [HY000,2]";
    std::set<std::uint32_t> bound{1, 2};
    struct Case
    {
        const char* m_operation;
        std::function<void()> m_call;
        // An empty text means that the call must return normally.
        std::string m_thrown;
    } cases[] = {
        {"CloseCursor", [&] { result.CloseCursor(); }, refused},
        {"SetDataNeeded", [&] { result.SetDataNeeded(0, true); }, refused},
        {"GetDataNeeded", [&] { result.GetDataNeeded(0); }, refused},
        {"RetrieveData pointer", [&] { result.RetrieveData(0, static_cast<SqlData*>(nullptr), 0, -1); }, refused},
        {"SetCursorType", [&] { result.SetCursorType(DSI_FORWARD_ONLY); }, refused},
        {"SetFetchRowsetSize", [&] { result.SetFetchRowsetSize(10); }, refused},
        {"Move", [&] { result.Move(DSI_DIR_NEXT, 0); }, refused},
        {"MarkCell", [&] { result.MarkCell(0); }, "CellmarkingNotSupported [HY000,2]"},
        {"BulkFetch", [&] { result.BulkFetch(1, {}); }, "FuncNotSupported [HY000,2]"},
        {"IsBulkFetchSupported", [&] { EXPECT_FALSE(result.IsBulkFetchSupported(bound)); }, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_thrown, Thrown(c.m_call)) << c.m_operation;
    }
    // The refused calls must leave no trace: the set of bound columns passed in keeps its two
    // entries and the row count is still 3.
    EXPECT_EQ(2u, bound.size());
    std::uint64_t count = 0;
    EXPECT_TRUE(result.GetRowCount(count));
    EXPECT_EQ(3u, count);
}
