// Escape rewriting of statements of growing size with both replacers: the work grows with the
// text length (Complexity reports the fit). The runs of text between constructs are found by the
// scanner; beside it, the regular expression that found them before, over the same texts, which
// are of 1 MiB and 20 MiB (16 and 256 KiB in a smoke run), with escapes and without.
#include "BenchSize.h"
#include "EscapeSkipOracle.h"

#include "Source/DataEngine/VLegacyReplacer.h"
#include "Source/DataEngine/VStandardReplacer.h"
#include "Support/EscapeSkipScanner.h"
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

// The rewriting of a text with escapes leaves none of them but keeps the strings in them, and of
// a text without any leaves it as it is; otherwise the benchmark ends with an error.
void CheckRewrite(benchmark::State& io_state, const Support::orvex_wstring& in_text,
                  const Support::orvex_wstring& in_rewritten, bool in_escapes)
{
    const std::string rewritten = in_rewritten.GetAsUTF8();
    if (in_escapes ? (std::string::npos != rewritten.find("{fn ")) || (std::string::npos != rewritten.find("{d '")) ||
                         (std::string::npos == rewritten.find("'row {x} "))
                   : (rewritten != in_text.GetAsUTF8()))
    {
        io_state.SkipWithError("the rewritten text is wrong");
    }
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
    CheckRewrite(io_state, text, escaper.Apply(io_replacer, text), true);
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

// The sizes of the large texts.
const std::int64_t LARGE = BenchSize<std::int64_t>(1 << 20, 1 << 14);
const std::int64_t LARGER = BenchSize<std::int64_t>(20 << 20, 1 << 18);

// About in_bytes of statement text: rows of an INSERT with escapes, strings and a comment, or the
// terms of one long condition with strings, quoted identifiers and comments, and no construct
// and no character that ends a run outside them.
Support::orvex_wstring Text(std::int64_t in_bytes, bool in_escapes)
{
    const std::string row = in_escapes
        ? "(?, {fn UCASE('row {x} 42')}, {d '2024-01-31'}, /* c, ? */ {fn LEFT(?, 2)}), "
        : "OR t.\"Name\" = 'O''Brien, \\'x\\'' AND [a b] <> `c d` /* f, (g) */ -- h, i\n";
    std::string sql = "SELECT ";
    sql.reserve(static_cast<std::size_t>(in_bytes) + row.size());
    while (static_cast<std::int64_t>(sql.size()) < in_bytes)
    {
        sql += row;
    }
    Support::orvex_wstring text;
    text.SetFromUTF8(sql);
    return text;
}

// Every run of the text, one after the other, as the escaper asks for them.
template <class Skip>
void ScanRuns(benchmark::State& io_state, const Support::orvex_wstring& in_text, Skip&& in_skip)
{
    const int length = in_text.GetLength();
    for (auto _ : io_state)
    {
        int runs = 0;
        for (int position = 0; position < length; ++runs)
        {
            position = in_skip(position) + 1;
        }
        benchmark::DoNotOptimize(runs);
    }
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations()) * in_text.GetLengthInBytes() / 2);
}

void BM_SkipScanner(benchmark::State& io_state)
{
    const Support::orvex_wstring text = Text(io_state.range(0), 0 != io_state.range(1));
    Support::EscapeSkipScanner scanner;
    scanner.SetText(text.GetConstBuffer(), text.GetLength());
    ScanRuns(io_state, text, [&](int in_start) { return scanner.SkipEnd(in_start); });
}

void BM_SkipRegex(benchmark::State& io_state)
{
    const Support::orvex_wstring text = Text(io_state.range(0), 0 != io_state.range(1));
    Support::SafeRegex regex(EscapeSkipOracle::PATTERN, EscapeSkipOracle::FLAGS);
    regex.SetTimeLimit(0);
    regex.SetText(text);
    ScanRuns(io_state, text, [&](int in_start) { return EscapeSkipOracle::SkipEnd(regex, in_start, text.GetLength()); });
    // The scanner ends every run where the regular expression does.
    Support::EscapeSkipScanner scanner;
    scanner.SetText(text.GetConstBuffer(), text.GetLength());
    for (int position = 0; position < text.GetLength(); ++position)
    {
        const int end = scanner.SkipEnd(position);
        if (end != EscapeSkipOracle::SkipEnd(regex, position, text.GetLength()))
        {
            io_state.SkipWithError("the scanner and the regular expression end a run apart");
            break;
        }
        position = end;
    }
    regex.ClearText();
}

// The whole rewriting of a large statement, with the standard dialect's replacer.
void BM_EscapeLargeText(benchmark::State& io_state)
{
    const Support::orvex_wstring text = Text(io_state.range(0), 0 != io_state.range(1));
    Vantu::VStandardReplacer replacer(false, true);
    Support::ODBCEscaper escaper;
    for (auto _ : io_state)
    {
        benchmark::DoNotOptimize(escaper.Apply(replacer, text));
    }
    CheckRewrite(io_state, text, escaper.Apply(replacer, text), 0 != io_state.range(1));
    io_state.SetBytesProcessed(static_cast<std::int64_t>(io_state.iterations()) * text.GetLengthInBytes() / 2);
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
// Arguments: text bytes, escapes (1) or none (0). Bytes per second count the text's characters,
// which are its bytes: the texts are ASCII.
BENCHMARK(BM_SkipScanner)->ArgsProduct({{LARGE, LARGER}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkipRegex)->ArgsProduct({{LARGE}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EscapeLargeText)->ArgsProduct({{LARGE, LARGER}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
