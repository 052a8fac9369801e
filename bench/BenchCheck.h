// The check a benchmark makes once, after its timed loop: a benchmark whose work went wrong ends
// with an error (the smoke run fails on it), as its time would not be that work's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

// in_right(i) for every i below in_count; the first false one ends the benchmark with an error.
template <typename Right>
void CheckEvery(benchmark::State& io_state, std::size_t in_count, Right in_right,
                const char* in_error = "a result is wrong")
{
    for (std::size_t i = 0; i < in_count; ++i)
    {
        if (!in_right(i))
        {
            io_state.SkipWithError(in_error);
            return;
        }
    }
}
