// Result-cell output of long text: a whole converted value at once against a piecewise read in
// chunks of the default size, which converts the value again from its start for every piece;
// small parts from the start of the value against parts that go on from a cursor.
#include "DSI/ConvertedStringCursor.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"

#include <benchmark/benchmark.h>

#include "BenchSize.h"

#include <sqlext.h>

#include <chrono>
#include <string>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

const std::int32_t CHUNK = 65532;
// The "MB" of the part reads: 16 KB in a smoke run.
const std::size_t MB = BenchSize<std::size_t>(1 << 20, 1 << 14);

struct Fixture
{
    Fixture() : m_factory(&m_utilities, ENC_UTF8, ENC_UTF16_LE)
    {
        Platform::InitializePlatform(false, Platform::ODBC);
        m_metadata = m_factory.CreateNewSqlTypeMetadata(SQL_VARCHAR);
        m_metadata->SetEncoding(ENC_UTF8);
    }
    ~Fixture() { Platform::UninitializePlatform(); }

    // state.range(0) UTF-16 units of mixed one-, two- and three-byte UTF-8 characters.
    static orvex_wstring Text(std::int64_t in_units)
    {
        std::string utf8;
        while (static_cast<std::int64_t>(utf8.size()) < 2 * in_units)
        {
            utf8 += "a\xC3\xA9\xE2\x82\xAC";
        }
        orvex_wstring text;
        text.SetFromUTF8(utf8.substr(0, static_cast<std::size_t>(2 * in_units)));
        return text.Substr(0, static_cast<std::int32_t>(in_units));
    }

    SqlDataTypeUtilities m_utilities;
    SqlTypeMetadataFactory m_factory;
    AutoPtr<SqlTypeMetadata> m_metadata;
};

void BM_ConvertedWhole(benchmark::State& state)
{
    Fixture fixture;
    const orvex_wstring text = Fixture::Text(state.range(0));
    SqlVarLengthOwnedType cell(*fixture.m_metadata);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(DSITypeUtilities::OutputWVarCharStringData(text, cell, 0, DSITypeUtilities::RETRIEVE_ALL_DATA));
    }
    state.SetBytesProcessed(state.iterations() * text.GetLengthInBytes());
}

void BM_ConvertedInPieces(benchmark::State& state)
{
    Fixture fixture;
    const orvex_wstring text = Fixture::Text(state.range(0));
    SqlVarLengthOwnedType cell(*fixture.m_metadata);
    for (auto _ : state)
    {
        std::uint64_t offset = 0;
        while (DSITypeUtilities::NO_TOTAL == DSITypeUtilities::OutputWVarCharStringData(text, cell, offset, CHUNK))
        {
            offset += cell.GetLength();
        }
    }
    state.SetBytesProcessed(state.iterations() * text.GetLengthInBytes());
}

// range(0) MB of UTF-8 text (the warehouse's cells) into a UTF-16LE cell in 4 KB parts, each
// part from where the last one ended: converted from the start of the value for every part, or
// going on from a cursor. The time per MB stays the same from 1 to 4 MB only when each part
// costs in proportion to its own size.
void ConvertedInParts(benchmark::State& state, bool in_withCursor)
{
    Fixture fixture;
    const std::size_t size = static_cast<std::size_t>(state.range(0)) * MB;
    std::string text;
    while (text.size() < size)
    {
        text += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    }
    text.resize(size - size % 10);
    const DSITypeUtilities::ConstByteSpan bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    AutoPtr<SqlTypeMetadata> wide = fixture.m_factory.CreateNewSqlTypeMetadata(SQL_WVARCHAR);
    wide->SetEncoding(ENC_UTF16_LE);
    SqlVarLengthOwnedType cell(*wide);
    ConvertedStringCursor cursor;
    std::uint64_t parts = 0;
    double seconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t offset = 0;
        cursor.Reset();
        for (;;)
        {
            const std::uint64_t left = in_withCursor
                ? DSITypeUtilities::OutputConvertedStringData(bytes, ENC_UTF8, cell, offset, 4094, cursor)
                : DSITypeUtilities::OutputConvertedStringData(bytes, ENC_UTF8, cell, offset, 4094);
            offset += cell.GetLength();
            ++parts;
            if (DSITypeUtilities::NO_TOTAL != left)
            {
                break;
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Ten bytes a group in UTF-16 as in UTF-8.
        if (offset != text.size())
        {
            state.SkipWithError("the parts do not add up to the value");
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["parts"] = static_cast<double>(parts) / iterations;
    state.counters["ms_per_MB"] = seconds * 1e3 * (1 << 20) / (static_cast<double>(text.size()) * iterations);
}

void BM_ConvertedInPartsFromTheStart(benchmark::State& state) { ConvertedInParts(state, false); }
void BM_ConvertedInPartsWithCursor(benchmark::State& state) { ConvertedInParts(state, true); }

} // namespace

BENCHMARK(BM_ConvertedWhole)->Arg(BenchSize(1 << 19, 1 << 14))->Arg(BenchSize(5 << 20, 1 << 17));
BENCHMARK(BM_ConvertedInPieces)->Arg(BenchSize(1 << 19, 1 << 14))->Arg(BenchSize(5 << 20, 1 << 17));
BENCHMARK(BM_ConvertedInPartsFromTheStart)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertedInPartsWithCursor)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
