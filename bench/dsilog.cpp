// Data-store logger costs: a call below the level, and lines written (and flushed) to a log file
// by one or several threads, and to the standard-error fallback.
//
// Run with TR4CE unset and stderr redirected (2>/dev/null) for the fallback case.

#include "DSI/DSIFileLogger.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

class ScratchDir
{
public:
    ScratchDir()
    {
        const char* root = std::getenv("ORVEX_TEST_TMP");
        std::string pattern = std::string((root && *root) ? root : "/tmp") + "/bench-dsilog-XXXXXX";
        mkdir(pattern.substr(0, pattern.rfind('/')).c_str(), 0700);
        m_path = mkdtemp(&pattern[0]) ? pattern : std::string("/tmp");
    }
    ~ScratchDir() { nftw(m_path.c_str(), &Remove, 16, FTW_DEPTH | FTW_PHYS); }
    std::string File(const char* in_name) const { return m_path + "/" + in_name; }

private:
    static int Remove(const char* in_path, const struct stat*, int, struct FTW*) { return remove(in_path); }
    std::string m_path;
};

ScratchDir& Scratch()
{
    static ScratchDir s_dir;
    return s_dir;
}

void BM_BelowLevel(benchmark::State& io_state)
{
    DSIFileLogger logger(orvex_wstring(Scratch().File("off.log")), LOG_WARNING, "");
    int i = 0;
    for (auto _ : io_state)
    {
        logger.LogDebug("Orvex::ODBC", "Statement", "SQLFetch", "row %d", ++i);
    }
}
BENCHMARK(BM_BelowLevel);

DSIFileLogger& SharedLogger()
{
    // 0: never rotates, so the numbers show the line itself.
    static DSIFileLogger s_logger(orvex_wstring(Scratch().File("trace.log")), LOG_TRACE, "", 0, 2);
    return s_logger;
}

void BM_TraceLineToFile(benchmark::State& io_state)
{
    DSIFileLogger& logger = SharedLogger();
    int i = 0;
    for (auto _ : io_state)
    {
        logger.LogTrace("Orvex::ODBC", "Statement", "SQLFetch", "fetched row %d of %s", ++i, "table");
    }
    io_state.SetItemsProcessed(io_state.iterations());
}
BENCHMARK(BM_TraceLineToFile)->Threads(1)->Threads(8)->UseRealTime();

void BM_TraceLineToStdErr(benchmark::State& io_state)
{
    DSIFileLogger logger(orvex_wstring("/proc/none/x.log"), LOG_TRACE, "");
    int i = 0;
    for (auto _ : io_state)
    {
        logger.LogTrace("Orvex::ODBC", "Statement", "SQLFetch", "fetched row %d", ++i);
    }
    io_state.SetItemsProcessed(io_state.iterations());
}
BENCHMARK(BM_TraceLineToStdErr);

} // namespace

BENCHMARK_MAIN();
