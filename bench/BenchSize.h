// The sizes the benchmarks work at: their full sizes by hand, and a small one each when
// ORVEX_BENCH_SMOKE is set (other than 0), as scripts/bench-smoke.sh runs every program once, so
// that none rots: the same bodies and checks, over little data.
#pragma once

#include <cstdlib>
#include <cstring>

inline bool BenchSmokeRun()
{
    static const bool s_smoke = [] {
        const char* value = std::getenv("ORVEX_BENCH_SMOKE");
        return (nullptr != value) && ('\0' != *value) && (0 != std::strcmp(value, "0"));
    }();
    return s_smoke;
}

// in_full, or in_smoke in a smoke run.
template <typename T>
T BenchSize(T in_full, T in_smoke)
{
    return BenchSmokeRun() ? in_smoke : in_full;
}
