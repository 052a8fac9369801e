// Per-request costs of the driver support's HTTP vocabulary and the promise hand-over between
// threads: URI parsing and rendering, the header map of a response, and one value through a
// promise and its future.

#include "DriverSupport/Concurrency/DSFuture.h"
#include "DriverSupport/Concurrency/DSPromise.h"
#include "DriverSupport/HTTP/HTTPHeaders.h"
#include "DriverSupport/HTTP/Uri.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

namespace {

using namespace Orvex::DriverSupport;

void BM_UriParse(benchmark::State& state)
{
    const std::string text =
        "https://user:secret@corvanta.yondarapis.com:443/corvanta/v2/projects/p/queries/job_1?location=US&"
        "maxResults=100000&pageToken=abcdefghijklmnop#frag";
    for (auto _ : state)
    {
        Uri uri = Uri::ParseUri(text);
        benchmark::DoNotOptimize(uri);
    }
    const Uri uri = Uri::ParseUri(text);
    if ((uri.GetAuthority().GetHost() != "corvanta.yondarapis.com") || (443 != uri.GetAuthority().GetPort()) ||
        (uri.GetPath() != "/corvanta/v2/projects/p/queries/job_1"))
    {
        state.SkipWithError("the URI parses wrong");
    }
}
BENCHMARK(BM_UriParse);

void BM_UriRender(benchmark::State& state)
{
    const Uri uri = Uri::ParseUri("https://corvanta.yondarapis.com:443/corvanta/v2/projects/p/queries/job_1?a=1&b=2");
    for (auto _ : state)
    {
        std::string text = uri.ToString(false);
        benchmark::DoNotOptimize(text);
    }
    if (uri.ToString(false) != "https://corvanta.yondarapis.com:443/corvanta/v2/projects/p/queries/job_1?a=1&b=2")
    {
        state.SkipWithError("the URI renders wrong");
    }
}
BENCHMARK(BM_UriRender);

void BM_HeadersMap(benchmark::State& state)
{
    HTTPHeaders headers;
    const char* const lines[] = {"HTTP/1.1 200 OK", "Content-Type: application/json; charset=UTF-8",
        "Vary: Origin", "Vary: X-Origin", "Vary: Referer", "Date: Thu, 17 Dec 2026 08:00:00 GMT",
        "Server: ESF", "Cache-Control: private", "X-XSS-Protection: 0", "X-Frame-Options: SAMEORIGIN",
        "X-Content-Type-Options: nosniff", "Transfer-Encoding: chunked"};
    for (const char* line : lines)
    {
        headers.Add(line);
    }
    for (auto _ : state)
    {
        auto map = headers.GetHeadersMap();
        benchmark::DoNotOptimize(map);
    }
    // Nine names: the status line is no header, and the three Vary lines share one.
    if (headers.GetHeadersMap().size() != 9)
    {
        state.SkipWithError("the headers map is wrong");
    }
}
BENCHMARK(BM_HeadersMap);

// One value from a producer thread to the reader, per iteration.
void BM_PromiseHandOver(benchmark::State& state)
{
    Orvex::Support::ConditionVariable condition;
    for (auto _ : state)
    {
        DSPromise<std::string> promise(condition);
        DSFuture<std::string> future = promise.GetFuture();
        std::thread producer([&promise] { promise.Set("next-page-token"); });
        auto value = future.Get();
        producer.join();
        benchmark::DoNotOptimize(value);
        if (*value != "next-page-token")
        {
            state.SkipWithError("the value did not come through");
            break;
        }
    }
}
BENCHMARK(BM_PromiseHandOver)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
