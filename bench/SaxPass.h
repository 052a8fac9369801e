// One RapidJSON SAX pass in situ over a text, handling nothing: the floor of the driver's own work
// on a result page, for the benchmarks that set a page parse beside it.
#pragma once

#include <benchmark/benchmark.h>
#include <rapidjson/reader.h>

#include <string>
#include <vector>

// Parses a copy of in_text, made in io_copy with the timing paused; false when it does not parse.
inline bool SaxPass(benchmark::State& io_state, const std::string& in_text, std::vector<char>& io_copy)
{
    io_state.PauseTiming();
    io_copy.assign(in_text.begin(), in_text.end());
    io_copy.push_back('\0');
    io_state.ResumeTiming();
    rapidjson::InsituStringStream stream(io_copy.data());
    rapidjson::BaseReaderHandler<> handler;
    rapidjson::Reader reader;
    return !reader.Parse<rapidjson::kParseInsituFlag>(stream, handler).IsError();
}
