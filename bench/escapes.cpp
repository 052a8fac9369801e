// Escape rewriting of statements of growing size with both replacers: the work grows with the
// text length (Complexity reports the fit).
#include "DataEngine/VLegacyReplacer.h"
#include "DataEngine/VStandardReplacer.h"
#include "Support/ODBCEscaper.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

using namespace Orvex;

namespace {

// in_rows rows of an INSERT with parameter markers, escapes, strings and comments.
Support::orvex_wstring Statement(int in_rows)
{
    std::string sql = "INSERT INTO t (a, b, c, d) VALUES ";
    for (int i = 0; i < in_rows; ++i)
    {
        sql += i ? ", " : "";
        sql += "(?, {fn UCASE('row {x} " + std::to_string(i) + "')}, {d '2024-01-31'}, /* c, ? */ {fn LEFT(?, 2)})";
    }
    Support::orvex_wstring text;
    text.SetFromUTF8(sql);
    return text;
}

template <class Replacer>
void Rewrite(benchmark::State& io_state, Replacer& io_replacer)
{
    const Support::orvex_wstring text = Statement(static_cast<int>(io_state.range(0)));
    Support::ODBCEscaper escaper;
    for (auto _ : io_state)
    {
        benchmark::DoNotOptimize(escaper.Apply(io_replacer, text));
    }
    io_state.SetComplexityN(text.GetLength());
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations()) * text.GetLengthInBytes());
}

void BM_EscapeStandard(benchmark::State& io_state)
{
    Vantu::VStandardReplacer replacer(false, true);
    Rewrite(io_state, replacer);
}

void BM_EscapeLegacy(benchmark::State& io_state)
{
    Vantu::VLegacyReplacer replacer;
    Rewrite(io_state, replacer);
}

void BM_EscaperConstruction(benchmark::State& io_state)
{
    for (auto _ : io_state)
    {
        Support::ODBCEscaper escaper;
        benchmark::DoNotOptimize(&escaper);
    }
}

} // namespace

BENCHMARK(BM_EscapeStandard)->RangeMultiplier(4)->Range(1, 4096)->Complexity(benchmark::oN);
BENCHMARK(BM_EscapeLegacy)->RangeMultiplier(4)->Range(1, 4096)->Complexity(benchmark::oN);
BENCHMARK(BM_EscaperConstruction);

BENCHMARK_MAIN();
