// Raising, catching and copying exceptions, and resolving their message.
#include "Support/InvalidArgumentException.h"

#include "../tests/common/TestMessageSource.h"

#include <benchmark/benchmark.h>

using namespace Orvex::Support;

// Times an exception from throw to message text: one benchmark raises, catches and copies it, and
// two ask for its text, from a new copy each time or repeatedly from one object.
static void BM_RaiseAndCatchWithTwoParameters(benchmark::State& state)
{
    const std::vector<orvex_wstring> parameters{orvex_wstring("a"), orvex_wstring("b")};
    for (auto _ : state)
    {
        try
        {
            ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG), parameters));
        }
        catch (const ErrorException& e)
        {
            // Copying through the base reference keeps only the ErrorException part; this copy is
            // timed along with the throw and catch.
            ErrorException copy(e);
            benchmark::DoNotOptimize(copy.GetStateKey());
        }
    }
}
BENCHMARK(BM_RaiseAndCatchWithTwoParameters);

static void BM_FirstMessageResolution(benchmark::State& state)
{
    OrvexTest::TestMessageSource source;
    const InvalidArgumentException raised(
        SupportError(OV_ERR_INVALID_ARG), {orvex_wstring("a"), orvex_wstring("b")});
    for (auto _ : state)
    {
        // The source object is never asked for its text, so each copy starts unresolved; the
        // figure includes the copying.
        ErrorException e(raised);
        benchmark::DoNotOptimize(e.GetMessageText(source, "en-US"));
    }
}
BENCHMARK(BM_FirstMessageResolution);

static void BM_CachedMessage(benchmark::State& state)
{
    OrvexTest::TestMessageSource source;
    InvalidArgumentException e(SupportError(OV_ERR_INVALID_ARG), {orvex_wstring("a"), orvex_wstring("b")});
    // This untimed call makes the first request, so the loop measures only repeats.
    e.GetMessageText(source, "en-US");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(e.GetMessageText(source, "en-US"));
    }
}
BENCHMARK(BM_CachedMessage);

BENCHMARK_MAIN();
