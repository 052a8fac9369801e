// The storage read path's row cache against a bare avro-c decode of the same blocks: 1M rows of the
// eight columns of the stand-in's seeded result (INT64 twice, FLOAT64, STRING, BOOL, NUMERIC,
// TIMESTAMP, DATE; every value in a union with null, one in sixteen null), in blocks of 10000 rows
// written by avro-c. The bare decode reads every row into one generic value; the cache decodes every
// row into its cells, and delivers each cell into a value of its column's SQL type too.
#include "Source/DataEngine/QueryEngine/V1/ResponseCaches/VHighThroughputAPIResponseCache.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/VantuAPI/HighThroughputAPI/V2/VReadOptions.h"

#include <avro.h>
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;

namespace {

// Encodes a million Avro rows into memory once, then times their decoding by avro-c alone and by
// the row cache, with or without delivery of the cells. One shared object holds the encoded blocks
// and is built at the first request, ahead of the timed loop, so the benchmarks read identical
// bytes. The schema text, the switch that fills a row and the column list describe the same eight
// columns in the same order and must change together. The cache is handed each block through its
// fields and then moved row by row.
const std::int64_t ROWS = 1000000;
const std::int64_t BLOCK_ROWS = 10000;

// Null comes first in each union, so branch 0 is null and branch 1 the value; the row writer
// selects them by these numbers.
const char* const SCHEMA = R"({"type":"record","name":"Root","namespace":"root","fields":[
{"name":"id","type":["null","long"]},
{"name":"big","type":["null","long"]},
{"name":"f","type":["null","double"]},
{"name":"s","type":["null","string"]},
{"name":"flag","type":["null","boolean"]},
{"name":"num","type":["null",{"type":"bytes","logicalType":"decimal","precision":38,"scale":9}]},
{"name":"ts","type":["null",{"type":"long","logicalType":"timestamp-micros"}]},
{"name":"d","type":["null",{"type":"int","logicalType":"date"}]}]})";

struct Blocks
{
    std::vector<std::string> m_blocks;
    avro_schema_t m_schema = nullptr;
    avro_value_iface_t* m_iface = nullptr;

    Blocks()
    {
        avro_schema_from_json_length(SCHEMA, std::strlen(SCHEMA), &m_schema);
        m_iface = avro_generic_class_from_schema(m_schema);
        avro_value_t row;
        avro_generic_value_new(m_iface, &row);
        // A whole block must fit. The longest row takes 64 bytes, among them 18 for the decimal
        // and 12 for the text, so 128 a row leaves room; a wider column needs this reckoned again.
        std::vector<char> buffer(BLOCK_ROWS * 128);
        for (std::int64_t first = 0; first < ROWS; first += BLOCK_ROWS)
        {
            // Each block's writer starts again at the front of the same buffer, so the bytes are
            // copied into m_blocks before the next block begins.
            avro_writer_t writer = avro_writer_memory(buffer.data(), static_cast<int64_t>(buffer.size()));
            for (std::int64_t i = first; i < first + BLOCK_ROWS; ++i)
            {
                avro_value_reset(&row);
                for (std::size_t c = 0; c < 8; ++c)
                {
                    avro_value_t field;
                    avro_value_t branch;
                    avro_value_get_by_index(&row, c, &field, nullptr);
                    // Column c is null where i + c is a multiple of 16, so a row has at most one
                    // null: row 13 lacks column 3, row 14 column 2. Column 0 is never null.
                    const bool isNull = (0 == (i + static_cast<std::int64_t>(c)) % 16) && (c > 0);
                    avro_value_set_branch(&field, isNull ? 0 : 1, &branch);
                    if (isNull)
                    {
                        continue;
                    }
                    const std::string text = "row-" + std::to_string(i);
                    unsigned char number[16] = {};
                    // An Avro decimal is a big-endian integer, so the low byte goes last. Just the
                    // low 16 bits of i are kept: row 70000 stores 4464 (0x11, 0x70), which is
                    // 0.000004464 at scale 9.
                    number[15] = static_cast<unsigned char>(i);
                    number[14] = static_cast<unsigned char>(i >> 8);
                    switch (c)
                    {
                        case 0: avro_value_set_long(&branch, i); break;
                        // Runs from -3000000000 to 4918992081 and turns positive at row 378836, so
                        // both ends need 64 bits.
                        case 1: avro_value_set_long(&branch, i * 7919 - 3000000000LL); break;
                        case 2: avro_value_set_double(&branch, static_cast<double>(i) * 0.25); break;
                        // avro-c counts the terminating NUL in a string's length, hence the + 1.
                        case 3: avro_value_set_string_len(&branch, text.c_str(), text.size() + 1); break;
                        case 4: avro_value_set_boolean(&branch, static_cast<int>(i & 1)); break;
                        case 5: avro_value_set_bytes(&branch, number, sizeof(number)); break;
                        case 6: avro_value_set_long(&branch, 1700000000000000LL + i * 1000003); break;
                        default: avro_value_set_int(&branch, static_cast<std::int32_t>(19000 + i % 5000)); break;
                    }
                }
                avro_value_write(writer, &row);
            }
            m_blocks.emplace_back(buffer.data(), static_cast<std::size_t>(avro_writer_tell(writer)));
            avro_writer_free(writer);
        }
        avro_value_decref(&row);
    }

    static Blocks& Get()
    {
        static Blocks s_blocks;
        return s_blocks;
    }
};

// The reader and the row value are made once and reused, so the loop times decoding and not their
// allocation. The decoded values are not read out.
void BM_BareAvroCDecode(benchmark::State& io_state)
{
    Blocks& blocks = Blocks::Get();
    avro_value_t row;
    avro_generic_value_new(blocks.m_iface, &row);
    avro_reader_t reader = avro_reader_memory(nullptr, 0);
    for (auto _ : io_state)
    {
        for (const std::string& block : blocks.m_blocks)
        {
            avro_reader_memory_set_source(reader, block.data(), static_cast<int64_t>(block.size()));
            for (std::int64_t i = 0; i < BLOCK_ROWS; ++i)
            {
                if (0 != avro_value_read(reader, &row))
                {
                    io_state.SkipWithError(avro_strerror());
                    return;
                }
            }
        }
    }
    avro_reader_free(reader);
    avro_value_decref(&row);
    io_state.SetItemsProcessed(io_state.iterations() * ROWS);
}
BENCHMARK(BM_BareAvroCDecode)->Iterations(5)->Unit(benchmark::kMillisecond);

// Follows SCHEMA's field order, because CacheRead uses one index for a cell, its description and
// its value.
std::vector<_CVCellMetadata> Columns()
{
    const struct
    {
        const char* m_name;
        std::int16_t m_sqlType;
        CorvantaDatatype m_type;
    } columns[] = {{"id", SQL_BIGINT, CV_INT64},      {"big", SQL_BIGINT, CV_INTEGER},
                   {"f", SQL_DOUBLE, CV_FLOAT64},     {"s", SQL_VARCHAR, CV_STRING},
                   {"flag", SQL_BIT, CV_BOOL},        {"num", SQL_NUMERIC, CV_NUMERIC},
                   {"ts", SQL_TYPE_TIMESTAMP, CV_TIMESTAMP}, {"d", SQL_TYPE_DATE, CV_DATE}};
    std::vector<_CVCellMetadata> out;
    for (const auto& c : columns)
    {
        _CVCellMetadata cell;
        cell.name = c.m_name;
        cell.sqlType = c.m_sqlType;
        cell.cvType = VCVDatatype(c.m_type);
        out.push_back(cell);
    }
    return out;
}

// The cache's moves over every block; with in_deliver, every cell delivered too.
void CacheRead(benchmark::State& io_state, bool in_deliver)
{
    // The comma expression installs the instance while a static is initialised, so it happens once
    // although two benchmarks come through here, and before the first type is made.
    static const bool s_singletons =
        (SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities()), true);
    (void)s_singletons;
    Blocks& blocks = Blocks::Get();
    const std::vector<_CVCellMetadata> columns = Columns();
    VSqlDataFactory factory(nullptr);
    // A value keeps a reference to its type.
    std::vector<AutoPtr<SqlTypeMetadata>> types;
    // Declared after types, so destroyed before them. Each row's delivery reuses the same eight
    // values.
    std::vector<AutoPtr<SqlData>> values;
    for (const _CVCellMetadata& column : columns)
    {
        types.push_back(VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(column.sqlType));
        values.push_back(factory.CreateNewSqlData(*types.back()));
    }
    std::int64_t rows = 0;
    for (auto _ : io_state)
    {
        QueryEngine::V1::VHighThroughputAPIResponseCache cache(nullptr, columns,
                                                               std::make_shared<HighThroughputAPI::V2::VReadOptions>());
        bool first = true;
        for (const std::string& block : blocks.m_blocks)
        {
            cache.ResetBlock();
            cache.m_blockData = block.data();
            cache.m_blockSize = static_cast<std::uint32_t>(block.size());
            cache.m_blockRowCount = static_cast<std::uint32_t>(BLOCK_ROWS);
            // The blocks share one schema, so a cache gets it once, before its first move.
            if (first)
            {
                cache.SetAvroSchema(SCHEMA);
            }
            // The argument is true just for the first move in the second and later blocks, 99
            // times a pass over 100 blocks. The first block's first move and the later moves in a
            // block pass false.
            for (bool more = cache.MoveToNextRow(!first); more; more = cache.MoveToNextRow(false))
            {
                if (in_deliver)
                {
                    for (std::uint16_t c = 0; c < columns.size(); ++c)
                    {
                        cache.RetrieveDataFromCell(c, values[c].Get(), 0, -1, columns[c]);
                    }
                }
                ++rows;
            }
            first = false;
        }
    }
    // A cache that lost or repeated rows would give a false rate, so the count must be exact: five
    // passes have to yield 5000000 rows.
    if (rows != io_state.iterations() * ROWS)
    {
        io_state.SkipWithError(("the cache read " + std::to_string(rows) + " rows").c_str());
    }
    io_state.SetItemsProcessed(rows);
}

void BM_RowCacheDecode(benchmark::State& io_state) { CacheRead(io_state, false); }
BENCHMARK(BM_RowCacheDecode)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RowCacheDecodeAndDeliver(benchmark::State& io_state) { CacheRead(io_state, true); }
BENCHMARK(BM_RowCacheDecodeAndDeliver)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
