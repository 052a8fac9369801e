// File hot paths with logging off: small writes and reads on a binary file (the routine lines are
// only level tests then), and line reading of a text file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Support/BinaryFile.h"
#include "Support/TextFile.h"

using namespace Orvex::Support;

namespace {

std::string ScratchName(const char* in_name)
{
    const char* root = std::getenv("ORVEX_TEST_TMP");
    return std::string((root && *root) ? root : "/tmp") + "/" + in_name + "." + std::to_string(getpid());
}

void SmallWrites(benchmark::State& io_state)
{
    BinaryFile file(orvex_wstring(ScratchName("bench_swap")), OPENMODE_SWAP, nullptr, true, true);
    const std::string chunk(static_cast<std::size_t>(io_state.range(0)), 'w');
    std::int64_t position = 0;
    for (auto _ : io_state)
    {
        if (position > (64 << 20))
        {
            file.Seek(0, IFile::DIRECTION_FROM_START);
            position = 0;
        }
        position += file.Write(chunk.data(), static_cast<std::int64_t>(chunk.size()));
    }
    // The file holds what was written.
    std::string back(chunk.size(), '\0');
    file.Seek(0, IFile::DIRECTION_FROM_START);
    if ((static_cast<std::int64_t>(back.size()) != file.Read(&back[0], static_cast<std::int64_t>(back.size()))) ||
        (back != chunk))
    {
        io_state.SkipWithError("the file does not hold what was written");
    }
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations()) * io_state.range(0));
}

void SmallReads(benchmark::State& io_state)
{
    BinaryFile file(orvex_wstring(ScratchName("bench_read")), OPENMODE_SWAP, nullptr, true, true);
    const std::string content(1 << 20, 'r');
    file.Write(content.data(), static_cast<std::int64_t>(content.size()));
    std::string buffer(static_cast<std::size_t>(io_state.range(0)), '\0');
    file.Seek(0, IFile::DIRECTION_FROM_START);
    for (auto _ : io_state)
    {
        if (0 == file.Read(&buffer[0], static_cast<std::int64_t>(buffer.size())))
        {
            file.Seek(0, IFile::DIRECTION_FROM_START);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    if (buffer != content.substr(0, buffer.size()))
    {
        io_state.SkipWithError("the reads do not give the file's bytes");
    }
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations()) * io_state.range(0));
}

void ReadLines(benchmark::State& io_state)
{
    const std::string name = ScratchName("bench_lines");
    {
        TextFile writer(orvex_wstring(name), OPENMODE_WRITE_NEW, nullptr, true, true);
        const std::string line(static_cast<std::size_t>(io_state.range(0)), 'l');
        for (int i = 0; i < 10000; ++i)
        {
            writer.WriteLine(line);
        }
    }
    TextFile reader(orvex_wstring(name), OPENMODE_READONLY, nullptr, true, true);
    std::string line;
    for (auto _ : io_state)
    {
        if (!reader.ReadLine(line))
        {
            reader.Seek(0, IFile::DIRECTION_FROM_START);
        }
        benchmark::DoNotOptimize(line.data());
    }
    reader.Seek(0, IFile::DIRECTION_FROM_START);
    if (!reader.ReadLine(line) || (line != std::string(static_cast<std::size_t>(io_state.range(0)), 'l')))
    {
        io_state.SkipWithError("the line read is not the line written");
    }
    unlink(name.c_str());
}

}

BENCHMARK(SmallWrites)->Arg(16)->Arg(256);
BENCHMARK(SmallReads)->Arg(16)->Arg(256);
BENCHMARK(ReadLines)->Arg(80)->Arg(10000);

BENCHMARK_MAIN();
