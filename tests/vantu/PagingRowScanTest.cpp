// The page parser's row scanner against the JSON reader alone: pages of edge cases and seeded
// random pages, streamed in chunks cut at every byte or parsed whole, give the same rows, cells,
// values, errors, page token and total, and keep the same text for the next chunk, with the
// scanner as without it. The scanner's vector search against its byte-at-a-time search.
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VPageRowScanner.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "Support/ErrorException.h"

#include "DigitsCellReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;

namespace {

const std::size_t SCAN_COLUMNS = 12;

// Writes down every cell text it is given, with its column and whether a 0 byte follows it, and
// reads digits as the digits reader does.
class LoggingReader : public VantuTest::DigitsReader
{
public:
    unsigned ReadCellValue(std::uint16_t in_column,
                           std::string_view in_text,
                           std::uint64_t* out_words,
                           bool& out_textNeeded) const override
    {
        const bool terminated = ('\0' == in_text.data()[in_text.size()]);
        m_log += std::to_string(in_column) + (terminated ? ":" : "!") + std::string(in_text) + '\n';
        return DigitsReader::ReadCellValue(in_column, in_text, out_words, out_textNeeded);
    }

    mutable std::string m_log;
};

std::string ErrorText(const std::exception_ptr& in_error)
{
    try
    {
        std::rethrow_exception(in_error);
    }
    catch (const Orvex::Support::ErrorException& e)
    {
        return "error: " + e.GetMessageParams().at(0).GetAsUTF8();
    }
    catch (const std::exception& e)
    {
        return std::string("error: ") + e.what();
    }
}

// What a reader of the cache sees: the runs of rows as the segments hand them over, each cell's
// text or NULL and its value words, then the token and the total.
std::string Contents(VRestResponseCache& io_cache)
{
    std::string contents;
    VRestResponseCache::RowRun run;
    for (std::uint32_t count; 0 != (count = io_cache.MoveToRows(1u << 30, run));)
    {
        contents += "run of " + std::to_string(count) + '\n';
        for (std::uint32_t r = 0; r < count; ++r)
        {
            const VRestResponseCache::RowView row = run.GetRow(r);
            contents += "row of " + std::to_string(row.GetCellCount()) + ':';
            for (unsigned short c = 0; c < row.GetCellCount(); ++c)
            {
                const std::uint64_t* words = nullptr;
                const std::optional<std::string_view> text = VRestResponseCache::GetCellData(row, c, words);
                contents += text ? " [" + std::string(*text) + ']' : std::string(" NULL");
                if (nullptr != words)
                {
                    contents += '=' + std::to_string(words[0]);
                    if (1 == c)
                    {
                        contents += '/' + std::to_string(words[1]);
                    }
                }
            }
            contents += '\n';
        }
    }
    return contents + "token [" + io_cache.GetPageToken() + "] total " + std::to_string(io_cache.GetTotalRows()) +
        " added " + std::to_string(io_cache.GetRowsAdded()) + (io_cache.IsDone() ? " done" : " not done");
}

// The page streamed in chunks ending at the given offsets (and at its end), with what each pass
// keeps and its error, then what the reader sees.
std::string Streamed(const std::string& in_page, const std::vector<std::size_t>& in_cuts, bool in_scanRows)
{
    const std::vector<_CVCellMetadata> columns(SCAN_COLUMNS);
    const LoggingReader reader;
    VRestResponseCache cache(nullptr, columns, false, &reader);
    cache.Reset(4, false);
    std::string passes;
    std::size_t at = 0;
    std::vector<std::size_t> ends = in_cuts;
    ends.push_back(in_page.size());
    for (const std::size_t end : ends)
    {
        try
        {
            VStreamingParser::StreamChunk(cache, nullptr, in_page.data() + at, end - at, in_scanRows);
        }
        catch (...)
        {
            passes += ErrorText(std::current_exception()) + '\n';
            break;
        }
        passes += "kept [" + cache.GetText() + "]\n";
        at = end;
    }
    return passes + reader.m_log + Contents(cache);
}

std::string Whole(const std::string& in_page, bool in_json, bool in_scanRows)
{
    const std::vector<_CVCellMetadata> columns(SCAN_COLUMNS);
    const LoggingReader reader;
    VRestResponseCache cache(nullptr, columns, in_json, &reader);
    cache.Reset(4, false);
    std::string result;
    try
    {
        result = VStreamingParser::ParseWholePage(cache, in_page, nullptr, nullptr, in_scanRows) ? "whole\n" : "cut\n";
    }
    catch (...)
    {
        result = ErrorText(std::current_exception()) + '\n';
    }
    return result + reader.m_log + Contents(cache);
}

// Both roads of the page with and without the scanner, streamed whole, a byte at a time and in
// two chunks cut at every byte (every cut when in_everyCut, else a few).
void ExpectSameWithAndWithoutScanner(const std::string& in_page, bool in_everyCut)
{
    SCOPED_TRACE(in_page);
    for (const bool json : {false, true})
    {
        EXPECT_EQ(Whole(in_page, json, false), Whole(in_page, json, true)) << "whole, nested as JSON " << json;
    }
    std::vector<std::size_t> bytes;
    for (std::size_t at = 1; at < in_page.size(); ++at)
    {
        bytes.push_back(at);
    }
    EXPECT_EQ(Streamed(in_page, {}, false), Streamed(in_page, {}, true));
    EXPECT_EQ(Streamed(in_page, bytes, false), Streamed(in_page, bytes, true)) << "a byte at a time";
    const std::size_t step = in_everyCut ? 1 : 1 + in_page.size() / 7;
    for (std::size_t cut = 1; cut < in_page.size(); cut += step)
    {
        ASSERT_EQ(Streamed(in_page, {cut}, false), Streamed(in_page, {cut}, true)) << "cut at " << cut;
    }
}

const std::string PLAIN_ROW = "{\"f\":[{\"v\":\"7\"},{\"v\":\"12\"},{\"v\":null},{\"v\":\"\"}]}";

// Rows the scanner takes, rows it leaves to the reader, and pages the reader rejects, each one
// before, between and after plain rows, and with the root's members around the rows.
TEST(PagingRowScan, EdgeCasePagesGiveTheReadersRows)
{
    const char* const rows[] = {
        // Escapes of every kind, \u ones with surrogate pairs, lone halves and a 0 among them.
        "{\"f\":[{\"v\":\"x\\\"y\\\\z\\/\\b\\f\\n\\r\\t.\"},{\"v\":\"\\u00e9\\u20AC\\ud83d\\ude00\\u0041\"}]}",
        "{\"f\":[{\"v\":\"\\u0000a\"},{\"v\":\"\\udc00\"},{\"v\":\"\\\\\"},{\"v\":\"\\\"\"}]}",
        "{\"f\":[{\"v\":\"\\ud800\"}]}",
        "{\"f\":[{\"v\":\"\\ud800\\u0041\"}]}",
        "{\"f\":[{\"v\":\"\\ud800\\x\"}]}",
        "{\"f\":[{\"v\":\"\\uZ000\"}]}",
        "{\"f\":[{\"v\":\"\\q\"}]}",
        "{\"f\":[{\"v\":\"a\tb\"}]}",
        "{\"f\":[{\"v\":\"a\x01\"}]}",
        "{\"f\":[{\"v\":\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"}]}",
        // Texts longer than a vector step, with their stops at several places.
        "{\"f\":[{\"v\":\"0123456789abcdef0123456789abcdef\"},{\"v\":\"0123456789abcde\\\"0123456789\\\\\"}]}",
        "{\"f\":[{\"v\":\"0123456789abcdef\"},{\"v\":\"0123456789abcdefg\\n\"},{\"v\":\"\\t0123456789abcdef0\"}]}",
        // Texts after one whose value is all its reader needs (column 1 of digits), of every
        // length of move, and that one as the last text.
        ("{\"f\":[{\"v\":\"5\"},{\"v\":\"123\"},{\"v\":\"0123456789abcdef0123456789abcdefXYZ\"},{\"v\":null},"
         "{\"v\":\"0123456789abcdefg\"},{\"v\":\"\\n\"},{\"v\":\"\"},{\"v\":\"42\"}]}"),
        "{\"f\":[{\"v\":\"x\"},{\"v\":\"9\"}]}",
        // Other values, keys and shapes.
        "{\"f\":[{\"v\":{\"f\":[{\"v\":\"a\"},{\"v\":null}]}},{\"v\":\"b\"}]}",
        "{\"f\":[{\"v\":[{\"v\":\"1\"},{\"v\":\"2\"}]},{\"v\":[]}]}",
        "{\"f\":[{\"v\":1},{\"v\":true},{\"v\":false},{\"v\":-2.5e3}]}",
        "{\"f\":[{\"v\":\"a\",\"w\":1},{\"w\":\"b\"},{},{\"v\":\"c\",\"v\":\"d\"}]}",
        "{\"f\":[{\"v\":\"a\"}],\"x\":1}",
        "{\"x\":{\"v\":\"q\"},\"f\":[{\"v\":\"a\"}]}",
        "{\"f\":[{\"v\":\"a\"}],\"f\":[{\"v\":\"b\"}]}",
        "{\"f\":[{\"v\":\"a\"}],\"f\":\"x\"}",
        "{\"f\":[{\"v\":\"a\"}],\"f\":[]}",
        "{\"\\u0066\":[{\"\\u0076\":\"a\"}]}",
        "{\"f\":[]}",
        " { \"f\" : [ { \"v\" : \"a\" } , {\t\"v\"\r:\nnull } ] } ",
        // Cells that follow one another with and without whitespace, escapes and NULLs between.
        "{\"f\":[{\"v\":\"a\"},{\"v\":\"\\n\"},{\"v\":\"b\"} ,{\"v\":\"c\"}, {\"v\":\"d\"},{\"v\" :\"e\"},{\"v\":null},{\"v\":\"\"}]}",
        // The ends of the last cell, of the cells and of the row, with whitespace between them.
        "{\"f\":[{\"v\":\"a\"}] }",
        "{\"f\":[{\"v\":\"a\"} ]}",
        "{\"f\":[{\"v\":null}]}",
        "{\"f\":[ {\"v\":\"a\"}]}",
        "{\"f\":[{\"v\":\"a\"}]]}",
        "{\"f\":[{\"v\":\"a\"}}]}",
        // Rows the reader rejects: shapes and broken text.
        "{\"g\":[]}",
        "{}",
        "{\"f\":null}",
        "[{\"v\":\"a\"}]",
        "{\"f\":[{\"v\":nul}]}",
        "{\"f\":[{\"v\":nulll}]}",
        "{\"f\":[{\"v\":\"a\"},]}",
        "{\"f\":[{\"v\":\"a\"}]}{\"f\":[]}",
        "{\"f\":[{\"v\":\"a\"} {\"v\":\"b\"}]}",
        "{\"f\":[{\"v\":\"unterminated",
    };
    for (const char* row : rows)
    {
        const std::string page = "{\"kind\":\"k\",\"totalRows\":\"5\",\"rows\":[" + std::string(row) + "," +
            PLAIN_ROW + "," + row + "," + row + "," + PLAIN_ROW + "],\"pageToken\":\"t\\u00e9\"}";
        ExpectSameWithAndWithoutScanner(page, true);
    }
    const std::string pages[] = {
        "{\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + "]}",
        "{\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + "],\"totalRows\":\"x\"}",
        "{\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + "," + PLAIN_ROW + "] , \"pageToken\":\"p\"}\n",
        "{\"rows\":[" + PLAIN_ROW + "\n,\n" + PLAIN_ROW + " , " + PLAIN_ROW + "\t]}",
        "{\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + ",",
        "{\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + "]",
        "{\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + std::string("]}\0{\"rows\":[", 12) + PLAIN_ROW + "]}",
        "{\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + "]}" + "," + PLAIN_ROW,
        "{\"schema\":{\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + "]},\"rows\":[" + PLAIN_ROW + "]}",
        // What follows the rows taken where the array opens.
        "{\"rows\":[ " + PLAIN_ROW + " ]}",
        "{\"rows\":[" + PLAIN_ROW + ",]}",
        "{\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + " , ]}",
        "{\"rows\":[" + PLAIN_ROW + PLAIN_ROW + "]}",
        "{\"rows\":[" + PLAIN_ROW + ",\"x\"]}",
        "{\"rows\":[" + PLAIN_ROW + ",1," + PLAIN_ROW + "]}",
        "{\"rows\":[" + PLAIN_ROW + ",{\"f\":[{\"v\":1}]}," + PLAIN_ROW + "]}",
        "{\"rows\":[" + PLAIN_ROW + "}",
        "{\"rows\":[],\"pageToken\":\"p\"}",
    };
    for (const std::string& page : pages)
    {
        ExpectSameWithAndWithoutScanner(page, true);
    }
}

// A page of many rows parsed whole is handed over in the same batches with the scanner.
TEST(PagingRowScan, BatchesOfAWholePageAreTheReadersBatches)
{
    std::string page = "{\"rows\":[";
    for (std::size_t r = 0; r < 2 * VStreamingParser::WHOLE_PAGE_BATCH_ROWS + 3; ++r)
    {
        page += ((0 == r) ? "{\"f\":[{\"v\":\"" : ",{\"f\":[{\"v\":\"") + std::to_string(r) + "\"}]}";
    }
    page += "]}";
    EXPECT_EQ(Whole(page, false, false), Whole(page, false, true));
    EXPECT_EQ(Streamed(page, {page.size() / 3, page.size() / 2}, false),
              Streamed(page, {page.size() / 3, page.size() / 2}, true));
}

// Seeded random pages: cells of random texts (escapes, \u ones, raw UTF-8, quotes, long runs),
// NULLs, now and then another value or whitespace, cut at random.
TEST(PagingRowScan, RandomPagesGiveTheReadersRows)
{
    static const char* const pieces[] = {"a",     "Zq",     "0123456789", "\\\"", "\\\\", "\\/",     "\\b",
                                         "\\f",   "\\n",    "\\r",        "\\t",  " ",    "\\u00e9", "\\uD83D\\uDE00",
                                         "\xC3\xA9", "{}[],:", "\\u12aB",  "abcdefghijklmnopq"};
    static const char* const odd[] = {"1", "true", "{\"f\":[{\"v\":\"n\"}]}", "[]", "\"\\uD800\"", "\"\\x\"",
                                      "\"a\x1f\"", "nul"};
    std::mt19937 random(38);
    for (int p = 0; p < 150; ++p)
    {
        const bool spaced = (0 == random() % 4);
        const char* const space = spaced ? " " : "";
        std::string page = "{\"totalRows\":\"9\",\"rows\":" + std::string(space) + "[";
        const unsigned rows = 1 + random() % 20;
        for (unsigned r = 0; r < rows; ++r)
        {
            page += std::string((0 == r) ? "" : ",") + space + "{\"f\":" + space + "[";
            const unsigned cells = random() % 8;
            for (unsigned c = 0; c < cells; ++c)
            {
                page += std::string((0 == c) ? "" : ",") + "{\"v\":" + space;
                const unsigned kind = random() % 60;
                if (kind < 6)
                {
                    page += "null";
                }
                else if (6 == kind)
                {
                    page += odd[random() % (sizeof(odd) / sizeof(odd[0]))];
                }
                else
                {
                    page += '"';
                    for (unsigned i = random() % 6; i > 0; --i)
                    {
                        page += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
                    }
                    page += '"';
                }
                page += "}";
            }
            page += "]}";
        }
        page += "],\"pageToken\":\"x\"}";
        std::vector<std::size_t> cuts;
        for (std::size_t at = random() % 60 + 1; at < page.size(); at += random() % 60 + 1)
        {
            cuts.push_back(at);
        }
        SCOPED_TRACE(page);
        ASSERT_EQ(Whole(page, false, false), Whole(page, false, true));
        ASSERT_EQ(Streamed(page, cuts, false), Streamed(page, cuts, true));
    }
}

// Rows of more cells than the scanner has room for at first, plain ones in runs broken by escaped
// ones, NULLs and cells with whitespace, in fresh scanners: the reader's rows.
TEST(PagingRowScan, WideRowsGiveTheReadersRows)
{
    const char* const breaks[] = {"{\"v\":\"e\\n\"}", "{\"v\":null}", "{ \"v\":\"s\"}"};
    for (std::size_t cells = 1; cells <= 70; ++cells)
    {
        for (std::size_t every : {1000, 7, 3})
        {
            std::string row = "{\"f\":[";
            for (std::size_t c = 0; c < cells; ++c)
            {
                row += (0 == c) ? "" : ",";
                row += (0 == (c + 1) % every) ? std::string(breaks[c % 3]) : "{\"v\":\"" + std::to_string(c * 37) + "\"}";
            }
            row += "]}";
            const std::string page = "{\"rows\":[" + row + "," + PLAIN_ROW + "," + row + "]}";
            SCOPED_TRACE(page);
            ASSERT_EQ(Whole(page, false, false), Whole(page, false, true));
            ASSERT_EQ(Streamed(page, {page.size() / 2}, false), Streamed(page, {page.size() / 2}, true));
        }
    }
}

// The plain runs after an escape, of every length up to a few vector steps and some longer than
// the scanner's first room, ended by each kind of stop, the text's end among them: the texts the
// scanner copies as it searches them and the errors are the reader's.
TEST(PagingRowScan, RunsAfterEscapesAreTheReadersTexts)
{
    const char* const escapes[] = {"\\n", "\\/", "\\u00e9", "\\ud83d\\ude00"};
    const char* const stops[] = {"\"", "\\t\"", "\\u20ac.\"", "\x01\"", "\\q\"", "\\u12\""};
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 40; ++length)
    {
        lengths.push_back(length);
    }
    for (const std::size_t length : {63, 64, 65, 100, 300})
    {
        lengths.push_back(length);
    }
    for (const char* escape : escapes)
    {
        for (const std::size_t length : lengths)
        {
            std::string run;
            for (std::size_t i = 0; i < length; ++i)
            {
                run += static_cast<char>('a' + i % 26);
            }
            const std::string cell = "x" + std::string(escape) + run;
            for (const char* stop : stops)
            {
                // The escaped cell twice, so that the row's unescaped texts follow one another.
                const std::string row = "{\"f\":[{\"v\":\"" + cell + stop + "},{\"v\":\"" + run + "\"},{\"v\":\"" +
                    cell + stop + "}]}";
                const std::string page = "{\"rows\":[" + PLAIN_ROW + "," + row + "," + PLAIN_ROW + "]}";
                SCOPED_TRACE(page);
                ASSERT_EQ(Whole(page, false, false), Whole(page, false, true));
                ASSERT_EQ(Streamed(page, {}, false), Streamed(page, {}, true));
            }
            // The text ends inside the string.
            const std::string page = "{\"rows\":[" + PLAIN_ROW + ",{\"f\":[{\"v\":\"" + cell;
            SCOPED_TRACE(page);
            ASSERT_EQ(Whole(page, false, false), Whole(page, false, true));
            ASSERT_EQ(Streamed(page, {}, false), Streamed(page, {}, true));
        }
    }
}

// The vector search finds what the byte-at-a-time search finds, for a stop at every place of
// texts of every length up to a few vector steps, each in a buffer of its own size.
TEST(PagingRowScan, VectorStringSearchIsTheByteSearch)
{
    for (const char stop : {'"', '\\', '\x1f', '\x01', '\n', '\0'})
    {
        for (std::size_t length = 0; length < 50; ++length)
        {
            for (std::size_t at = 0; at <= length; ++at)
            {
                // Bytes above 0x7f and just above 0x1f too, which stop nothing.
                std::string text(length, 'x');
                for (std::size_t i = 0; i < length; i += 3)
                {
                    text[i] = (0 == i % 2) ? '\x80' : ' ';
                }
                if (at < length)
                {
                    text[at] = stop;
                }
                const char* const begin = text.c_str();
                const char* const end = begin + text.size();
                const char* const found = VPageRowScanner::FindStringStop(begin, end);
                EXPECT_EQ(VPageRowScanner::FindStringStopPortable(begin), found);
                EXPECT_EQ(at, static_cast<std::size_t>(found - begin));
            }
        }
    }
}

} // namespace

// Members outside the rows whose keys and depths are those of cells and rows add no cell and no
// row: the page reads as it does without them, on both roads.
TEST(PagingRowScan, MembersOutsideTheRowsAddNoCells)
{
    const std::string rows = "\"rows\":[" + PLAIN_ROW + "," + PLAIN_ROW + "]";
    const char* const members[] = {
        "\"statistics\":{\"a\":{\"b\":{\"c\":{\"v\":1}}}}",
        "\"statistics\":{\"a\":{\"b\":{\"c\":{\"v\":\"x\"}}}}",
        "\"statistics\":{\"a\":{\"b\":{\"c\":{\"v\":null}}}}",
        "\"statistics\":{\"query\":{\"f\":\"x\"}}",
        "\"statistics\":{\"query\":{\"f\":[{\"v\":\"x\"}]}}",
        "\"statistics\":{\"a\":{\"b\":{\"c\":{\"v\":{\"d\":[1]}}}}}",
    };
    for (const char* member : members)
    {
        SCOPED_TRACE(member);
        const std::string plain = "{" + rows + "}";
        for (const std::string& page : {"{" + std::string(member) + "," + rows + "}", "{" + rows + "," + member + "}"})
        {
            for (const bool json : {false, true})
            {
                for (const bool scan : {false, true})
                {
                    EXPECT_EQ(Whole(plain, json, scan), Whole(page, json, scan)) << page;
                }
            }
        }
    }
}
