// Rows per second of SQL-to-C conversion of one column of 1000 rows: the single-value converter
// called row by row (as the cell path of a block fetch calls it) against the column-at-a-time
// converter over one strided segment (as the bulk path calls it, the 32-bit lengths then copied
// into the application's SQLLEN values), for integer, double and short character columns.
#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCommonToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/orvex_wstring.h"

#include "ConversionBenchSupport.h"

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace {

// Times the same conversion done two ways over 1000 rows and checks what it left. A column object
// owns all that one type pair needs: the source bytes for the per-value path, the same bytes laid
// out as a segment for the bulk path, and the output buffers and lengths that both paths write.
// Each column is built on first use and shared by the two benchmarks of its pair, so a run clears
// the outputs before its loop and compares them with the source after it, outside the measured
// time.
const std::size_t ROWS = 1000;

// One column: its values, the two descriptions and the application's buffers.
struct Column
{
    // Does the set-up that is not to be measured. in_capacity is both the size of a row's output
    // slot and the distance between slots, so it must hold the longest value and its terminator:
    // "warehouse" takes 10 of the text column's 16 bytes.
    Column(std::int16_t in_sqlType, std::int16_t in_cType, const std::vector<std::string>& in_values, SQLLEN in_capacity)
        : m_sqlFactory(ENC_UTF8, ENC_UTF16_LE), m_values(in_values), m_capacity(in_capacity)
    {
        m_sqlMetadata = m_sqlFactory.CreateNewSqlTypeMetadata(in_sqlType, false);
        m_data = m_dataFactory.CreateNewSqlData(*m_sqlMetadata);
        m_target.Reset(new SqlCData(m_cFactory, in_cType));
        // The same encoding as the SQL side's, so text keeps its bytes; Holds relies on that when
        // it compares the output with the source.
        m_target->GetMetadata()->SetEncoding(ENC_UTF8);
        m_target->GetMetadata()->SetOctetLength(in_capacity);
        m_target->SetBufferValid(true);
        m_converter = m_factory.CreateNewSqlToCConverter(*m_data, *m_target, &m_listener);
        m_buffers.assign(ROWS * static_cast<std::size_t>(in_capacity), 0);
        m_lengths.assign(ROWS, 0);
        // The segment: values 8-byte aligned at one stride.
        std::size_t stride = 8;
        // One stride must fit the longest value, rounded up to a multiple of 8: the 9 bytes of
        // "warehouse" give (9 + 7) / 8 * 8 = 16, while a 4-byte integer stays at 8.
        for (const std::string& value : m_values)
        {
            stride = std::max(stride, (value.size() + 7) / 8 * 8);
        }
        m_segmentValues.assign(ROWS * stride, 0);
        for (std::size_t row = 0; row < ROWS; ++row)
        {
            // The short list repeats down the column: with five values, row 7 holds value 2.
            // ConvertPerValue and Holds find a row's value by the same rule.
            const std::string& value = m_values[row % m_values.size()];
            std::memcpy(&m_segmentValues[row * stride], value.data(), value.size());
            m_segmentLengths.push_back(static_cast<std::int32_t>(value.size()));
        }
        m_segment.m_layout = AbstractColumnSegment::COLUMN_SEGMENT_STRIDED;
        m_segment.m_rowCount = ROWS;
        // The segment points into vectors of this object. Its pointers are taken after the last
        // push_back, which can move the storage, and the vectors must not grow later.
        m_segment.m_values = m_segmentValues.data();
        m_segment.m_valueStride = static_cast<std::int32_t>(stride);
        m_segment.m_lengths = m_segmentLengths.data();
        m_segment.m_lengthStride = sizeof(std::int32_t);
        m_converted.assign(ROWS, 0);
    }

    // Row by row: the cell's value into the holder, one conversion, its length.
    void ConvertPerValue()
    {
        const bool variable = m_sqlMetadata->IsAnyCharacterType();
        for (std::size_t row = 0; row < ROWS; ++row)
        {
            const std::string& value = m_values[row % m_values.size()];
            if (variable)
            {
                m_data->SetLength(static_cast<std::uint32_t>(value.size()));
            }
            std::memcpy(m_data->GetBuffer(), value.data(), value.size());
            // Points the one target at this row's slot: row 3 of the text column starts at byte
            // 48.
            m_target->SetBuffer(&m_buffers[row * static_cast<std::size_t>(m_capacity)]);
            AutoPtr<ConversionResult> result = m_converter->Convert(*m_data, *m_target);
            // A non-null result is a reported problem. The flag stays set over later rows and
            // iterations, until Clear.
            m_failed = m_failed || !result.IsNull();
            m_lengths[row] = m_target->GetProducedLength();
        }
    }

    // One segment, then the lengths into the application's values.
    void ConvertBulk(ISqlToCBulkConverter& io_converter)
    {
        std::uint32_t counter = 1;
        MultiRowsConversionListener listener(0, counter, m_listener);
        io_converter.Convert(m_segment, m_buffers.data(), static_cast<std::int32_t>(m_capacity),
            static_cast<std::int32_t>(m_capacity), m_converted.data(), sizeof(std::int32_t), listener);
        for (std::size_t row = 0; row < ROWS; ++row)
        {
            m_lengths[row] = m_converted[row];
        }
    }

    // Every row's buffer and length hold its value, and no conversion reported a problem.
    bool Holds() const
    {
        for (std::size_t row = 0; row < ROWS; ++row)
        {
            const std::string& value = m_values[row % m_values.size()];
            const unsigned char* buffer = &m_buffers[row * static_cast<std::size_t>(m_capacity)];
            // An empty value is checked by its length alone, as memcmp then compares nothing.
            // Bytes past the value, such as a terminator, are not compared.
            if ((static_cast<SQLLEN>(value.size()) != m_lengths[row]) ||
                (0 != std::memcmp(buffer, value.data(), value.size())))
            {
                return false;
            }
        }
        return !m_failed;
    }

    // Before a run: the buffers empty, no problem seen.
    void Clear()
    {
        std::fill(m_buffers.begin(), m_buffers.end(), 0);
        // No value has the size -1, so a row whose length is not written fails Holds, even where
        // the zeroed buffer happens to match, as for an empty text or the number 0.
        std::fill(m_lengths.begin(), m_lengths.end(), -1);
        m_failed = false;
    }

    // Members are constructed in this order and destroyed in reverse: the services exist before
    // the factories, and the converter goes before the target, the data and the listener it was
    // made with.
    OrvexBench::TypeServices m_services;
    SqlTypeMetadataFactory m_sqlFactory;
    SqlDataFactory m_dataFactory;
    SqlCTypeMetadataFactory m_cFactory;
    SqlConverterFactory m_factory;
    OrvexBench::SilentWarningListener m_listener;
    std::vector<std::string> m_values;
    SQLLEN m_capacity;
    AutoPtr<SqlTypeMetadata> m_sqlMetadata;
    AutoPtr<SqlData> m_data;
    AutoPtr<SqlCData> m_target;
    AutoPtr<ISqlToCConverter> m_converter;
    std::vector<unsigned char> m_buffers;
    std::vector<SQLLEN> m_lengths;
    std::vector<unsigned char> m_segmentValues;
    std::vector<std::int32_t> m_segmentLengths;
    StridedColumnSegment m_segment;
    std::vector<std::int32_t> m_converted;
    bool m_failed = false;
};

// Turns numbers into strings of their bytes in memory, the form in which a column keeps values.
// Zero bytes are kept because the size is given: an int32_t always makes 4 bytes.
template <typename T>
std::vector<std::string> Values(std::initializer_list<T> in_values)
{
    std::vector<std::string> values;
    for (const T value : in_values)
    {
        values.emplace_back(reinterpret_cast<const char*>(&value), sizeof(value));
    }
    return values;
}

Column& Integers()
{
    static Column s_column(SQL_INTEGER, SQL_C_SLONG, Values<std::int32_t>({7, -1234567, 2147483647, 0, 42}), 4);
    return s_column;
}
Column& Doubles()
{
    static Column s_column(SQL_DOUBLE, SQL_C_DOUBLE, Values<double>({3.14159, -2.5e10, 0.0, 1e-300}), 8);
    return s_column;
}
Column& ShortTexts()
{
    static Column s_column(SQL_VARCHAR, SQL_C_CHAR, {"r12c3", "alpha", "Köln", "warehouse", ""}, 16);
    return s_column;
}

// A null io_bulk selects the per-value path. Iterations overwrite the same buffers, so the check
// after the loop sees the bytes and lengths of the last one.
void Run(benchmark::State& io_state, Column& io_column, ISqlToCBulkConverter* io_bulk)
{
    io_column.Clear();
    for (auto _ : io_state)
    {
        if (nullptr == io_bulk)
        {
            io_column.ConvertPerValue();
        }
        else
        {
            io_column.ConvertBulk(*io_bulk);
        }
        benchmark::DoNotOptimize(io_column.m_buffers.data());
        benchmark::DoNotOptimize(io_column.m_lengths.data());
    }
    if (!io_column.Holds())
    {
        io_state.SkipWithError("a row does not hold its value");
    }
    io_state.SetItemsProcessed(io_state.iterations() * static_cast<std::int64_t>(ROWS));
}

// The converters the connection's bulk factory makes for these pairs (the character column in
// UTF-8 into a UTF-8 buffer is a plain copy).
void BM_IntegerPerValue(benchmark::State& io_state) { Run(io_state, Integers(), nullptr); }
void BM_IntegerBulk(benchmark::State& io_state)
{
    Column& column = Integers();
    // Made once ahead of the loop, as the per-value converter is in the Column's constructor, so
    // neither path is charged for set-up.
    SqlToCBulkConverter<SqlToCFunctor<TDW_SQL_SINTEGER, TDW_C_SLONG>, false> converter(
        *column.m_sqlMetadata, *column.m_target->GetMetadata(), nullptr);
    Run(io_state, column, &converter);
}
void BM_DoublePerValue(benchmark::State& io_state) { Run(io_state, Doubles(), nullptr); }
void BM_DoubleBulk(benchmark::State& io_state)
{
    Column& column = Doubles();
    SqlToCBulkConverter<SqlToCFunctor<TDW_SQL_DOUBLE, TDW_C_DOUBLE>, false> converter(
        *column.m_sqlMetadata, *column.m_target->GetMetadata(), nullptr);
    Run(io_state, column, &converter);
}
void BM_ShortCharPerValue(benchmark::State& io_state) { Run(io_state, ShortTexts(), nullptr); }
void BM_ShortCharBulk(benchmark::State& io_state)
{
    Column& column = ShortTexts();
    // Built from the slot size and the encoding, where the numeric converters take the column's
    // two metadata objects.
    SqlToCBulkConverter<CharToCharIdentEncCvtFunctor<1>, false> converter(
        static_cast<std::int32_t>(column.m_capacity), ENC_UTF8);
    Run(io_state, column, &converter);
}

} // namespace

BENCHMARK(BM_IntegerPerValue);
BENCHMARK(BM_IntegerBulk);
BENCHMARK(BM_DoublePerValue);
BENCHMARK(BM_DoubleBulk);
BENCHMARK(BM_ShortCharPerValue);
BENCHMARK(BM_ShortCharBulk);

BENCHMARK_MAIN();
