// Number-to-text writers against snprintf and std::to_chars.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BenchCheck.h"
#include "orvextools/modp.h"

namespace {

std::vector<int32_t> Ints() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> dist(INT32_MIN, INT32_MAX);
    std::vector<int32_t> v(1024);
    for (int32_t& x : v)
        x = dist(rng);
    return v;
}

std::vector<double> Doubles() {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    std::vector<double> v(1024);
    for (double& x : v)
        x = dist(rng);
    return v;
}

void BM_Itoa10_Modp(benchmark::State& state) {
    std::vector<int32_t> v = Ints();
    char buf[12];
    size_t i = 0;
    for (auto _ : state) {
        modp_itoa10(v[i++ & 1023], buf);
        benchmark::DoNotOptimize(buf);
    }
    CheckEvery(state, v.size(), [&](size_t j) {
        modp_itoa10(v[j], buf);
        return std::to_string(v[j]) == buf;
    });
}
BENCHMARK(BM_Itoa10_Modp);

void BM_Itoa10_Snprintf(benchmark::State& state) {
    std::vector<int32_t> v = Ints();
    char buf[12];
    size_t i = 0;
    for (auto _ : state) {
        snprintf(buf, sizeof buf, "%d", v[i++ & 1023]);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_Itoa10_Snprintf);

void BM_Itoa10_ToChars(benchmark::State& state) {
    std::vector<int32_t> v = Ints();
    char buf[12];
    size_t i = 0;
    for (auto _ : state) {
        *std::to_chars(buf, buf + sizeof buf - 1, v[i++ & 1023]).ptr = '\0';
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_Itoa10_ToChars);

void BM_Dtoa3_Modp(benchmark::State& state) {
    std::vector<double> v = Doubles();
    char buf[25];
    size_t i = 0;
    const uint16_t precision = static_cast<uint16_t>(state.range(0));
    for (auto _ : state) {
        modp_dtoa3(v[i++ & 1023], buf, precision);
        benchmark::DoNotOptimize(buf);
    }
    // The text reads back as the value to its significant digits.
    CheckEvery(state, v.size(), [&](size_t j) {
        return (modp_dtoa3(v[j], buf, precision) > 0) &&
               (std::fabs(std::strtod(buf, nullptr) - v[j]) <= std::fabs(v[j]) * std::pow(10.0, 1 - precision));
    });
}
BENCHMARK(BM_Dtoa3_Modp)->Arg(7)->Arg(15)->Arg(17);

void BM_Dtoa3_Snprintf(benchmark::State& state) {
    std::vector<double> v = Doubles();
    char buf[25];
    size_t i = 0;
    const int precision = static_cast<int>(state.range(0));
    for (auto _ : state) {
        snprintf(buf, sizeof buf, "%.*g", precision, v[i++ & 1023]);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_Dtoa3_Snprintf)->Arg(7)->Arg(15)->Arg(17);

void BM_Dtoa3_ToChars(benchmark::State& state) {
    std::vector<double> v = Doubles();
    char buf[25];
    size_t i = 0;
    const int precision = static_cast<int>(state.range(0));
    for (auto _ : state) {
        *std::to_chars(buf, buf + sizeof buf - 1, v[i++ & 1023], std::chars_format::general,
                       precision)
             .ptr = '\0';
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_Dtoa3_ToChars)->Arg(7)->Arg(15)->Arg(17);

}  // namespace

BENCHMARK_MAIN();
