// Wide-string conversions through the conversion library (the route before the platform
// object exists) and shared-pointer copies.
#include <benchmark/benchmark.h>

#include <string>

#include "Support/SharedPtr.h"
#include "Support/orvex_wstring.h"

using namespace Orvex::Support;

namespace {

std::string Repeated(const char* in_piece, std::size_t in_bytes)
{
    std::string text;
    while (text.size() < in_bytes)
    {
        text += in_piece;
    }
    return text;
}

void FromUtf8(benchmark::State& io_state, const char* in_piece)
{
    const std::string text = Repeated(in_piece, static_cast<std::size_t>(io_state.range(0)));
    for (auto _ : io_state)
    {
        orvex_wstring converted(text.data(), static_cast<int>(text.size()), ENC_UTF8);
        benchmark::DoNotOptimize(converted.GetConstBuffer());
    }
    // The conversion is right when the text comes back from it whole.
    if (orvex_wstring(text.data(), static_cast<int>(text.size()), ENC_UTF8).GetAsAnsiString(ENC_UTF8) != text)
    {
        io_state.SkipWithError("the text does not come back");
    }
    io_state.SetBytesProcessed(static_cast<int64_t>(io_state.iterations()) * static_cast<int64_t>(text.size()));
}

void ToUtf8(benchmark::State& io_state, const char* in_piece)
{
    const std::string text = Repeated(in_piece, static_cast<std::size_t>(io_state.range(0)));
    const orvex_wstring wide(text.data(), static_cast<int>(text.size()), ENC_UTF8);
    for (auto _ : io_state)
    {
        std::string narrow = wide.GetAsAnsiString(ENC_UTF8);
        benchmark::DoNotOptimize(narrow.data());
    }
    if (wide.GetAsAnsiString(ENC_UTF8) != text)
    {
        io_state.SkipWithError("the text does not come back");
    }
    io_state.SetBytesProcessed(static_cast<int64_t>(io_state.iterations()) * static_cast<int64_t>(text.size()));
}

void SharedPtrCopy(benchmark::State& io_state)
{
    struct Object : ThreadSafeSharedObject {};
    SharedPtr<Object> shared(new Object());
    for (auto _ : io_state)
    {
        SharedPtr<Object> copy(shared);
        benchmark::DoNotOptimize(copy.Get());
    }
}

}

BENCHMARK_CAPTURE(FromUtf8, ascii, "abcdefgh")->Arg(64)->Arg(65536);
BENCHMARK_CAPTURE(FromUtf8, cjk, "\xE6\xBC\xA2\xE5\xAD\x97")->Arg(64)->Arg(65536);
BENCHMARK_CAPTURE(ToUtf8, ascii, "abcdefgh")->Arg(64)->Arg(65536);
BENCHMARK_CAPTURE(ToUtf8, cjk, "\xE6\xBC\xA2\xE5\xAD\x97")->Arg(64)->Arg(65536);
BENCHMARK(SharedPtrCopy);

BENCHMARK_MAIN();
