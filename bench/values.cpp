// SQL value types: exact numeric and large integer parse, format and arithmetic beside GMP and
// Boost.Multiprecision, and timestamp parse and format beside strptime and strftime.
#include "BenchCheck.h"
#include "Support/TypedDataWrapper/LargeInteger.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include <benchmark/benchmark.h>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <gmp.h>

#include <ctime>
#include <random>
#include <string>
#include <vector>

using namespace Orvex::Support;

namespace {

// NUMERIC(38,9)-like and BIGNUMERIC(77,38)-like cell texts.
std::vector<std::string> NumericTexts(int in_integral, int in_fraction)
{
    // The fixed seed makes every call with the same arguments return the same 256 texts, so the
    // parse and format benchmarks of the three libraries work on identical values.
    std::mt19937_64 rng(42);
    std::vector<std::string> texts;
    for (int i = 0; i < 256; ++i)
    {
        std::string text = (rng() & 1) ? "-" : "";
        // The leading digit is 1 to 9, so a text has no leading zero and can be compared character
        // for character with a formatted value. It also keeps every value away from zero, which
        // the divide benchmarks need for their divisors.
        text += static_cast<char>('1' + rng() % 9);
        for (int d = 1; d < in_integral; ++d)
        {
            text += static_cast<char>('0' + rng() % 10);
        }
        text += '.';
        // Trailing zeros can occur here and are part of the text, so a formatter has to write all
        // in_fraction decimals to match it.
        for (int d = 0; d < in_fraction; ++d)
        {
            text += static_cast<char>('0' + rng() % 10);
        }
        texts.push_back(text);
    }
    return texts;
}

// Texts of in_digits digits without a sign and with a non-zero first digit: values that are safe
// as divisors and equal to their own canonical decimal form. The fixed seed gives each library the
// same operands.
std::vector<std::string> IntegerTexts(int in_digits)
{
    std::mt19937_64 rng(7);
    std::vector<std::string> texts;
    for (int i = 0; i < 256; ++i)
    {
        std::string text(1, static_cast<char>('1' + rng() % 9));
        for (int d = 1; d < in_digits; ++d)
        {
            text += static_cast<char>('0' + rng() % 10);
        }
        texts.push_back(text);
    }
    return texts;
}

// Times in_body once per iteration, handing it the indices 0 to in_count - 1 over and over; with
// in_count 255, the iteration numbered 255 starts again at index 0. in_count must not be zero, as
// it is the divisor of the modulo. The modulo and the increment are timed too, equally for each
// library measured through this function.
template <typename F>
void PerValue(benchmark::State& io_state, std::size_t in_count, F in_body)
{
    std::size_t i = 0;
    for (auto _ : io_state)
    {
        in_body(i % in_count);
        ++i;
    }
    io_state.SetItemsProcessed(static_cast<std::int64_t>(io_state.iterations()));
}

// --- exact numeric text ---------------------------------------------------------------------

void BM_ExactParse(benchmark::State& io_state)
{
    const auto texts = NumericTexts(static_cast<int>(io_state.range(0)), static_cast<int>(io_state.range(1)));
    PerValue(io_state, texts.size(), [&](std::size_t i) {
        TDWExactNumericType value(texts[i].data(), static_cast<std::uint32_t>(texts[i].size()), true);
        benchmark::DoNotOptimize(value);
    });
    // Runs after the timed loop has ended, so the formatting done here is not in the measured
    // time. A value passes when parsing and writing it gives back the exact input text, sign and
    // trailing zeros included.
    CheckEvery(io_state, texts.size(), [&](std::size_t i) {
        return TDWExactNumericType(texts[i].data(), static_cast<std::uint32_t>(texts[i].size()), true).ToString(true) ==
               texts[i];
    });
}

void BM_DecFloatParse(benchmark::State& io_state)
{
    const auto texts = NumericTexts(static_cast<int>(io_state.range(0)), static_cast<int>(io_state.range(1)));
    PerValue(io_state, texts.size(), [&](std::size_t i) {
        // The type carries at least 100 decimal digits, so the longest input, 39 + 38 = 77 digits,
        // is held without loss.
        boost::multiprecision::cpp_dec_float_100 value(texts[i]);
        benchmark::DoNotOptimize(value);
    });
}

void BM_GmpParse(benchmark::State& io_state)
{
    const auto texts = NumericTexts(static_cast<int>(io_state.range(0)), static_cast<int>(io_state.range(1)));
    // The digits without the point, as an integer with a known scale.
    std::vector<std::string> digits;
    // Each text is taken by value because the point is erased from the copy: "-12.345" becomes
    // "-12345", with the scale of 3 left implicit. NumericTexts puts a point in every text;
    // without one, find would return npos and erase would throw.
    for (std::string text : texts)
    {
        text.erase(text.find('.'), 1);
        digits.push_back(text);
    }
    // One integer serves all iterations, so GMP can reuse its storage once it has grown to fit,
    // where the other two parse benchmarks construct a new value each time.
    mpz_t value;
    mpz_init(value);
    PerValue(io_state, digits.size(), [&](std::size_t i) {
        mpz_set_str(value, digits[i].c_str(), 10);
        benchmark::DoNotOptimize(value);
    });
    mpz_clear(value);
}

void BM_ExactFormat(benchmark::State& io_state)
{
    const auto texts = NumericTexts(static_cast<int>(io_state.range(0)), static_cast<int>(io_state.range(1)));
    // The values are parsed before the timed loop, so that only formatting is measured.
    std::vector<TDWExactNumericType> values;
    for (const auto& text : texts)
    {
        values.emplace_back(text, true);
    }
    // The longest text has a sign, 39 digits, a point and 38 digits, 79 characters in all.
    char buffer[200];
    PerValue(io_state, values.size(), [&](std::size_t i) {
        benchmark::DoNotOptimize(values[i].ToCharArray(orvex_thirdparty_tcb::span<char>(buffer, sizeof(buffer)), true));
    });
    CheckEvery(io_state, values.size(), [&](std::size_t i) {
        // The returned length marks the end of the text, so the comparison does not depend on a
        // terminator in the shared buffer.
        const std::uint32_t length = values[i].ToCharArray(orvex_thirdparty_tcb::span<char>(buffer, sizeof(buffer)), true);
        return std::string(buffer, length) == texts[i];
    });
}

void BM_DecFloatFormat(benchmark::State& io_state)
{
    const auto texts = NumericTexts(static_cast<int>(io_state.range(0)), static_cast<int>(io_state.range(1)));
    std::vector<boost::multiprecision::cpp_dec_float_100> values(texts.begin(), texts.end());
    const auto fraction = static_cast<std::streamsize>(io_state.range(1));
    PerValue(io_state, values.size(), [&](std::size_t i) {
        // With the fixed flag the first argument counts the digits after the point, so the output
        // has as many decimals as the input text. The result is a new std::string, whose creation
        // is part of the measured time.
        benchmark::DoNotOptimize(values[i].str(fraction, std::ios_base::fixed));
    });
}

void BM_GmpFormat(benchmark::State& io_state)
{
    const auto texts = NumericTexts(static_cast<int>(io_state.range(0)), static_cast<int>(io_state.range(1)));
    std::vector<std::string> digits;
    for (std::string text : texts)
    {
        text.erase(text.find('.'), 1);
        digits.push_back(text);
    }
    // mpz_t is an array type and cannot be a vector element, so the vector holds the underlying
    // struct. The vector does not manage the GMP storage behind it: each element is initialised by
    // hand and must be cleared by hand.
    std::vector<__mpz_struct> values(digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        mpz_init_set_str(&values[i], digits[i].c_str(), 10);
    }
    char buffer[200];
    // mpz_get_str needs room for the digits, a sign and a terminator, here at most 77 + 2 = 79
    // bytes. It writes the unscaled integer and places no decimal point.
    PerValue(io_state, values.size(), [&](std::size_t i) { benchmark::DoNotOptimize(mpz_get_str(buffer, 10, &values[i])); });
    for (auto& value : values)
    {
        mpz_clear(&value);
    }
}

// --- exact numeric arithmetic ---------------------------------------------------------------

void BM_ExactAddMultiply(benchmark::State& io_state)
{
    const auto texts = NumericTexts(20, 9);
    std::vector<TDWExactNumericType> values;
    for (const auto& text : texts)
    {
        values.emplace_back(text, true);
    }
    // The body reads element i + 1, hence the count of one less than the size: with 256 values the
    // last index is 254 and its partner 255.
    PerValue(io_state, values.size() - 1, [&](std::size_t i) {
        benchmark::DoNotOptimize((values[i] + values[i + 1]) * values[i + 1]);
    });
}

void BM_DecFloatAddMultiply(benchmark::State& io_state)
{
    const auto texts = NumericTexts(20, 9);
    std::vector<boost::multiprecision::cpp_dec_float_100> values(texts.begin(), texts.end());
    PerValue(io_state, values.size() - 1, [&](std::size_t i) {
        // Boost operators may return an unevaluated expression. Storing the result in a named
        // number makes the calculation happen inside the iteration.
        boost::multiprecision::cpp_dec_float_100 r = (values[i] + values[i + 1]) * values[i + 1];
        benchmark::DoNotOptimize(r);
    });
}

void BM_ExactDivide(benchmark::State& io_state)
{
    const auto texts = NumericTexts(20, 9);
    std::vector<TDWExactNumericType> values;
    for (const auto& text : texts)
    {
        values.emplace_back(text, true);
    }
    PerValue(io_state, values.size() - 1, [&](std::size_t i) { benchmark::DoNotOptimize(values[i] / values[i + 1]); });
}

void BM_DecFloatDivide(benchmark::State& io_state)
{
    const auto texts = NumericTexts(20, 9);
    std::vector<boost::multiprecision::cpp_dec_float_100> values(texts.begin(), texts.end());
    PerValue(io_state, values.size() - 1, [&](std::size_t i) {
        // A quotient need not have a finite decimal expansion, so it is rounded to the working
        // precision of the type.
        boost::multiprecision::cpp_dec_float_100 r = values[i] / values[i + 1];
        benchmark::DoNotOptimize(r);
    });
}

// --- large integer --------------------------------------------------------------------------

void BM_LargeIntegerMulDiv(benchmark::State& io_state)
{
    const auto texts = IntegerTexts(static_cast<int>(io_state.range(0)));
    std::vector<LargeInteger> values;
    for (const auto& text : texts)
    {
        values.emplace_back(text);
    }
    PerValue(io_state, values.size() - 1, [&](std::size_t i) {
        benchmark::DoNotOptimize((values[i] * values[i + 1]) / values[i + 1]);
    });
    // Multiplying and then dividing by the same non-zero value must return the first operand
    // exactly. This holds only if the intermediate product is kept whole, up to 120 digits for
    // 60-digit operands.
    CheckEvery(io_state, values.size() - 1, [&](std::size_t i) {
        return ((values[i] * values[i + 1]) / values[i + 1]).ToString() == texts[i];
    });
}

void BM_CppIntMulDiv(benchmark::State& io_state)
{
    const auto texts = IntegerTexts(static_cast<int>(io_state.range(0)));
    std::vector<boost::multiprecision::cpp_int> values(texts.begin(), texts.end());
    PerValue(io_state, values.size() - 1, [&](std::size_t i) {
        boost::multiprecision::cpp_int r = (values[i] * values[i + 1]) / values[i + 1];
        benchmark::DoNotOptimize(r);
    });
}

void BM_GmpMulDiv(benchmark::State& io_state)
{
    const auto texts = IntegerTexts(static_cast<int>(io_state.range(0)));
    std::vector<__mpz_struct> values(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        mpz_init_set_str(&values[i], texts[i].c_str(), 10);
    }
    mpz_t r;
    mpz_init(r);
    PerValue(io_state, values.size() - 1, [&](std::size_t i) {
        mpz_mul(r, &values[i], &values[i + 1]);
        // GMP allows the result to be an operand as well, so r is both product and quotient and no
        // second temporary is needed. The division leaves no remainder, so truncation changes
        // nothing.
        mpz_tdiv_q(r, r, &values[i + 1]);
        benchmark::DoNotOptimize(r);
    });
    mpz_clear(r);
    for (auto& value : values)
    {
        mpz_clear(&value);
    }
}

void BM_LargeIntegerText(benchmark::State& io_state)
{
    const auto texts = IntegerTexts(static_cast<int>(io_state.range(0)));
    char buffer[200];
    // Each iteration covers both directions, text to integer and back to text.
    PerValue(io_state, texts.size(), [&](std::size_t i) {
        const LargeInteger value(texts[i].data(), static_cast<std::int32_t>(texts[i].size()));
        benchmark::DoNotOptimize(value.ToString(buffer, 0));
    });
    CheckEvery(io_state, texts.size(), [&](std::size_t i) {
        return LargeInteger(texts[i].data(), static_cast<std::int32_t>(texts[i].size())).ToString() == texts[i];
    });
}

void BM_CppIntText(benchmark::State& io_state)
{
    const auto texts = IntegerTexts(static_cast<int>(io_state.range(0)));
    PerValue(io_state, texts.size(), [&](std::size_t i) {
        const boost::multiprecision::cpp_int value(texts[i]);
        benchmark::DoNotOptimize(value.str());
    });
}

void BM_GmpText(benchmark::State& io_state)
{
    const auto texts = IntegerTexts(static_cast<int>(io_state.range(0)));
    mpz_t value;
    mpz_init(value);
    char buffer[200];
    PerValue(io_state, texts.size(), [&](std::size_t i) {
        mpz_set_str(value, texts[i].c_str(), 10);
        benchmark::DoNotOptimize(mpz_get_str(buffer, 10, value));
    });
    mpz_clear(value);
}

// --- timestamps -----------------------------------------------------------------------------

const char* const s_timestamp = "2024-02-29 12:30:45";

void BM_TimestampParse(benchmark::State& io_state)
{
    for (auto _ : io_state)
    {
        // 19 is the length of s_timestamp, 10 for the date, 1 for the space and 8 for the time; it
        // has to change together with that text.
        TDWTimestamp value(s_timestamp, 19u, true);
        benchmark::DoNotOptimize(value);
    }
    CheckEvery(io_state, 1, [&](std::size_t) {
        // 2024 is a leap year, so 29 February is a valid date here.
        return TDWTimestamp(s_timestamp, 19u, true) == TDWTimestamp(2024, 2, 29, 12, 30, 45, 0);
    });
}

void BM_StrptimeParse(benchmark::State& io_state)
{
    for (auto _ : io_state)
    {
        // strptime is only sure to set the fields its format names, so the struct is cleared for
        // each parse; the clearing is timed as well.
        std::tm tm = {};
        benchmark::DoNotOptimize(strptime(s_timestamp, "%Y-%m-%d %H:%M:%S", &tm));
        benchmark::DoNotOptimize(tm);
    }
}

void BM_TimestampFormat(benchmark::State& io_state)
{
    const TDWTimestamp value(2024, 2, 29, 12, 30, 45, 0);
    char buffer[40];
    for (auto _ : io_state)
    {
        value.ToCharArray(buffer, 0, false);
        benchmark::DoNotOptimize(buffer);
    }
    // Reads what the last timed iteration left in the buffer, and relies on that text being
    // terminated.
    CheckEvery(io_state, 1, [&](std::size_t) { return std::string(buffer) == s_timestamp; });
}

void BM_StrftimeFormat(benchmark::State& io_state)
{
    std::tm tm = {};
    // Parsed once outside the loop, so only strftime is timed.
    strptime(s_timestamp, "%Y-%m-%d %H:%M:%S", &tm);
    char buffer[40];
    for (auto _ : io_state)
    {
        benchmark::DoNotOptimize(std::strftime(buffer, sizeof(buffer), "%Y-%m-%d %H:%M:%S", &tm));
    }
}

}

// The arguments are integral and fraction digits: 29 + 9 = 38 and 39 + 38 = 77 digits in total.
// The six parse and format registrations must keep the same pairs for their results to be
// comparable.
BENCHMARK(BM_ExactParse)->Args({ 29, 9 })->Args({ 39, 38 });
BENCHMARK(BM_DecFloatParse)->Args({ 29, 9 })->Args({ 39, 38 });
BENCHMARK(BM_GmpParse)->Args({ 29, 9 })->Args({ 39, 38 });
BENCHMARK(BM_ExactFormat)->Args({ 29, 9 })->Args({ 39, 38 });
BENCHMARK(BM_DecFloatFormat)->Args({ 29, 9 })->Args({ 39, 38 });
BENCHMARK(BM_GmpFormat)->Args({ 29, 9 })->Args({ 39, 38 });
BENCHMARK(BM_ExactAddMultiply);
BENCHMARK(BM_DecFloatAddMultiply);
BENCHMARK(BM_ExactDivide);
BENCHMARK(BM_DecFloatDivide);
// The argument is the number of digits per operand, so the products reach 76 and 120 digits.
BENCHMARK(BM_LargeIntegerMulDiv)->Arg(38)->Arg(60);
BENCHMARK(BM_CppIntMulDiv)->Arg(38)->Arg(60);
BENCHMARK(BM_GmpMulDiv)->Arg(38)->Arg(60);
BENCHMARK(BM_LargeIntegerText)->Arg(38)->Arg(77);
BENCHMARK(BM_CppIntText)->Arg(38)->Arg(77);
BENCHMARK(BM_GmpText)->Arg(38)->Arg(77);
BENCHMARK(BM_TimestampParse);
BENCHMARK(BM_StrptimeParse);
BENCHMARK(BM_TimestampFormat);
BENCHMARK(BM_StrftimeFormat);

BENCHMARK_MAIN();
