// One result page of eight columns of every kind (100k rows, as the fetch benchmark's pages) through
// the page parser into its row cache, fed in 16 KB chunks as a transfer brings it, with the values
// read by the fetcher's cell decoder; beside a RapidJSON SAX pass over the same text. The work of one
// page on one thread: the part of a fetch that a page's arrival waits for.
#include "BenchClock.h"
#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VParallelFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/orvex_strtod.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/Factories/VSqlConverterFactory.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"

#include "ConversionBenchSupport.h"
#include "SaxPass.h"

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;

namespace {

const unsigned ROWS = 100000;
const std::size_t CHUNK = 16384;

std::uint64_t Mix(std::uint64_t in_x)
{
    in_x += 0x9E3779B97F4A7C15ULL;
    in_x = (in_x ^ (in_x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    in_x = (in_x ^ (in_x >> 27)) * 0x94D049BB133111EBULL;
    return in_x ^ (in_x >> 31);
}

// The stand-in's text of a double: the shortest digits that read back, in the fixed form for
// decimal exponents -4 to 15 (with a final ".0" for a whole number), else as d.ddde+XX.
std::string ServiceDoubleText(double in_value)
{
    char shortest[40];
    char* const end = std::to_chars(shortest, shortest + sizeof(shortest) - 1, in_value, std::chars_format::scientific).ptr;
    // Terminated, so that the exponent's read stops at its end.
    *end = '\0';
    const char* const mark = std::find(static_cast<const char*>(shortest), static_cast<const char*>(end), 'e');
    const bool negative = ('-' == shortest[0]);
    std::string digits;
    for (const char* at = shortest + (negative ? 1 : 0); at < mark; ++at)
    {
        if ('.' != *at)
        {
            digits += *at;
        }
    }
    const int exponent = std::atoi(mark + 1);
    std::string text = negative ? "-" : "";
    if ((exponent < -4) || (exponent > 15))
    {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
        {
            text += "." + digits.substr(1);
        }
        char tail[16];
        std::snprintf(tail, sizeof(tail), "e%c%02d", (exponent < 0) ? '-' : '+', std::abs(exponent));
        return text + tail;
    }
    if (exponent < 0)
    {
        return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
    {
        return text + digits + std::string(whole - digits.size(), '0') + ".0";
    }
    return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

// Rows of the shape the service sends: integers, doubles, strings with escapes, booleans,
// numerics, epoch timestamps and dates, some NULL. The doubles are either of the seeded spread the
// stand-in serves (any decimal exponent from -33 to 30, in its texts) or, for the parse's cases,
// values below 5e9 written with 17 digits.
const std::string& PageText(bool in_serviceDoubles = false)
{
    static std::string s_texts[2];
    std::string& s_text = s_texts[in_serviceDoubles ? 1 : 0];
    if (!s_text.empty())
    {
        return s_text;
    }
    s_text = [in_serviceDoubles] {
        static const char* const pieces[] = {"abc", "XYZ", "019", " ", "\\\"", "\\\\", "/", "\\t", ",;:", "{}[]-_.!?"};
        std::string text = "{\"kind\":\"q#getQueryResultsResponse\",\"totalRows\":\"1000000\","
                           "\"pageToken\":\"page-2\",\"jobComplete\":true,\"rows\":[";
        char cell[128];
        for (unsigned row = 0; row < ROWS; ++row)
        {
            const std::uint64_t h = Mix(row);
            const std::uint64_t g = Mix(h);
            text += (0 == row) ? "{\"f\":[" : ",{\"f\":[";
            std::snprintf(cell, sizeof(cell), "{\"v\":\"%u\"},{\"v\":\"%lld\"},", row, static_cast<long long>(g));
            text += cell;
            if (in_serviceDoubles)
            {
                const double value = (static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5) *
                    std::pow(10.0, static_cast<int>(h & 63) - 32);
                text += "{\"v\":\"" + ServiceDoubleText(value) + "\"},";
            }
            else
            {
                std::snprintf(cell, sizeof(cell), "{\"v\":\"%.17g\"},",
                              (static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5) * 1e10);
                text += cell;
            }
            if (0 == h % 17)
            {
                text += "{\"v\":null},";
            }
            else
            {
                text += "{\"v\":\"";
                for (unsigned i = 0; i < 1 + g % 5; ++i)
                {
                    text += pieces[(h >> (4 * i)) % 10];
                }
                text += "\"},";
            }
            text += (0 == h % 13) ? "{\"v\":null}," : ((g & 2) ? "{\"v\":\"true\"}," : "{\"v\":\"false\"},");
            std::snprintf(cell, sizeof(cell), "{\"v\":\"%s%llu.%09llu\"},", (h & 4) ? "-" : "",
                          static_cast<unsigned long long>((g >> 20) % 1000000000000000000ULL),
                          static_cast<unsigned long long>((h >> 3) % 1000000000ULL));
            text += cell;
            std::snprintf(cell, sizeof(cell), "{\"v\":\"%llu.%06llu\"},",
                          static_cast<unsigned long long>((h >> 16) % 4102444800ULL),
                          static_cast<unsigned long long>((g >> 12) % 1000000ULL));
            text += cell;
            std::snprintf(cell, sizeof(cell), "{\"v\":\"%04u-%02u-%02u\"}", static_cast<unsigned>(1 + g % 9999),
                          static_cast<unsigned>(1 + h % 12), static_cast<unsigned>(1 + (h >> 8) % 28));
            text += cell;
            text += "]}";
        }
        return text + "]}";
    }();
    return s_text;
}

// The page's columns.
std::vector<_CVCellMetadata> Cells()
{
    const struct
    {
        std::int16_t m_sqlType;
        const char* m_type;
    } columns[] = {{SQL_BIGINT, "INTEGER"}, {SQL_BIGINT, "INTEGER"}, {SQL_DOUBLE, "FLOAT"},     {SQL_VARCHAR, "STRING"},
                   {SQL_BIT, "BOOLEAN"},    {SQL_NUMERIC, "NUMERIC"},  {SQL_TYPE_TIMESTAMP, "TIMESTAMP"},
                   {SQL_TYPE_DATE, "DATE"}};
    std::vector<_CVCellMetadata> cells;
    for (const auto& column : columns)
    {
        _CVCellMetadata cell;
        cell.sqlType = column.m_sqlType;
        cell.cvType = VCVDatatype(column.m_type);
        cells.push_back(cell);
    }
    return cells;
}

// values: 0 none read, 1 all read, 2 read as for an application that reads every column as text
// (its doubles alone read at page time).
void BM_PageStreamedIntoItsCache(benchmark::State& io_state)
{
    const std::string& text = PageText();
    const std::vector<_CVCellMetadata> cells = Cells();
    VCellTextDecoder decoder(nullptr, cells, false);
    if (2 == io_state.range(0))
    {
        for (std::uint16_t column = 0; column < cells.size(); ++column)
        {
            decoder.SetTextTarget(column, true);
        }
    }
    const bool values = (0 != io_state.range(0));
    VRestResponseCache cache(nullptr, cells, false, values ? &decoder : nullptr);
    for (auto _ : io_state)
    {
        cache.Reset(ROWS, true);
        for (std::size_t at = 0; at < text.size(); at += CHUNK)
        {
            VStreamingParser::StreamChunk(cache, nullptr, text.data() + at, std::min(CHUNK, text.size() - at));
        }
        if (!cache.IsDone() || (ROWS != cache.GetRowsAdded()))
        {
            io_state.SkipWithError("the page was not read whole");
            break;
        }
    }
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations() * text.size()));
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations()) * ROWS);
}
BENCHMARK(BM_PageStreamedIntoItsCache)->ArgName("values")->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// A page of one row whose one cell is range(0) MB long, streamed as a transfer writes it, with
// the bytes between passes of a service's page.
void BM_PageOfOneLongRowStreamed(benchmark::State& io_state)
{
    const std::string text = "{\"rows\":[{\"f\":[{\"v\":\"" +
        std::string(static_cast<std::size_t>(io_state.range(0)) << 20, 'x') + "\"}]}],\"totalRows\":\"1\"}";
    _CVCellMetadata cell;
    cell.sqlType = SQL_VARCHAR;
    cell.cvType = VCVDatatype("STRING");
    const std::vector<_CVCellMetadata> cells(1, cell);
    VRestResponseCache cache(nullptr, cells, false);
    VStreamingParser::Stream stream;
    for (auto _ : io_state)
    {
        cache.Reset(1, true);
        stream.Reset();
        for (std::size_t at = 0; at < text.size(); at += CHUNK)
        {
            VStreamingParser::StreamChunk(cache, nullptr, text.data() + at, std::min(CHUNK, text.size() - at), true,
                                          &stream);
        }
        VStreamingParser::EndStream(cache, nullptr, stream);
        if (!cache.IsDone() || (1 != cache.GetRowsAdded()))
        {
            io_state.SkipWithError("the page was not read whole");
            break;
        }
    }
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations() * text.size()));
}
BENCHMARK(BM_PageOfOneLongRowStreamed)->ArgName("MB")->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_RapidJsonSaxPage(benchmark::State& io_state)
{
    const std::string& text = PageText();
    std::vector<char> copy;
    for (auto _ : io_state)
    {
        if (!SaxPass(io_state, text, copy))
        {
            io_state.SkipWithError("the page does not parse");
            break;
        }
    }
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations() * text.size()));
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations()) * ROWS);
}
BENCHMARK(BM_RapidJsonSaxPage)->Unit(benchmark::kMillisecond);

// The page streamed into its cache as a transfer brings it, with the views of its rows.
struct ParsedPage
{
    // With in_textColumn, that column is read only as text: left unread by the page's parse; with
    // in_allText, every column, as for an application that reads them all as text.
    explicit ParsedPage(bool in_serviceDoubles = false, int in_textColumn = -1, bool in_allText = false)
    {
        for (std::uint16_t column = 0; column < m_cells.size(); ++column)
        {
            if (in_allText || (column == in_textColumn))
            {
                m_decoder.SetTextTarget(column, true);
            }
        }
        const std::string& text = PageText(in_serviceDoubles);
        m_cache.Reset(ROWS, true);
        for (std::size_t at = 0; at < text.size(); at += CHUNK)
        {
            VStreamingParser::StreamChunk(m_cache, nullptr, text.data() + at, std::min(CHUNK, text.size() - at));
        }
        VRestResponseCache::RowRun run;
        for (std::uint32_t count; 0 != (count = m_cache.MoveToRows(1000, run));)
        {
            for (std::uint32_t r = 0; r < count; ++r)
            {
                m_rows.push_back(run.GetRow(r));
            }
        }
    }

    // False, the benchmark skipped, when the page was not read whole.
    bool IsWhole(benchmark::State& io_state) const
    {
        if (ROWS != m_rows.size())
        {
            io_state.SkipWithError("the page was not read whole");
            return false;
        }
        return true;
    }

    const OrvexBench::TypeServices m_services;
    const std::vector<_CVCellMetadata> m_cells = Cells();
    VCellTextDecoder m_decoder{nullptr, m_cells, false};
    VRestResponseCache m_cache{nullptr, m_cells, false, &m_decoder};
    std::vector<VRestResponseCache::RowView> m_rows;
};

// A column's SQL data and an application buffer of a C type, with the connection's converter
// between them; the buffer of in_bufferSize bytes, each value's room in_octetLength.
struct CellConversion
{
    CellConversion(std::int16_t in_sqlType, std::int16_t in_cType, std::size_t in_bufferSize, std::size_t in_octetLength) :
        m_metadata(m_metadataFactory.CreateNewSqlTypeMetadata(in_sqlType, false)),
        m_data(m_dataFactory.CreateNewSqlData(*m_metadata)),
        m_buffer(in_bufferSize),
        m_target(m_cFactory, in_cType)
    {
        m_target.SetBuffer(m_buffer.data());
        m_target.GetMetadata()->SetOctetLength(static_cast<SQLLEN>(in_octetLength));
        m_target.GetMetadata()->SetEncoding((SQL_C_WCHAR == in_cType) ? ENC_UTF16_LE : ENC_UTF8);
        m_converter = m_converterFactory.CreateNewSqlToCConverter(*m_data, m_target, &m_listener);
    }

    SqlTypeMetadataFactory m_metadataFactory{ENC_UTF8, ENC_UTF16_LE};
    SqlCTypeMetadataFactory m_cFactory;
    VSqlDataFactory m_dataFactory{nullptr};
    VSqlConverterFactory m_converterFactory{nullptr};
    OrvexBench::SilentWarningListener m_listener;
    AutoPtr<SqlTypeMetadata> m_metadata;
    AutoPtr<SqlData> m_data;
    std::vector<unsigned char> m_buffer;
    SqlCData m_target;
    AutoPtr<ISqlToCConverter> m_converter;
};

// The cells of one column of the page, parsed as a page worker parses them (once, untimed), into
// an application buffer of a C type as the fetcher hands them on: the cell's value from the words
// the page's parse read (integers) or from its text (doubles), or its text (strings), into the
// column's SQL data, then through the connection's converter into the buffer. Every row's cell, no
// value repeated but by the page's own values; the time per cell of the part after the page parse
// (BM_PageStreamedIntoItsCache gives the parse's share: its time over the page's 800k cells).
void PageCellsInto(benchmark::State& io_state, std::uint16_t in_column, std::int16_t in_cType,
    std::size_t in_bufferSize = 64, bool in_serviceDoubles = false)
{
    const ParsedPage page(in_serviceDoubles);
    const std::vector<_CVCellMetadata>& cells = page.m_cells;
    const VCellTextDecoder& decoder = page.m_decoder;
    const std::vector<VRestResponseCache::RowView>& rows = page.m_rows;
    if (!page.IsWhole(io_state))
    {
        return;
    }
    const _CVCellMetadata& cell = cells[in_column];
    CellConversion conversion(cell.sqlType, in_cType, in_bufferSize, in_bufferSize);
    const AutoPtr<SqlData>& data = conversion.m_data;
    std::vector<unsigned char>& buffer = conversion.m_buffer;
    SqlCData& target = conversion.m_target;
    const AutoPtr<ISqlToCConverter>& converter = conversion.m_converter;
    const bool character = conversion.m_metadata->IsAnyCharacterType();
    std::int64_t converted = 0;
    for (auto _ : io_state)
    {
        for (const VRestResponseCache::RowView& row : rows)
        {
            const std::uint64_t* words = nullptr;
            const std::optional<std::string_view> cellText = VRestResponseCache::GetCellData(row, in_column, words);
            if (!cellText)
            {
                continue;
            }
            data->SetNull(false);
            if (character)
            {
                data->SetLength(static_cast<std::uint32_t>(cellText->size()));
                std::memcpy(data->GetBuffer(), cellText->data(), cellText->size());
            }
            else
            {
                decoder.StoreValue(cell, *cellText, words, data.Get());
            }
            AutoPtr<ConversionResult> result = converter->Convert(*data, target);
            benchmark::DoNotOptimize(result.Get());
            benchmark::DoNotOptimize(buffer.data());
            ++converted;
        }
    }
    io_state.SetItemsProcessed(converted);
    io_state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(converted),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// The page's cells of a column into a bound SQL_C_CHAR array in runs of 128 cells, each set out
// by in_setOut(cell, its text or nothing, the words the page read), then converted in one call
// each; with in_noneAlone, a cell of a text that the run leaves alone fails the benchmark. Every
// row's cell, no value repeated but by the page's own values; the cell some rows on asked for
// ahead, as the block reader's walk down a column asks for it.
template <typename SetOut>
void CellsIntoCharRuns(benchmark::State& io_state, const ParsedPage& in_page, std::uint16_t in_column, bool in_noneAlone,
    SetOut in_setOut)
{
    const std::vector<VRestResponseCache::RowView>& rows = in_page.m_rows;
    if (!in_page.IsWhole(io_state))
    {
        return;
    }
    const std::uint16_t column = in_column;
    const std::size_t RUN = 128;
    const std::size_t WIDTH = 32;
    CellConversion conversion(in_page.m_cells[column].sqlType, SQL_C_CHAR, RUN * WIDTH, WIDTH);
    std::vector<unsigned char>& buffer = conversion.m_buffer;
    const AutoPtr<ISqlToCConverter>& converter = conversion.m_converter;
    std::vector<SqlRunCell> runCells(RUN);
    std::int64_t converted = 0;
    for (auto _ : io_state)
    {
        for (std::size_t first = 0; first < rows.size(); first += RUN)
        {
            const std::size_t count = std::min(RUN, rows.size() - first);
            for (std::size_t i = 0; i < count; ++i)
            {
                if (first + i + VRestResponseCache::CELLS_AHEAD < rows.size())
                {
                    VRestResponseCache::PrefetchCell(rows[first + i + VRestResponseCache::CELLS_AHEAD], column);
                }
                SqlRunCell& out = runCells[i];
                const std::uint64_t* words = nullptr;
                const std::optional<std::string_view> text = VRestResponseCache::GetCellData(rows[first + i], column, words);
                out.m_target = buffer.data() + WIDTH * i;
                out.m_alone = false;
                out.m_text = nullptr;
                out.m_value = nullptr;
                if (text)
                {
                    in_setOut(out, *text, words);
                }
            }
            if (!converter->ConvertRun(*conversion.m_target.GetMetadata(), runCells.data(), static_cast<std::uint32_t>(count)))
            {
                io_state.SkipWithError("the converter takes no runs");
                return;
            }
            for (std::size_t i = 0; in_noneAlone && (i < count); ++i)
            {
                if (runCells[i].m_alone && (nullptr != runCells[i].m_text))
                {
                    io_state.SkipWithError("a cell went alone");
                    return;
                }
            }
            benchmark::DoNotOptimize(buffer.data());
            converted += static_cast<std::int64_t>(count);
        }
    }
    io_state.SetItemsProcessed(converted);
    io_state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(converted),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// As the block road takes them: set out as the fetcher's block reader sets them (the double read
// with the page, beside the text it was read from). Of the stand-in's spread and texts (service 1)
// or of the page's own (service 0).
void BM_PageDoubleCellsIntoCharRuns(benchmark::State& io_state)
{
    const ParsedPage page(0 != io_state.range(0));
    const _CVCellMetadata& cell = page.m_cells[2];
    const VCellTextDecoder& decoder = page.m_decoder;
    CellsIntoCharRuns(io_state, page, 2, false,
        [&cell, &decoder](SqlRunCell& io_out, std::string_view in_text, const std::uint64_t* in_words) {
            io_out.m_length = decoder.SetOutValue(cell, in_text, in_words, io_out.m_room, io_out.m_value);
            io_out.m_alone = (0 == io_out.m_length);
            io_out.m_text = in_text.data();
            io_out.m_textLength = static_cast<std::int32_t>(in_text.size());
        });
}
BENCHMARK(BM_PageDoubleCellsIntoCharRuns)->ArgName("service")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The page's rows as a bound SQL_C_CHAR row array of 1000 takes them: block by block, each column
// in turn over the block in runs of 128, each cell set out as the block reader sets it out (every
// column read only as text, so that the page read its doubles alone), then converted in one call
// a run into the column's array (a string's text copied into its slot instead), with its length.
// Each column's time on its own, per cell (ns_<column>): its cells share their rows' cache lines
// with the columns walked before it, as in a fetch, and the first column's time holds the bringing
// in of the block's rows, which whichever column comes first pays. The NUMERIC cells go alone and
// are set out only; a cell of another column that goes alone fails the benchmark. Of the
// stand-in's doubles (service 1) or of the page's own (service 0).
void BM_PageBlockColumnsIntoCharRuns(benchmark::State& io_state)
{
    const ParsedPage page(0 != io_state.range(0), -1, true);
    const std::vector<VRestResponseCache::RowView>& rows = page.m_rows;
    if (!page.IsWhole(io_state))
    {
        return;
    }
    const VCellTextDecoder& decoder = page.m_decoder;
    const std::vector<_CVCellMetadata>& cells = page.m_cells;
    const std::size_t BLOCK = 1000;
    const std::size_t RUN = 128;
    const std::size_t WIDTH = 32;
    std::vector<std::unique_ptr<CellConversion>> conversions;
    for (const _CVCellMetadata& cell : cells)
    {
        conversions.emplace_back(new CellConversion(cell.sqlType, SQL_C_CHAR, BLOCK * WIDTH, WIDTH));
    }
    std::vector<SQLLEN> lengths(BLOCK);
    std::vector<SqlRunCell> runCells(RUN);
    std::vector<double> seconds(cells.size());
    for (auto _ : io_state)
    {
        for (std::size_t block = 0; block + BLOCK <= rows.size(); block += BLOCK)
        {
            for (std::uint16_t column = 0; column < cells.size(); ++column)
            {
                const auto start = std::chrono::steady_clock::now();
                const _CVCellMetadata& cell = cells[column];
                const bool text = (SQL_VARCHAR == cell.sqlType);
                const bool numeric = (SQL_NUMERIC == cell.sqlType);
                CellConversion& conversion = *conversions[column];
                for (std::size_t first = block; first < block + BLOCK; first += RUN)
                {
                    const std::size_t count = std::min(RUN, block + BLOCK - first);
                    unsigned char* const slots = conversion.m_buffer.data() + WIDTH * (first - block);
                    for (std::size_t i = 0; i < count; ++i)
                    {
                        SqlRunCell& out = runCells[i];
                        const std::uint64_t* words = nullptr;
                        const std::optional<std::string_view> value =
                            VRestResponseCache::GetCellData(rows[first + i], column, words);
                        out.m_target = slots + WIDTH * i;
                        out.m_alone = false;
                        out.m_text = nullptr;
                        out.m_value = value ? value->data() : nullptr;
                        out.m_length = value ? static_cast<std::int32_t>(value->size()) : 0;
                        if (!value || text)
                        {
                            continue;
                        }
                        out.m_length = decoder.SetOutValue(cell, *value, words, out.m_room, out.m_value);
                        out.m_alone = (0 == out.m_length);
                        const bool dated = (SQL_TYPE_DATE == cell.sqlType) || (SQL_TYPE_TIMESTAMP == cell.sqlType);
                        if (!out.m_alone && ((SQL_DOUBLE == cell.sqlType) || ((nullptr == words) && dated)))
                        {
                            out.m_text = value->data();
                            out.m_textLength = static_cast<std::int32_t>(value->size());
                        }
                        else if (out.m_alone && (VCellTextDecoder::KeepsPlainNumericText(cell) ||
                                                 ((SQL_BIGINT == cell.sqlType) && VCellTextDecoder::IsPlainDecimal(*value))))
                        {
                            out.m_value = out.m_text = value->data();
                            out.m_textLength = static_cast<std::int32_t>(value->size());
                        }
                    }
                    if (!text && !numeric &&
                        !conversion.m_converter->ConvertRun(*conversion.m_target.GetMetadata(), runCells.data(),
                                                            static_cast<std::uint32_t>(count)))
                    {
                        io_state.SkipWithError("a converter takes no runs");
                        return;
                    }
                    for (std::size_t i = 0; i < count; ++i)
                    {
                        const SqlRunCell& run = runCells[i];
                        SQLLEN& length = lengths[first - block + i];
                        if (nullptr == run.m_value)
                        {
                            length = SQL_NULL_DATA;
                        }
                        else if (text)
                        {
                            const std::size_t copied = std::min<std::size_t>(static_cast<std::size_t>(run.m_length), WIDTH - 1);
                            std::memcpy(run.m_target, run.m_value, copied);
                            run.m_target[copied] = '\0';
                            length = run.m_length;
                        }
                        else if (run.m_alone && !numeric)
                        {
                            io_state.SkipWithError("a cell went alone");
                            return;
                        }
                        else
                        {
                            length = run.m_produced;
                        }
                    }
                    benchmark::DoNotOptimize(slots);
                    benchmark::DoNotOptimize(lengths.data());
                }
                seconds[column] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        }
    }
    const double walked = static_cast<double>(io_state.iterations()) * static_cast<double>(rows.size() / BLOCK * BLOCK);
    static const char* const names[] = {"int", "bigint", "double", "string", "bool", "numeric", "timestamp", "date"};
    for (std::uint16_t column = 0; column < cells.size(); ++column)
    {
        io_state.counters[std::string("ns_") + names[column]] = seconds[column] * 1e9 / walked;
    }
}
BENCHMARK(BM_PageBlockColumnsIntoCharRuns)->ArgName("service")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The stand-in's double cells from their texts, the read of the text counted: each read by the
// plain read as the page pass reads it and set out beside its value, then converted as above. The
// cost of a cell to SQL_C_CHAR where the page pass leaves the text unread for the converter.
void BM_PageDoubleTextsIntoCharRuns(benchmark::State& io_state)
{
    const ParsedPage page(true);
    CellsIntoCharRuns(io_state, page, 2, true, [](SqlRunCell& io_out, std::string_view in_text, const std::uint64_t*) {
        double value = 0;
        io_out.m_alone = !ReadPlainDouble(in_text.data(), in_text.data() + in_text.size(), value);
        std::memcpy(io_out.m_room, &value, sizeof(value));
        io_out.m_value = io_out.m_room;
        io_out.m_length = sizeof(value);
        io_out.m_text = in_text.data();
        io_out.m_textLength = static_cast<std::int32_t>(in_text.size());
    });
}
BENCHMARK(BM_PageDoubleTextsIntoCharRuns)->Unit(benchmark::kMillisecond);

// The timestamp cells from their epoch texts, the read counted, as the block reader sets out a
// column read only as text: each set out from its text, then converted; beside its value the
// text it was read from (text 1) or none, the value's own road (text 0).
void BM_PageTimestampTextsIntoCharRuns(benchmark::State& io_state)
{
    const ParsedPage page(false, 6);
    const _CVCellMetadata& cell = page.m_cells[6];
    const VCellTextDecoder& decoder = page.m_decoder;
    const bool withText = (0 != io_state.range(0));
    bool anyAlone = false;
    CellsIntoCharRuns(io_state, page, 6, false,
        [&cell, &decoder, withText, &anyAlone](SqlRunCell& io_out, std::string_view in_text, const std::uint64_t*) {
            io_out.m_length = decoder.SetOutValue(cell, in_text, nullptr, io_out.m_room, io_out.m_value);
            io_out.m_alone = (0 == io_out.m_length);
            anyAlone = anyAlone || io_out.m_alone;
            if (withText && !io_out.m_alone)
            {
                io_out.m_text = in_text.data();
                io_out.m_textLength = static_cast<std::int32_t>(in_text.size());
            }
        });
    if (anyAlone)
    {
        io_state.SkipWithError("a cell was not set out from its text");
    }
}
BENCHMARK(BM_PageTimestampTextsIntoCharRuns)->ArgName("text")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The page's cells of a column read one at a time as SQLGetData reads them whole into a buffer of
// 64 bytes of a C type: the page as the first page of a result, a column read as text told to the
// fetcher as read only as text (as the cursor tells it), through the page fetcher's move to the
// next row and its set-out of the current cell, then the connection's converter for the one
// cell, as the cursor's whole-cell road calls them. Beside each walk, a walk of the moves alone
// over the same page: ns_per_cell is the walk's time less the moves', per cell (ns_move the moves'
// per row, ns_row the walk's per row, its moves included), each the median of the iterations. The
// pages' parses run before the walks, untimed. Of the stand-in's doubles (in_serviceDoubles) or of
// the page's own.
void CellsOneByOne(benchmark::State& io_state, std::uint16_t in_column, std::int16_t in_cType, bool in_serviceDoubles)
{
    const std::string& page = PageText(in_serviceDoubles);
    // One page, all of the result.
    std::string first = page;
    const std::string head = "\"totalRows\":\"1000000\",\"pageToken\":\"page-2\",";
    first.replace(first.find(head), head.size(), "\"totalRows\":\"" + std::to_string(ROWS) + "\",");
    const OrvexBench::TypeServices services;
    const std::vector<_CVCellMetadata> cells = Cells();
    VantuSettings settings;
    settings.m_sqlDialect = 1;
    settings.m_rowsFetchedPerBlock = ROWS;
    VantuExecutionContext context("SELECT 1", settings);
    context.m_useLegacySql = false;
    CellConversion conversion(cells[in_column].sqlType, in_cType, 64, 64);
    const SqlCTypeMetadata& target = *conversion.m_target.GetMetadata();
    unsigned char* const buffer = conversion.m_buffer.data();
    const bool text = (SQL_C_CHAR == in_cType) || (SQL_C_WCHAR == in_cType);
    const auto startFetcher = [&]() {
        context.m_firstPage = first;
        std::unique_ptr<VParallelFetcher> fetcher(new VParallelFetcher(nullptr, nullptr, settings, context, cells));
        if (text)
        {
            fetcher->SetTextTarget(in_column, true);
        }
        return fetcher;
    };
    std::vector<double> moveNs;
    std::vector<double> cellNs;
    std::vector<double> rowNs;
    for (auto _ : io_state)
    {
        io_state.PauseTiming();
        std::unique_ptr<VParallelFetcher> moves = startFetcher();
        std::unique_ptr<VParallelFetcher> walk = startFetcher();
        // Time for both parses, on their own threads.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        io_state.ResumeTiming();
        const double start = Seconds(CLOCK_THREAD_CPUTIME_ID);
        std::int64_t moved = 0;
        while (moves->MoveToNextRow())
        {
            ++moved;
        }
        const double middle = Seconds(CLOCK_THREAD_CPUTIME_ID);
        std::int64_t walked = 0;
        std::int64_t converted = 0;
        while (walk->MoveToNextRow())
        {
            ++walked;
            SqlRunCell cell{};
            if (!walk->RetrieveCurrentCell(in_column, cell) || (nullptr == cell.m_value))
            {
                continue;
            }
            cell.m_target = buffer;
            if (!conversion.m_converter->ConvertRun(target, &cell, 1) || cell.m_alone)
            {
                io_state.SkipWithError("a cell went alone");
                return;
            }
            benchmark::DoNotOptimize(buffer);
            ++converted;
        }
        const double end = Seconds(CLOCK_THREAD_CPUTIME_ID);
        if ((ROWS != moved) || (ROWS != walked))
        {
            io_state.SkipWithError("the page was not read whole");
            return;
        }
        moveNs.push_back((middle - start) * 1e9 / static_cast<double>(moved));
        cellNs.push_back(((end - middle) - (middle - start)) * 1e9 / static_cast<double>(converted));
        rowNs.push_back((end - middle) * 1e9 / static_cast<double>(walked));
    }
    // The medians of the iterations: a walk now and then slowed by the machine would move a mean.
    const auto median = [](std::vector<double> in_values) {
        std::sort(in_values.begin(), in_values.end());
        return in_values.empty() ? 0.0 : in_values[in_values.size() / 2];
    };
    io_state.counters["ns_move"] = median(moveNs);
    io_state.counters["ns_per_cell"] = median(cellNs);
    io_state.counters["ns_row"] = median(rowNs);
}

// The doubles into SQL_C_CHAR: of the stand-in's doubles (service 1) or of the page's own
// (service 0). The integers into SQL_C_SBIGINT, and the strings as short text.
void BM_PageDoubleCellsIntoCharOneByOne(benchmark::State& io_state)
{
    CellsOneByOne(io_state, 2, SQL_C_CHAR, 0 != io_state.range(0));
}
void BM_PageBigintCellsIntoSbigintOneByOne(benchmark::State& io_state) { CellsOneByOne(io_state, 1, SQL_C_SBIGINT, false); }
void BM_PageStringCellsIntoCharOneByOne(benchmark::State& io_state) { CellsOneByOne(io_state, 3, SQL_C_CHAR, false); }
BENCHMARK(BM_PageDoubleCellsIntoCharOneByOne)
    ->ArgName("service")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageBigintCellsIntoSbigintOneByOne)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageStringCellsIntoCharOneByOne)->Iterations(12)->Unit(benchmark::kMillisecond);

void BM_PageBigintCellsIntoSbigint(benchmark::State& io_state) { PageCellsInto(io_state, 1, SQL_C_SBIGINT); }
void BM_PageBigintCellsIntoChar(benchmark::State& io_state) { PageCellsInto(io_state, 1, SQL_C_CHAR); }
void BM_PageDoubleCellsIntoDouble(benchmark::State& io_state) { PageCellsInto(io_state, 2, SQL_C_DOUBLE); }
void BM_PageDoubleCellsIntoChar(benchmark::State& io_state)
{
    PageCellsInto(io_state, 2, SQL_C_CHAR, 64, 0 != io_state.range(0));
}
void BM_PageStringCellsIntoChar(benchmark::State& io_state) { PageCellsInto(io_state, 3, SQL_C_CHAR); }
// As a scripting client reads them: NUMERIC as wide text into a 4096-byte buffer, dates and
// timestamps as timestamps.
void BM_PageNumericCellsIntoWchar(benchmark::State& io_state) { PageCellsInto(io_state, 5, SQL_C_WCHAR, 4096); }
void BM_PageTimestampCellsIntoTimestamp(benchmark::State& io_state)
{
    PageCellsInto(io_state, 6, SQL_C_TYPE_TIMESTAMP);
}
void BM_PageDateCellsIntoTimestamp(benchmark::State& io_state) { PageCellsInto(io_state, 7, SQL_C_TYPE_TIMESTAMP); }
BENCHMARK(BM_PageBigintCellsIntoSbigint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageBigintCellsIntoChar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDoubleCellsIntoDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDoubleCellsIntoChar)->ArgName("service")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageStringCellsIntoChar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageNumericCellsIntoWchar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTimestampCellsIntoTimestamp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDateCellsIntoTimestamp)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
