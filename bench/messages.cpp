// The message source: a cold lookup of the last key of a 2000-key file, a cached lookup, and
// rendering with three parameters.

#include "DSI/DSIMessageSource.h"
#include "Support/OrvexSettingReader.h"
#include "Support/SharedPtr.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using Orvex::DSI::DSIMessageSource;
using Orvex::Support::orvex_wstring;
using Orvex::Support::SharedPtr;

namespace {

const int KEYS = 2000;
const int COMPONENT = 100;

// A scratch folder holding en-US/Bench.xml, made once and removed at exit.
struct BenchFolder
{
    BenchFolder()
        : m_path((std::filesystem::temp_directory_path() / ("orvex_bench_messages_" + std::to_string(getpid()))).string())
    {
        std::filesystem::create_directories(m_path + "/en-US");
        std::ofstream out(m_path + "/en-US/Bench.xml");
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Messages><Package ID=\"100\" DefaultComponent=\"Bench\">\n";
        for (int i = 0; i < KEYS; ++i)
        {
            out << "<Error Key=\"Key" << i << "\" NativeErrorCode=\"" << i
                << "\" Params=\"3\">Message %1% of the bench, with %2% and %3%.</Error>\n";
        }
        out << "</Package></Messages>\n";
        Orvex::Support::OrvexSettingReader::SetSetting("ERRORMESSAGESPATH", m_path, true);
    }

    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::string m_path;
};

void Folder()
{
    static const BenchFolder s_folder;
}

SharedPtr<DSIMessageSource> MakeSource()
{
    Folder();
    SharedPtr<DSIMessageSource> source(new DSIMessageSource(true));
    source->RegisterMessages("Bench", COMPONENT);
    return source;
}

orvex_wstring Key(int in_index)
{
    return orvex_wstring(("Key" + std::to_string(in_index)).c_str());
}

// The text loaded is the file's, with its native code (a lookup that misses would be timed
// otherwise).
void Expect(benchmark::State& io_state, const orvex_wstring& in_text, const std::string& in_expected)
{
    if (in_text.GetAsUTF8() != in_expected)
    {
        io_state.SkipWithError(("the message text is wrong: " + in_text.GetAsUTF8()).c_str());
    }
}

void BM_ColdLastKey(benchmark::State& io_state)
{
    const orvex_wstring key = Key(KEYS - 1);
    for (auto _ : io_state)
    {
        io_state.PauseTiming();
        SharedPtr<DSIMessageSource> source = MakeSource();
        io_state.ResumeTiming();
        orvex_wstring text;
        source->LoadMessage("en-US", key, COMPONENT, text);
        benchmark::DoNotOptimize(text);
    }
    orvex_wstring text;
    MakeSource()->LoadMessage("en-US", key, COMPONENT, text);
    Expect(io_state, text, "[Orvex][Bench] (1999) Message %1% of the bench, with %2% and %3%.");
}
BENCHMARK(BM_ColdLastKey);

void BM_CachedKey(benchmark::State& io_state)
{
    SharedPtr<DSIMessageSource> source = MakeSource();
    const orvex_wstring key = Key(KEYS / 2);
    orvex_wstring text;
    source->LoadMessage("en-US", key, COMPONENT, text);
    for (auto _ : io_state)
    {
        source->LoadMessage("en-US", key, COMPONENT, text);
        benchmark::DoNotOptimize(text);
    }
    Expect(io_state, text, "[Orvex][Bench] (1000) Message %1% of the bench, with %2% and %3%.");
}
BENCHMARK(BM_CachedKey);

void BM_RenderThreeParameters(benchmark::State& io_state)
{
    SharedPtr<DSIMessageSource> source = MakeSource();
    const orvex_wstring key = Key(7);
    const std::vector<orvex_wstring> parameters{ orvex_wstring("first"), orvex_wstring("second"), orvex_wstring("third") };
    orvex_wstring text;
    for (auto _ : io_state)
    {
        source->LoadMessage("en-US", key, COMPONENT, parameters, text);
        benchmark::DoNotOptimize(text);
    }
    Expect(io_state, text, "[Orvex][Bench] (7) Message first of the bench, with second and third.");
}
BENCHMARK(BM_RenderThreeParameters);

} // namespace

BENCHMARK_MAIN();
