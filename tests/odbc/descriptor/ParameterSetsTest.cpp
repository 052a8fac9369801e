// Parameter sets: chunks over the operation array, the three numberings, the status array
// with its processed count, an error in one set reported on that set only; input values with
// their special lengths; data-at-execution rows and the cache of converted pieces.
#include "DescriptorTestSupport.h"

#include "DataProcessing/InputParamSetIter.h"
#include "DataProcessing/OutputParamSetIter.h"
#include "DataProcessing/ParameterSetStatusSet.h"
#include "DataProcessing/ParameterSets.h"
#include "DataProcessing/PreConvertedPushedParameterData.h"
#include "Descriptor/ExecuteParamSource.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace DescTest;
using Orvex::DSI::DSIParamSetStatus;

namespace {

// Record 0 is the descriptor header, and the size travels as an integer inside the pointer
// argument. The APD's status pointer is the operation array, in which 1 leaves a set out; nullptr
// processes every set. The descriptor holds only the pointer, so the array must outlive its use. A
// failed ASSERT here leaves this helper, not the calling test.
void SetArraySize(AppDescriptor& io_apd, SQLULEN in_size, SQLUSMALLINT* in_operations)
{
    ASSERT_EQ(SQL_SUCCESS, io_apd.SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(in_size), 0));
    ASSERT_EQ(SQL_SUCCESS, io_apd.SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, in_operations, 0));
}

// Binds parameter n on APD and IPD as an input (or other direction) of the given types.
void BindParameter(Descriptors& io_d, std::uint16_t in_param, SQLSMALLINT in_cType, SQLSMALLINT in_sqlType,
    void* in_data, SQLLEN in_bufferLength, SQLLEN* in_lengths, SQLSMALLINT in_direction = SQL_PARAM_INPUT)
{
    // The same array serves as length and as indicator, so one entry can carry a byte count,
    // SQL_NULL_DATA or a data-at-execution marker. Tests that need the two apart bind through
    // SqlBindCol themselves.
    io_d.m_apd->SqlBindCol(in_param, in_cType, in_bufferLength, in_data, in_lengths, in_lengths);
    ImplParamDescriptorRecord* record = io_d.m_ipd->FindOrCreateRecord(in_param);
    // SetField takes the address of the value, hence the by-value arguments are passed by pointer.
    record->SetField(SQL_DESC_CONCISE_TYPE, &in_sqlType, 0);
    record->SetField(SQL_DESC_PARAMETER_TYPE, &in_direction, 0);
}

} // namespace

// Operations {0, 1, 1, 0, 0, 1} leave offsets 0, 3 and 4. They form two runs: offset 0 with length
// 1, and offset 3 with length 2. One set comes before the second run, so its data-store offset is
// 1.
TEST(ParameterSetsTest, ChunksAndNumberings)
{
    Descriptors d;
    SQLUSMALLINT operations[] = {0, 1, 1, 0, 0, 1};
    SetArraySize(*d.m_apd, 6, operations);
    ParameterSets sets(*d.m_apd, true);
    ASSERT_EQ(2u, sets.GetChunks().size());
    EXPECT_EQ(0u, sets.GetChunks()[0].StartOffset);
    EXPECT_EQ(1u, sets.GetChunks()[0].Length);
    EXPECT_EQ(3u, sets.GetChunks()[1].StartOffset);
    EXPECT_EQ(2u, sets.GetChunks()[1].Length);
    EXPECT_EQ(1u, sets.GetChunks()[1].DSIIStartOffset);
    EXPECT_EQ(6u, sets.GetTotalNumParameterSets());
    EXPECT_EQ(3u, sets.GetNumParameterSets());

    // Application rows of data-store sets 1, 2 and 3, counted from 1.
    const std::int64_t rows[] = {1, 4, 5};
    for (std::uint32_t set = 1; set <= 3; ++set)
    {
        EXPECT_EQ(rows[set - 1], sets.MapDSIIParameterSetToApplicationParameterSet(set));
        // The way back takes an offset counted from 0, hence the - 1: offset 3 is row 4 and gives
        // set 2.
        EXPECT_EQ(static_cast<std::int32_t>(set), sets.MapApplicationParameterSetToDSIIParameterSet(rows[set - 1] - 1));
    }
    EXPECT_EQ(5u, sets.MapDSIIParameterSetToApplicationParameterSetStrict(3));
    // Numbers that name no set are handled by kind: 0 and -1 pass through unchanged, and 4, one
    // past the last set, becomes SQL_ROW_NUMBER_UNKNOWN.
    EXPECT_EQ(0, sets.MapDSIIParameterSetToApplicationParameterSet(0));
    EXPECT_EQ(-1, sets.MapDSIIParameterSetToApplicationParameterSet(-1));
    EXPECT_EQ(SQL_ROW_NUMBER_UNKNOWN, sets.MapDSIIParameterSetToApplicationParameterSet(4));
    // Offset 1 is ignored by the operation array, so it has no data-store number to return.
    EXPECT_THROW(sets.MapApplicationParameterSetToDSIIParameterSet(1), std::runtime_error);

    std::vector<std::uint32_t> walked;
    // Advanced before each read: the first call lands on row 1, and ignored rows are stepped over.
    ParameterSets::Iterator it(sets, false);
    while (it.GetNextParameterSet())
    {
        walked.push_back(it.GetApplicationRow());
    }
    EXPECT_EQ((std::vector<std::uint32_t>{1, 4, 5}), walked);
}

TEST(ParameterSetsTest, EdgeShapes)
{
    struct Case
    {
        const char* m_name;
        bool m_hasParams;
        SQLULEN m_arraySize;
        std::vector<SQLUSMALLINT> m_operations;
        std::uint32_t m_total;
        std::uint32_t m_unignored;
        // The processed count asked for before any SetStatus call.
        std::uint32_t m_processedWithoutStatuses;
    };
    // Without parameters the array size of 5 has no effect and one set remains. With every set
    // ignored, all 3 count as processed at once. Only the value 1 ignores a set, so {2, 0} keeps
    // both, and the count then starts at 1 although no status has been set.
    const Case cases[] = {
        {"no parameters", false, 5, {}, 1, 1, 1},
        {"every set ignored", true, 3, {1, 1, 1}, 3, 0, 3},
        {"value 2 counts as proceed", true, 2, {2, 0}, 2, 2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        Descriptors d;
        // A copy, because the case is const and the descriptor takes a pointer to modifiable
        // entries.
        std::vector<SQLUSMALLINT> operations = c.m_operations;
        SetArraySize(*d.m_apd, c.m_arraySize, operations.empty() ? nullptr : operations.data());
        ParameterSets sets(*d.m_apd, c.m_hasParams);
        EXPECT_EQ(c.m_total, sets.GetTotalNumParameterSets());
        EXPECT_EQ(c.m_unignored, sets.GetNumParameterSets());
        ParameterSetStatusSet statuses(d.m_context, nullptr, sets);
        // Empty means that no set is left to process, not that the array has no entries.
        EXPECT_EQ(0 == c.m_unignored, statuses.IsEmpty());
        EXPECT_EQ(c.m_processedWithoutStatuses, statuses.GetParamsProcessed());
    }
    // An array of no sets is refused: the descriptor keeps one set.
    Descriptors d;
    EXPECT_EQ(SQL_ERROR, d.m_apd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(0), 0));
    ParameterSets sets(*d.m_apd, true);
    // The refused size leaves the header as it was, so a single set remains.
    EXPECT_EQ(1u, sets.GetTotalNumParameterSets());
    EXPECT_EQ(1u, sets.GetNumParameterSets());
}

TEST(ParameterSetStatusSetTest, TransitionsAndProcessedCount)
{
    Descriptors d;
    SQLUSMALLINT operations[] = {0, 1, 1, 0, 0, 1};
    // Filled with a value other than SQL_PARAM_UNUSED, so the loop below shows that building the
    // status set writes all six entries, the ignored ones included.
    SQLUSMALLINT statusArray[6] = {99, 99, 99, 99, 99, 99};
    SetArraySize(*d.m_apd, 6, operations);
    // The status array must be in the IPD before ParameterSetStatusSet is built, since the entries
    // are initialised during construction.
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, statusArray, 0));
    ParameterSets sets(*d.m_apd, true);
    ParameterSetStatusSet statuses(d.m_context, nullptr, sets);
    for (SQLUSMALLINT entry : statusArray)
    {
        EXPECT_EQ(SQL_PARAM_UNUSED, entry);
    }

    // Every transition from each entry value, on data-store set 2 (application row 4).
    struct Case
    {
        DSIParamSetStatus m_first;
        DSIParamSetStatus m_second;
        SQLUSMALLINT m_entry;
    };
    // In these pairs the second status wins, with two exceptions: an error is not undone by a
    // later success, and success with info is not lowered to plain success. Success with info does
    // give way to diagnostics unavailable, and that in turn gives way to success.
    const Case cases[] = {
        {Orvex::DSI::DSI_PARAMSET_ERROR, Orvex::DSI::DSI_PARAMSET_SUCCESS, SQL_PARAM_ERROR},
        {Orvex::DSI::DSI_PARAMSET_SUCCESS_WITH_INFO, Orvex::DSI::DSI_PARAMSET_SUCCESS, SQL_PARAM_SUCCESS_WITH_INFO},
        {Orvex::DSI::DSI_PARAMSET_SUCCESS_WITH_INFO, Orvex::DSI::DSI_PARAMSET_DIAG_UNAVAILABLE, SQL_PARAM_DIAG_UNAVAILABLE},
        {Orvex::DSI::DSI_PARAMSET_DIAG_UNAVAILABLE, Orvex::DSI::DSI_PARAMSET_SUCCESS, SQL_PARAM_SUCCESS},
        {Orvex::DSI::DSI_PARAMSET_SUCCESS, Orvex::DSI::DSI_PARAMSET_UNUSED, SQL_PARAM_UNUSED},
        {Orvex::DSI::DSI_PARAMSET_SUCCESS, Orvex::DSI::DSI_PARAMSET_ERROR, SQL_PARAM_ERROR},
    };
    for (const Case& c : cases)
    {
        // New descriptors for each case, so that no status carries over from the one before.
        Descriptors fresh;
        // Left uninitialised on purpose of the check: the entries get their first value from the
        // status set's constructor.
        SQLUSMALLINT array[6];
        SetArraySize(*fresh.m_apd, 6, operations);
        ASSERT_EQ(SQL_SUCCESS, fresh.m_ipd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, array, 0));
        ParameterSets freshSets(*fresh.m_apd, true);
        ParameterSetStatusSet set(fresh.m_context, nullptr, freshSets);
        set.SetStatus(2, c.m_first);
        set.SetStatus(2, c.m_second);
        // Data-store set 2 is application row 4, which is index 3 of the array.
        EXPECT_EQ(c.m_entry, array[3]) << c.m_first << " then " << c.m_second;
        EXPECT_EQ(SQL_PARAM_ERROR == c.m_entry, set.AnyFailed());
    }

    // The count is in application rows and takes in ignored rows that were passed. Set 1 is row 1
    // and gives 1; set 2 is row 4 and gives 4, rows 2 and 3 included; set 3 is row 5, and the
    // ignored row 6 behind it brings the count to 6.
    statuses.SetStatus(1, Orvex::DSI::DSI_PARAMSET_SUCCESS);
    EXPECT_EQ(1u, statuses.GetParamsProcessed());
    statuses.SetStatus(2, Orvex::DSI::DSI_PARAMSET_SUCCESS);
    EXPECT_EQ(4u, statuses.GetParamsProcessed());
    statuses.SetStatus(3, Orvex::DSI::DSI_PARAMSET_SUCCESS);
    EXPECT_EQ(6u, statuses.GetParamsProcessed()) << "trailing ignored sets count as processed";
    EXPECT_TRUE(statuses.AnySucceeded());
    EXPECT_FALSE(statuses.AnyFailed());
    // Ignored rows keep the initial entry however many statuses are set around them.
    EXPECT_EQ(SQL_PARAM_UNUSED, statusArray[1]);
    EXPECT_EQ(SQL_PARAM_UNUSED, statusArray[5]);
    // Two kinds of refusal: a status value of 5 raises an ErrorException, while set number 0, as
    // sets count from 1, raises a runtime_error.
    EXPECT_THROW(statuses.SetStatus(1, static_cast<DSIParamSetStatus>(5)), ErrorException);
    EXPECT_THROW(statuses.SetStatus(0, Orvex::DSI::DSI_PARAMSET_SUCCESS), std::runtime_error);

    // Without an application array the statuses are still kept.
    Descriptors bare;
    SetArraySize(*bare.m_apd, 2, nullptr);
    ParameterSets bareSets(*bare.m_apd, true);
    ParameterSetStatusSet bareStatuses(bare.m_context, nullptr, bareSets);
    bareStatuses.SetStatus(2, Orvex::DSI::DSI_PARAMSET_ERROR);
    EXPECT_TRUE(bareStatuses.AnyFailed());
    // Set 2 alone has a status, yet the count is 2, because it follows the position of the set and
    // not the number of statuses received.
    EXPECT_EQ(2u, bareStatuses.GetParamsProcessed());
}

// The data store pulls three sets; set 2 carries an invalid length. The error names set 2 and
// parameter 1, the data store marks that set alone, and sets 1 and 3 go through.
TEST(InputParameters, ErrorInOneSetReportedOnThatSetOnly)
{
    Descriptors d;
    // The buffer length of 8 is also the distance between sets, so the value of set 2 starts 8
    // bytes into the array.
    char values[3][8] = {"a", "b", "c"};
    // SQL_DEFAULT_PARAM lets sets 1 and 3 through without any conversion. -99 is negative but no
    // special length: SQL_LEN_DATA_AT_EXEC starts at -100 and goes down.
    SQLLEN lengths[3] = {SQL_DEFAULT_PARAM, -99, SQL_DEFAULT_PARAM};
    SQLUSMALLINT statusArray[3];
    SQLULEN processed = 0;
    SetArraySize(*d.m_apd, 3, nullptr);
    BindParameter(d, 1, SQL_C_CHAR, SQL_VARCHAR, values, 8, lengths);
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, statusArray, 0));
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescFieldW(0, SQL_DESC_ROWS_PROCESSED_PTR, &processed, 0));

    ParameterSets sets(*d.m_apd, true);
    ParameterSetStatusSet statuses(d.m_context, nullptr, sets);
    ParamValueConverter converter(d.m_context);
    InputParamSetIter input(d.m_context, 1, sets, converter, nullptr);
    EXPECT_EQ(3u, input.GetParameterSetCount());

    std::vector<std::int32_t> failedRows;
    while (true)
    {
        // The try block sits inside the loop, so an error ends one step and not the walk. The next
        // call to Next goes on with set 3.
        try
        {
            if (!input.Next())
            {
                break;
            }
            std::vector<Orvex::DSI::IParameterSource*> sources;
            input.GetParameterSet()->GetParamSources(sources);
            ASSERT_EQ(1u, sources.size());
            EXPECT_TRUE(sources[0]->IsInputDefaultValue());
            statuses.SetStatus(input.GetParameterSetIndex(), Orvex::DSI::DSI_PARAMSET_SUCCESS);
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LENGTH, e.GetStateKey());
            // The column number of the error is the parameter number, and the row number below is
            // the set.
            EXPECT_EQ(1, e.GetColumnNumber());
            failedRows.push_back(e.GetRowNumber());
            // After the error the iterator still stands on the failed set, so its index can be
            // used to mark that set.
            statuses.SetStatus(input.GetParameterSetIndex(), Orvex::DSI::DSI_PARAMSET_ERROR);
        }
    }
    EXPECT_EQ((std::vector<std::int32_t>{2}), failedRows);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statusArray[0]);
    EXPECT_EQ(SQL_PARAM_ERROR, statusArray[1]);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statusArray[2]);
    EXPECT_EQ(3u, statuses.GetParamsProcessed());
    EXPECT_EQ(2, sets.MapDSIIParameterSetToApplicationParameterSet(2));
}

// The special lengths of a bound input value, each without a converter.
TEST(InputParameters, SpecialLengthsAndNullPointers)
{
    struct Case
    {
        const char* m_name;
        SQLSMALLINT m_cType;
        bool m_nullData;
        bool m_withIndicator;
        SQLLEN m_length;
        int m_outcome; // 0 default value, 1 data at execution (pushed), 2 error
        const char* m_state;
    };
    // SQL_LEN_DATA_AT_EXEC(0) is -100, the highest value of its range, and so it is pushed, while
    // -99 right above it is an invalid length. A null data pointer is an error as soon as the
    // length or the indicator announces a value: SQL_NTS promises text, and an indicator of 0 says
    // the value is not NULL.
    const Case cases[] = {
        {"default parameter", SQL_C_CHAR, false, false, SQL_DEFAULT_PARAM, 0, ""},
        {"data at execution", SQL_C_CHAR, false, false, SQL_DATA_AT_EXEC, 1, ""},
        {"length data at execution", SQL_C_CHAR, false, false, SQL_LEN_DATA_AT_EXEC(0), 1, ""},
        {"-99 for a character type", SQL_C_CHAR, false, false, -99, 2, "HY090"},
        {"NTS without data", SQL_C_CHAR, true, false, SQL_NTS, 2, "HY009"},
        {"indicator 0 without data", SQL_C_LONG, true, true, 0, 2, "HY009"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        Descriptors d;
        char data[8] = "abc";
        SQLLEN length = c.m_length;
        // One variable stands behind both pointers; m_withIndicator decides whether the indicator
        // is bound at all.
        d.m_apd->SqlBindCol(1, c.m_cType, 8, c.m_nullData ? nullptr : data, &length, c.m_withIndicator ? &length : nullptr);
        SQLSMALLINT sqlType = SQL_VARCHAR;
        d.m_ipd->FindOrCreateRecord(1)->SetField(SQL_DESC_CONCISE_TYPE, &sqlType, 0);
        ParameterSets sets(*d.m_apd, true);
        ParamValueConverter converter(d.m_context);
        InputParamSetIter input(d.m_context, 1, sets, converter, nullptr);
        try
        {
            ASSERT_TRUE(input.Next());
            // The cast reaches the ExecuteParamSource objects, which are asked below whether the
            // value is pushed.
            ExecuteParamSource* source =
                static_cast<InputParameterSet*>(input.GetParameterSet())->GetSources()[0];
            // Reached only without an exception, so this fails a case that expected an error.
            EXPECT_EQ(2 != c.m_outcome, true);
            EXPECT_EQ(0 == c.m_outcome, source->IsInputDefaultValue());
            EXPECT_EQ(1 == c.m_outcome, source->IsPushedValue());
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(2, c.m_outcome);
            EXPECT_EQ(c.m_state, std::string(SQLState(e.GetStateKey()).c_str()));
            EXPECT_EQ(1, e.GetRowNumber());
        }
        // Holds for the failing cases too: the lengths are judged before a converter is made.
        EXPECT_EQ(0u, converter.GetConvertersCreated());
    }
}

// The bytes of a value as they lie in memory, in the machine's own byte order. It suits plain
// numeric types, and serves both to fill a bound buffer and to state what the holder should
// contain.
template <typename T>
std::string Bytes(T in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(T));
}

// Bound input values converted into the holders the data store reads; an empty or null
// value bound to a column of size 0 converts too.
TEST(InputParameters, ConvertedValuesNeedTheConversionTables)
{
    struct Case
    {
        const char* m_name;
        SQLSMALLINT m_cType;
        // A std::string with its own length, so binary data may contain zero bytes; those cases
        // pass the count of 3 explicitly.
        std::string m_data;
        SQLLEN m_length;
        SQLSMALLINT m_sqlType;
        SQLULEN m_columnSize;
        bool m_null;
        std::string m_expected; // the holder's bytes, or the state of the error
        bool m_error;
    };
    // A counted length wins over the text: 4 of "abcdef" gives "abcd". A column size of 0 sets no
    // limit, so "xyz" arrives whole. The numeric C types carry length 0, which is no special value
    // and doesn't shorten them. Blanks around " 12 " are dropped. 70000 exceeds the smallint
    // maximum of 32767 and gives 22003, while "x1" is no number and gives 22018.
    const Case cases[] = {
        {"text to varchar", SQL_C_CHAR, "abc", SQL_NTS, SQL_VARCHAR, 10, false, "abc", false},
        {"counted text to varchar", SQL_C_CHAR, "abcdef", 4, SQL_VARCHAR, 10, false, "abcd", false},
        {"empty text to varchar of size 0", SQL_C_CHAR, "", 0, SQL_VARCHAR, 0, false, "", false},
        {"empty NTS text to varchar of size 0", SQL_C_CHAR, "", SQL_NTS, SQL_VARCHAR, 0, false, "", false},
        {"text to varchar of size 0", SQL_C_CHAR, "xyz", SQL_NTS, SQL_VARCHAR, 0, false, "xyz", false},
        {"null to varchar of size 0", SQL_C_CHAR, "", SQL_NULL_DATA, SQL_VARCHAR, 0, true, "", false},
        {"empty binary to varbinary of size 0", SQL_C_BINARY, "", 0, SQL_VARBINARY, 0, false, "", false},
        {"binary to varbinary", SQL_C_BINARY, std::string("\x01\x00\x02", 3), 3, SQL_VARBINARY, 8, false,
            std::string("\x01\x00\x02", 3), false},
        {"long to integer", SQL_C_SLONG, Bytes<SQLINTEGER>(-42), 0, SQL_INTEGER, 0, false, Bytes<std::int32_t>(-42),
            false},
        {"text to integer", SQL_C_CHAR, " 12 ", SQL_NTS, SQL_INTEGER, 0, false, Bytes<std::int32_t>(12), false},
        {"double to double", SQL_C_DOUBLE, Bytes<double>(2.5), 0, SQL_DOUBLE, 0, false, Bytes<double>(2.5), false},
        {"not a number to integer", SQL_C_CHAR, "x1", SQL_NTS, SQL_INTEGER, 0, false, "22018", true},
        {"too large for a smallint", SQL_C_SLONG, Bytes<SQLINTEGER>(70000), 0, SQL_SMALLINT, 0, false, "22003", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        Descriptors d;
        std::vector<char> data(c.m_data.begin(), c.m_data.end());
        // The eight zero bytes terminate the SQL_NTS texts and keep the data pointer from being
        // null for an empty value, which would otherwise be a different case.
        data.resize(data.size() + 8, '\0');
        SQLLEN length = c.m_length;
        BindParameter(d, 1, c.m_cType, c.m_sqlType, data.data(), static_cast<SQLLEN>(data.size()), &length);
        SQLULEN columnSize = c.m_columnSize;
        // Only the variable-length types take the column size; the numeric cases leave the field
        // alone.
        if ((SQL_VARCHAR == c.m_sqlType) || (SQL_VARBINARY == c.m_sqlType))
        {
            d.m_ipd->GetRecord(1)->SetField(SQL_DESC_LENGTH, &columnSize, 0);
        }
        ParameterSets sets(*d.m_apd, true);
        ParamValueConverter converter(d.m_context);
        InputParamSetIter input(d.m_context, 1, sets, converter, nullptr);
        try
        {
            ASSERT_TRUE(input.Next());
            // Conversion errors are expected to come out of Next, so getting here with m_error set
            // fails the case.
            ASSERT_FALSE(c.m_error) << "no error";
            ExecuteParamSource* source = static_cast<InputParameterSet*>(input.GetParameterSet())->GetSources()[0];
            Orvex::Support::SqlData* value = source->GetSqlData();
            ASSERT_NE(nullptr, value);
            EXPECT_EQ(c.m_null, value->IsNull());
            // A NULL holder is judged by its flag alone, as its bytes mean nothing.
            if (!c.m_null)
            {
                ASSERT_NE(nullptr, value->GetBuffer());
                EXPECT_EQ(c.m_expected,
                    std::string(reinterpret_cast<const char*>(value->GetBuffer()), value->GetLength()));
            }
        }
        catch (const ErrorException& e)
        {
            EXPECT_TRUE(c.m_error) << SQLState(e.GetStateKey()).c_str();
            EXPECT_EQ(c.m_expected, std::string(SQLState(e.GetStateKey()).c_str()));
        }
    }
}

// An output parameter bound without a data pointer fails its set alone; the iterator moves on.
TEST(OutputParameters, FailedSetMarkedAndIteratorMovesOn)
{
    Descriptors d;
    // The sets differ only in the indicator. With no data pointer, the NULL sets 1 and 3 need no
    // buffer, but the 0 of set 2 stands for a value that has nowhere to go.
    SQLLEN indicators[3] = {SQL_NULL_DATA, 0, SQL_NULL_DATA};
    SQLUSMALLINT statusArray[3];
    SetArraySize(*d.m_apd, 3, nullptr);
    BindParameter(d, 1, SQL_C_LONG, SQL_INTEGER, nullptr, 4, indicators, SQL_PARAM_OUTPUT);
    ASSERT_EQ(SQL_SUCCESS, d.m_ipd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, statusArray, 0));
    ParameterSets sets(*d.m_apd, true);
    ParameterSetStatusSet statuses(d.m_context, nullptr, sets);
    // Takes the status set as well, as the iterator marks a failed set itself; this test never
    // calls SetStatus.
    OutputParamSetIter output(d.m_context, statuses, 1);
    EXPECT_FALSE(output.IsEmpty());

    int errors = 0;
    int steps = 0;
    bool more = true;
    while (more)
    {
        try
        {
            // When Next throws, the assignment doesn't happen and more stays true, so the loop
            // carries on with the following set.
            more = output.Next();
            ++steps;
        }
        catch (const ErrorException& e)
        {
            ++errors;
            EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LENGTH, e.GetStateKey());
            EXPECT_EQ(2, e.GetRowNumber());
        }
    }
    EXPECT_EQ(1, errors);
    // Moving over a set gives it no status, so the two good sets keep the entry from construction.
    EXPECT_EQ(SQL_PARAM_UNUSED, statusArray[0]);
    EXPECT_EQ(SQL_PARAM_ERROR, statusArray[1]);
    EXPECT_EQ(SQL_PARAM_UNUSED, statusArray[2]);

    // Without an APD the iterator can't go on, and Next reports this as a runtime_error and not as
    // a diagnostic.
    output.UpdateAPD(nullptr);
    EXPECT_THROW(output.Next(), std::runtime_error);
}

// Rows of a parameter whose value comes at execution time: -2 and -100 and below, never with
// the NULL indicator; -99 is an ordinary length.
TEST(DataAtExecution, RowsFound)
{
    Descriptors d;
    // SQL_LEN_DATA_AT_EXEC(10) is -110. Rows 2, 4 and 5 have a data-at-execution length, but row 5
    // also has the NULL indicator, which takes precedence, so rows 2 and 4 remain.
    SQLLEN lengths[5] = {5, SQL_DATA_AT_EXEC, -99, SQL_LEN_DATA_AT_EXEC(10), SQL_DATA_AT_EXEC};
    SQLLEN indicators[5] = {0, 0, 0, 0, SQL_NULL_DATA};
    SQLINTEGER values[5];
    SetArraySize(*d.m_apd, 5, nullptr);
    d.m_apd->SqlBindCol(1, SQL_C_LONG, 4, values, lengths, nullptr);
    // Set separately so that lengths and indicators come from different arrays, which row 5
    // depends on.
    ASSERT_EQ(SQL_SUCCESS, d.m_apd->SQLSetDescFieldW(1, SQL_DESC_INDICATOR_PTR, indicators, 0));
    ParameterSets sets(*d.m_apd, true);
    ParameterSets::Iterator it(sets, true);
    std::vector<std::uint32_t> found;
    // The search moves the iterator itself, so GetApplicationRow gives the row just found. The
    // body then steps past that row before searching again, and stops when no set is left.
    while (d.m_apd->FindNextDataAtExecParam(it, 1))
    {
        found.push_back(it.GetApplicationRow());
        if (!it.GetNextParameterSet())
        {
            break;
        }
    }
    EXPECT_EQ((std::vector<std::uint32_t>{2, 4}), found);
}

namespace {

// Builds a non-null value of the given SQL type from raw bytes; the caller owns it.
AutoPtr<SqlData> MakeValue(Descriptors& io_d, SQLSMALLINT in_type, const void* in_bytes, std::uint32_t in_length)
{
    AutoPtr<SqlTypeMetadata> meta = io_d.m_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(in_type);
    AutoPtr<SqlData> data = io_d.m_connection.GetSqlDataFactory()->CreateNewSqlData(*meta);
    // The length comes before GetBuffer, so that the buffer asked for is the one for this size.
    data->SetLength(in_length);
    std::memcpy(data->GetBuffer(), in_bytes, in_length);
    data->SetNull(false);
    return data;
}

} // namespace

TEST(DataAtExecution, CacheOfConvertedPieces)
{
    Descriptors d;
    SQLINTEGER intValue = 0;
    char text[8];
    SQLLEN lengths[2] = {SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
    BindParameter(d, 1, SQL_C_LONG, SQL_INTEGER, &intValue, 4, &lengths[0]);
    // Cached although the target is character data: the C type is a number, so TestContext leaves
    // the conversion to the ODBC layer.
    BindParameter(d, 2, SQL_C_SLONG, SQL_VARCHAR, text, 8, &lengths[1]);
    PreConvertedPushedParameterData cache(d.m_context, 2);
    ASSERT_TRUE(cache.IsPreConvertedPushedParam(1));
    ASSERT_TRUE(cache.IsPreConvertedPushedParam(2));

    SQLINTEGER five = 5;
    AutoPtr<SqlData> value = MakeValue(d, SQL_INTEGER, &five, 4);
    // Three entries for parameter 1: the value 5, a NULL, and nullptr for the default value.
    cache.AddConvertedValue(1, value.Get());
    value->SetNull(true);
    cache.AddConvertedValue(1, value.Get());
    cache.AddConvertedValue(1, nullptr);
    const PreConvertedPushedParameterData::Context* ctxt = cache.GetContext(1);
    ASSERT_TRUE(ctxt->Length.has_value());
    EXPECT_EQ(4u, *ctxt->Length);
    // Each entry starts with a marker byte: 0 for a value, 1 for NULL, 2 for the default. The size
    // of 4 is kept once in Length, so the entries don't repeat it. The expected bytes of 5 assume
    // a little-endian machine.
    EXPECT_EQ((std::vector<unsigned char>{0, 5, 0, 0, 0, 1, 2}), ctxt->Data);

    AutoPtr<SqlData> piece = MakeValue(d, SQL_VARCHAR, "abc", 3);
    cache.AddConvertedValue(2, piece.Get());
    AutoPtr<SqlData> piece2 = MakeValue(d, SQL_VARCHAR, "defg", 4);
    // Lengthens the entry added last and does not start a new one.
    cache.AppendDataToPreviouslyAddedConvertedValue(2, *piece2);
    // One marker byte, four bytes of length and the 7 characters of "abcdefg". Variable-length
    // values need the length in each entry.
    EXPECT_EQ(1u + 4u + 7u, cache.GetContext(2)->Data.size());

    AutoPtr<SqlData> target = MakeValue(d, SQL_INTEGER, &five, 4);
    EXPECT_TRUE(cache.GetNextConvertedValue(1, *target));
    EXPECT_FALSE(target->IsNull());
    EXPECT_EQ(0, std::memcmp(target->GetBuffer(), &five, 4));
    EXPECT_TRUE(cache.GetNextConvertedValue(1, *target));
    EXPECT_TRUE(target->IsNull());
    // False means that the entry is the default value and target received none; it doesn't mean
    // the cache has run out.
    EXPECT_FALSE(cache.GetNextConvertedValue(1, *target)) << "the default value";
    // Parameter 1 has been read to its end, but the entry of parameter 2 is still waiting; each
    // parameter has its own read position.
    EXPECT_FALSE(cache.IsEmpty());
    AutoPtr<SqlData> textTarget = MakeValue(d, SQL_VARCHAR, "", 0);
    EXPECT_TRUE(cache.GetNextConvertedValue(2, *textTarget));
    EXPECT_EQ(7u, textTarget->GetLength());
    EXPECT_EQ(0, std::memcmp(textTarget->GetBuffer(), "abcdefg", 7));
    EXPECT_TRUE(cache.IsEmpty());

    // A fixed-length value of another size is a broken invariant.
    SQLSMALLINT small = 1;
    AutoPtr<SqlData> other = MakeValue(d, SQL_SMALLINT, &small, 2);
    // Parameter 1 was fixed at 4 bytes by its first value, so a smallint of 2 bytes is refused.
    EXPECT_THROW(cache.AddConvertedValue(1, other.Get()), std::runtime_error);
    // A failed read leaves the position where it was.
    EXPECT_THROW(cache.GetNextConvertedValue(1, *target), std::runtime_error);
}

// The cache is built only for parameters the ODBC layer converts itself.
TEST(DataAtExecution, CacheKeepsOnlyLayerConvertedParameters)
{
    Descriptors d;
    char text[8];
    SQLLEN length = SQL_DATA_AT_EXEC;
    // Three reasons in one cache: parameter 1 is text for a text column and goes to the data store
    // in pieces, parameter 2 is text for an integer and must be converted first, and parameter 3
    // is output only, so it has no input to cache.
    BindParameter(d, 1, SQL_C_CHAR, SQL_VARCHAR, text, 8, &length);
    BindParameter(d, 2, SQL_C_CHAR, SQL_INTEGER, text, 8, &length);
    BindParameter(d, 3, SQL_C_LONG, SQL_INTEGER, text, 4, &length, SQL_PARAM_OUTPUT);
    PreConvertedPushedParameterData cache(d.m_context, 3);
    EXPECT_FALSE(cache.IsPreConvertedPushedParam(1));
    EXPECT_TRUE(cache.IsPreConvertedPushedParam(2));
    EXPECT_FALSE(cache.IsPreConvertedPushedParam(3));
    // Parameter numbers run from 1 to the count given to the constructor, here 3.
    EXPECT_THROW(cache.IsPreConvertedPushedParam(0), std::runtime_error);
    EXPECT_THROW(cache.IsPreConvertedPushedParam(4), std::runtime_error);
}

// A failure in set 3 skips the cached entries of the set's later data-at-execution parameters,
// so set 4 still reads its own values.
TEST(DataAtExecution, FailedSetKeepsTheCacheAligned)
{
    Descriptors d;
    char text[4][4] = {"a", "b", "c", "d"};
    // The -99 makes parameter 1 fail in set 3, before the iterator gets to parameters 2 and 3 of
    // that set.
    SQLLEN textLengths[4] = {SQL_DEFAULT_PARAM, SQL_DEFAULT_PARAM, -99, SQL_DEFAULT_PARAM};
    SQLINTEGER numbers[4];
    SQLLEN dae[4] = {SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC, SQL_DATA_AT_EXEC};
    SetArraySize(*d.m_apd, 4, nullptr);
    BindParameter(d, 1, SQL_C_CHAR, SQL_VARCHAR, text, 4, textLengths);
    BindParameter(d, 2, SQL_C_LONG, SQL_INTEGER, numbers, 4, dae);
    BindParameter(d, 3, SQL_C_LONG, SQL_INTEGER, numbers, 4, dae);

    PreConvertedPushedParameterData cache(d.m_context, 3);
    ASSERT_FALSE(cache.IsPreConvertedPushedParam(1));
    // Entries carry no set number and are found by order alone, so they must be added set by set.
    // The value shows its origin: 32 is set 3, parameter 2.
    for (SQLINTEGER set = 1; set <= 4; ++set)
    {
        for (std::uint16_t param = 2; param <= 3; ++param)
        {
            SQLINTEGER value = set * 10 + param;
            AutoPtr<SqlData> data = MakeValue(d, SQL_INTEGER, &value, 4);
            cache.AddConvertedValue(param, data.Get());
        }
    }

    ParameterSets sets(*d.m_apd, true);
    ParamValueConverter converter(d.m_context);
    InputParamSetIter input(d.m_context, 3, sets, converter, &cache);
    std::vector<SQLINTEGER> seen;
    int failures = 0;
    // Four sets and the final call that returns false make five steps. The fixed bound ends the
    // test even if an error didn't move the iterator on.
    for (int step = 0; step < 5; ++step)
    {
        try
        {
            if (!input.Next())
            {
                break;
            }
            std::vector<Orvex::DSI::IParameterSource*> sources;
            input.GetParameterSet()->GetParamSources(sources);
            // Starts at the second source, because parameter 1 is a default value without data.
            for (std::size_t i = 1; i < sources.size(); ++i)
            {
                std::uint32_t length = 0;
                const void* bytes = sources[i]->GetInputData(length);
                ASSERT_NE(nullptr, bytes);
                SQLINTEGER value = 0;
                std::memcpy(&value, bytes, sizeof(value));
                seen.push_back(value);
            }
        }
        catch (const ErrorException& e)
        {
            ++failures;
            EXPECT_EQ(3, e.GetRowNumber());
            EXPECT_EQ(1, e.GetColumnNumber());
        }
    }
    EXPECT_EQ(1, failures);
    // 32 and 33 are absent because set 3 failed. Had they stayed in the cache, set 4 would have
    // read them in place of 42 and 43.
    EXPECT_EQ((std::vector<SQLINTEGER>{12, 13, 22, 23, 42, 43}), seen);
    // The skipped entries count as read, so nothing is left over.
    EXPECT_TRUE(cache.IsEmpty());
}
