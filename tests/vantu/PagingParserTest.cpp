// The streaming page parser and its row cache: pages cut into chunks at every byte give the rows of
// the whole page, NULL and empty cells, nested values as JSON or as their first scalar, the page
// token published once, the total row count, a reader that follows a writer on another thread,
// and a whole page parsed on a thread of its own, handed over in batches, however it ends.
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VWholePageParser.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonNesting.h"
#include "Support/ConditionVariable.h"
#include "Support/ErrorException.h"
#include "Source/VantuAPI/ThreadpoolFetcher/VThreadpoolFetcher.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"

#include "DigitsCellReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;
using Orvex::Vantu::CorvantaApi::V3::VJsonNesting;
using Orvex::Support::AutoPtr;
using Orvex::Support::ThreadPool;
using VantuTest::DigitsReader;

namespace {

// A row as the reader sees it: "<null>" for a NULL cell.
typedef std::vector<std::string> Cells;

const char* const NULL_CELL = "<null>";

// Columns of a scalar type; with in_nestedFirst, the first of them a RECORD (whose values are
// objects and arrays).
std::vector<_CVCellMetadata> Columns(std::size_t in_count, bool in_nestedFirst = false)
{
    std::vector<_CVCellMetadata> columns(in_count);
    if (in_nestedFirst && (0 != in_count))
    {
        columns[0].isNested = true;
    }
    return columns;
}

std::vector<Cells> ReadAll(VRestResponseCache& io_cache, std::size_t in_columns)
{
    std::vector<Cells> rows;
    while (io_cache.MoveToNextRow())
    {
        Cells cells;
        for (std::size_t c = 0; c < in_columns; ++c)
        {
            const std::optional<std::string_view> cell = io_cache.GetCellData(static_cast<unsigned short>(c));
            cells.push_back(cell ? std::string(*cell) : NULL_CELL);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Streams the page in chunks of the given sizes (the last size repeats), then reads every row.
std::vector<Cells> StreamAndRead(const std::string& in_page,
                                 std::size_t in_columns,
                                 bool in_json,
                                 const std::vector<std::size_t>& in_chunks,
                                 unsigned in_slots = 10,
                                 bool in_nestedFirst = false)
{
    const std::vector<_CVCellMetadata> columns = Columns(in_columns, in_nestedFirst);
    VRestResponseCache cache(nullptr, columns, in_json);
    cache.Reset(in_slots, true);
    std::size_t at = 0;
    std::size_t i = 0;
    while (at < in_page.size())
    {
        const std::size_t size = std::min(in_chunks[std::min(i, in_chunks.size() - 1)], in_page.size() - at);
        VStreamingParser::StreamChunk(cache, nullptr, in_page.data() + at, size);
        at += size;
        ++i;
    }
    EXPECT_TRUE(cache.IsDone());
    return ReadAll(cache, in_columns);
}

const std::string PAGE =
    "{\"kind\":\"q#getQueryResultsResponse\",\"totalRows\":\"3\",\"jobComplete\":true,"
    "\"schema\":{\"fields\":[{\"name\":\"a\"},{\"name\":\"b\"}]},"
    "\"rows\":[{\"f\":[{\"v\":\"1\"},{\"v\":null}]},{\"f\":[{\"v\":\"\"},{\"v\":\"x\\\"y\"}]},"
    "{\"f\":[{\"v\":\"3\"},{\"v\":\"\\u00e9\"}]}],\"pageToken\":\"tok-2\"}\n";

const std::vector<Cells> PAGE_ROWS = {{"1", NULL_CELL}, {"", "x\"y"}, {"3", "\xC3\xA9"}};

TEST(PagingParser, EveryCutOfThePageGivesTheRowsOfTheWholePage)
{
    ASSERT_EQ(PAGE_ROWS, StreamAndRead(PAGE, 2, false, {PAGE.size()}));
    ASSERT_EQ(PAGE_ROWS, StreamAndRead(PAGE, 2, false, {1}));
    for (std::size_t cut = 1; cut < PAGE.size(); ++cut)
    {
        ASSERT_EQ(PAGE_ROWS, StreamAndRead(PAGE, 2, false, {cut, PAGE.size()})) << "cut at " << cut;
    }
}

// A NUMERIC column the application reads only as text keeps its cells' text alone from the next
// page on, and its values again from the page after it is read otherwise; the other columns keep
// their values throughout.
TEST(PagingParser, TextTargetsTakeEffectAtTheNextPage)
{
    std::vector<_CVCellMetadata> columns(2);
    columns[0].sqlType = SQL_NUMERIC;
    columns[0].cvType = VCVDatatype(std::string("NUMERIC"));
    columns[1].sqlType = SQL_BIGINT;
    columns[1].cvType = VCVDatatype(std::string("INT64"));
    VCellTextDecoder decoder(nullptr, columns, false);
    VRestResponseCache cache(nullptr, columns, false, &decoder);
    const std::string page = "{\"rows\":[{\"f\":[{\"v\":\"-12.5\"},{\"v\":\"7\"}]},"
                             "{\"f\":[{\"v\":\"0.25\"},{\"v\":\"-8\"}]}]}";
    // Per page, the text target set before it begins.
    for (const bool textOnly : {false, true, false, true})
    {
        decoder.SetTextTarget(0, textOnly);
        cache.Reset(2, true);
        VStreamingParser::StreamChunk(cache, nullptr, page.data(), page.size());
        ASSERT_TRUE(cache.IsDone());
        for (const char* const text : {"-12.5", "0.25"})
        {
            ASSERT_TRUE(cache.MoveToNextRow());
            const std::uint64_t* words = nullptr;
            const std::optional<std::string_view> numeric = cache.GetCellData(0, words);
            ASSERT_TRUE(numeric);
            EXPECT_EQ(text, *numeric);
            EXPECT_EQ(textOnly, nullptr == words) << text;
            EXPECT_TRUE(cache.GetCellData(1, words));
            EXPECT_NE(nullptr, words);
        }
        EXPECT_FALSE(cache.MoveToNextRow());
    }
}

// Within a page, a text target set between two passes over its text holds from the second pass on:
// rows before the cut keep their values, rows after it (the row cut across included) their text
// alone.
TEST(PagingParser, TextTargetsTakeEffectAtTheNextPass)
{
    std::vector<_CVCellMetadata> columns(1);
    columns[0].sqlType = SQL_NUMERIC;
    columns[0].cvType = VCVDatatype(std::string("NUMERIC"));
    VCellTextDecoder decoder(nullptr, columns, false);
    VRestResponseCache cache(nullptr, columns, false, &decoder);
    const std::size_t rows = VStreamingParser::WHOLE_PAGE_BATCH_ROWS + 1000;
    const std::size_t batch = VStreamingParser::WHOLE_PAGE_BATCH_ROWS + 10;
    std::string page = "{\"rows\":[";
    std::size_t cut = 0;
    for (std::size_t r = 0; r < rows; ++r)
    {
        page += (0 == r ? "" : ",");
        if (r == batch)
        {
            // Into the next row: its cell is read again with the rest of it.
            cut = page.size() + 9;
        }
        page += "{\"f\":[{\"v\":\"" + std::to_string(r) + ".5\"}]}";
    }
    page += "]}";
    decoder.SetTextTarget(0, false);
    cache.Reset(2, true);
    VStreamingParser::StreamChunk(cache, nullptr, page.data(), cut);
    decoder.SetTextTarget(0, true);
    VStreamingParser::StreamChunk(cache, nullptr, page.data() + cut, page.size() - cut);
    ASSERT_TRUE(cache.IsDone());
    for (std::size_t r = 0; r < rows; ++r)
    {
        ASSERT_TRUE(cache.MoveToNextRow());
        const std::uint64_t* words = nullptr;
        const std::optional<std::string_view> numeric = cache.GetCellData(0, words);
        ASSERT_TRUE(numeric);
        ASSERT_EQ(std::to_string(r) + ".5", *numeric);
        ASSERT_EQ(r >= batch, nullptr == words) << r;
    }
    EXPECT_FALSE(cache.MoveToNextRow());
}

// A whole page takes the column readers again at each batch: a column the application comes to
// read only as text, while the page is parsed, keeps its cells' text alone from the next batch
// on, by the row scanner as by the JSON reader.
TEST(PagingParser, TextTargetsTakeEffectAtTheNextBatchOfAWholePage)
{
    // Reads digits until it has read the cell of row 10, then gives no reader for its column.
    class SwitchingReader : public DigitsReader
    {
    public:
        unsigned ReadCellValue(std::uint16_t in_column,
                               std::string_view in_text,
                               std::uint64_t* out_words,
                               bool& out_textNeeded) const override
        {
            m_textOnly = m_textOnly || ("10" == in_text);
            return DigitsReader::ReadCellValue(in_column, in_text, out_words, out_textNeeded);
        }
        ColumnReader GetColumnReader(std::uint16_t) const override
        {
            return m_textOnly ? nullptr : &ReadAnyColumn;
        }
        mutable bool m_textOnly = false;
    };
    const std::size_t batch = VStreamingParser::WHOLE_PAGE_BATCH_ROWS;
    const std::size_t rows = 2 * batch + 5;
    std::string page = "{\"rows\":[";
    for (std::size_t r = 0; r < rows; ++r)
    {
        page += (0 == r ? "{\"f\":[{\"v\":\"" : ",{\"f\":[{\"v\":\"") + std::to_string(r) + "\"}]}";
    }
    page += "],\"pageToken\":\"t\"}";
    const std::vector<_CVCellMetadata> columns = Columns(1);
    for (const bool scanRows : {true, false})
    {
        SCOPED_TRACE(scanRows);
        const SwitchingReader reader;
        VRestResponseCache cache(nullptr, columns, false, &reader);
        cache.Reset(2, true);
        ASSERT_TRUE(VStreamingParser::ParseWholePage(cache, page, nullptr, nullptr, scanRows));
        for (std::size_t r = 0; r < rows; ++r)
        {
            ASSERT_TRUE(cache.MoveToNextRow());
            const std::uint64_t* words = nullptr;
            const std::optional<std::string_view> text = cache.GetCellData(0, words);
            ASSERT_TRUE(text);
            ASSERT_EQ(std::to_string(r), *text);
            // The first batch was read with the readers taken before it.
            ASSERT_EQ(r < batch, nullptr != words) << r;
            if (nullptr != words)
            {
                ASSERT_EQ(r, *words);
            }
        }
        EXPECT_FALSE(cache.MoveToNextRow());
    }
}

// Cells of rows cut across chunks at every byte keep the values read with them: the words of an
// incomplete row's cells go with the row, and are read again with it.
TEST(PagingParser, CellValuesFollowTheirCellsAcrossEveryCut)
{
    std::string page = "{\"rows\":[";
    std::vector<std::vector<std::string>> expected;
    for (int r = 0; r < 12; ++r)
    {
        const std::string a = (r % 5 == 3) ? "x" + std::to_string(r) : std::to_string(r * 7);
        const std::string b = (r % 4 == 1) ? "" : std::to_string(1000 + r);
        page += std::string((r > 0) ? "," : "") + "{\"f\":[{\"v\":\"" + a + "\"},{\"v\":\"" + b + "\"},{\"v\":\"9\"}]}";
        expected.push_back({a, b});
    }
    page += "]}";
    const DigitsReader reader;
    const std::vector<_CVCellMetadata> columns = Columns(3);
    for (std::size_t cut = 1; cut < page.size(); cut += 3)
    {
        VRestResponseCache cache(nullptr, columns, false, &reader);
        cache.Reset(4, true);
        for (std::size_t at = 0; at < page.size(); at += cut)
        {
            VStreamingParser::StreamChunk(cache, nullptr, page.data() + at, std::min(cut, page.size() - at));
        }
        ASSERT_TRUE(cache.IsDone());
        std::size_t row = 0;
        for (; cache.MoveToNextRow(); ++row)
        {
            ASSERT_LT(row, expected.size());
            for (unsigned short c = 0; c < 3; ++c)
            {
                const std::uint64_t* words = nullptr;
                const std::optional<std::string_view> text = cache.GetCellData(c, words);
                ASSERT_TRUE(text);
                const std::string written = (c < 2) ? expected[row][c] : "9";
                std::uint64_t want[2] = {};
                bool textNeeded = true;
                const unsigned count = reader.ReadCellValue(c, written.c_str(), want, textNeeded);
                ASSERT_EQ(0 != count, nullptr != words) << "cut " << cut << " row " << row << " column " << c;
                for (unsigned w = 0; w < count; ++w)
                {
                    EXPECT_EQ(want[w], words[w]) << "cut " << cut << " row " << row << " column " << c;
                }
                // A value whose text is not needed leaves an empty text.
                EXPECT_EQ(((0 != count) && !textNeeded) ? std::string() : written, std::string(*text))
                    << "cut " << cut << " row " << row << " column " << c;
            }
        }
        EXPECT_EQ(expected.size(), row) << "cut " << cut;
    }
}

// Runs of rows give the rows one move at a time gives, however many rows are asked for, across
// the segments of the passes of a page streamed in small chunks.
TEST(PagingParser, RunsOfRowsGiveTheRowsOfSingleMoves)
{
    // More rows than two batches of streaming passes: small chunks hand them over in several
    // segments.
    const int count = 2 * static_cast<int>(VStreamingParser::WHOLE_PAGE_BATCH_ROWS) + 808;
    std::string page = "{\"totalRows\":\"" + std::to_string(count) + "\",\"rows\":[";
    std::vector<Cells> expected;
    for (int r = 0; r < count; ++r)
    {
        const std::string a = std::to_string(r * 7);
        const bool null = (0 == r % 5);
        page += std::string((0 == r) ? "" : ",") + "{\"f\":[{\"v\":\"" + a + "\"},{\"v\":" +
                (null ? std::string("null") : "\"t" + a + "\"") + "}]}";
        expected.push_back({a, null ? NULL_CELL : "t" + a});
    }
    page += "]}";
    const std::vector<_CVCellMetadata> columns = Columns(2);
    for (const std::size_t chunk : {std::size_t(97), std::size_t(4001), page.size()})
    {
        for (const std::uint32_t ask : {1u, 2u, 3u, 7u, 1000u})
        {
            VRestResponseCache cache(nullptr, columns, false);
            cache.Reset(10, true);
            for (std::size_t at = 0; at < page.size(); at += chunk)
            {
                VStreamingParser::StreamChunk(cache, nullptr, page.data() + at, std::min(chunk, page.size() - at));
            }
            std::vector<Cells> rows;
            std::size_t runs = 0;
            VRestResponseCache::RowRun run;
            for (std::uint32_t n; 0 != (n = cache.MoveToRows(ask, run)); ++runs)
            {
                ASSERT_LE(n, ask);
                for (std::uint32_t i = 0; i < n; ++i)
                {
                    Cells cells;
                    for (unsigned short c = 0; c < 2; ++c)
                    {
                        const std::uint64_t* value = nullptr;
                        const std::optional<std::string_view> cell =
                            VRestResponseCache::GetCellData(run.GetRow(i), c, value);
                        cells.push_back(cell ? std::string(*cell) : NULL_CELL);
                    }
                    rows.push_back(cells);
                }
            }
            EXPECT_EQ(expected, rows) << "runs of " << ask << ", chunks of " << chunk;
            // Small chunks make several passes, whose rows go over in several segments, and a run
            // ends where its segment does; one pass over the whole page gives one segment.
            if (1000 == ask)
            {
                const std::size_t whole = (static_cast<std::size_t>(count) + ask - 1) / ask;
                EXPECT_EQ(chunk == page.size(), whole == runs) << runs << " runs, chunks of " << chunk;
            }
            EXPECT_FALSE(cache.MoveToNextRow());
        }
    }
}

// A column visited over a run gives the cells GetCellData gives for each of its rows: text, NULL,
// one word and two, in runs where every row has the same cells (walked a stride apart) and in
// runs with shorter or longer rows, from any row of the run to any other, and columns past a
// row's cells as NULL.
TEST(PagingParser, ColumnVisitsGiveTheCellsOfEachRowOfTheRun)
{
    const auto row = [](const std::vector<const char*>& in_cells) {
        std::string text = "{\"f\":[";
        for (const char* cell : in_cells)
        {
            text += std::string((text.back() == '[') ? "" : ",") + "{\"v\":" + cell + "}";
        }
        return text + "]}";
    };
    const std::string full = row({"\"12\"", "\"34\"", "\"x\""});
    const std::string nulls = row({"null", "\"5\"", "null"});
    const std::string words = row({"\"7\"", "\"y\"", "\"\""});
    struct Case
    {
        const char* m_name;
        std::vector<std::string> m_rows;
    };
    const Case cases[] = {
        {"same cells", {full, nulls, words, full, words, nulls, full}},
        {"a short row", {full, nulls, row({"\"9\""}), words, full}},
        {"a long row", {full, row({"\"1\"", "\"2\"", "\"3\"", "\"4\""}), nulls, full}},
        {"a row of no cells", {full, row({}), words}},
        {"a long row after five", {full, nulls, words, full, nulls, row({"\"1\"", "\"2\"", "\"3\"", "\"4\""}),
                                   full, words, nulls}},
        {"a short last row", {full, nulls, words, full, nulls, words, full, nulls, row({"\"9\"", "\"8\""})}},
        {"one row", {nulls}},
    };
    const std::vector<_CVCellMetadata> columns = Columns(3);
    const DigitsReader reader;
    for (const Case& c : cases)
    {
        std::string page = "{\"rows\":[";
        for (const std::string& r : c.m_rows)
        {
            page += std::string((page.back() == '[') ? "" : ",") + r;
        }
        page += "]}";
        for (const std::uint32_t ask : {1u, 3u, 1000u})
        {
            VRestResponseCache cache(nullptr, columns, false, &reader);
            cache.Reset(10, true);
            VStreamingParser::StreamChunk(cache, nullptr, page.data(), page.size());
            VRestResponseCache::RowRun run;
            std::size_t rows = 0;
            for (std::uint32_t n; 0 != (n = cache.MoveToRows(ask, run)); rows += n)
            {
                for (std::uint32_t begin = 0; begin < n; ++begin)
                {
                    for (std::uint32_t end = begin + 1; end <= n; ++end)
                    {
                        for (unsigned short col = 0; col < 5; ++col)
                        {
                            std::vector<std::string> want;
                            std::vector<std::string> got;
                            const auto show = [col](const std::optional<std::string_view>& in_text,
                                                    const std::uint64_t* in_words) {
                                std::string shown = in_text ? "[" + std::string(*in_text) + "]" : NULL_CELL;
                                if (nullptr != in_words)
                                {
                                    shown += "=" + std::to_string(in_words[0]);
                                    if (1 == col)
                                    {
                                        shown += "/" + std::to_string(in_words[1]);
                                    }
                                }
                                return shown;
                            };
                            for (std::uint32_t i = begin; i < end; ++i)
                            {
                                const std::uint64_t* value = nullptr;
                                const std::optional<std::string_view> text =
                                    VRestResponseCache::GetCellData(run.GetRow(i), col, value);
                                want.push_back(show(text, value));
                            }
                            std::uint32_t next = 0;
                            run.VisitColumn(begin, end, col,
                                            [&](const std::optional<std::string_view>& in_text,
                                                const std::uint64_t* in_words, std::uint32_t in_index) {
                                                EXPECT_EQ(next++, in_index);
                                                got.push_back(show(in_text, in_words));
                                            });
                            EXPECT_EQ(want, got) << c.m_name << ", runs of " << ask << ", rows " << begin
                                                 << " to " << end << " of a run from row " << rows
                                                 << ", column " << col;
                        }
                    }
                }
            }
            EXPECT_EQ(c.m_rows.size(), rows) << c.m_name;
        }
    }
}

TEST(PagingParser, PagesWithoutRows)
{
    const char* const pages[] = {
        "{\"totalRows\":\"0\",\"rows\":[]}",
        "{\"totalRows\":\"0\"}",
        "  \r\n\t{\"jobComplete\":true,\"rows\":[]} \n",
    };
    for (const char* page : pages)
    {
        const std::vector<_CVCellMetadata> columns = Columns(1);
        VRestResponseCache cache(nullptr, columns, false);
        cache.Reset(5, true);
        VStreamingParser::StreamChunk(cache, nullptr, page, std::string(page).size());
        EXPECT_TRUE(cache.IsDone()) << page;
        EXPECT_EQ(0, cache.GetRowsAdded()) << page;
        EXPECT_FALSE(cache.MoveToNextRow()) << page;
    }
}

struct NestedCase
{
    const char* cell;
    bool json;
    const char* expected;
};

TEST(PagingParser, NestedCellsAsJsonOrFirstScalar)
{
    const NestedCase cases[] = {
        {"{\"v\":{\"f\":[{\"v\":\"a\"},{\"v\":null}]}}", true, "{\"v\":{\"f\":[{\"v\":\"a\"},{\"v\":null}]}}"},
        {"{\"v\":[{\"v\":\"1\"},{\"v\":\"2\"}]}", true, "{\"v\":[{\"v\":\"1\"},{\"v\":\"2\"}]}"},
        {"{\"v\":[]}", true, "{\"v\":[]}"},
        {"{\"v\":[{\"v\":\"q\\\"t\"}]}", true, "{\"v\":[{\"v\":\"q\\\"t\"}]}"},
        // U+0000 and the other control characters stay escaped, as JSON text must have them.
        {"{\"v\":[{\"v\":\"a\\u0000b\\u001F\"}]}", true, "{\"v\":[{\"v\":\"a\\u0000b\\u001f\"}]}"},
        {"{\"v\":[{\"v\":{\"f\":[{\"v\":\"1\"}]}},{\"v\":{\"f\":[{\"v\":\"2\"}]}}]}", true,
         "{\"v\":[{\"v\":{\"f\":[{\"v\":\"1\"}]}},{\"v\":{\"f\":[{\"v\":\"2\"}]}}]}"},
        {"{\"v\":\"plain\"}", true, "plain"},
        {"{\"v\":{\"f\":[{\"v\":\"a\"},{\"v\":null}]}}", false, "a"},
        {"{\"v\":[{\"v\":\"1\"},{\"v\":\"2\"}]}", false, "1"},
        {"{\"v\":[{\"v\":null},{\"v\":\"2\"}]}", false, NULL_CELL},
        // A value without a scalar keeps its column as NULL, so the next cell stays in place.
        {"{\"v\":[]}", false, NULL_CELL},
    };
    for (const NestedCase& c : cases)
    {
        const std::string page = std::string("{\"rows\":[{\"f\":[") + c.cell + ",{\"v\":\"next\"}]}]}";
        const std::vector<Cells> expected = {{c.expected, "next"}};
        EXPECT_EQ(expected, StreamAndRead(page, 2, c.json, {page.size()}, 10, true)) << c.cell;
        EXPECT_EQ(expected, StreamAndRead(page, 2, c.json, {1}, 10, true)) << c.cell << " byte by byte";
    }
}

// A cell nested to the deepest level an answer may have gives its row; one level deeper, or far
// deeper than a stack holds, ends the parse before the row, streamed or parsed whole.
TEST(PagingParser, CellsNestedTooDeepEndTheParse)
{
    // The cell's value opens level 6: root, rows, row, its cells, the cell.
    const std::size_t toLimit = VJsonNesting::MAX_DEPTH - 5;
    for (const std::size_t depth : {toLimit, toLimit + 1, std::size_t(400000)})
    {
        const std::string page = "{\"rows\":[{\"f\":[{\"v\":" + std::string(depth, '[') + std::string(depth, ']') +
            "},{\"v\":\"next\"}]}]}";
        const bool fits = (toLimit == depth);
        const std::vector<_CVCellMetadata> columns = Columns(2, true);
        for (const std::size_t chunk : {page.size(), std::size_t(4096)})
        {
            if (fits)
            {
                EXPECT_EQ((std::vector<Cells>{{NULL_CELL, "next"}}), StreamAndRead(page, 2, false, {chunk}, 10, true));
                continue;
            }
            VRestResponseCache cache(nullptr, columns, false);
            cache.Reset(10, true);
            for (std::size_t at = 0; at < page.size(); at += chunk)
            {
                VStreamingParser::StreamChunk(cache, nullptr, page.data() + at, std::min(chunk, page.size() - at));
            }
            EXPECT_FALSE(cache.IsDone()) << depth << " in parts of " << chunk;
            EXPECT_EQ(0, cache.GetRowsAdded()) << depth << " in parts of " << chunk;
        }
        VRestResponseCache cache(nullptr, columns, true);
        cache.Reset(10, true);
        EXPECT_EQ(fits, VStreamingParser::ParseWholePage(cache, page, nullptr, nullptr, true)) << depth;
    }
}

// Counts the functor's calls and the token futures it saw ready.
class CountingFetcher : public VThreadpoolFetcher
{
public:
    CountingFetcher() : VThreadpoolFetcher(nullptr, nullptr, AutoPtr<ThreadPool>(new ThreadPool(1))), m_calls(0) {}
    void PostTaskFromFunctor(IVFunctor&) override { ++m_calls; }
    std::atomic<int> m_calls;
};

TEST(PagingParser, PageTokenIsPublishedOncePerPage)
{
    CountingFetcher fetcher;
    VFetcherFunctor functor(&fetcher);
    Orvex::Support::ConditionVariable condition;
    VPageTokenPromise promise(condition, functor);
    Orvex::DriverSupport::DSFuture<std::string> future = promise.GetFuture();

    const std::string page = "{\"pageToken\":\"next page\",\"rows\":[{\"f\":[{\"v\":\"1\"}]},{\"f\":[{\"v\":\"2\"}]}]}";
    const std::vector<_CVCellMetadata> columns = Columns(1);
    VRestResponseCache cache(nullptr, columns, false);
    cache.Reset(2, true);
    for (char c : page)
    {
        VStreamingParser::StreamChunk(cache, &promise, &c, 1);
    }
    EXPECT_EQ(1, fetcher.m_calls.load());
    ASSERT_TRUE(future.IsReady());
    EXPECT_EQ("next page", *future.Get());
    EXPECT_TRUE(cache.GetPageToken().empty());
    EXPECT_EQ((std::vector<Cells>{{"1"}, {"2"}}), ReadAll(cache, 1));
}

// A stream that holds its passes back once its rows have begun gives the rows of a pass at every
// chunk, whatever the chunks and the bytes between passes; the token before the rows is read with
// the chunk that completes it, and the rows held back at the end are parsed by the stream's end.
TEST(PagingParser, AStreamThatHoldsPassesBackGivesTheRowsOfEveryChunksPass)
{
    std::string page = "{\"pageToken\":\"tok\",\"schema\":{\"fields\":[{\"name\":\"a\"},{\"name\":\"b\"}]},\"rows\":[";
    std::vector<Cells> expected;
    for (int r = 0; r < 300; ++r)
    {
        const std::string a = std::to_string(r * 31);
        page += std::string((r > 0) ? "," : "") + "{\"f\":[{\"v\":\"" + a + "\"},{\"v\":" +
            ((r % 7 == 2) ? std::string("null") : "\"s" + a + "\"") + "}]}";
        expected.push_back({a, (r % 7 == 2) ? NULL_CELL : "s" + a});
    }
    page += "],\"totalRows\":\"300\"}";
    const std::size_t tokenEnd = page.find("\"schema\"");
    const std::vector<_CVCellMetadata> columns = Columns(2);
    struct Case
    {
        std::size_t m_chunk;
        std::size_t m_passBytes;
    };
    const Case cases[] = {{1, 1}, {7, 64}, {13, 1000}, {512, 4096}, {4096, VStreamingParser::PASS_BYTES},
                          {page.size(), 1}, {97, page.size() + 1}};
    for (const Case& c : cases)
    {
        CountingFetcher fetcher;
        VFetcherFunctor functor(&fetcher);
        Orvex::Support::ConditionVariable condition;
        VPageTokenPromise promise(condition, functor);
        Orvex::DriverSupport::DSFuture<std::string> future = promise.GetFuture();
        VRestResponseCache cache(nullptr, columns, false);
        cache.Reset(4, true);
        VStreamingParser::Stream stream(c.m_passBytes);
        for (std::size_t at = 0; at < page.size(); at += c.m_chunk)
        {
            VStreamingParser::StreamChunk(cache, &promise, page.data() + at, std::min(c.m_chunk, page.size() - at),
                                          true, &stream);
            if (at + c.m_chunk >= tokenEnd)
            {
                ASSERT_TRUE(future.IsReady()) << "chunk " << c.m_chunk << " at " << at;
            }
        }
        VStreamingParser::EndStream(cache, &promise, stream);
        ASSERT_TRUE(cache.IsDone()) << "chunk " << c.m_chunk << ", pass bytes " << c.m_passBytes;
        EXPECT_EQ(300, cache.GetTotalRows());
        EXPECT_EQ("tok", *future.Get());
        EXPECT_EQ(1, fetcher.m_calls.load());
        ASSERT_EQ(expected, ReadAll(cache, 2)) << "chunk " << c.m_chunk << ", pass bytes " << c.m_passBytes;
        // What is kept for the post-processing: the text around the rows, and the last row.
        EXPECT_EQ(page.substr(0, page.find("{\"f\"")) + page.substr(page.rfind("{\"f\"")), cache.GetText());
        // Ended, the stream runs no pass again: the rows are there once.
        VStreamingParser::EndStream(cache, &promise, stream);
        EXPECT_EQ(300, cache.GetRowsAdded());
    }
}

// A row many times the bytes between passes, between short ones, in chunks of the transfer's
// size: its text is read by a few passes, not by one per that many bytes (which reads it over
// and over as it grows), and every row comes whole and in order.
TEST(PagingParser, AStreamReadsARowFarLongerThanItsPassBytesAFewTimesOver)
{
    const std::size_t longCell = 24 * VStreamingParser::PASS_BYTES;
    std::string page = "{\"schema\":{\"fields\":[{\"name\":\"a\"},{\"name\":\"b\"}]},\"rows\":[";
    std::vector<Cells> expected;
    for (int r = 0; r < 7; ++r)
    {
        const std::string a = std::to_string(r);
        const std::string b = (r == 3) ? std::string(longCell, 'x') : "s" + a;
        page += std::string((r > 0) ? "," : "") + "{\"f\":[{\"v\":\"" + a + "\"},{\"v\":\"" + b + "\"}]}";
        expected.push_back({a, b});
    }
    page += "],\"totalRows\":\"7\"}";
    const std::vector<_CVCellMetadata> columns = Columns(2);
    VRestResponseCache cache(nullptr, columns, false);
    cache.Reset(4, true);
    VStreamingParser::Stream stream;
    const std::size_t chunk = 16 << 10;
    for (std::size_t at = 0; at < page.size(); at += chunk)
    {
        VStreamingParser::StreamChunk(cache, nullptr, page.data() + at, std::min(chunk, page.size() - at), true,
                                      &stream);
    }
    VStreamingParser::EndStream(cache, nullptr, stream);
    ASSERT_TRUE(cache.IsDone());
    ASSERT_EQ(expected, ReadAll(cache, 2));
    EXPECT_LE(stream.GetReadBytes(), 4 * page.size()) << "page of " << page.size() << " bytes";
}

// Held back, the text waits for the next pass: the rows of the chunks after the first rows come
// only once the bytes between passes are there.
TEST(PagingParser, AStreamHoldsItsRowsUntilItsPassBytesAreThere)
{
    std::string page = "{\"rows\":[";
    for (int r = 0; r < 40; ++r)
    {
        page += std::string((r > 0) ? "," : "") + "{\"f\":[{\"v\":\"" + std::to_string(r) + "\"}]}";
    }
    page += "]}";
    const std::vector<_CVCellMetadata> columns = Columns(1);
    VRestResponseCache cache(nullptr, columns, false);
    cache.Reset(4, true);
    VStreamingParser::Stream stream(page.size());
    // Five rows and a part of the sixth.
    const std::size_t first = page.find("{\"v\":\"5\"");
    VStreamingParser::StreamChunk(cache, nullptr, page.data(), first, true, &stream);
    const std::int64_t met = cache.GetRowsAdded();
    EXPECT_GE(met, 4);
    VStreamingParser::StreamChunk(cache, nullptr, page.data() + first, page.size() - first - 1, true, &stream);
    EXPECT_EQ(met, cache.GetRowsAdded());
    VStreamingParser::StreamChunk(cache, nullptr, page.data() + page.size() - 1, 1, true, &stream);
    EXPECT_FALSE(cache.IsDone());
    VStreamingParser::EndStream(cache, nullptr, stream);
    EXPECT_TRUE(cache.IsDone());
    EXPECT_EQ(40, cache.GetRowsAdded());
}

TEST(PagingParser, WithoutPromiseTheTokenAndTotalRowsStayInTheCache)
{
    const std::string page = "{\"totalRows\":\"9007199254740993\",\"rows\":[],\"pageToken\":\"abc\"}";
    const std::vector<_CVCellMetadata> columns = Columns(1);
    VRestResponseCache cache(nullptr, columns, false);
    cache.Reset(1, false);
    VStreamingParser::StreamChunk(cache, nullptr, page.data(), page.size());
    EXPECT_EQ("abc", cache.GetPageToken());
    EXPECT_EQ(9007199254740993LL, cache.GetTotalRows());

    const std::string lastPage = "{\"rows\":[]}";
    VRestResponseCache last(nullptr, columns, false);
    last.Reset(1, false);
    VStreamingParser::StreamChunk(last, nullptr, lastPage.data(), lastPage.size());
    EXPECT_TRUE(last.GetPageToken().empty());
}

TEST(PagingParser, TotalRowsThatIsNoNumberFailsThePass)
{
    const std::string page = "{\"totalRows\":\"many\",\"rows\":[]}";
    const std::vector<_CVCellMetadata> columns = Columns(1);
    VRestResponseCache cache(nullptr, columns, false);
    cache.Reset(1, true);
    EXPECT_THROW(VStreamingParser::StreamChunk(cache, nullptr, page.data(), page.size()),
                 Orvex::Support::ErrorException);
}

// The page token and the total row count are the root's string members: a member of another kind
// takes no string after it (a cell's text among them), and those of other objects are not read.
TEST(PagingParser, OnlyTheRootsStringMembersGiveTheTokenAndTheTotal)
{
    const std::string rows = "\"rows\":[{\"f\":[{\"v\":\"1\"},{\"v\":\"7\"}]}]";
    const struct
    {
        std::string m_page;
        const char* m_token;
        std::int64_t m_total;
    } cases[] = {
        {"{\"totalRows\":3," + rows + "}", "", 0},
        {"{\"pageToken\":null,\"totalRows\":[]," + rows + "}", "", 0},
        {"{\"pageToken\":{\"a\":\"b\"},\"totalRows\":{\"n\":\"5\"}," + rows + ",\"x\":\"9\"}", "", 0},
        {"{\"statistics\":{\"pageToken\":\"s\",\"totalRows\":\"4\"}," + rows + "}", "", 0},
        {"{" + rows + ",\"totalRows\":\"2\",\"pageToken\":\"t\"}", "t", 2},
    };
    for (const auto& c : cases)
    {
        for (const std::size_t chunk : {std::size_t(1), c.m_page.size()})
        {
            const std::vector<_CVCellMetadata> columns = Columns(2);
            VRestResponseCache cache(nullptr, columns, false);
            cache.Reset(2, true);
            for (std::size_t at = 0; at < c.m_page.size(); at += chunk)
            {
                VStreamingParser::StreamChunk(cache, nullptr, c.m_page.data() + at, std::min(chunk, c.m_page.size() - at));
            }
            EXPECT_EQ((std::vector<Cells>{{"1", "7"}}), ReadAll(cache, 2)) << c.m_page;
            EXPECT_EQ(c.m_token, cache.GetPageToken()) << c.m_page;
            EXPECT_EQ(c.m_total, cache.GetTotalRows()) << c.m_page;
        }
    }
}

TEST(PagingParser, CommittedRowsAreCutFromTheText)
{
    std::string page = "{\"totalRows\":\"200\",\"rows\":[";
    std::vector<Cells> expected;
    for (int i = 0; i < 200; ++i)
    {
        page += (i ? "," : "");
        page += "{\"f\":[{\"v\":\"row " + std::to_string(i) + "\"}]}";
        expected.push_back({"row " + std::to_string(i)});
    }
    page += "]}";
    const std::vector<_CVCellMetadata> columns = Columns(1);
    // Fewer slots than rows: the row list grows.
    VRestResponseCache cache(nullptr, columns, false);
    cache.Reset(16, true);
    std::size_t largest = 0;
    for (std::size_t at = 0; at < page.size(); at += 7)
    {
        VStreamingParser::StreamChunk(cache, nullptr, page.data() + at, std::min<std::size_t>(7, page.size() - at));
        if (!cache.IsDone())
        {
            largest = std::max(largest, cache.GetText().size());
        }
    }
    // The prefix, at most one uncommitted row and a chunk.
    EXPECT_LT(largest, 80u);
    EXPECT_EQ(expected, ReadAll(cache, 1));
}

TEST(PagingParser, BytesAfterTheEndOfThePageAddNoRows)
{
    const std::string page = "{\"rows\":[{\"f\":[{\"v\":\"1\"}]}]}";
    const std::vector<_CVCellMetadata> columns = Columns(1);
    VRestResponseCache cache(nullptr, columns, false);
    cache.Reset(1, true);
    VStreamingParser::StreamChunk(cache, nullptr, page.data(), page.size());
    VStreamingParser::StreamChunk(cache, nullptr, "\n", 1);
    EXPECT_EQ(1, cache.GetRowsAdded());
}

TEST(PagingParser, RemoveParsedWithEqualOffsetsRemovesNothing)
{
    const std::vector<_CVCellMetadata> columns = Columns(1);
    VRestResponseCache cache(nullptr, columns, false);
    cache.AppendChunk("abcdef", 6);
    cache.RemoveParsed(2, 2);
    EXPECT_EQ("abcdef", cache.GetText());
    cache.RemoveParsed(1, 3);
    EXPECT_EQ("adef", cache.GetText());
}

TEST(PagingParser, ReaderFollowsAWriterOnAnotherThread)
{
    std::string page = "{\"rows\":[";
    const int rows = 500;
    for (int i = 0; i < rows; ++i)
    {
        page += (i ? "," : "");
        page += "{\"f\":[{\"v\":\"" + std::to_string(i) + "\"},{\"v\":null}]}";
    }
    page += "]}";
    const std::vector<_CVCellMetadata> columns = Columns(2);
    VRestResponseCache cache(nullptr, columns, false);
    cache.Reset(rows, true);
    std::thread writer([&] {
        for (std::size_t at = 0; at < page.size(); at += 13)
        {
            VStreamingParser::StreamChunk(cache, nullptr, page.data() + at, std::min<std::size_t>(13, page.size() - at));
        }
    });
    int seen = 0;
    while (cache.MoveToNextRow())
    {
        const std::optional<std::string_view> cell = cache.GetCellData(0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(std::to_string(seen), *cell);
        EXPECT_FALSE(cache.GetCellData(1));
        // Beyond the row's cells.
        EXPECT_FALSE(cache.GetCellData(7));
        ++seen;
    }
    writer.join();
    EXPECT_EQ(rows, seen);
}

TEST(PagingParser, ResetCacheIsReusedForAnotherPage)
{
    const std::vector<_CVCellMetadata> columns = Columns(1);
    VRestResponseCache cache(nullptr, columns, false);
    const std::string first = "{\"rows\":[{\"f\":[{\"v\":\"a\"}]},{\"f\":[{\"v\":\"b\"}]}]}";
    const std::string second = "{\"rows\":[{\"f\":[{\"v\":\"c\"}]}]}";
    cache.Reset(2, true);
    VStreamingParser::StreamChunk(cache, nullptr, first.data(), first.size());
    // The reader leaves after one row, with signals not taken.
    ASSERT_TRUE(cache.MoveToNextRow());
    cache.Reset(2, true);
    VStreamingParser::StreamChunk(cache, nullptr, second.data(), second.size());
    EXPECT_EQ((std::vector<Cells>{{"c"}}), ReadAll(cache, 1));
}

// Holds the parse in the page token's notification until it is opened (or a minute has passed,
// so that a reader that waits for nothing fails instead of hanging); can throw from there.
class GateFetcher : public VThreadpoolFetcher
{
public:
    GateFetcher() : VThreadpoolFetcher(nullptr, nullptr, AutoPtr<ThreadPool>(new ThreadPool(1))) {}

    void PostTaskFromFunctor(IVFunctor&) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_opened.wait_for(lock, std::chrono::minutes(1), [this] { return m_open; });
        if (m_throw)
        {
            throw std::runtime_error("no room");
        }
    }

    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_open = true;
        }
        m_opened.notify_all();
    }

    bool m_throw = false;

private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
};

// A page of numbered rows of a text cell and a NULL cell, with what comes before and after them.
std::string NumberedPage(std::size_t in_rows, const std::string& in_before, const std::string& in_after)
{
    std::string page = "{" + in_before + "\"rows\":[";
    for (std::size_t i = 0; i < in_rows; ++i)
    {
        page += (i ? "," : "");
        page += "{\"f\":[{\"v\":\"" + std::to_string(i) + "\"},{\"v\":null}]}";
    }
    return page + "]" + in_after + "}";
}

// Reads up to in_most rows, checking that they go on from io_seen in order.
void ReadNumbered(VRestResponseCache& io_cache, std::size_t& io_seen, std::size_t in_most = static_cast<std::size_t>(-1))
{
    while ((io_seen < in_most) && io_cache.MoveToNextRow())
    {
        const std::optional<std::string_view> cell = io_cache.GetCellData(0);
        ASSERT_TRUE(cell);
        ASSERT_EQ(std::to_string(io_seen), *cell);
        ASSERT_FALSE(io_cache.GetCellData(1));
        ++io_seen;
    }
}

// The rows of a segment go into a new cache's first room as it was made at the reset: grown from
// nothing, the room would copy its rows at every doubling and touch twice the memory.
TEST(PagingParser, ANewCacheTakesASegmentOfRowsWithoutGrowing)
{
    const std::vector<_CVCellMetadata> columns = Columns(2);
    for (const unsigned pageRows : {4000u, 100000u, 0u})
    {
        VRestResponseCache cache(nullptr, columns, false);
        cache.Reset(pageRows, true);
        const auto rowBytes = [&cache] { return cache.GetHeldBytes() - cache.GetText().capacity(); };
        const std::size_t before = rowBytes();
        // The page without its end: its rows stay with the writer, in the first segment.
        const std::string page = NumberedPage(4000, "", "");
        VStreamingParser::StreamChunk(cache, nullptr, page.data(), page.size() - 2);
        EXPECT_EQ(before, rowBytes()) << pageRows;
        VStreamingParser::StreamChunk(cache, nullptr, page.data() + page.size() - 2, 2);
        std::size_t seen = 0;
        ReadNumbered(cache, seen);
        EXPECT_EQ(4000u, seen) << pageRows;
    }
}

TEST(PagingParser, AWholePageReachesTheReaderInBatchesWhileItIsParsed)
{
    const std::size_t batch = VStreamingParser::WHOLE_PAGE_BATCH_ROWS;
    const std::size_t rows = 2 * batch + 100;
    std::string page = NumberedPage(rows, "", ",\"pageToken\":\"next\"");
    GateFetcher gate;
    VFetcherFunctor functor(&gate);
    Orvex::Support::ConditionVariable condition;
    VPageTokenPromise promise(condition, functor);
    const std::vector<_CVCellMetadata> columns = Columns(2);
    VRestResponseCache cache(nullptr, columns, false);
    cache.Reset(100, true);
    std::thread parser([&] { VStreamingParser::ParseWholePage(cache, page, &promise); });
    // Held at the token, after the rows: the two whole batches are the reader's already.
    std::size_t seen = 0;
    ReadNumbered(cache, seen, 2 * batch);
    EXPECT_EQ(2 * batch, seen);
    EXPECT_FALSE(cache.IsDone());
    gate.Open();
    ReadNumbered(cache, seen);
    parser.join();
    EXPECT_TRUE(cache.IsDone());
    EXPECT_EQ(rows, seen);
}

// However the parse of a page on its own thread ends, the reader comes to the end after the rows
// committed before it (a row is committed when the next begins or the page ends); the error that
// ended it, whatever its kind, is kept for the owner, and the token goes to the promise, empty when
// the parse did not reach it.
TEST(PagingParser, AWholePageParsedOnItsOwnThreadEndsTheReaderHoweverItEnds)
{
    const std::size_t batch = VStreamingParser::WHOLE_PAGE_BATCH_ROWS;
    const std::size_t rows = batch + 3;
    const std::string full = NumberedPage(rows, "", "");
    const struct
    {
        const char* m_name;
        std::string m_page;
        bool m_throw;
        bool m_stop;
        std::size_t m_rows;
        bool m_error;
        const char* m_token;
    } cases[] = {
        {"whole", NumberedPage(rows, "", ",\"pageToken\":\"next\""), false, false, rows, false, "next"},
        {"an ErrorException", NumberedPage(rows, "", ",\"totalRows\":\"many\""), false, false, rows - 1, true, ""},
        {"another error", NumberedPage(rows, "", ",\"pageToken\":\"next\""), true, false, rows - 1, true, "next"},
        {"a text cut short", full.substr(0, full.size() - 20), false, false, rows - 1, false, ""},
        {"stopped at the token before the rows", NumberedPage(rows, "\"pageToken\":\"next\",", ""), false, true,
         batch, false, "next"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        GateFetcher gate;
        gate.m_throw = c.m_throw;
        VFetcherFunctor functor(&gate);
        Orvex::Support::ConditionVariable condition;
        std::unique_ptr<VPageTokenPromise> promise(new VPageTokenPromise(condition, functor));
        Orvex::DriverSupport::DSFuture<std::string> token = promise->GetFuture();
        const std::vector<_CVCellMetadata> columns = Columns(2);
        std::shared_ptr<VRestResponseCache> cache = std::make_shared<VRestResponseCache>(nullptr, columns, false);
        cache->Reset(100, true);
        VWholePageParser parser(cache, c.m_page, std::move(promise));
        if (c.m_stop)
        {
            parser.Stop();
        }
        gate.Open();
        std::size_t seen = 0;
        ReadNumbered(*cache, seen);
        EXPECT_EQ(c.m_rows, seen);
        const std::exception_ptr error = parser.Join();
        EXPECT_EQ(c.m_error, nullptr != error);
        if (error)
        {
            EXPECT_THROW(std::rethrow_exception(error), std::exception);
        }
        ASSERT_TRUE(token.IsReady());
        EXPECT_EQ(c.m_token, *token.Get());
    }
}

// A page whose rows are not the root's array of row objects, each with an array of cells, is an
// error that names what is wrong, whether it is streamed in chunks or parsed whole on a thread of
// its own, after the rows committed before it (a row is committed when the next begins); members
// elsewhere may hold any value.
TEST(PagingParser, RowsOfAnotherShapeAreAnError)
{
    const char* const NUMBER_VALUE = "a value of a row is a JSON number or boolean, not text";
    const std::string good = "{\"f\":[{\"v\":\"1\"}]},{\"f\":[{\"v\":\"2\"}]}";
    const struct
    {
        std::string m_page;
        std::size_t m_rowsBefore;
        const char* m_text;  // nullptr: no error
    } cases[] = {
        {"{\"rows\":\"not a list\",\"totalRows\":\"1\"}", 0, "its \"rows\" is not an array"},
        {"{\"rows\":{\"f\":[]}}", 0, "its \"rows\" is not an array"},
        {"{\"rows\":[" + good + ",[{\"v\":\"2\"}]]}", 1, "an entry of its \"rows\" is not a row object"},
        {"{\"rows\":[" + good + ",7]}", 1, "an entry of its \"rows\" is not a row object"},
        {"{\"rows\":[" + good + ",null]}", 1, "an entry of its \"rows\" is not a row object"},
        {"{\"rows\":[{\"f\":1}]}", 0, "the cells (\"f\") of a row are not an array"},
        {"{\"rows\":[{\"f\":{\"v\":\"1\"}}]}", 0, "the cells (\"f\") of a row are not an array"},
        {"{\"rows\":[" + good + ",{\"g\":[]}]}", 1, "a row holds no cells (\"f\")"},
        // A cell that is no object, or an object without a value, would move the cells after it.
        {"{\"rows\":[" + good + ",{\"f\":[\"3\",{\"v\":\"4\"}]}]}", 2, "a cell of a row is not a cell object"},
        {"{\"rows\":[" + good + ",{\"f\":[null]}]}", 2, "a cell of a row is not a cell object"},
        {"{\"rows\":[" + good + ",{\"f\":[[{\"v\":\"3\"}]]}]}", 2, "a cell of a row is not a cell object"},
        {"{\"rows\":[" + good + ",{\"f\":[{},{\"v\":\"4\"}]}]}", 2, "a cell of a row holds no value (\"v\")"},
        {"{\"rows\":[" + good + ",{\"f\":[{\"w\":\"3\"}]}]}", 2, "a cell of a row holds no value (\"v\")"},
        // The service writes every value as text: a number or a boolean is no value of it, at any
        // depth, while other members of a cell are passed over.
        {"{\"rows\":[" + good + ",{\"f\":[{\"v\":3,\"w\":[{}]}]}]}", 2, NUMBER_VALUE},
        {"{\"rows\":[" + good + ",{\"f\":[{\"v\":true}]}]}", 2, NUMBER_VALUE},
        {"{\"rows\":[" + good + ",{\"f\":[{\"v\":false}]}]}", 2, NUMBER_VALUE},
        {"{\"rows\":[" + good + ",{\"f\":[{\"v\":-1.5e3}]}]}", 2, NUMBER_VALUE},
        {"{\"rows\":[" + good + ",{\"f\":[{\"v\":[{\"v\":7},{\"v\":\"1\"}]}]}]}", 2, NUMBER_VALUE},
        {"{\"rows\":[" + good + ",{\"f\":[{\"v\":{\"f\":[{\"v\":false},{\"v\":null}]}}]}]}", 2, NUMBER_VALUE},
        {"{\"rows\":[" + good + ",{\"f\":[{\"w\":1,\"v\":\"4\",\"x\":true}]}]}", 3, nullptr},
        {"{\"rows\":[],\"schema\":{\"rows\":[1,\"x\"],\"f\":2},\"x\":[[1],{\"f\":3}]}", 0, nullptr},
        {"{\"statistics\":{\"query\":{\"f\":\"x\"}},\"rows\":[" + good + "," + good + "]}", 4, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_page);
        // A RECORD column, whose values may be objects and arrays.
        const std::vector<_CVCellMetadata> columns = Columns(1, true);
        std::string streamedError;
        VRestResponseCache streamed(nullptr, columns, false);
        streamed.Reset(10, true);
        try
        {
            for (std::size_t at = 0; at < c.m_page.size(); ++at)
            {
                VStreamingParser::StreamChunk(streamed, nullptr, c.m_page.data() + at, 1);
            }
        }
        catch (const Orvex::Support::ErrorException& e)
        {
            streamedError = e.GetMessageParams().at(0).GetAsUTF8();
        }

        std::shared_ptr<VRestResponseCache> whole = std::make_shared<VRestResponseCache>(nullptr, columns, false);
        whole->Reset(10, true);
        std::string wholeError;
        {
            VWholePageParser parser(whole, c.m_page, nullptr);
            EXPECT_EQ(c.m_rowsBefore, ReadAll(*whole, 1).size());
            if (const std::exception_ptr error = parser.Join())
            {
                try
                {
                    std::rethrow_exception(error);
                }
                catch (const Orvex::Support::ErrorException& e)
                {
                    wholeError = e.GetMessageParams().at(0).GetAsUTF8();
                }
            }
            EXPECT_EQ(nullptr == c.m_text, parser.IsComplete());
        }
        const std::string expected = c.m_text ? std::string("The result page is malformed: ") + c.m_text + "." : "";
        EXPECT_EQ(expected, streamedError);
        EXPECT_EQ(expected, wholeError);
    }
}

// Only a RECORD or REPEATED column's value is an object or an array: in a column of another type the
// page fails at that cell, after the rows before it, streamed or parsed whole, instead of the value
// passing as its JSON text; a page that keeps nested values as their first scalar takes that.
TEST(PagingParser, ObjectsAndArraysOnlyInNestedColumns)
{
    const std::string before = "{\"rows\":[{\"f\":[{\"v\":\"1\"},{\"v\":\"a\"}]},{\"f\":[{\"v\":\"2\"},";
    const struct
    {
        const char* m_cell;  // the second column's value in the second row
        bool m_nested;       // whether the second column is a RECORD
        std::size_t m_rows;
    } cases[] = {
        {"{\"v\":{\"a\":\"1\"}}", false, 1},
        {"{\"v\":{\"f\":[{\"v\":\"x\"}]}}", false, 1},
        {"{\"v\":[{\"v\":\"x\"}]}", false, 1},
        {"{\"v\":[]}", false, 1},
        {"{\"v\":{}}", false, 1},
        {"{\"v\":{\"f\":[{\"v\":\"x\"}]}}", true, 2},
        {"{\"v\":[{\"v\":\"x\"}]}", true, 2},
        {"{\"v\":\"{\\\"f\\\":[]}\"}", false, 2},
    };
    for (const auto& c : cases)
    {
        for (const bool json : {true, false})
        {
            SCOPED_TRACE(std::string(c.m_cell) + (json ? " as JSON" : " as its first scalar"));
            const std::size_t rows = json ? c.m_rows : 2;
            const std::string page = before + c.m_cell + "]}]}";
            std::vector<_CVCellMetadata> columns = Columns(2);
            columns[1].isNested = c.m_nested;
            for (const std::size_t chunk : {page.size(), std::size_t(1)})
            {
                VRestResponseCache cache(nullptr, columns, json);
                cache.Reset(10, true);
                std::string error;
                try
                {
                    for (std::size_t at = 0; at < page.size(); at += chunk)
                    {
                        VStreamingParser::StreamChunk(cache, nullptr, page.data() + at,
                                                      std::min(chunk, page.size() - at));
                    }
                }
                catch (const Orvex::Support::ErrorException& e)
                {
                    error = e.GetMessageParams().at(0).GetAsUTF8();
                }
                // A page that failed is not done: its rows are counted, not read.
                EXPECT_EQ(rows, cache.GetRowsAdded()) << "in parts of " << chunk;
                EXPECT_EQ((2 == rows) ? std::string() :
                          std::string("The result page is malformed: a value of a column that is neither RECORD nor "
                                      "REPEATED is a JSON object or array."), error) << "in parts of " << chunk;
            }
            std::shared_ptr<VRestResponseCache> whole = std::make_shared<VRestResponseCache>(nullptr, columns, json);
            whole->Reset(10, true);
            VWholePageParser parser(whole, page, nullptr);
            EXPECT_EQ(rows, ReadAll(*whole, 2).size());
            EXPECT_EQ(2 == rows, nullptr == parser.Join());
        }
    }
}

} // namespace
