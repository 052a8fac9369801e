// The setting reader: the first load of a 200-line configuration file, and reads of a stored key
// from one and from eight threads (every read takes the reader's one lock). Connection strings of
// growing numbers of keys read into their settings maps: the work grows with the keys (Complexity
// reports the fit).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Support/ConnectionSettingParser.h"
#include "Support/OrvexSettingReader.h"

using Orvex::Support::OrvexSettingReader;
using Orvex::Support::orvex_wstring;

namespace {

std::string WriteConfiguration()
{
    char pattern[] = "/tmp/orvex-bench-settings.XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0)
    {
        close(fd);
    }
    std::ofstream out(pattern, std::ios::trunc);
    out << "[Driver]\n";
    for (int i = 0; i < 199; ++i)
    {
        out << "Setting" << i << " = 'value of setting " << i << "' ; comment\n";
    }
    return pattern;
}

void BM_FirstLoadOf200Lines(benchmark::State& io_state)
{
    const std::string path = WriteConfiguration();
    setenv("ORVEXBENCHINI", path.c_str(), 1);
    for (auto _ : io_state)
    {
        OrvexSettingReader::Finalize();
        OrvexSettingReader::InitializeInstance(orvex_wstring("orvex.ini"), orvex_wstring("ORVEXBENCHINI"), orvex_wstring("Driver"));
        benchmark::DoNotOptimize(OrvexSettingReader::ReadSetting("Setting100"));
    }
    if (OrvexSettingReader::ReadSetting("Setting100") != "value of setting 100")
    {
        io_state.SkipWithError("the setting reads wrong");
    }
    OrvexSettingReader::Finalize();
    std::remove(path.c_str());
}
BENCHMARK(BM_FirstLoadOf200Lines);

void BM_ReadStoredSetting(benchmark::State& io_state)
{
    if (0 == io_state.thread_index())
    {
        OrvexSettingReader::Finalize();
        OrvexSettingReader::SetSetting("LogLevel", "4", false);
    }
    for (auto _ : io_state)
    {
        benchmark::DoNotOptimize(OrvexSettingReader::GetLogLevel());
    }
}
BENCHMARK(BM_ReadStoredSetting)->Threads(1)->Threads(8);

void BM_ParseConnectionString(benchmark::State& io_state)
{
    std::string text = "DRIVER={Driver};";
    for (std::int64_t i = 0; i < io_state.range(0); ++i)
    {
        text += "Key" + std::to_string(i) + "={value " + std::to_string(i) + "};";
    }
    const orvex_wstring connectionString(text);
    for (auto _ : io_state)
    {
        Orvex::Support::ConnectionSettingParser::ValueMap settings;
        Orvex::Support::ConnectionSettingParser::ValueMap raw;
        Orvex::Support::ConnectionSettingParser::ParseConnectionString(connectionString, settings, raw);
        benchmark::DoNotOptimize(settings.size());
    }
    // Every key reads into the map, the driver's too.
    Orvex::Support::ConnectionSettingParser::ValueMap settings;
    Orvex::Support::ConnectionSettingParser::ValueMap raw;
    Orvex::Support::ConnectionSettingParser::ParseConnectionString(connectionString, settings, raw);
    if (settings.size() != static_cast<std::size_t>(io_state.range(0) + 1))
    {
        io_state.SkipWithError("the connection string reads wrong");
    }
    io_state.SetComplexityN(io_state.range(0));
}
BENCHMARK(BM_ParseConnectionString)->RangeMultiplier(4)->Range(1250, 20000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

} // namespace

BENCHMARK_MAIN();
