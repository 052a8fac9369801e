// One large cell of a first page read by the page fetcher in 4 KB parts, as SQLGetData reads a long
// value: an ARRAY of 40,000 strings (about 800 KB of JSON) and a BYTES value of 600 KB, beside a
// STRING cell of the same JSON text (whose text is its value as it is), and beside the same
// nested or binary cell made again from the page's text for every part (the work of each part when
// nothing of the cell's last part is kept). In UTF-8 (SQL_VARCHAR) and UTF-16 (SQL_WVARCHAR) cells.
// Only the parts are timed; the parts must add up to the whole value.
#include "DSI/ConvertedStringCursor.h"
#include "DSI/DSIResultSetColumn.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/DSITypeUtilities.h"
#include "Source/Core/VantuSettings.h"
#include "Source/DataEngine/MetadataEngine/V1/VColumnMetadata.h"
#include "Source/DataEngine/QueryEngine/V1/Fetchers/VParallelFetcher.h"
#include "Source/DataEngine/QueryEngine/V1/Job.h"
#include "Source/DataEngine/QueryEngine/V1/Utils/VantuExecutionContext.h"
#include "Source/Utils/CellValues/VCellTextDecoder.h"
#include "Source/Utils/CellValues/VNestedValueRenderer.h"
#include "Source/Utils/ColumnHelper/VColumnHelper.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Support/AutoArrayPtr.h"
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;
using namespace Orvex::Vantu::QueryEngine::V1;

namespace {

const std::int32_t PART = 4096;

// The cell as the page carries it.
const std::string& ArrayCell()
{
    static const std::string s_cell = [] {
        std::string cell = "{\"v\":[";
        for (int e = 0; e < 40000; ++e)
        {
            cell += (e ? "," : "") + std::string("{\"v\":\"\\u00e9\\ud83d\\ude00 ") + std::to_string(e) + "\"}";
        }
        return cell + "]}";
    }();
    return s_cell;
}

const std::string& BytesCell()
{
    static const std::string s_cell = [] {
        static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string text;
        for (int e = 0; e < 800000; ++e)
        {
            text += digits[(e * 7) % 64];
        }
        return "{\"v\":\"" + text + "\"}";
    }();
    return s_cell;
}

// The page text of a STRING cell: the nested cell's JSON as a JSON string.
std::string StringCell(const std::string& in_text)
{
    std::string cell = "{\"v\":\"";
    for (const char c : in_text)
    {
        if (('"' == c) || ('\\' == c))
        {
            cell += '\\';
        }
        cell += c;
    }
    return cell + "\"}";
}

enum Kind
{
    NESTED,
    NESTED_REMADE,
    BYTES,
    BYTES_REMADE,
    STRING
};

// The column and the first page of one cell of a kind, and a fetcher over it.
struct OneCell
{
    VantuSettings m_settings;
    std::unique_ptr<VantuExecutionContext> m_context;
    Job m_job;
    std::vector<_CVCellMetadata> m_cells = std::vector<_CVCellMetadata>(1);
    AutoPtr<SqlTypeMetadata> m_type;
    std::string m_page;

    OneCell(Kind in_kind, bool in_wide)
    {
        const bool bytes = (BYTES == in_kind) || (BYTES_REMADE == in_kind);
        const bool nested = (NESTED == in_kind) || (NESTED_REMADE == in_kind);
        const std::int16_t sqlType = bytes ? SQL_VARBINARY : (in_wide ? SQL_WVARCHAR : SQL_VARCHAR);
        m_settings.m_sqlDialect = 1;
        m_context.reset(new VantuExecutionContext("SELECT 1", m_settings));
        m_context->m_useLegacySql = false;
        m_type = VColumnHelper::MetadataFactory().CreateNewSqlTypeMetadata(sqlType);
        m_type->SetTypeName(orvex_wstring(bytes ? "BYTES" : (nested ? "ARRAY" : "STRING")));
        if (in_wide)
        {
            m_type->SetEncoding(ENC_UTF16_LE);
        }
        AutoPtr<VColumnMetadata> metadata(new VColumnMetadata());
        metadata->m_schema = nested ? "STRING" : "";
        m_job.m_columns->AddColumn(AutoPtr<Orvex::DSI::IColumn>(new Orvex::DSI::DSIResultSetColumn(
            AutoPtr<SqlTypeMetadata>(m_type->Clone()), AutoPtr<Orvex::DSI::DSIColumnMetadata>(metadata.Detach()))));
        m_context->m_currentJob = &m_job;
        m_cells[0].sqlType = sqlType;
        m_cells[0].cvType = VCVDatatype(bytes ? "BYTES" : (nested ? "ARRAY" : "STRING"));
        m_cells[0].isRepeated = nested;
        m_page = "{\"totalRows\":\"1\",\"rows\":[{\"f\":[" +
                 (bytes ? BytesCell() : (nested ? ArrayCell() : StringCell(NestedText()))) + "]}]}";
    }

    // The nested cell's text, as a whole read gives it.
    const std::string& NestedText()
    {
        static const std::string s_text = [] {
            const VCellTextDecoder decoder(nullptr, std::vector<_CVCellMetadata>(1), false);
            const VNestedValueRenderer renderer(nullptr, decoder, false);
            _CVCellMetadata cell;
            cell.sqlType = SQL_VARCHAR;
            cell.cvType = VCVDatatype("ARRAY");
            cell.isRepeated = true;
            return renderer.Render(cell, ArrayCell(), "STRING");
        }();
        return s_text;
    }
};

void BM_CellInParts(benchmark::State& io_state)
{
    const Kind kind = static_cast<Kind>(io_state.range(0));
    const bool wide = (0 != io_state.range(1));
    Platform::InitializePlatform(false, Platform::ODBC);
    OneCell one(kind, wide);
    VSqlDataFactory factory(nullptr);
    AutoPtr<SqlData> data = factory.CreateNewSqlData(*one.m_type);
    const VCellTextDecoder decoder(nullptr, one.m_cells, false);
    const VNestedValueRenderer renderer(nullptr, decoder, false);
    const std::string cellText = (NESTED_REMADE == kind) ? ArrayCell() : BytesCell();
    // The whole value's bytes, from one read of the fetcher.
    std::size_t whole = 0;
    {
        one.m_context->m_firstPage = one.m_page;
        VParallelFetcher fetcher(nullptr, nullptr, one.m_settings, *one.m_context, one.m_cells);
        fetcher.MoveToNextRow();
        data->SetNull(false);
        fetcher.RetrieveDataFromCell(0, data.Get(), 0, Orvex::DSI::DSITypeUtilities::RETRIEVE_ALL_DATA);
        whole = data->GetLength();
        fetcher.StopFetching();
    }
    long long parts = 0;
    for (auto _ : io_state)
    {
        io_state.PauseTiming();
        one.m_context->m_firstPage = one.m_page;
        std::unique_ptr<VParallelFetcher> fetcher(
            new VParallelFetcher(nullptr, nullptr, one.m_settings, *one.m_context, one.m_cells));
        fetcher->MoveToNextRow();
        io_state.ResumeTiming();
        std::size_t received = 0;
        for (bool more = true; more; ++parts)
        {
            data->SetNull(false);
            const std::int32_t offset = static_cast<std::int32_t>(received);
            if (NESTED_REMADE == kind)
            {
                // As each part was read when the cell was made again for it.
                const std::string text = renderer.Render(one.m_cells[0], cellText, "STRING");
                Orvex::DSI::ConvertedStringCursor cursor;
                more = Orvex::DSI::DSITypeUtilities::OutputConvertedStringData(
                    text.data(), static_cast<std::uint32_t>(text.size()), ENC_UTF8, data.Get(), offset, PART, cursor);
            }
            else if (BYTES_REMADE == kind)
            {
                AutoArrayPtr<unsigned char> bytes;
                decoder.RestStringToVarBinary(cellText.substr(6, cellText.size() - 8), bytes);
                more = Orvex::DSI::DSITypeUtilities::OutputVarBinaryData(bytes.Get(), bytes.GetLength(), data.Get(),
                                                                       offset, PART);
            }
            else
            {
                more = fetcher->RetrieveDataFromCell(0, data.Get(), offset, PART);
            }
            received += data->GetLength();
        }
        io_state.PauseTiming();
        fetcher->StopFetching();
        fetcher.reset();
        if (received != whole)
        {
            io_state.SkipWithError("the parts do not add up to the value");
            break;
        }
        io_state.ResumeTiming();
    }
    Platform::UninitializePlatform();
    io_state.SetBytesProcessed(io_state.iterations() * static_cast<std::int64_t>(whole));
    io_state.counters["parts"] = static_cast<double>(parts) / static_cast<double>(io_state.iterations());
}
// kind: 0 nested through the fetcher, 1 nested made again for every part, 2 bytes through the
// fetcher, 3 bytes decoded again for every part, 4 a STRING cell of the nested cell's text.
BENCHMARK(BM_CellInParts)
    ->ArgsProduct({{NESTED, NESTED_REMADE, STRING}, {0, 1}})
    ->ArgsProduct({{BYTES, BYTES_REMADE}, {0}})
    ->ArgNames({"kind", "wide"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
