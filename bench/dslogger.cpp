// The connection logger under contention: lines written through one DSLogger by several threads
// (each line takes the logger's lock and goes to its file), and lines below the logger's level,
// which must cost next to nothing because the level is read without the lock.

#include "DriverSupport/Core/DSLogger.h"
#include "DSI/DSIConnSettingMaps.h"
#include "Support/ILogger.h"
#include "Support/Variant.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

using namespace Orvex;

namespace {

const char* const NS = "Orvex::DriverSupport";

// The logger and the folder of its files, which goes at exit after the logger.
struct SharedLog
{
    struct Folder
    {
        const std::filesystem::path m_path =
            std::filesystem::temp_directory_path() / ("bench_dslogger_" + std::to_string(getpid()));

        Folder()
        {
            std::filesystem::create_directories(m_path);
        }

        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    };

    Folder m_folder;
    std::unique_ptr<DriverSupport::DSLogger> m_logger;
    std::string m_level;
};

DriverSupport::DSLogger& SharedLogger(const char* in_level)
{
    static SharedLog s_log;
    if (!s_log.m_logger || s_log.m_level != in_level)
    {
        s_log.m_logger.reset(new DriverSupport::DSLogger(Support::orvex_wstring("bench.log")));
        DSI::DSIConnSettingRequestMap settings;
        settings[Support::orvex_wstring("LogLevel")] = Support::Variant(Support::orvex_wstring(in_level));
        settings[Support::orvex_wstring("LogPath")] =
            Support::Variant(Support::orvex_wstring(s_log.m_folder.m_path.string()));
        settings[Support::orvex_wstring("LogFileSize")] = Support::Variant(Support::orvex_wstring("16M"));
        settings[Support::orvex_wstring("LogFileCount")] = Support::Variant(Support::orvex_wstring("2"));
        s_log.m_logger->UpdateLoggingConfigs(settings);
        s_log.m_level = in_level;
    }
    return *s_log.m_logger;
}

void BM_LinesWritten(benchmark::State& io_state)
{
    DriverSupport::DSLogger& logger = SharedLogger("trace");
    std::int64_t i = 0;
    for (auto _ : io_state)
    {
        TRACE_LOG(&logger, NS, "Bench", "LinesWritten", "line %lld of thread %d", static_cast<long long>(i++),
                  io_state.thread_index());
    }
    io_state.SetItemsProcessed(io_state.iterations());
}
BENCHMARK(BM_LinesWritten)->Threads(1)->Threads(8)->UseRealTime();

void BM_LinesBelowTheLevel(benchmark::State& io_state)
{
    DriverSupport::DSLogger& logger = SharedLogger("info");
    std::int64_t i = 0;
    for (auto _ : io_state)
    {
        DEBUG_LOG(&logger, NS, "Bench", "BelowTheLevel", "line %lld", static_cast<long long>(i++));
    }
    io_state.SetItemsProcessed(io_state.iterations());
}
BENCHMARK(BM_LinesBelowTheLevel)->Threads(1)->Threads(8)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
