// The floor of a page parser's work, as a program of its own to run on one core (taskset): one
// RapidJSON SAX pass in situ over each page file, handling nothing. Only the passes are timed (the
// copy of a page into the parse buffer is not); prints the bytes, the thread CPU and wall seconds
// of the passes and the nanoseconds per row.
//   bench_sax_pages <rows in the pages> <page file>...
#include "BenchClock.h"

#include <rapidjson/reader.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: bench_sax_pages <rows in the pages> <page file>...\n");
        return 2;
    }
    const double rows = std::atof(argv[1]);
    std::vector<std::string> pages;
    for (int i = 2; i < argc; ++i)
    {
        std::ifstream file(argv[i], std::ios::binary);
        pages.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::vector<char> copy;
    double cpu = 0;
    double wall = 0;
    double bytes = 0;
    for (const std::string& page : pages)
    {
        copy.assign(page.begin(), page.end());
        copy.push_back('\0');
        const double cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const double wallStart = Seconds(CLOCK_MONOTONIC);
        rapidjson::InsituStringStream stream(copy.data());
        rapidjson::BaseReaderHandler<> handler;
        rapidjson::Reader reader;
        if (reader.Parse<rapidjson::kParseInsituFlag>(stream, handler).IsError())
        {
            std::fprintf(stderr, "a page does not parse\n");
            return 1;
        }
        cpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
        wall += Seconds(CLOCK_MONOTONIC) - wallStart;
        bytes += static_cast<double>(page.size());
    }
    std::printf("pages=%zu bytes=%.0f cpu_seconds=%.4f seconds=%.4f MB_per_s=%.1f ns_per_row=%.1f\n", pages.size(),
        bytes, cpu, wall, bytes / wall / 1e6, 1e9 * cpu / rows);
    return 0;
}
