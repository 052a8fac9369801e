// The ODBC string converter's SQLWCHAR output under contention, and streaming a long value into
// application-sized targets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Support/ODBCStringConverter.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/WideStringConverter.h"

using namespace Orvex::Support;

namespace {

// One process-wide converter over UTF-16LE, as the driver has.
ODBCStringConverter& SharedODBCConverter()
{
    static WideStringConverter s_wide;
    static ODBCStringConverter* s_converter = [] {
        const EncodingType saved = orvex_wstring::s_driverManagerEncoding;
        orvex_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
        ODBCStringConverter* converter = new ODBCStringConverter(s_wide);
        orvex_wstring::s_driverManagerEncoding = saved;
        return converter;
    }();
    return *s_converter;
}

orvex_wstring ColumnName()
{
    static const char text[] = "customer_account_balance_in_\xE2\x82\xAC";
    return orvex_wstring(text, static_cast<int>(sizeof(text) - 1), ENC_UTF8);
}

// Argument: 0 for a buffer that fits the name exactly, 1 for a large one.
void BM_ODBCWriteSQLWCHAR(benchmark::State& state)
{
    ODBCStringConverter& converter = SharedODBCConverter();
    const orvex_wstring name = ColumnName();
    const int32_t chars = state.range(0) ? 1024 : name.GetLength() + 1;
    std::vector<SQLWCHAR> buffer(1024);
    for (auto _ : state)
    {
        bool truncated = false;
        benchmark::DoNotOptimize(converter.ConvertWStringToSQLWCHARString(name, buffer.data(), chars, false, truncated));
        benchmark::ClobberMemory();
    }
    // The name fits whole, as UTF-16 code units.
    bool truncated = false;
    converter.ConvertWStringToSQLWCHARString(name, buffer.data(), chars, false, truncated);
    const std::u16string expected = u"customer_account_balance_in_\u20AC";
    if (truncated || !std::equal(expected.begin(), expected.end(), buffer.begin()) ||
        (0 != buffer[expected.size()]))
    {
        state.SkipWithError("the name is written wrong");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ODBCWriteSQLWCHAR)->Arg(0)->Arg(1)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();

// Arguments: the fast transcoder (1) or the library (0); targets filled to the last byte (0),
// null-terminated with whole characters (1) or null-terminated parts that join, filled to the last
// whole code unit (2, as SQLGetData reads).
void BM_StreamOneMiBInto4KiBTargets(benchmark::State& state)
{
    std::string value;
    while (value.size() < (1u << 20))
    {
        value += "plain ascii text, caf\xC3\xA9, \xE2\x82\xAC 20, \xF0\x9F\x98\x80; ";
    }
    value.resize(1u << 20);
    WideStreamConverterFactory factory(0 != state.range(0));
    AutoPtr<IWStreamConverter> converter = (2 == state.range(1))
        ? factory.MakeNewPartsWStreamConverter(ENC_UTF8, ENC_UTF16_LE)
        : factory.MakeNewWStreamConverter(ENC_UTF8, ENC_UTF16_LE, 1 == state.range(1));
    std::vector<unsigned char> target(4096);
    for (auto _ : state)
    {
        converter->ReInitialize();
        converter->SetSource(value.data(), static_cast<int32_t>(value.size()));
        int64_t total = 0;
        do
        {
            converter->SetTarget(target.data(), static_cast<int32_t>(target.size()));
            total += converter->Convert(true);
        } while (converter->HasTargetDataLeft());
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(value.size()));
}
BENCHMARK(BM_StreamOneMiBInto4KiBTargets)->ArgsProduct({ { 1, 0 }, { 0, 1, 2 } });

}

BENCHMARK_MAIN();
