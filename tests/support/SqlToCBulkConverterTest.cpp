// The column-at-a-time converter's loop over a scripted functor: segments in both layouts, NULL
// rows, ODBC lengths, the row counter that numbers each post, and the refusals of invalid and
// custom layouts, which leave buffers and counter alone.
#include "Support/ErrorException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"

#include "ConversionTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace {

// Both refusals carry this path as a message parameter, directly before a number: 369 for the
// custom layout, 114 for the invalid one. The trace test finds the same numbers behind the
// function names, so the two tests have to change together.
const std::string HEADER = "Include/Support/TypedDataWrapper/SqlToCBulkConverter";

// What the functor saw on one call.
struct Call
{
    std::int32_t value;
    // The length as it came in, taken before the functor overwrites it; this is how the tests see
    // that the capacity was placed there ahead of the call.
    std::int32_t lengthIn;
    bool hasTarget;
    std::uint32_t row;
};

// A value is a 32-bit integer: the functor copies it into the target, reports it as the length,
// posts 01004 for 99 and throws for 13.
class ScriptedFunctor
{
public:
    ScriptedFunctor(std::vector<Call>& io_calls, const std::uint32_t& in_counter) :
        m_calls(io_calls), m_counter(in_counter)
    {
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_length,
        IConversionListener& in_listener)
    {
        std::int32_t value = 0;
        std::memcpy(&value, in_source, sizeof(value));
        // The call is recorded before the throw and before the length changes, so a failing row
        // still appears in the list and lengthIn keeps the incoming value.
        m_calls.push_back({value, io_length, nullptr != in_target, m_counter});
        if (13 == value)
        {
            throw std::runtime_error("thirteen");
        }
        if (nullptr != in_target)
        {
            std::memcpy(in_target, &value, sizeof(value));
        }
        // Using the value as the length lets a test script odd lengths: -1 and 0x80000005 are both
        // negative as 32-bit integers, and the converter is expected to turn each into -4,
        // SQL_NO_TOTAL.
        io_length = value;
        if (99 == value)
        {
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        }
    }

private:
    std::vector<Call>& m_calls;
    const std::uint32_t& m_counter;
};

// Counts the requests for the row counter.
class CountingListener : public MultiRowsConversionListener
{
public:
    CountingListener(std::uint32_t& io_counter, IWarningListener& in_warnings) :
        MultiRowsConversionListener(0, io_counter, in_warnings)
    {
    }
    std::uint32_t& GetRowNumberSource() const override
    {
        // The count shows how often the converter fetches the counter reference: once per accepted
        // segment, even an empty one, and not at all for a refused layout. The method is const,
        // hence the mutable count.
        ++m_requests;
        return MultiRowsConversionListener::GetRowNumberSource();
    }
    mutable int m_requests = 0;
};

const std::int32_t NULL_ROW = AbstractColumnSegment::NULL_LENGTH;

// The rows of a column: values, NULL where a row has none, in both layouts.
struct Column
{
    // The segments point into this object's own vectors, so a copied Column would still refer to
    // the original's rows. in_null may be shorter than in_values, and rows beyond it count as not
    // NULL; a longer one would write past m_lengths.
    explicit Column(const std::vector<std::int32_t>& in_values, const std::vector<bool>& in_null = {}) :
        m_values(in_values), m_lengths(in_values.size(), 4), m_refs(in_values.size())
    {
        for (std::size_t i = 0; i < in_null.size(); ++i)
        {
            m_lengths[i] = in_null[i] ? NULL_ROW : 4;
        }
        // The indirect rows lie in memory in reverse order.
        m_scattered.assign(m_values.rbegin(), m_values.rend());
        for (std::size_t i = 0; i < m_values.size(); ++i)
        {
            // Row i points at slot n-1-i. For {1, 2, 3} the memory holds 3, 2, 1 and row 0 points
            // at slot 2, so code that walked the memory instead of the references would give the
            // values backwards.
            m_refs[i] = {&m_scattered[m_values.size() - 1 - i], m_lengths[i]};
        }
        m_strided.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_STRIDED;
        m_strided.m_rowCount = static_cast<std::uint32_t>(m_values.size());
        m_strided.m_values = m_values.data();
        m_strided.m_valueStride = sizeof(std::int32_t);
        m_strided.m_lengths = m_lengths.data();
        m_strided.m_lengthStride = sizeof(std::int32_t);
        m_indirect.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_INDIRECT;
        m_indirect.m_rowCount = m_strided.m_rowCount;
        m_indirect.m_valueRefs = m_refs.data();
    }

    std::vector<std::int32_t> m_values;
    std::vector<std::int32_t> m_lengths;
    std::vector<std::int32_t> m_scattered;
    std::vector<IndirectColumnSegment::ValueRef> m_refs;
    StridedColumnSegment m_strided;
    IndirectColumnSegment m_indirect;
};

class SqlToCBulkConverterTest : public ::testing::Test
{
protected:
    std::uint32_t Convert(const AbstractColumnSegment& in_segment, std::int32_t* in_target,
        std::int32_t in_targetStride, std::int32_t in_lengthStride)
    {
        return m_converter.Convert(in_segment, in_target, 64, in_targetStride, m_lengths.data(), in_lengthStride,
            m_listener);
    }

    std::vector<Call> m_calls;
    std::uint32_t m_counter = 5;
    ConversionTest::RecordingWarningListener m_warnings;
    CountingListener m_listener{m_counter, m_warnings};
    SqlToCBulkConverter<ScriptedFunctor, false> m_converter{m_calls, m_counter};
    // -7 is used by no scripted row, so a slot that still holds it was not written. Twelve slots
    // hold six rows at a stride of 8 bytes.
    std::vector<std::int32_t> m_targets = std::vector<std::int32_t>(12, -7);
    std::vector<std::int32_t> m_lengths = std::vector<std::int32_t>(12, -7);
};

TEST_F(SqlToCBulkConverterTest, BothLayoutsNumberTheRowsAndGiveODBCLengths)
{
    const std::vector<std::int32_t> values = {7, 0, -1, static_cast<std::int32_t>(0x80000005u), 99, 0};
    const std::vector<bool> nulls = {false, true, false, false, false, false};
    for (const bool strided : {true, false})
    {
        SCOPED_TRACE(strided ? "strided" : "indirect");
        Column column(values, nulls);
        m_calls.clear();
        m_warnings.m_posts.clear();
        m_counter = 5;
        std::fill(m_targets.begin(), m_targets.end(), -7);
        std::fill(m_lengths.begin(), m_lengths.end(), -7);
        const AbstractColumnSegment& segment = strided ? static_cast<const AbstractColumnSegment&>(column.m_strided)
                                                       : column.m_indirect;
        // Targets two slots apart, lengths in every second slot.
        EXPECT_EQ(6u, Convert(segment, m_targets.data(), 8, 8));
        EXPECT_EQ(11u, m_counter);
        // At 8 bytes a row, row i lands in slot 2i. Row 1 is NULL: its target slot 2 keeps -7
        // while its length slot 2 becomes -1, SQL_NULL_DATA.
        EXPECT_EQ(std::vector<std::int32_t>({7, -7, -7, -7, -1, -7, values[3], -7, 99, -7, 0, -7}), m_targets);
        EXPECT_EQ(std::vector<std::int32_t>({7, -7, -1, -7, -4, -7, -4, -7, 99, -7, 0, -7}), m_lengths);
        // No call for the NULL row; each call saw the capacity and the number of its row.
        ASSERT_EQ(5u, m_calls.size());
        // The NULL row used up number 6 without a call, so the list jumps from 5 to 7, and the row
        // with 99, index 4, is posted as 9.
        const std::uint32_t rows[] = {5, 7, 8, 9, 10};
        for (std::size_t i = 0; i < m_calls.size(); ++i)
        {
            EXPECT_EQ(64, m_calls[i].lengthIn);
            EXPECT_EQ(rows[i], m_calls[i].row);
            EXPECT_TRUE(m_calls[i].hasTarget);
        }
        ASSERT_EQ(1u, m_warnings.m_posts.size());
        EXPECT_EQ("01004", m_warnings.m_posts[0].sqlState);
        EXPECT_EQ(9, m_warnings.m_posts[0].row);
        EXPECT_EQ(1, m_warnings.m_posts[0].column);
        EXPECT_EQ(std::set<std::uint32_t>({9}), m_listener.GetRowsWithWarnings());
    }
    // One request for each of the two conversions, not one per row.
    EXPECT_EQ(2, m_listener.m_requests);
    EXPECT_TRUE(m_converter.UsesODBCConventionsForOutputLengths());
}

TEST_F(SqlToCBulkConverterTest, EmptySegmentsAndNullTargets)
{
    Column none({});
    EXPECT_EQ(0u, Convert(none.m_strided, m_targets.data(), 4, 4));
    EXPECT_EQ(0u, Convert(none.m_indirect, m_targets.data(), 4, 4));
    EXPECT_EQ(5u, m_counter);
    EXPECT_EQ(2, m_listener.m_requests);
    EXPECT_EQ(std::vector<std::int32_t>(12, -7), m_lengths);

    // A null target stays null whatever its stride; the lengths are still written.
    Column two({3, 4});
    // With the stride of 16 added to a null pointer, row 1 would get address 16 and the functor
    // would write there; hasTarget must be false for both rows.
    EXPECT_EQ(2u, Convert(two.m_indirect, nullptr, 16, 4));
    ASSERT_EQ(2u, m_calls.size());
    EXPECT_FALSE(m_calls[0].hasTarget || m_calls[1].hasTarget);
    EXPECT_EQ(3, m_lengths[0]);
    EXPECT_EQ(4, m_lengths[1]);
}

TEST_F(SqlToCBulkConverterTest, EveryRowIsConvertedWhenTheCounterPassesItsEnd)
{
    Column column({1, 2, 3});
    // The numbers run 0xFFFFFFFE, 0xFFFFFFFF, 0 and end at 1. A loop that ran while the counter
    // was below its end value would stop at once, because the end, 1, is below the start.
    m_counter = 0xFFFFFFFEu;
    EXPECT_EQ(3u, Convert(column.m_strided, m_targets.data(), 4, 4));
    ASSERT_EQ(3u, m_calls.size());
    EXPECT_EQ(0xFFFFFFFFu, m_calls[1].row);
    EXPECT_EQ(0u, m_calls[2].row);
    EXPECT_EQ(1u, m_counter);
    EXPECT_EQ(3, m_lengths[2]);
}

TEST_F(SqlToCBulkConverterTest, SourceLengthsMayShareTheLengthArray)
{
    Column column({5, 6, 7}, {false, true, false});
    std::vector<std::int32_t> lengths = column.m_lengths;
    // Source and output lengths are now one array. A row's source length has to be read before the
    // capacity is stored in its slot, or row 1 would lose its NULL mark and be converted.
    column.m_strided.m_lengths = lengths.data();
    EXPECT_EQ(3u, m_converter.Convert(column.m_strided, m_targets.data(), 64, 4, lengths.data(), 4, m_listener));
    EXPECT_EQ(std::vector<std::int32_t>({5, -1, 7}), lengths);
}

TEST_F(SqlToCBulkConverterTest, AFunctorExceptionStopsTheSegmentAtItsRow)
{
    Column column({1, 13, 2});
    EXPECT_THROW(Convert(column.m_strided, m_targets.data(), 4, 4), std::runtime_error);
    // Row 0 moved the counter from 5 to 6; the throwing row did not move it. Its length slot shows
    // the capacity stored ahead of the call, and row 2 was never reached.
    EXPECT_EQ(6u, m_counter);
    EXPECT_EQ(1, m_targets[0]);
    EXPECT_EQ(1, m_lengths[0]);
    EXPECT_EQ(64, m_lengths[1]);
    EXPECT_EQ(-7, m_lengths[2]);
}

// The refusals: nothing read but the kind, nothing written, the counter not asked for.
TEST_F(SqlToCBulkConverterTest, InvalidAndCustomLayoutsAreRefused)
{
    Column column({1, 2});
    // 0x7FFF and 0x8000 lie on either side of the border: below it a kind that is neither layout
    // is an invalid argument, from it upwards an invalid operation.
    for (const std::uint32_t kind : {0u, 3u, 0x7FFFu, 0x8000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(kind);
        column.m_strided.m_layout = kind;
        const bool custom = kind >= 0x8000u;
        try
        {
            Convert(column.m_strided, m_targets.data(), 4, 4);
            ADD_FAILURE() << "no refusal";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(custom, nullptr != dynamic_cast<const InvalidOperationException*>(&e));
            EXPECT_EQ(!custom, nullptr != dynamic_cast<const InvalidArgumentException*>(&e));
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            EXPECT_EQ(3, e.GetComponentId());
            EXPECT_EQ(custom ? "InvalidOperation" : "InvalidArgument", e.GetMessageKeyOrText().GetAsUTF8());
            std::vector<std::string> parameters;
            for (const orvex_wstring& parameter : e.GetMessageParams())
            {
                parameters.push_back(parameter.GetAsUTF8());
            }
            EXPECT_EQ(custom ? std::vector<std::string>({"SqlToCBulkConverter::ConvertCustom", HEADER, "369"})
                             : std::vector<std::string>({HEADER, "114"}),
                parameters);
            EXPECT_EQ(-1, e.GetRowNumber());
            EXPECT_EQ(-1, e.GetColumnNumber());
        }
    }
    EXPECT_EQ(0, m_listener.m_requests);
    EXPECT_EQ(5u, m_counter);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(std::vector<std::int32_t>(12, -7), m_targets);
    EXPECT_EQ(std::vector<std::int32_t>(12, -7), m_lengths);
    // The converter still converts.
    column.m_strided.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_STRIDED;
    EXPECT_EQ(2u, Convert(column.m_strided, m_targets.data(), 4, 4));
}

// With tracing on each refusal traces its throw, then the stack; off, nothing.
void RefuseBoth(const char* in_setting)
{
    // The setting changes the environment of the process, and the function ends by exiting, so it
    // is run only as the statement of a death test, in a child process.
    if (nullptr == in_setting)
    {
        unsetenv("TR4CE");
    }
    else
    {
        setenv("TR4CE", in_setting, 1);
    }
    Orvex::_orvex_trace_reset();
    std::vector<Call> calls;
    std::uint32_t counter = 1;
    ConversionTest::RecordingWarningListener warnings;
    MultiRowsConversionListener listener(0, counter, warnings);
    SqlToCBulkConverter<ScriptedFunctor, false> converter(calls, counter);
    std::int32_t length = 0;
    for (const std::uint32_t kind : {3u, 0x8000u})
    {
        AbstractColumnSegment segment{kind, 1};
        try
        {
            converter.Convert(segment, nullptr, 4, 4, &length, 4, listener);
        }
        catch (const ErrorException&)
        {
        }
    }
    // A death-test statement that returned would count as a failure; code 0 is what both
    // expectations wait for.
    std::exit(0);
}

TEST(SqlToCBulkConverterTraceDeathTest, RefusalsTraceTheirThrow)
{
    // The pattern is matched against the child's error output. It is ordered: the invalid kind 3
    // comes first in the loop, then 0x8000, and the wildcard between the parts also spans line
    // ends.
    EXPECT_EXIT(RefuseBoth("1"), ::testing::ExitedWithCode(0),
        "Convert:114\tThrowing: InvalidArgumentException\\(OV_ERR_INVALID_ARG(.|\n)*Current stack trace:"
        "(.|\n)*ConvertCustom:369\tThrowing: InvalidOperationException\\(OV_ERR_INVALID_OPR(.|\n)*"
        "Current stack trace:");
    // The anchors accept only empty output.
    EXPECT_EXIT(RefuseBoth(nullptr), ::testing::ExitedWithCode(0), "^$");
}

} // namespace
