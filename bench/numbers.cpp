// Number text: decimal text to double against strtod, integers to text against std::to_chars,
// integer parsing against std::from_chars, and double text against snprintf.
#include "BenchCheck.h"
#include "Support/NumberConverter.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using Orvex::Support::NumberConverter;

namespace {

// Times one number conversion per iteration over shared tables of 4096 inputs, setting each
// NumberConverter call beside a standard library call that does the same work. The tables are
// function-local statics built on first use from fixed seeds, and each benchmark fetches its table
// before its timed loop, so building it is not measured. Tables match by index: IntegerTexts()[i]
// is the text of Integers()[i], and Doubles()[i] is the value of DoubleTexts()[i]. The
// NumberConverter benchmarks hand their results to CheckEvery after the loop; the standard ones
// only set the pace.
const std::size_t COUNT = 4096;

// Values from [-1, 1) scaled by powers of ten from 1e-30 to 1e30, so the texts come in both plain
// and exponent notation.
const std::vector<std::string>& DoubleTexts()
{
    static const std::vector<std::string> texts = [] {
        std::mt19937_64 rng(1);
        std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
        std::uniform_int_distribution<int> exponent(-30, 30);
        std::vector<std::string> out;
        char text[40];
        for (std::size_t i = 0; i < COUNT; ++i)
        {
            // Seventeen significant digits identify a double, so strtod gives back exactly the
            // value printed. The longest such text, like -1.2345678901234567e-300, has 24
            // characters and a null, which fits the 40.
            snprintf(text, sizeof(text), "%.17g", mantissa(rng) * std::pow(10.0, exponent(rng)));
            out.push_back(text);
        }
        return out;
    }();
    return texts;
}

const std::vector<std::int64_t>& Integers()
{
    static const std::vector<std::int64_t> values = [] {
        std::mt19937_64 rng(2);
        std::vector<std::int64_t> out;
        for (std::size_t i = 0; i < COUNT; ++i)
        {
            // Shifting by 0 to 62 bits spreads the magnitudes, so short and long texts both occur;
            // unshifted values would nearly all have 18 or 19 digits. The sign survives: a shift
            // of 62 leaves a value from -2 to 1.
            out.push_back(static_cast<std::int64_t>(rng()) >> (rng() % 63));
        }
        return out;
    }();
    return values;
}

const std::vector<std::string>& IntegerTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (std::int64_t v : Integers())
        {
            // Keeps the order of Integers(), which the check of the parsing benchmark relies on.
            out.push_back(std::to_string(v));
        }
        return out;
    }();
    return texts;
}

const std::vector<double>& Doubles()
{
    static const std::vector<double> values = [] {
        std::vector<double> out;
        for (const std::string& t : DoubleTexts())
        {
            out.push_back(std::strtod(t.c_str(), nullptr));
        }
        return out;
    }();
    return values;
}

void TextToDouble_NumberConverter(benchmark::State& state)
{
    const auto& texts = DoubleTexts();
    std::size_t i = 0;
    for (auto _ : state)
    {
        const std::string& t = texts[i++ % COUNT];
        // The converter gets a pointer and a length, while strtod reads up to the terminating
        // null.
        benchmark::DoNotOptimize(NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            t.data(), static_cast<std::uint32_t>(t.size()), true, nullptr));
    }
    // Runs after the timed loop, so strtod's cost stays out of the figures. The comparison is
    // exact, with no tolerance: a result one unit off in the last place fails.
    CheckEvery(state, COUNT, [&](std::size_t i) {
        return NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
                   texts[i].data(), static_cast<std::uint32_t>(texts[i].size()), true, nullptr) ==
               std::strtod(texts[i].c_str(), nullptr);
    });
}
BENCHMARK(TextToDouble_NumberConverter);

void TextToDouble_strtod(benchmark::State& state)
{
    const auto& texts = DoubleTexts();
    std::size_t i = 0;
    for (auto _ : state)
    {
        const std::string& t = texts[i++ % COUNT];
        char* end = nullptr;
        benchmark::DoNotOptimize(std::strtod(t.c_str(), &end));
    }
}
BENCHMARK(TextToDouble_strtod);

void Int64ToText_NumberConverter(benchmark::State& state)
{
    const auto& values = Integers();
    // Room for the longest 64-bit text, -9223372036854775808, which is 20 characters, and a null.
    char buffer[21];
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(NumberConverter::ConvertInt64ToString(
            static_cast<long long>(values[i++ % COUNT]), sizeof(buffer), buffer));
        // Makes the compiler assume memory is read here, so the writes to the buffer cannot be
        // dropped as unused.
        benchmark::ClobberMemory();
    }
    CheckEvery(state, COUNT, [&](std::size_t i) {
        return std::to_string(values[i]) ==
               NumberConverter::ConvertInt64ToString(static_cast<long long>(values[i]), sizeof(buffer), buffer);
    });
}
BENCHMARK(Int64ToText_NumberConverter);

void Int64ToText_to_chars(benchmark::State& state)
{
    const auto& values = Integers();
    char buffer[21];
    std::size_t i = 0;
    for (auto _ : state)
    {
        // to_chars writes no null; the pointer it returns marks the end of the text.
        benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof(buffer), values[i++ % COUNT]).ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Int64ToText_to_chars);

void Int32ToText_NumberConverter(benchmark::State& state)
{
    const auto& values = Integers();
    // Room for -2147483648, which is 11 characters, and a null.
    char buffer[12];
    std::size_t i = 0;
    for (auto _ : state)
    {
        // The cast keeps the low 32 bits, so 4294967301 becomes 5. The check below must cast the
        // same way to expect the same text.
        benchmark::DoNotOptimize(
            NumberConverter::ConvertInt32ToString(static_cast<int>(values[i++ % COUNT]), sizeof(buffer), buffer));
        benchmark::ClobberMemory();
    }
    CheckEvery(state, COUNT, [&](std::size_t i) {
        return std::to_string(static_cast<int>(values[i])) ==
               NumberConverter::ConvertInt32ToString(static_cast<int>(values[i]), sizeof(buffer), buffer);
    });
}
BENCHMARK(Int32ToText_NumberConverter);

void Int32ToText_to_chars(benchmark::State& state)
{
    const auto& values = Integers();
    char buffer[12];
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            std::to_chars(buffer, buffer + sizeof(buffer), static_cast<int>(values[i++ % COUNT])).ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Int32ToText_to_chars);

void TextToInt64_NumberConverter(benchmark::State& state)
{
    const auto& texts = IntegerTexts();
    std::size_t i = 0;
    for (auto _ : state)
    {
        const std::string& t = texts[i++ % COUNT];
        benchmark::DoNotOptimize(
            NumberConverter::ConvertStringToInt64(t.data(), static_cast<std::uint32_t>(t.size()), true));
    }
    CheckEvery(state, COUNT, [&](std::size_t i) {
        // The expected number comes from the table the texts were made from, so no second parser
        // is involved.
        return Integers()[i] ==
               NumberConverter::ConvertStringToInt64(texts[i].data(), static_cast<std::uint32_t>(texts[i].size()), true);
    });
}
BENCHMARK(TextToInt64_NumberConverter);

void TextToInt64_from_chars(benchmark::State& state)
{
    const auto& texts = IntegerTexts();
    std::size_t i = 0;
    for (auto _ : state)
    {
        const std::string& t = texts[i++ % COUNT];
        long long value = 0;
        // On a failed parse from_chars leaves value as it was, hence the zero set beforehand.
        std::from_chars(t.data(), t.data() + t.size(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(TextToInt64_from_chars);

void DoubleToText_NumberConverter(benchmark::State& state)
{
    const auto& values = Doubles();
    // Room for the 24 characters that a double of 17 significant digits can take, and a null.
    char buffer[25];
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(NumberConverter::ConvertDouble64ToCharArray(values[i++ % COUNT], buffer));
        benchmark::ClobberMemory();
    }
    // The text reads back as the value.
    CheckEvery(state, COUNT, [&](std::size_t i) {
        // The timed loop left only its last text in the buffer, so each value is written again
        // here. Reading it back, rather than comparing with snprintf's text, accepts any spelling
        // that gives the same double.
        NumberConverter::ConvertDouble64ToCharArray(values[i], buffer);
        return std::strtod(buffer, nullptr) == values[i];
    });
}
BENCHMARK(DoubleToText_NumberConverter);

void DoubleToText_snprintf(benchmark::State& state)
{
    const auto& values = Doubles();
    char buffer[25];
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(snprintf(buffer, sizeof(buffer), "%.17g", values[i++ % COUNT]));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DoubleToText_snprintf);

} // namespace

BENCHMARK_MAIN();
