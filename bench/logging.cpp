// Costs of logging sites: a call below the logger's level and a switched-off trace site against
// an enabled INFO line written (and flushed) to a log file.
//
// Run with TR4CE unset: the disabled cases measure a trace that is off.

#include "Support/FileHandler.h"
#include "Support/ILogger.h"
#include "Support/StringHelpers.h"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>

using namespace Orvex::Support;

namespace
{
    // Counts what reaches it; with a handler, writes each message as one line.
    class BenchLogger : public ILogger
    {
    public:
        BenchLogger(LogLevel in_level, FileHandler* in_handler) : m_level(in_level), m_handler(in_handler) {}

        const std::string& GetLocale() override { return m_locale; }
        LogLevel GetLogLevel() override { return m_level; }

#define BENCH_LOGGER_OPERATION(Operation)                                                           \
    void Operation(const char*, const char*, const char*, const char* in_format, ...) override   \
    {                                                                                             \
        va_list args;                                                                             \
        va_start(args, in_format);                                                                \
        Write(in_format, args);                                                                   \
        va_end(args);                                                                             \
    }
        BENCH_LOGGER_OPERATION(LogDebug)
        BENCH_LOGGER_OPERATION(LogError)
        BENCH_LOGGER_OPERATION(LogFatal)
        BENCH_LOGGER_OPERATION(LogInfo)
        BENCH_LOGGER_OPERATION(LogTrace)
        BENCH_LOGGER_OPERATION(LogWarning)
#undef BENCH_LOGGER_OPERATION

        void LogError(const char*, const char*, const char*, const ErrorException&) override {}
        void LogFunctionEntrance(const char*, const char*, const char*) override {}
        void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
        void SetLogLevel(LogLevel in_level) override { m_level = in_level; }

        long long m_messages = 0;

    private:
        void Write(const char* in_format, va_list& io_args)
        {
            ++m_messages;
            if (m_handler)
            {
                m_handler->WriteFormattedLine(in_format, io_args, false);
            }
            else
            {
                benchmark::DoNotOptimize(FormatStringV(in_format, io_args));
            }
        }

        LogLevel m_level;
        FileHandler* m_handler;
        std::string m_locale = "en-US";
    };

    long long g_argumentsEvaluated = 0;

    // The kind of argument a site passes: it costs a string build when evaluated.
    std::string DescribeRow(int in_row)
    {
        ++g_argumentsEvaluated;
        return "row " + std::to_string(in_row) + " of the result set";
    }

    class ScratchDir
    {
    public:
        ScratchDir()
        {
            const char* root = std::getenv("ORVEX_TEST_TMP");
            const std::string base = (root && *root) ? root : "/tmp";
            mkdir(base.c_str(), 0700);
            std::string pattern = base + "/benchlog.XXXXXX";
            m_path = mkdtemp(&pattern[0]) ? pattern : base;
        }
        ~ScratchDir()
        {
            nftw(m_path.c_str(),
                [](const char* in_path, const struct stat*, int, struct FTW*) { return std::remove(in_path); }, 16,
                FTW_DEPTH | FTW_PHYS);
        }
        const std::string& Path() const { return m_path; }

    private:
        std::string m_path;
    };

    // The logger as the sites hold it: a pointer whose dynamic type the compiler cannot see.
    ILogger* Opaque(BenchLogger& in_logger)
    {
        ILogger* logger = &in_logger;
        benchmark::DoNotOptimize(logger);
        return logger;
    }

    void ReportCounts(benchmark::State& io_state, const BenchLogger& in_logger, long long in_evaluatedBefore)
    {
        io_state.counters["messages"] = static_cast<double>(in_logger.m_messages);
        io_state.counters["args_evaluated"] = static_cast<double>(g_argumentsEvaluated - in_evaluatedBefore);
    }

    // An INFO_LOG site with a logger at the level given and no destination.
    void RunInfoSite(benchmark::State& io_state, LogLevel in_level)
    {
        BenchLogger logger(in_level, nullptr);
        ILogger* site = Opaque(logger);
        const long long before = g_argumentsEvaluated;
        int row = 0;
        for (auto _ : io_state)
        {
            INFO_LOG(site, "Orvex::Bench", "Logging", "Run", "fetched %s (%d bytes)", DescribeRow(row).c_str(), row);
            ++row;
            // The logger's level and the trace mode are read again on every call.
            benchmark::ClobberMemory();
        }
        ReportCounts(io_state, logger, before);
    }

    // INFO_LOG with a logger at WARNING and the trace off: the arguments are never evaluated.
    void BM_DisabledInfoSite(benchmark::State& io_state)
    {
        RunInfoSite(io_state, LOG_WARNING);
    }
    BENCHMARK(BM_DisabledInfoSite);

    // The entry itself below both levels: returns before formatting.
    void BM_DisabledLogAndOrTr4ce(benchmark::State& io_state)
    {
        BenchLogger logger(LOG_WARNING, nullptr);
        ILogger* site = Opaque(logger);
        int row = 0;
        for (auto _ : io_state)
        {
            Impl::LogAndOrTr4ce(site, Impl::LAT_INFO, true, __FILE__, "Orvex::Bench", "Logging", "Run", __LINE__,
                "fetched row %d of %s", row, "the result set");
            ++row;
            // The logger's level and the trace mode are read again on every call.
            benchmark::ClobberMemory();
        }
        ReportCounts(io_state, logger, g_argumentsEvaluated);
    }
    BENCHMARK(BM_DisabledLogAndOrTr4ce);

    // ILogger::Log below the level.
    void BM_DisabledLoggerLog(benchmark::State& io_state)
    {
        BenchLogger logger(LOG_WARNING, nullptr);
        ILogger* site = Opaque(logger);
        int row = 0;
        for (auto _ : io_state)
        {
            site->Log(LOG_INFO, "Orvex::Bench", "Logging", "Run", "fetched row %d of %s", row, "the result set");
            ++row;
            // The logger's level and the trace mode are read again on every call.
            benchmark::ClobberMemory();
        }
        ReportCounts(io_state, logger, g_argumentsEvaluated);
    }
    BENCHMARK(BM_DisabledLoggerLog);

    // A trace site with the trace off.
    void BM_DisabledTraceSite(benchmark::State& io_state)
    {
        const long long before = g_argumentsEvaluated;
        int row = 0;
        for (auto _ : io_state)
        {
            ORVEX_TRACE(3, "fetched %s (%d bytes)", DescribeRow(row).c_str(), row);
            ++row;
            // The logger's level and the trace mode are read again on every call.
            benchmark::ClobberMemory();
        }
        io_state.counters["args_evaluated"] = static_cast<double>(g_argumentsEvaluated - before);
    }
    BENCHMARK(BM_DisabledTraceSite);

    // For scale: the same site enabled, formatting each message but writing it nowhere.
    void BM_EnabledInfoSiteFormatOnly(benchmark::State& io_state)
    {
        RunInfoSite(io_state, LOG_INFO);
    }
    BENCHMARK(BM_EnabledInfoSiteFormatOnly);

    // The same site enabled with a file logger: one line written and flushed per call.
    void BM_EnabledInfoLineToFile(benchmark::State& io_state)
    {
        ScratchDir dir;
        FileHandler handler(orvex_wstring(dir.Path() + "/drv.log"), FileHandler::DEFAULT_MAX_FILE_SIZE, 2);
        BenchLogger logger(LOG_INFO, &handler);
        ILogger* site = Opaque(logger);
        const long long before = g_argumentsEvaluated;
        int row = 0;
        for (auto _ : io_state)
        {
            INFO_LOG(site, "Orvex::Bench", "Logging", "Run", "fetched %s (%d bytes)", DescribeRow(row).c_str(), row);
            ++row;
            // The logger's level and the trace mode are read again on every call.
            benchmark::ClobberMemory();
        }
        ReportCounts(io_state, logger, before);
        io_state.SetItemsProcessed(io_state.iterations());
    }
    BENCHMARK(BM_EnabledInfoLineToFile);
}

BENCHMARK_MAIN();
