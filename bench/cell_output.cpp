// Result-cell output of long text: a whole converted value at once against a piecewise read in
// chunks of the default size, which converts the value again from its start for every piece.
#include "DSI/DSITypeUtilities.h"
#include "Support/Platform.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"

#include <benchmark/benchmark.h>

#include <sqlext.h>

#include <string>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

const std::int32_t CHUNK = 65532;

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

} // namespace

BENCHMARK(BM_ConvertedWhole)->Arg(1 << 19)->Arg(5 << 20);
BENCHMARK(BM_ConvertedInPieces)->Arg(1 << 19)->Arg(5 << 20);

BENCHMARK_MAIN();
