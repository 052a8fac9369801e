// The bulk column path of block fetch: the column wrapper over a column-at-a-time converter
// (lengths and indicators per binding, NULL without indicator, cached truncations, segments
// landing after each other) and the forward-only cursor's bulk fetch over a result that offers it.
#include "OutputTestSupport.h"

#include "DataProcessing/SqlToCBulkConverterWrapper.h"

#include "DSI/IBulkProcessor.h"
#include "DSI/ISqlToCBulkConverterFactory.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IBulkConversionListener.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace OrvexOutputTest;
using Orvex::DSI::IBulkProcessor;
using Orvex::ODBC::ForwardOnlyCursor;
using Orvex::ODBC::SqlToCBulkConverterWrapper;
using Orvex::Support::AbstractColumnSegment;
using Orvex::Support::StridedColumnSegment;
using OrvexTest::ColumnSpec;
using OrvexTest::Row;

// Copies strided source values: 4-byte integers, or text cut to the element with a terminator
// and 01004. Lengths in ODBC conventions; one row counter step per row.
class CopyingBulkConverter : public Orvex::Support::ISqlToCBulkConverter
{
public:
    explicit CopyingBulkConverter(bool in_text) : m_text(in_text) {}

    std::uint32_t Convert(const AbstractColumnSegment& in_segment, void* in_target, std::int32_t in_targetLength,
        std::int32_t in_targetStride, std::int32_t* io_lengths, std::int32_t in_lengthStride,
        Orvex::Support::IBulkConversionListener& in_listener) override
    {
        const StridedColumnSegment& segment = static_cast<const StridedColumnSegment&>(in_segment);
        for (std::uint32_t i = 0; i < segment.m_rowCount; ++i)
        {
            const std::int32_t length = *reinterpret_cast<const std::int32_t*>(
                reinterpret_cast<const unsigned char*>(segment.m_lengths) + i * segment.m_lengthStride);
            const unsigned char* value = static_cast<const unsigned char*>(segment.m_values) + i * segment.m_valueStride;
            std::int32_t* out = reinterpret_cast<std::int32_t*>(reinterpret_cast<unsigned char*>(io_lengths) + i * in_lengthStride);
            unsigned char* target = (nullptr == in_target) ? nullptr : static_cast<unsigned char*>(in_target) + i * in_targetStride;
            if (AbstractColumnSegment::NULL_LENGTH == length)
            {
                *out = SQL_NULL_DATA;
            }
            else if (!m_text)
            {
                std::memcpy(target, value, 4);
                *out = 4;
            }
            else
            {
                const std::int32_t room = std::max(0, in_targetLength - 1);
                const std::int32_t copied = std::min(room, length);
                std::memcpy(target, value, static_cast<std::size_t>(copied));
                target[copied] = 0;
                *out = length;
                if (copied < length)
                {
                    in_listener.Post(Orvex::Support::ConversionResult::MAKE_STRING_TRUNCATION());
                }
            }
            ++in_listener.GetRowNumberSource();
        }
        return segment.m_rowCount;
    }

    bool UsesODBCConventionsForOutputLengths() const override { return true; }

    std::uint32_t ConvertCustom(const AbstractColumnSegment&, void*, std::int32_t, std::int32_t, std::int32_t*,
        std::int32_t, Orvex::Support::IBulkConversionListener&) override
    {
        return 0;
    }

private:
    bool m_text;
};

// Integers and character columns into SLONG and CHAR; nothing else.
class CopyingBulkFactory : public Orvex::DSI::ISqlToCBulkConverterFactory
{
public:
    Orvex::Support::AutoPtr<Orvex::Support::ISqlToCBulkConverter> Create(const Orvex::Support::SqlTypeMetadata& in_sqlType,
        const Orvex::Support::SqlCTypeMetadata& in_cType, Orvex::Support::IWarningListener&) const override
    {
        if (m_refuseAll)
        {
            return Orvex::Support::AutoPtr<Orvex::Support::ISqlToCBulkConverter>();
        }
        if ((SQL_INTEGER == in_sqlType.GetSqlType()) && (SQL_C_SLONG == in_cType.GetCType()))
        {
            return Orvex::Support::AutoPtr<Orvex::Support::ISqlToCBulkConverter>(new CopyingBulkConverter(false));
        }
        if (in_sqlType.IsCharacterType() && (SQL_C_CHAR == in_cType.GetCType()))
        {
            return Orvex::Support::AutoPtr<Orvex::Support::ISqlToCBulkConverter>(new CopyingBulkConverter(true));
        }
        return Orvex::Support::AutoPtr<Orvex::Support::ISqlToCBulkConverter>();
    }

    bool m_refuseAll = false;
};

// One column's cells as a strided segment: fixed slots of 32 bytes and 4-byte lengths.
struct SegmentOf
{
    explicit SegmentOf(const std::vector<OrvexTest::Cell>& in_cells) : m_values(in_cells.size() * 32, 0), m_lengths(in_cells.size())
    {
        for (std::size_t i = 0; i < in_cells.size(); ++i)
        {
            m_lengths[i] = in_cells[i] ? static_cast<std::int32_t>(in_cells[i]->size()) : AbstractColumnSegment::NULL_LENGTH;
            if (in_cells[i])
            {
                std::memcpy(&m_values[i * 32], in_cells[i]->data(), std::min<std::size_t>(32, in_cells[i]->size()));
            }
        }
        m_segment.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_STRIDED;
        m_segment.m_rowCount = static_cast<std::uint32_t>(in_cells.size());
        m_segment.m_values = m_values.data();
        m_segment.m_valueStride = 32;
        m_segment.m_lengths = m_lengths.data();
        m_segment.m_lengthStride = 4;
    }

    std::vector<unsigned char> m_values;
    std::vector<std::int32_t> m_lengths;
    StridedColumnSegment m_segment;
};

// Offers bulk fetch (unless told not to) and hands each column its rows in segments of at most
// m_segmentRows; a move after them reads the next row.
class BulkResultSet : public OrvexTest::ScriptedResultSet
{
public:
    BulkResultSet(OrvexTest::TypeFactory& io_types, const std::vector<ColumnSpec>& in_columns, std::vector<Row> in_rows,
        std::uint32_t in_segmentRows) :
        ScriptedResultSet(io_types, in_columns, in_rows), m_rows(std::move(in_rows)), m_segmentRows(in_segmentRows)
    {
    }

    bool IsBulkFetchSupported(std::set<std::uint32_t>&) override
    {
        ++m_questions;
        return m_supported;
    }

    int m_bulkCalls = 0;
    bool m_supported = true;
    int m_questions = 0;

protected:
    std::uint32_t DoBulkFetch(std::uint32_t in_rowCount, const std::vector<IBulkProcessor*>& in_processors) override
    {
        ++m_bulkCalls;
        const std::uint32_t rows = std::min<std::uint32_t>(
            {in_rowCount, m_segmentRows, static_cast<std::uint32_t>(m_rows.size() - m_next)});
        for (IBulkProcessor* processor : in_processors)
        {
            std::vector<OrvexTest::Cell> cells;
            for (std::uint32_t i = 0; i < rows; ++i)
            {
                cells.push_back(m_rows[m_next + i][processor->GetColumnIndex()]);
            }
            SegmentOf segment(cells);
            processor->Process(segment.m_segment);
        }
        m_next += rows;
        // The rows taken in bulk are behind a later move too.
        for (std::uint32_t i = 0; i < rows; ++i)
        {
            ScriptedResultSet::MoveToNextRow();
        }
        return rows;
    }

    bool MoveToNextRow() override
    {
        const bool moved = ScriptedResultSet::MoveToNextRow();
        m_next += moved ? 1 : 0;
        return moved;
    }

private:
    std::vector<Row> m_rows;
    std::uint32_t m_segmentRows;
    std::size_t m_next = 0;
};

const std::vector<ColumnSpec> INT_AND_TEXT = {
    {"id", SQL_INTEGER, Orvex::DSI::DSI_NULLABLE}, {"name", SQL_VARCHAR, Orvex::DSI::DSI_NULLABLE}};

struct WrapperStore : OutputStore
{
    Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata> m_sqlType = m_types.Make(SQL_INTEGER);
    Orvex::Support::SqlCData m_cData{*m_connection.GetSqlCTypeMetadataFactory(), SQL_C_SLONG};
    CopyingBulkFactory m_factory;
};

// Where the converter's length values go for each way of binding a column with a NULL in row 2.
struct BindingCase
{
    const char* m_name;
    bool m_length;
    bool m_indicator;
    bool m_sameAddress;
    std::vector<SQLLEN> m_lengths;
    std::vector<SQLLEN> m_indicators;
    bool m_nullWithoutIndicator;
};

class BulkWrapperBinding : public ::testing::TestWithParam<BindingCase>
{
};

TEST_P(BulkWrapperBinding, LengthsAndIndicatorsFollowTheBinding)
{
    const BindingCase& c = GetParam();
    WrapperStore store;
    SQLINTEGER values[3] = {};
    SQLLEN lengths[3] = {9, 9, 9};
    SQLLEN indicators[3] = {9, 9, 9};
    SQLLEN* lengthPtr = c.m_length ? lengths : nullptr;
    SQLLEN* indicatorPtr = c.m_indicator ? (c.m_sameAddress ? lengths : indicators) : nullptr;
    SqlToCBulkConverterWrapper wrapper(0, *store.m_sqlType, *store.m_cData.GetMetadata(), values, 4, 4, lengthPtr,
        indicatorPtr, sizeof(SQLLEN), store.m_diag, *store.m_connection.GetTypeConversionInfo(), store.m_factory);
    SegmentOf segment({Int32Cell(5), std::nullopt, Int32Cell(7)});

    EXPECT_EQ(3u, wrapper.Process(segment.m_segment));
    EXPECT_EQ(5, values[0]);
    EXPECT_EQ(7, values[2]);
    EXPECT_EQ(c.m_lengths, std::vector<SQLLEN>(lengths, lengths + 3));
    EXPECT_EQ(c.m_indicators, std::vector<SQLLEN>(indicators, indicators + 3));
    const std::set<std::uint32_t> errors = wrapper.GetListener().GetRowsWithErrors();
    EXPECT_EQ(c.m_nullWithoutIndicator ? std::set<std::uint32_t>{2} : std::set<std::uint32_t>{}, errors);
    const std::vector<DiagEntry> diags = ReadDiagnostics(store.m_diag);
    if (c.m_nullWithoutIndicator)
    {
        ASSERT_EQ(1u, diags.size());
        EXPECT_EQ("22002", diags[0].m_state);
        EXPECT_EQ(2, diags[0].m_row);
        EXPECT_EQ(1, diags[0].m_column);
    }
    else
    {
        EXPECT_TRUE(diags.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Bindings, BulkWrapperBinding,
    ::testing::Values(
        BindingCase{"SameAddress", true, true, true, {4, SQL_NULL_DATA, 4}, {9, 9, 9}, false},
        BindingCase{"SeparateAddresses", true, true, false, {4, 0, 4}, {0, SQL_NULL_DATA, 0}, false},
        BindingCase{"IndicatorOnly", false, true, false, {9, 9, 9}, {4, SQL_NULL_DATA, 4}, false},
        BindingCase{"LengthOnly", true, false, false, {4, SQL_NULL_DATA, 4}, {9, 9, 9}, true},
        BindingCase{"Neither", false, false, false, {9, 9, 9}, {9, 9, 9}, true}),
    [](const ::testing::TestParamInfo<BindingCase>& in_info) { return std::string(in_info.param.m_name); });

TEST(BulkWrapper, SegmentsLandAfterEachOtherAndResetStartsAgain)
{
    WrapperStore store;
    SQLINTEGER values[5] = {};
    SQLLEN indicators[5] = {};
    SqlToCBulkConverterWrapper wrapper(0, *store.m_sqlType, *store.m_cData.GetMetadata(), values, 4, 4, indicators,
        indicators, sizeof(SQLLEN), store.m_diag, *store.m_connection.GetTypeConversionInfo(), store.m_factory);
    SegmentOf first({Int32Cell(1), Int32Cell(2), Int32Cell(3)});
    SegmentOf second({std::nullopt, Int32Cell(5)});
    SegmentOf empty(std::vector<OrvexTest::Cell>{});

    EXPECT_EQ(3u, wrapper.Process(first.m_segment));
    EXPECT_EQ(0u, wrapper.Process(empty.m_segment));
    EXPECT_EQ(2u, wrapper.Process(second.m_segment));
    EXPECT_EQ(5, values[4]);
    EXPECT_EQ(SQL_NULL_DATA, indicators[3]);
    EXPECT_EQ(5u, wrapper.GetRowsProcessed());

    SQLINTEGER next[2] = {};
    wrapper.Reset(next, 4, 4, nullptr, nullptr, sizeof(SQLLEN));
    SegmentOf third({Int32Cell(8), std::nullopt});
    EXPECT_EQ(2u, wrapper.Process(third.m_segment));
    EXPECT_EQ(8, next[0]);
    // Counted from row 1 again: the NULL without indicator is row 2.
    EXPECT_EQ(std::set<std::uint32_t>{2}, wrapper.GetListener().GetRowsWithErrors());
}

TEST(BulkWrapper, TruncationsAreCachedWithTheirRowsAndDrainedOnce)
{
    WrapperStore store;
    Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata> text = store.m_types.Make(SQL_VARCHAR);
    Orvex::Support::SqlCData cChar(*store.m_connection.GetSqlCTypeMetadataFactory(), SQL_C_CHAR);
    char names[3][4] = {};
    SQLLEN lengths[3] = {};
    SqlToCBulkConverterWrapper wrapper(1, *text, *cChar.GetMetadata(), names, 4, 4, lengths, lengths, sizeof(SQLLEN),
        store.m_diag, *store.m_connection.GetTypeConversionInfo(), store.m_factory);
    SegmentOf segment({std::string("abcdef"), std::string("ab"), std::string("wxyz")});

    EXPECT_EQ(3u, wrapper.Process(segment.m_segment));
    EXPECT_STREQ("abc", names[0]);
    EXPECT_EQ(6, lengths[0]);
    EXPECT_STREQ("ab", names[1]);
    EXPECT_TRUE(ReadDiagnostics(store.m_diag).empty());
    EXPECT_EQ((std::set<std::uint32_t>{1, 3}), wrapper.GetListener().GetRowsWithWarnings());
    std::vector<Orvex::ODBC::DiagManager::CellCoordinate> cells;
    wrapper.GetListener().DrainCachedWarnings(cells);
    ASSERT_EQ(2u, cells.size());
    EXPECT_EQ(1, cells[0].m_row);
    EXPECT_EQ(3, cells[1].m_row);
    EXPECT_EQ(2, cells[1].m_column);
    cells.clear();
    wrapper.GetListener().DrainCachedWarnings(cells);
    EXPECT_TRUE(cells.empty());
}

TEST(BulkWrapper, APairWithoutAColumnConverterIsRefused)
{
    WrapperStore store;
    Orvex::Support::SqlCData cDouble(*store.m_connection.GetSqlCTypeMetadataFactory(), SQL_C_DOUBLE);
    double values[1] = {};
    EXPECT_THROW(SqlToCBulkConverterWrapper(0, *store.m_sqlType, *cDouble.GetMetadata(), values, 8, 8, nullptr, nullptr,
                     sizeof(SQLLEN), store.m_diag, *store.m_connection.GetTypeConversionInfo(), store.m_factory),
        Orvex::Support::InvalidTypeConversionException);
}

struct Buffers
{
    SQLINTEGER ids[6] = {};
    SQLLEN idInd[6] = {};
    char names[6][6] = {};
    SQLLEN nameInd[6] = {};
    SQLUSMALLINT status[6];
    SQLULEN fetched = 99;

    Buffers() { std::fill(std::begin(status), std::end(status), 77); }
};

std::vector<Row> FiveRows()
{
    return {{Int32Cell(10), std::string("one")}, {Int32Cell(20), std::string("two")}, {std::nullopt, std::string("three")},
        {Int32Cell(40), std::string("fourteen")}, {Int32Cell(50), std::nullopt}};
}

TEST(BulkCursorFetch, ARowsetFromSegmentsOfThreeAndTwoWithATruncationAndNulls)
{
    OutputStore store;
    CopyingBulkFactory factory;
    store.m_connection.m_bulkFactory = &factory;
    BulkResultSet result(store.m_types, INT_AND_TEXT, FiveRows(), 3);
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    Buffers b;
    store.m_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), b.ids, b.idInd, b.idInd);
    store.m_ard.SqlBindCol(2, SQL_C_CHAR, sizeof(b.names[0]), b.names, b.nameInd, b.nameInd);

    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 6, store.m_ard, b.status, &b.fetched));
    EXPECT_EQ(3, result.m_bulkCalls);
    EXPECT_EQ(5u, b.fetched);
    EXPECT_EQ((std::vector<SQLUSMALLINT>{SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_SUCCESS, SQL_ROW_SUCCESS_WITH_INFO,
                  SQL_ROW_SUCCESS, SQL_ROW_NOROW}),
        std::vector<SQLUSMALLINT>(b.status, b.status + 6));
    EXPECT_EQ(40, b.ids[3]);
    EXPECT_EQ(50, b.ids[4]);
    EXPECT_EQ(SQL_NULL_DATA, b.idInd[2]);
    EXPECT_STREQ("fourt", b.names[3]);
    EXPECT_EQ(8, b.nameInd[3]);
    EXPECT_EQ(SQL_NULL_DATA, b.nameInd[4]);
    const std::vector<DiagEntry> diags = ReadDiagnostics(store.m_diag);
    ASSERT_EQ(1u, diags.size());
    EXPECT_EQ("01004", diags[0].m_state);
    EXPECT_EQ(4, diags[0].m_row);
    EXPECT_EQ(2, diags[0].m_column);

    std::fill(std::begin(b.status), std::end(b.status), 77);
    EXPECT_EQ(SQL_NO_DATA, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 6, store.m_ard, b.status, &b.fetched));
    EXPECT_EQ(0u, b.fetched);
    EXPECT_EQ(SQL_ROW_NOROW, b.status[0]);
}

TEST(BulkCursorFetch, NullWithoutIndicatorMakesThatRowAnError)
{
    OutputStore store;
    CopyingBulkFactory factory;
    store.m_connection.m_bulkFactory = &factory;
    BulkResultSet result(store.m_types, INT_AND_TEXT, FiveRows(), 5);
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    Buffers b;
    store.m_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), b.ids, nullptr, nullptr);

    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, cursor.FetchRowset(SQL_FETCH_NEXT, 0, 3, store.m_ard, b.status, &b.fetched));
    EXPECT_EQ(SQL_ROW_ERROR, b.status[2]);
    EXPECT_EQ(SQL_ROW_SUCCESS, b.status[1]);
    const std::vector<DiagEntry> diags = ReadDiagnostics(store.m_diag);
    ASSERT_EQ(1u, diags.size());
    EXPECT_EQ("22002", diags[0].m_state);
    EXPECT_EQ(3, diags[0].m_row);
}

// Whether the result fetches the bound columns in bulk is asked once for each set of them, and
// again after a one-row rowset took the answer back; the rows come right on either road.
TEST(BulkCursorFetch, TheResultIsAskedForBulkFetchOnceForEachSetOfBoundColumns)
{
    for (const bool supported : {false, true})
    {
        OutputStore store;
        CopyingBulkFactory factory;
        store.m_connection.m_bulkFactory = &factory;
        std::vector<Row> rows;
        for (int i = 1; i <= 12; ++i)
        {
            rows.push_back({Int32Cell(10 * i), std::string("n") + std::to_string(i)});
        }
        BulkResultSet result(store.m_types, INT_AND_TEXT, rows, 6);
        result.m_supported = supported;
        ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
        Buffers b;
        store.m_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), b.ids, b.idInd, b.idInd);
        int next = 1;
        const auto fetch = [&](SQLULEN in_rows, int in_questions) {
            ASSERT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_NEXT, 0, in_rows, store.m_ard, b.status, &b.fetched))
                << supported << " row " << next;
            ASSERT_EQ(in_rows, b.fetched);
            for (SQLULEN i = 0; i < in_rows; ++i)
            {
                EXPECT_EQ(10 * (next + static_cast<int>(i)), b.ids[i]) << supported << " row " << next;
            }
            next += static_cast<int>(in_rows);
            EXPECT_EQ(in_questions, result.m_questions) << supported << " row " << next;
        };
        fetch(2, 1);
        fetch(2, 1);
        store.m_ard.SqlBindCol(2, SQL_C_CHAR, sizeof(b.names[0]), b.names, b.nameInd, b.nameInd);
        fetch(2, 2);
        fetch(2, 2);
        // A one-row rowset goes row by row: a yes is taken back and asked again.
        fetch(1, 2);
        fetch(2, supported ? 3 : 2);
        EXPECT_EQ(supported, 0 != result.m_bulkCalls);
    }
}

// The bulk path is left to the rows: a single-row rowset, and a bound pair without a column converter.
struct RowPathCase
{
    const char* m_name;
    SQLULEN m_rowset;
    bool m_noConverters;
};

class BulkCursorRowPath : public ::testing::TestWithParam<RowPathCase>
{
};

TEST_P(BulkCursorRowPath, FetchGoesRowByRow)
{
    OutputStore store;
    CopyingBulkFactory factory;
    factory.m_refuseAll = GetParam().m_noConverters;
    store.m_connection.m_bulkFactory = &factory;
    BulkResultSet result(store.m_types, INT_AND_TEXT, FiveRows(), 5);
    ForwardOnlyCursor cursor(store.Context(), &result, &store.m_diag, false, false);
    Buffers b;
    store.m_ard.SqlBindCol(1, SQL_C_SLONG, sizeof(SQLINTEGER), b.ids, b.idInd, b.idInd);

    EXPECT_EQ(SQL_SUCCESS, cursor.FetchRowset(SQL_FETCH_NEXT, 0, GetParam().m_rowset, store.m_ard, b.status, &b.fetched));
    EXPECT_EQ(0, result.m_bulkCalls);
    EXPECT_EQ(GetParam().m_rowset, b.fetched);
    EXPECT_EQ(10, b.ids[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, BulkCursorRowPath,
    ::testing::Values(RowPathCase{"SingleRow", 1, false}, RowPathCase{"NoColumnConverter", 2, true}),
    [](const ::testing::TestParamInfo<RowPathCase>& in_info) { return std::string(in_info.param.m_name); });

} // namespace
