// SQL-to-C conversion of one cell through the converter factory's table, for the warehouse's hot
// pairs. (SQLGetData reads a long value in parts through the output strategies, not by handing a
// converter the rest of the value each time: bench_fetch's BM_GetDataInParts measures that.)
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/orvex_wstring.h"

#include "ConversionBenchSupport.h"

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace {

// Each benchmark builds a Cell, which holds one SQL value, a C target buffer and the converter the
// factory chose for that pair, and passes it to RunCell, which repeats the same conversion.
// Building the Cell stays outside the timed loop, so only Convert and the release of its result
// are measured. The target and the converter are given addresses of the Cell's own members, so a
// Cell must stay where it was built; RunCell takes it by reference.
struct Cell
{
    // in_value holds the raw bytes of the value as the SQL type stores them, and in_capacity is
    // the target size in bytes, not characters. The buffer gets 8 bytes more than the converter is
    // told of.
    Cell(std::int16_t in_sqlType, std::int16_t in_cType, const std::string& in_value, SQLLEN in_capacity)
        : m_sqlFactory(ENC_UTF8, ENC_UTF16_LE), m_buffer(static_cast<std::size_t>(in_capacity) + 8)
    {
        m_sqlMetadata = m_sqlFactory.CreateNewSqlTypeMetadata(in_sqlType, false);
        m_data = m_dataFactory.CreateNewSqlData(*m_sqlMetadata);
        if (m_sqlMetadata->IsAnyCharacterType())
        {
            // Only character data takes its length from the value. For the other types in_value
            // must match the size of the type's own buffer, since the copy below does not check
            // it.
            m_data->SetLength(static_cast<std::uint32_t>(in_value.size()));
        }
        std::memcpy(m_data->GetBuffer(), in_value.data(), in_value.size());
        m_target.Reset(new SqlCData(m_cFactory, in_cType));
        m_target->GetMetadata()->SetEncoding((SQL_C_WCHAR == in_cType) ? ENC_UTF16_LE : ENC_UTF8);
        m_target->GetMetadata()->SetOctetLength(in_capacity);
        m_target->SetBuffer(m_buffer.data());
        // Last, because the factory chooses by the finished source and target, encoding and length
        // included.
        m_converter = m_factory.CreateNewSqlToCConverter(*m_data, *m_target, &m_listener);
    }

    // Declared first, so it is constructed before the factories and destroyed after them.
    OrvexBench::TypeServices m_services;
    SqlTypeMetadataFactory m_sqlFactory;
    SqlDataFactory m_dataFactory;
    SqlCTypeMetadataFactory m_cFactory;
    SqlConverterFactory m_factory;
    OrvexBench::SilentWarningListener m_listener;
    AutoPtr<SqlTypeMetadata> m_sqlMetadata;
    AutoPtr<SqlData> m_data;
    AutoPtr<SqlCData> m_target;
    AutoPtr<ISqlToCConverter> m_converter;
    std::vector<unsigned char> m_buffer;
};

// Gives the value's memory image in the machine's byte order. The explicit length keeps zero
// bytes, which would otherwise end the string.
template <typename T>
std::string Bytes(T in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(in_value));
}

// A conversion that reports a problem (an error, a truncation) ends the benchmark with an error:
// its time would be the error path's.
void RunCell(benchmark::State& state, Cell& io_cell)
{
    // Stays true after the first problem, so one bad conversion among many is still reported after
    // the loop.
    bool failed = false;
    for (auto _ : state)
    {
        AutoPtr<ConversionResult> result = io_cell.m_converter->Convert(*io_cell.m_data, *io_cell.m_target);
        // A null result means the conversion had nothing to report.
        failed = failed || !result.IsNull();
        benchmark::DoNotOptimize(io_cell.m_buffer.data());
    }
    if (failed)
    {
        state.SkipWithError("the conversion reported a problem");
    }
}

void BM_BigintToSbigint(benchmark::State& state)
{
    Cell cell(SQL_BIGINT, SQL_C_SBIGINT, Bytes<std::int64_t>(-1234567890123ll), 8);
    RunCell(state, cell);
}
void BM_BigintToChar(benchmark::State& state)
{
    // The text has 14 characters and needs 15 bytes with its terminator, well within 32.
    Cell cell(SQL_BIGINT, SQL_C_CHAR, Bytes<std::int64_t>(-1234567890123ll), 32);
    RunCell(state, cell);
}
void BM_DoubleToDouble(benchmark::State& state)
{
    Cell cell(SQL_DOUBLE, SQL_C_DOUBLE, Bytes(3.14159), 8);
    RunCell(state, cell);
}
void BM_DoubleToChar(benchmark::State& state)
{
    // Argument 0 converts a short everyday value, argument 1 one with a large exponent; the text
    // of both has to fit in 32 bytes or RunCell reports the truncation.
    Cell cell(SQL_DOUBLE, SQL_C_CHAR, Bytes(state.range(0) ? 1.234567890123e250 : 3.14159), 32);
    RunCell(state, cell);
}
void BM_VarcharToChar(benchmark::State& state)
{
    // The last character takes two bytes in UTF-8, so the value is 16 characters but 17 bytes, and
    // the conversion has to handle more than plain ASCII.
    Cell cell(SQL_VARCHAR, SQL_C_CHAR, std::string("warehouse cell \xC3\xA9"), 64);
    RunCell(state, cell);
}
void BM_VarcharToWChar(benchmark::State& state)
{
    // The same 17 bytes become 16 UTF-16 units, 32 bytes, or 34 with the terminator, which the
    // 64-byte target holds.
    Cell cell(SQL_VARCHAR, SQL_C_WCHAR, std::string("warehouse cell \xC3\xA9"), 64);
    RunCell(state, cell);
}

void BM_NumericToChar(benchmark::State& state)
{
    // The object's own bytes are copied into the cell, so the source is the numeric type itself
    // and not its text. The result has 31 characters: sign, 20 digits, point and 9 digits.
    const TDWExactNumericType value("-12345678901234567890.123456789", true);
    Cell cell(SQL_NUMERIC, SQL_C_CHAR, std::string(reinterpret_cast<const char*>(&value), sizeof(value)), 64);
    RunCell(state, cell);
}
void BM_TimestampToTimestamp(benchmark::State& state)
{
    const TDWTimestamp value(2024, 1, 2, 3, 4, 5, 123456000);
    // 16 is the size of the ODBC timestamp structure: six 2-byte fields and a 4-byte fraction.
    Cell cell(SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, std::string(reinterpret_cast<const char*>(&value), sizeof(value)),
        16);
    RunCell(state, cell);
}

} // namespace

BENCHMARK(BM_BigintToSbigint);
BENCHMARK(BM_BigintToChar);
BENCHMARK(BM_DoubleToDouble);
// Registered twice, once for each of the two values the function picks by its argument.
BENCHMARK(BM_DoubleToChar)->Arg(0)->Arg(1);
BENCHMARK(BM_VarcharToChar);
BENCHMARK(BM_VarcharToWChar);
BENCHMARK(BM_NumericToChar);
BENCHMARK(BM_TimestampToTimestamp);

BENCHMARK_MAIN();
