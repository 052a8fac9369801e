// Collecting data-at-execution pieces and bound values, and joining them per value.
#include "DriverSupport/Core/DSDataAtExecQueryExecutor.h"

#include "DSI/IParameterSet.h"
#include "DSI/IParameterSetIter.h"
#include "DSI/IParameterSource.h"
#include "Support/AttributeData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvex::DriverSupport;
namespace DSI = Orvex::DSI;
namespace Support = Orvex::Support;

namespace {

// One parameter value as a source hands it over.
class FakeSource : public DSI::IParameterSource
{
public:
    // A null in_data stands for a NULL value: m_isNull is set and m_data becomes an empty string,
    // because a std::string can't be built from a null pointer. An empty literal is a different
    // case, a value of length 0 that is not null. in_pushed defaults to true, so a bound value has
    // to pass false.
    FakeSource(std::uint16_t in_number, std::int16_t in_sqlType, const char* in_data, bool in_pushed = true)
        : m_number(in_number), m_sqlType(in_sqlType), m_isNull(nullptr == in_data), m_data(in_data ? in_data : ""),
          m_isPushed(in_pushed)
    {
    }

    std::int32_t GetIntervalPrecision() override { return 0; }
    std::uint64_t GetLength() override { return m_data.size(); }
    const Support::orvex_wstring& GetName() override { return m_name; }
    std::int32_t GetNumPrecRadix() override { return 0; }
    std::int64_t GetOctetLength() override { return 0; }
    DSI::DSIParameterType GetParameterType() override { return DSI::DSIParameterType(); }
    std::int16_t GetPrecision() override { return 0; }
    std::int16_t GetScale() override { return 0; }
    Support::EncodingType GetEncoding() override { return Support::EncodingType(); }
    std::int16_t GetSqlType() override { return m_sqlType; }
    std::int16_t GetDataSourceType() override { return m_sqlType; }
    DSI::DSINullable IsNullable() override { return DSI::DSINullable(); }
    bool IsUnsigned() override { return false; }
    std::uint16_t GetParameterNumber() override { return m_number; }
    bool IsCaseSensitive() override { return false; }
    bool IsUnnamed() override { return true; }
    Support::SqlTypeMetadata* GetMetadata() override { return nullptr; }
    Support::AttributeData* GetCustomField(std::int16_t) override { return nullptr; }
    bool HasBindingChanged() override { return false; }
    void SetCaseSensitive(bool) override {}
    void SetIntervalPrecision(std::int32_t) override {}
    void SetLength(std::uint64_t) override {}
    void SetName(const Support::orvex_wstring&) override {}
    void SetParameterType(DSI::DSIParameterType) override {}
    void SetPrecision(std::int16_t) override {}
    void SetScale(std::int16_t) override {}
    void SetEncoding(Support::EncodingType) override {}
    void SetNullable(DSI::DSINullable) override {}
    void SetSQLType(std::int16_t) override {}
    void SetUnnamed(bool) override {}
    void SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata>) override {}
    void SetUnsigned(bool) override {}
    Support::SqlData* GetSqlDataForOutput() override { return nullptr; }
    // Separates values that arrive through PushParamData from bound ones. During consolidation a
    // source that answers true adds nothing of its own; see marker1 in
    // BoundValuesJoinThePushedOnes.
    bool IsPushedValue() override { return m_isPushed; }
    bool IsNull() override { return m_isNull; }
    bool IsInputDefaultValue() override { return false; }
    // The length is set for a NULL value too, where it is 0. The pointer leads into m_data, so it
    // is valid only as long as this source lives, and a caller that needs the bytes longer must
    // copy them.
    const void* GetInputData(std::uint32_t& out_length) override
    {
        out_length = static_cast<std::uint32_t>(m_data.size());
        return m_isNull ? nullptr : m_data.data();
    }
    Support::SqlData* GetInputSqlData() override { return nullptr; }
    void SetCustomField(std::int16_t, Support::AutoPtr<Support::AttributeData>) override {}

private:
    std::uint16_t m_number;
    std::int16_t m_sqlType;
    bool m_isNull;
    std::string m_data;
    bool m_isPushed;
    Support::orvex_wstring m_name;
};

// Holds plain pointers and frees nothing, so the sources must outlive the set. The tests get this
// by declaring the sources as locals ahead of the set.
class FakeSet : public DSI::IParameterSet
{
public:
    explicit FakeSet(std::vector<DSI::IParameterSource*> in_sources) : m_sources(std::move(in_sources)) {}
    void GetParamSources(std::vector<DSI::IParameterSource*>& out_sources) override { out_sources = m_sources; }
    std::uint16_t GetTotalNumParams() override { return static_cast<std::uint16_t>(m_sources.size()); }

private:
    std::vector<DSI::IParameterSource*> m_sources;
};

// Starts in front of the first set, so Next() has to return true before GetParameterSet() is
// called. The sets are borrowed, not owned.
class FakeIter : public DSI::IParameterSetIter
{
public:
    // The announced count is kept apart from the number of sets, which lets a test report a count
    // that doesn't match what Next() walks over.
    FakeIter(std::vector<FakeSet*> in_sets, std::uint32_t in_count) : m_sets(std::move(in_sets)), m_count(in_count) {}
    bool Next() override
    {
        // The start index is the largest size_t, so the first increment wraps to 0, which is well
        // defined for unsigned types. With two sets the index runs 0, 1, 2 and the third call
        // returns false.
        ++m_index;
        return m_index < m_sets.size();
    }
    // at() throws std::out_of_range when the iterator stands before the first set or past the last
    // one, so a wrong call order shows up as a test failure.
    DSI::IParameterSet* GetParameterSet() override { return m_sets.at(m_index); }
    void Reset() { m_index = static_cast<std::size_t>(-1); }
    std::uint32_t GetParameterSetIndex() override { return static_cast<std::uint32_t>(m_index); }
    std::uint32_t GetParameterSetCount() override { return m_count; }
    bool IsEmpty() override { return m_sets.empty(); }

private:
    std::vector<FakeSet*> m_sets;
    std::uint32_t m_count;
    std::size_t m_index = static_cast<std::size_t>(-1);
};

// The smallest concrete executor; it counts the pushes it sees through the virtual slot.
class Executor : public DSDataAtExecQueryExecutor
{
public:
    explicit Executor(std::uint16_t in_numParams) : m_numParams(in_numParams) {}
    void CancelExecute() override {}
    void ClearCancel() override {}
    void PopulateParameters(DSI::IParameterManager*) override {}
    void Execute(Support::IWarningListener*, DSI::IParameterSetIter* in_input, DSI::IParameterSetIter*,
                 DSI::IParameterSetStatusSet*) override
    {
        // No statement is run here: the base class joins the pushed pieces and collects the bound
        // values from the input iterator, and the tests then look at the result. The other
        // arguments are ignored, which is why the tests can pass null for them.
        ConsolidateParameters(in_input);
    }
    std::uint16_t GetNumParams() override { return m_numParams; }
    void PushParamData(std::uint32_t in_paramSet, DSI::IParameterSource* in_source) override
    {
        ++m_pushes;
        // The qualified call reaches the base implementation; an unqualified one would call this
        // override again without end.
        DSDataAtExecQueryExecutor::PushParamData(in_paramSet, in_source);
    }

    using DSDataAtExecQueryExecutor::GetParamValues;
    using DSDataAtExecQueryExecutor::GetPushedParamSets;

    // The joined value of parameter n (1-based) of set s (1-based), or "<absent>"/"<null>".
    std::string Joined(std::uint32_t in_set, std::uint16_t in_param)
    {
        // Set numbers start at 1 in PushParamData but at 0 in GetParamValues, so set 1 is read at
        // index 0. Both arguments must be at least 1, since 0 would wrap or index before the first
        // element.
        PushedParamSet* set = GetParamValues(in_set - 1);
        // A value can be missing in three ways: the set has no entry, its value list is shorter
        // than the parameter number, or the slot is there but empty. The order matters, as each
        // test relies on the one before it.
        if (!set || in_param > set->m_values.size() || !set->m_values[in_param - 1])
        {
            return "<absent>";
        }
        const PushedParamValue& value = *set->m_values[in_param - 1];
        // Has to come before the buffer is read, because a NULL value has no joined buffer.
        if (value.m_isNull)
        {
            return "<null>";
        }
        // The length is passed explicitly, so the result doesn't depend on a terminating zero and
        // keeps empty pieces and embedded zeros intact.
        return std::string(reinterpret_cast<const char*>(value.m_buffer.Get()), value.m_length);
    }

    // Counts direct calls from a test as well as those the base class makes during consolidation,
    // so a test that wants only the latter compares against an earlier reading.
    int m_pushes = 0;

private:
    std::uint16_t m_numParams;
};

const std::int16_t SQL_VARCHAR_TYPE = 12;
const std::int16_t SQL_INTEGER_TYPE = 4;

// The lengths add up as 5 + 0 + 7 = 12. The empty middle piece still counts as one of the three
// pieces, and its integer type doesn't replace the type set by the first push.
TEST(DSDataAtExecTest, PiecesJoinInArrivalOrder)
{
    Executor executor(1);
    FakeSource a(1, SQL_VARCHAR_TYPE, "hello"), b(1, SQL_INTEGER_TYPE, ""), c(1, SQL_VARCHAR_TYPE, " world!");
    executor.PushParamData(1, &a);
    executor.PushParamData(1, &b);
    executor.PushParamData(1, &c);
    // With no sets, Next() returns false at once, so Execute has only the pushed pieces to join.
    FakeIter none({}, 0);
    executor.Execute(nullptr, &none, nullptr, nullptr);
    const PushedParamValue& value = *executor.GetParamValues(0)->m_values[0];
    EXPECT_EQ(12u, value.m_length);
    EXPECT_EQ(3u, value.m_pieces.size());
    EXPECT_EQ(SQL_VARCHAR_TYPE, value.m_sqlType);
    EXPECT_EQ("hello world!", executor.Joined(1, 1));
}

// Parameter 1 gets NULL and then data, parameter 2 the same in reverse. Whatever comes first
// decides: later data can't revive a NULL value, and a later NULL doesn't wipe out "kept".
TEST(DSDataAtExecTest, NullFlagComesFromTheFirstPush)
{
    Executor executor(2);
    FakeSource nullFirst(1, SQL_VARCHAR_TYPE, nullptr), dataLater(1, SQL_VARCHAR_TYPE, "ignored");
    FakeSource dataFirst(2, SQL_VARCHAR_TYPE, "kept"), nullLater(2, SQL_VARCHAR_TYPE, nullptr);
    executor.PushParamData(1, &nullFirst);
    executor.PushParamData(1, &dataLater);
    executor.PushParamData(1, &dataFirst);
    executor.PushParamData(1, &nullLater);
    FakeIter none({}, 0);
    executor.Execute(nullptr, &none, nullptr, nullptr);
    EXPECT_EQ("<null>", executor.Joined(1, 1));
    // No buffer is allocated for a NULL value, so code that reads m_buffer must check m_isNull
    // first.
    EXPECT_TRUE(executor.GetParamValues(0)->m_values[0]->m_buffer.IsNull());
    EXPECT_EQ("kept", executor.Joined(1, 2));
}

TEST(DSDataAtExecTest, SetsAreCreatedUpToTheHighestNumber)
{
    Executor executor(1);
    FakeSource third(1, SQL_VARCHAR_TYPE, "x");
    // A push to set 3 grows the list to three entries, of which only index 2 is filled. Indexes 0
    // and 1 stay null until something is pushed for them.
    executor.PushParamData(3, &third);
    ASSERT_EQ(3u, executor.GetPushedParamSets().size());
    EXPECT_EQ(nullptr, executor.GetParamValues(0));
    EXPECT_EQ(nullptr, executor.GetParamValues(1));
    EXPECT_NE(nullptr, executor.GetParamValues(2));
    // An index past the end gives null instead of an error, so callers can probe for a set without
    // knowing the count.
    EXPECT_EQ(nullptr, executor.GetParamValues(3));
    FakeSource first(1, SQL_VARCHAR_TYPE, "y");
    // Fills the existing slot at index 0. The list neither grows nor starts over, because no
    // Execute came between the two pushes.
    executor.PushParamData(1, &first);
    EXPECT_EQ(3u, executor.GetPushedParamSets().size());
}

TEST(DSDataAtExecTest, BoundValuesJoinThePushedOnes)
{
    Executor executor(2);
    FakeSource pushed1(2, SQL_VARCHAR_TYPE, "pushed-", true), pushed2(2, SQL_VARCHAR_TYPE, "two", true);
    executor.PushParamData(1, &pushed1);
    executor.PushParamData(1, &pushed2);
    // marker1 stands in the bound set for a parameter whose data was pushed earlier. Its own text
    // must not show up, so parameter 2 of set 1 stays "pushed-two".
    FakeSource bound1(1, SQL_INTEGER_TYPE, "42", false), marker1(2, SQL_VARCHAR_TYPE, "not me", true);
    FakeSource bound2(1, SQL_INTEGER_TYPE, "43", false), bound2b(2, SQL_VARCHAR_TYPE, nullptr, false);
    FakeSet set1({&bound1, &marker1}), set2({&bound2, &bound2b});
    FakeIter iter({&set1, &set2}, 2);
    // The two direct pushes above have already been counted, so the number is noted here to single
    // out those made by Execute.
    const int pushesBefore = executor.m_pushes;
    executor.Execute(nullptr, &iter, nullptr, nullptr);
    // Bound values go through the same virtual PushParamData as pushed ones. The three are "42",
    // "43" and the NULL in bound2b; marker1 is skipped.
    EXPECT_EQ(3, executor.m_pushes - pushesBefore);
    EXPECT_EQ("42", executor.Joined(1, 1));
    EXPECT_EQ("pushed-two", executor.Joined(1, 2));
    EXPECT_EQ("43", executor.Joined(2, 1));
    EXPECT_EQ("<null>", executor.Joined(2, 2));
}

TEST(DSDataAtExecTest, UnknownSetCountAddsNoBoundValues)
{
    Executor executor(2);
    FakeSource pushed(2, SQL_VARCHAR_TYPE, "p");
    executor.PushParamData(1, &pushed);
    FakeSource bound(1, SQL_INTEGER_TYPE, "42", false);
    FakeSet set({&bound});
    // The cast gives the largest 32-bit value, which means that the number of sets is unknown.
    // Bound values are then left out even though the iterator does hold a set.
    FakeIter iter({&set}, static_cast<std::uint32_t>(-1));
    executor.Execute(nullptr, &iter, nullptr, nullptr);
    // Set 1 exists because of the push for parameter 2, but the slot of parameter 1 was never
    // filled.
    EXPECT_EQ("<absent>", executor.Joined(1, 1));
    EXPECT_EQ("p", executor.Joined(1, 2));
}

TEST(DSDataAtExecTest, ANewExecutionStartsAfresh)
{
    Executor executor(1);
    FakeSource first(1, SQL_VARCHAR_TYPE, "first run"), second(1, SQL_VARCHAR_TYPE, "2nd");
    executor.PushParamData(2, &first);
    FakeIter none({}, 0);
    executor.Execute(nullptr, &none, nullptr, nullptr);
    EXPECT_EQ("first run", executor.Joined(2, 1));
    // Joining again without a push keeps and reuses the buffer.
    const unsigned char* buffer = executor.GetParamValues(1)->m_values[0]->m_buffer.Get();
    // Execute doesn't discard the joined values, so a repeated run without new data gives the same
    // text at the same address.
    executor.Execute(nullptr, &none, nullptr, nullptr);
    EXPECT_EQ(buffer, executor.GetParamValues(1)->m_values[0]->m_buffer.Get());
    EXPECT_EQ("first run", executor.Joined(2, 1));

    // The first push after an Execute drops the sets of the previous run. The list therefore has
    // one entry, not the two left over from the push to set 2.
    executor.PushParamData(1, &second);
    EXPECT_EQ(1u, executor.GetPushedParamSets().size());
    executor.Execute(nullptr, &none, nullptr, nullptr);
    EXPECT_EQ("2nd", executor.Joined(1, 1));
}

TEST(DSDataAtExecTest, ValueCopiesOwnTheirBytes)
{
    Executor executor(1);
    std::uint32_t length = 0;
    std::unique_ptr<PushedParamValuePiece> piece;
    {
        // The source is destroyed at the end of this block, so the checks below hold only if the
        // piece has its own copy of the bytes.
        FakeSource source(1, SQL_VARCHAR_TYPE, "copied");
        piece = executor.GetParameterValue(&source, length);
    }
    // The length is reported twice, through the out parameter and in the piece, and both must
    // agree.
    EXPECT_EQ(6u, length);
    EXPECT_EQ(6u, piece->m_length);
    EXPECT_EQ("copied", std::string(reinterpret_cast<const char*>(piece->m_data.Get()), piece->m_length));
}

} // namespace
