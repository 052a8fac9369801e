// Number-to-text writers against snprintf and std::to_chars.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchCheck.h"
#include "BenchSize.h"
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

// The seeded mix of the page benchmark's rows.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The page benchmark's doubles, one a row of its 100k: its own (spread 0, below 5e9 in magnitude)
// or the stand-in's spread (1, decimal exponents of -33 to 30), as drawn or in order of magnitude.
std::vector<double> PageDoubles(bool in_service, bool in_sorted) {
    std::vector<double> v(BenchSize<size_t>(100000, 1000));
    for (uint64_t row = 0; row < v.size(); ++row) {
        const uint64_t h = Mix(row);
        const double unit = static_cast<double>(h >> 11) / 9007199254740992.0 - 0.5;
        v[row] = in_service ? unit * std::pow(10.0, static_cast<int>(h & 63) - 32) : unit * 1e10;
    }
    if (in_sorted)
        std::sort(v.begin(), v.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    return v;
}

// modp_dtoa17 over the page benchmark's doubles into 32-byte rooms, each value once a pass, in runs
// of 128 as the converter takes them: the formatter's share of a double cell into SQL_C_CHAR, of
// either spread. The sorted order shows what the order of the routes and exponents costs.
void BM_Dtoa17_PageDoubles(benchmark::State& state) {
    const std::vector<double> v = PageDoubles(state.range(0) != 0, state.range(1) != 0);
    std::vector<char> rooms(v.size() * 32);
    std::vector<char*> outs(v.size());
    std::vector<int> lengths(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        outs[i] = rooms.data() + 32 * i;
    const bool run = state.range(2) != 0;
    for (auto _ : state) {
        for (size_t i = 0; i < v.size(); i += 128) {
            const uint32_t count = static_cast<uint32_t>(std::min<size_t>(128, v.size() - i));
            if (run) {
                modp_dtoa17_run(v.data() + i, count, outs.data() + i, lengths.data() + i, 3);
            } else {
                for (uint32_t j = 0; j < count; ++j)
                    lengths[i + j] = modp_dtoa17(v[i + j], outs[i + j], 3);
            }
        }
        benchmark::DoNotOptimize(rooms.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size()));
    state.counters["ns_per_value"] = benchmark::Counter(static_cast<double>(state.iterations() * v.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    CheckEvery(state, v.size(), [&](size_t j) {
        return lengths[j] > 0 && std::strtod(outs[j], nullptr) == v[j];
    });
}
BENCHMARK(BM_Dtoa17_PageDoubles)
    ->ArgNames({"service", "sorted", "run"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 0})
    ->Args({1, 0, 1})
    ->Args({0, 0, 1});

// The text told from the page's own texts ("%.17g", the formatter's text for these values), as the
// converter tells a cell's text that is its own: the road of the page's own doubles, beside the
// formatter's above.
void BM_Dtoa17Told_PageTexts(benchmark::State& state) {
    const std::vector<double> drawn = PageDoubles(false, false);
    std::vector<double> v(drawn.size());
    std::vector<char> texts(drawn.size() * 32);
    std::vector<size_t> sizes(drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        sizes[i] = static_cast<size_t>(std::snprintf(texts.data() + 32 * i, 32, "%.17g", drawn[i]));
        v[i] = std::strtod(texts.data() + 32 * i, nullptr);
    }
    std::vector<char> rooms(v.size() * 32);
    std::vector<int> lengths(v.size());
    unsigned told = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < v.size(); ++i)
            lengths[i] = modp_dtoa17_told_counted(v[i], texts.data() + 32 * i, sizes[i], rooms.data() + 32 * i, 3, &told);
        benchmark::DoNotOptimize(rooms.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * v.size()));
    state.counters["ns_per_value"] = benchmark::Counter(static_cast<double>(state.iterations() * v.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["told"] = benchmark::Counter(static_cast<double>(told) / static_cast<double>(state.iterations() * v.size()));
    char own[32];
    CheckEvery(state, v.size(), [&](size_t j) {
        return modp_dtoa17(v[j], own, 3) == lengths[j] && std::strcmp(own, rooms.data() + 32 * j) == 0;
    });
}
BENCHMARK(BM_Dtoa17Told_PageTexts);

}  // namespace

BENCHMARK_MAIN();
