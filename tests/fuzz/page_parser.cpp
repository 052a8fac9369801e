// A result page parsed two ways: streamed in chunks as the page response's write callback gets
// it, and whole on a thread of its own as the first page of an answer is. Both give the same rows
// (cell texts, NULL cells and the values read with the page), the same page token and total row
// count, and end the same way: complete, cut short, or with the same ErrorException. The input's
// first byte says whether nested values are kept as JSON and how the stream is cut.
// Fuzzing: -max_len=65536
#include "VantuFuzz.h"

#include "Source/DataEngine/QueryEngine/V1/Fetchers/VRestResponseCache.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VStreamingParser.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VWholePageParser.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;

namespace {

_CVCellMetadata Column(std::int16_t in_sqlType, const char* in_type)
{
    _CVCellMetadata cell;
    cell.sqlType = in_sqlType;
    cell.cvType = VCVDatatype(std::string(in_type));
    return cell;
}

// Columns whose cells get values read with the page, and a character column.
const std::vector<_CVCellMetadata>& Columns()
{
    static const std::vector<_CVCellMetadata> s_columns = {
        Column(SQL_BIGINT, "INT64"), Column(SQL_DOUBLE, "FLOAT64"), Column(SQL_NUMERIC, "NUMERIC"),
        Column(SQL_TYPE_TIMESTAMP, "TIMESTAMP"), Column(SQL_VARCHAR, "STRING"), Column(SQL_TYPE_DATE, "DATE")};
    return s_columns;
}

struct Outcome
{
    std::vector<std::string> m_rows;
    std::string m_pageToken;
    std::int64_t m_totalRows = 0;
    bool m_complete = false;
    std::string m_error;
};

std::string ErrorText(const ErrorException& in_error)
{
    std::string text = in_error.GetMessageKeyOrText().GetAsUTF8();
    for (const orvex_wstring& parameter : in_error.GetMessageParams())
    {
        text += "|" + parameter.GetAsUTF8();
    }
    return text;
}

// Every row the reader is given, each cell as its text and the words of its value.
void ReadRows(VRestResponseCache& io_cache, Outcome& io_outcome)
{
    while (io_cache.MoveToNextRow())
    {
        std::string row;
        for (unsigned short c = 0; c <= Columns().size(); ++c)
        {
            const std::uint64_t* words = nullptr;
            const std::optional<std::string_view> cell = io_cache.GetCellData(c, words);
            if (!cell)
            {
                row += "<null>";
                continue;
            }
            row += "[" + std::string(*cell) + "]";
            if (nullptr != words)
            {
                // Two words for a NUMERIC, one for the others.
                const unsigned count = (2 == c) ? 2 : 1;
                for (unsigned w = 0; w < count; ++w)
                {
                    row += "#" + std::to_string(words[w]);
                }
            }
        }
        io_outcome.m_rows.push_back(row);
    }
}

Outcome Streamed(const std::string& in_page, std::uint8_t in_cuts, bool in_nestedAsJson,
                 const IVCellValueReader& in_values)
{
    Outcome outcome;
    VRestResponseCache cache(nullptr, Columns(), in_nestedAsJson, &in_values);
    cache.Reset(8, true);
    // Chunks of 1 to 64 bytes from a small generator, or the whole page at once.
    std::uint32_t state = in_cuts;
    try
    {
        for (std::size_t at = 0; at < in_page.size();)
        {
            state = state * 1103515245u + 12345u;
            const std::size_t chunk = (0 == in_cuts) ? in_page.size() : 1 + ((state >> 16) % 64);
            const std::size_t size = std::min(chunk, in_page.size() - at);
            VStreamingParser::StreamChunk(cache, nullptr, in_page.data() + at, size);
            at += size;
        }
    }
    catch (const ErrorException& e)
    {
        outcome.m_error = ErrorText(e);
    }
    outcome.m_complete = outcome.m_error.empty() && cache.IsDone();
    if (!cache.IsDone())
    {
        // The response ended: the reader ends with the rows committed.
        cache.MarkDone();
    }
    ReadRows(cache, outcome);
    outcome.m_pageToken = cache.GetPageToken();
    outcome.m_totalRows = cache.GetTotalRows();
    return outcome;
}

Outcome Whole(const std::string& in_page, bool in_nestedAsJson, const IVCellValueReader& in_values)
{
    Outcome outcome;
    std::shared_ptr<VRestResponseCache> cache =
        std::make_shared<VRestResponseCache>(nullptr, Columns(), in_nestedAsJson, &in_values);
    VWholePageParser parser(cache, in_page, nullptr);
    ReadRows(*cache, outcome);
    if (const std::exception_ptr error = parser.Join())
    {
        try
        {
            std::rethrow_exception(error);
        }
        catch (const ErrorException& e)
        {
            outcome.m_error = ErrorText(e);
        }
    }
    outcome.m_complete = parser.IsComplete();
    outcome.m_pageToken = cache->GetPageToken();
    outcome.m_totalRows = cache->GetTotalRows();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (0 == in_size)
    {
        return 0;
    }
    VantuFuzz::SetUp();
    static const VCellTextDecoder s_values(nullptr, Columns(), false);
    const bool nestedAsJson = 0 != (in_data[0] & 1);
    const std::uint8_t cuts = static_cast<std::uint8_t>(in_data[0] >> 1);
    const std::string page(reinterpret_cast<const char*>(in_data) + 1, in_size - 1);
    const Outcome streamed = Streamed(page, cuts, nestedAsJson, s_values);
    const Outcome whole = Whole(page, nestedAsJson, s_values);
    if (streamed.m_error != whole.m_error)
    {
        VantuFuzz::Fail("streamed error [" + streamed.m_error + "], whole [" + whole.m_error + "]");
    }
    if (streamed.m_complete != whole.m_complete)
    {
        VantuFuzz::Fail(std::string("streamed ") + (streamed.m_complete ? "complete" : "cut short") + ", whole " +
                        (whole.m_complete ? "complete" : "cut short"));
    }
    if (streamed.m_rows != whole.m_rows)
    {
        std::string rows = std::to_string(streamed.m_rows.size()) + " rows streamed, " +
                           std::to_string(whole.m_rows.size()) + " whole";
        for (std::size_t i = 0; i < std::max(streamed.m_rows.size(), whole.m_rows.size()); ++i)
        {
            const std::string a = (i < streamed.m_rows.size()) ? streamed.m_rows[i] : "-";
            const std::string b = (i < whole.m_rows.size()) ? whole.m_rows[i] : "-";
            if (a != b)
            {
                rows += "; row " + std::to_string(i) + ": " + a + " against " + b;
                break;
            }
        }
        VantuFuzz::Fail(rows);
    }
    if ((streamed.m_pageToken != whole.m_pageToken) || (streamed.m_totalRows != whole.m_totalRows))
    {
        VantuFuzz::Fail("streamed token [" + streamed.m_pageToken + "] and total " +
                        std::to_string(streamed.m_totalRows) + ", whole [" + whole.m_pageToken + "] and " +
                        std::to_string(whole.m_totalRows));
    }
    return 0;
}
