// SQL-to-SQL casts of one value through the converter of its cell in the factory's table: numbers
// among themselves, text into numbers and numbers into text, each beside the standard library's
// std::from_chars and std::to_chars (or a plain cast) on the same values. Times are per value.
#include "BenchCheck.h"
#include "Support/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/orvex_wstring.h"

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

using namespace Orvex::Support;

namespace {

// The timed loops index with i++ % VALUES and never look at a vector's size, so a value set with
// fewer entries would be read past its end.
const std::size_t VALUES = 1024;

// The process services the descriptions and the wide text need, made once.
void Initialize()
{
    // The initializer of a function-local static runs once, however many cells are built. Later
    // calls only test the static's guard.
    static const bool initialized = [] {
        orvex_wstring::InitializeAppCharEncoding();
        Platform::InitializePlatform(false, Platform::ODBC);
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        return true;
    }();
    (void)initialized;
}

// Integers of every magnitude, with their sign, that fit T.
template <typename T>
std::vector<T> Integers()
{
    // The fixed seed yields the same sequence on each call, so a converter benchmark and its
    // counterpart work on equal values. Integers<int> and Integers<long long> also start from the
    // same draws and differ in how many bits they keep.
    std::mt19937_64 random(7);
    std::vector<T> values;
    for (std::size_t i = 0; i < VALUES; ++i)
    {
        // The shift of 0 to 63 bits spreads the magnitudes: a draw shifted by 60 leaves 0 to 15,
        // while one shifted by 0 keeps all 64 bits. A shift by 64 would be undefined, hence the
        // remainder.
        const std::uint64_t bits = random() >> (random() % 64);
        // The cast keeps the low bits that T has room for, so an int comes out negative when bit
        // 31 of the shifted draw is set: 0xFFFFFFFF becomes -1.
        values.push_back(static_cast<T>(bits));
    }
    return values;
}

// Doubles with a fraction over twelve decades, both signs.
std::vector<double> Doubles()
{
    std::mt19937_64 random(11);
    // The sign comes from the mantissa, which is drawn from both sides of zero.
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::vector<double> values;
    for (std::size_t i = 0; i < VALUES; ++i)
    {
        // The exponent runs from -3 to 8, so no magnitude exceeds 10 * 10^8 = 10^9, which is below
        // the int limit of 2147483647. The remainder is cast to int before 3 is taken off, since 0
        // - 3 would wrap around in unsigned arithmetic.
        values.push_back(mantissa(random) * std::pow(10.0, static_cast<int>(random() % 12) - 3));
    }
    return values;
}

// Writes each value with std::to_chars and no format. For a double that is the shortest text that
// reads back as exactly the same double, which the equality check in TextToNumber relies on.
template <typename T>
std::vector<std::string> Texts(const std::vector<T>& in_values)
{
    std::vector<std::string> texts;
    for (const T value : in_values)
    {
        // 32 characters are enough for both kinds: a long long takes at most 20 with its sign, and
        // the shortest form of a double at most 24.
        char text[32];
        const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
        // std::to_chars writes no terminating zero, so the string is built from the range up to
        // end.ptr.
        texts.emplace_back(text, end.ptr);
    }
    return texts;
}

// A source holder and a target holder of two SQL types and the converter of their cell.
class Cell
{
public:
    Cell(std::int16_t in_source, bool in_sourceUnsigned, std::int16_t in_target, bool in_targetUnsigned)
        : m_metadataFactory(ENC_UTF8, ENC_UTF16_LE)
    {
        // The process services must be in place before the first Describe, so this call stays
        // ahead of the other steps in the body.
        Initialize();
        m_sourceMeta = Describe(in_source, in_sourceUnsigned);
        m_targetMeta = Describe(in_target, in_targetUnsigned);
        m_source = m_dataFactory.CreateNewSqlData(*m_sourceMeta);
        m_target = m_dataFactory.CreateNewSqlData(*m_targetMeta);
        // The table is indexed by the source's TDW type and then the target's. Its entry is called
        // with both descriptions and returns the converter that this cell keeps for its lifetime,
        // so the lookup is not part of the timed loops.
        m_converter = m_factory.GetSqlToSqlTable()[m_sourceMeta->GetTDWType()][m_targetMeta->GetTDWType()](
            *m_sourceMeta, *m_targetMeta, nullptr);
    }

    // Fixed-size values into the source.
    template <typename T>
    void Set(const T& in_value)
    {
        // Copies exactly sizeof(T) bytes without any conversion, so T must be the C type of the
        // source's SQL type: int for SQL_INTEGER, long long for SQL_BIGINT, double for SQL_DOUBLE.
        std::memcpy(m_source->GetBuffer(), &in_value, sizeof(T));
    }
    // Text into the source: its bytes, or one UTF-16LE code unit a character.
    void SetText(const std::string& in_text)
    {
        if (m_sourceMeta->IsWideCharacterType())
        {
            // The length counts bytes, not characters: the text -42 has length 6 here and is
            // stored as 2D 00 34 00 32 00.
            m_source->SetLength(static_cast<std::uint32_t>(2 * in_text.size()));
            unsigned char* out = m_source->GetBuffer();
            for (std::size_t i = 0; i < in_text.size(); ++i)
            {
                out[2 * i] = static_cast<unsigned char>(in_text[i]);
                // A zero high byte is right for the ASCII signs, digits, points and exponents that
                // Texts produces. Text in another encoding would need a real conversion.
                out[2 * i + 1] = 0;
            }
            return;
        }
        // The holder is reused for texts of varying size, so the length is set each time.
        // Otherwise a short text after a long one would keep the tail of the earlier one.
        m_source->SetLength(static_cast<std::uint32_t>(in_text.size()));
        std::memcpy(m_source->GetBuffer(), in_text.data(), in_text.size());
    }

    // A null conversion result means the converter had nothing to report, and the checks below
    // take that as success. Any other result makes this false, and the check of that value fails.
    bool Convert()
    {
        return m_converter->Convert(*m_source, *m_target).IsNull();
    }
    SqlData& Target() { return *m_target; }
    // The target's fixed-size value, or its text.
    template <typename T>
    T TargetValue() const
    {
        // The bytes are copied out instead of read through a cast pointer, which avoids alignment
        // and aliasing trouble. T must have the size of the target's type.
        T value;
        std::memcpy(&value, m_target->GetBuffer(), sizeof(T));
        return value;
    }
    std::string TargetText() const
    {
        // The text is delimited by the holder's length in bytes, so no terminating zero is
        // expected.
        return std::string(reinterpret_cast<const char*>(m_target->GetBuffer()), m_target->GetLength());
    }

private:
    AutoPtr<SqlTypeMetadata> Describe(std::int16_t in_type, bool in_isUnsigned)
    {
        AutoPtr<SqlTypeMetadata> meta = m_metadataFactory.CreateNewSqlTypeMetadata(in_type, in_isUnsigned);
        if (meta->IsAnyCharacterType())
        {
            // 64 characters exceed the longest text used here, and 260 bytes hold 64 characters
            // even at four bytes each (256). Fixed-size types keep the sizes the factory gave
            // them.
            meta->SetLength(64);
            meta->SetColumnSize(64);
            meta->SetOctetLength(260);
        }
        return meta;
    }

    // Members are destroyed in reverse order: the converter first, then the holders, then the
    // descriptions, and the factories last. Keep this order, because the converter and the holders
    // were created from the descriptions.
    SqlTypeMetadataFactory m_metadataFactory;
    SqlDataFactory m_dataFactory;
    SqlConverterFactory m_factory;
    AutoPtr<SqlTypeMetadata> m_sourceMeta;
    AutoPtr<SqlTypeMetadata> m_targetMeta;
    AutoPtr<SqlData> m_source;
    AutoPtr<SqlData> m_target;
    AutoPtr<ISqlToSqlConverter> m_converter;
};

// Numbers among themselves: one value a cell, cycled over the values.
template <typename T, typename S>
void NumberCast(benchmark::State& io_state, std::int16_t in_source, bool in_sourceUnsigned, std::int16_t in_target,
    bool in_targetUnsigned, const std::vector<S>& in_values)
{
    // S is deduced from the values and must match in_source. T cannot be deduced, so the caller
    // names it to match in_target.
    Cell cell(in_source, in_sourceUnsigned, in_target, in_targetUnsigned);
    std::size_t i = 0;
    for (auto _ : io_state)
    {
        // Copying the value in is part of the measured time, along with the conversion.
        cell.Set(in_values[i++ % VALUES]);
        benchmark::DoNotOptimize(cell.Convert());
    }
    // Every value converts, to itself in the target's type.
    CheckEvery(io_state, VALUES, [&](std::size_t j) {
        // This runs after the timed loop and so costs no measured time. The expected value comes
        // from the language's own cast, so a double to float conversion must give the very float
        // that static_cast gives.
        cell.Set(in_values[j]);
        return cell.Convert() && (static_cast<T>(in_values[j]) == cell.TargetValue<T>());
    });
    io_state.SetItemsProcessed(io_state.iterations());
}

void BM_SintegerToSbigint(benchmark::State& io_state)
{
    // Widening: each int has an exact long long, so no range test can fail.
    NumberCast<long long>(io_state, SQL_INTEGER, false, SQL_BIGINT, false, Integers<int>());
}
// Values that fit: the converted path, not the result's.
void BM_SbigintToSinteger(benchmark::State& io_state)
{
    const std::vector<int> narrow = Integers<int>();
    // Both benchmarks of this narrowing draw Integers<int> and widen it, so the values equal those
    // of BM_PlainCheckedCast.
    NumberCast<int>(io_state, SQL_BIGINT, false, SQL_INTEGER, false, std::vector<long long>(narrow.begin(), narrow.end()));
}
void BM_DoubleToSinteger(benchmark::State& io_state)
{
    std::vector<double> values;
    for (const double value : Doubles())
    {
        // The fraction is dropped beforehand, 1234.56 becoming 1234, so that the cast loses
        // nothing and Convert has no truncation to report. The range needs no care, as Doubles
        // stays within 10^9.
        values.push_back(std::trunc(value));
    }
    NumberCast<int>(io_state, SQL_DOUBLE, false, SQL_INTEGER, false, values);
}
void BM_DoubleToReal(benchmark::State& io_state)
{
    // Most of these doubles have no exact float, so the check compares with the rounded value of
    // the plain cast.
    NumberCast<float>(io_state, SQL_DOUBLE, false, SQL_REAL, false, Doubles());
}
// The same range-checked narrowing written out, for comparison.
void BM_PlainCheckedCast(benchmark::State& io_state)
{
    const std::vector<int> narrow = Integers<int>();
    const std::vector<long long> values(narrow.begin(), narrow.end());
    std::size_t i = 0;
    for (auto _ : io_state)
    {
        const long long value = values[i++ % VALUES];
        int out = 0;
        // Both limits are widened to long long for the comparison, so the test takes place before
        // any bits are dropped.
        const bool fits = (value >= std::numeric_limits<int>::min()) && (value <= std::numeric_limits<int>::max());
        if (fits)
        {
            out = static_cast<int>(value);
        }
        // Both the value and the outcome of the test are kept alive. With only one of them used,
        // the compiler could remove part of the work being compared.
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(fits);
    }
    io_state.SetItemsProcessed(io_state.iterations());
}

// Text into numbers.
template <typename T>
void TextToNumber(benchmark::State& io_state, std::int16_t in_source, std::int16_t in_target, bool in_targetUnsigned,
    const std::vector<std::string>& in_texts)
{
    // T must be the C type of in_target, since the check reads the target's buffer as a T.
    Cell cell(in_source, false, in_target, in_targetUnsigned);
    std::size_t i = 0;
    for (auto _ : io_state)
    {
        cell.SetText(in_texts[i++ % VALUES]);
        benchmark::DoNotOptimize(cell.Convert());
    }
    // Every text converts to the value std::from_chars reads.
    CheckEvery(io_state, VALUES, [&](std::size_t j) {
        // The expected value is read from the narrow text even when the source is wide. Equality
        // is exact for doubles too, so a converter that is off by the last bit fails the check.
        T expected{};
        std::from_chars(in_texts[j].data(), in_texts[j].data() + in_texts[j].size(), expected);
        cell.SetText(in_texts[j]);
        return cell.Convert() && (expected == cell.TargetValue<T>());
    });
    io_state.SetItemsProcessed(io_state.iterations());
}

// The counterpart of TextToNumber: it parses straight from the string, with no copy into a holder,
// whereas the converter's time includes SetText.
template <typename T>
void FromChars(benchmark::State& io_state, const std::vector<std::string>& in_texts)
{
    std::size_t i = 0;
    for (auto _ : io_state)
    {
        const std::string& text = in_texts[i++ % VALUES];
        T value{};
        // Both the returned end pointer with its error code and the parsed value are kept, so the
        // parse cannot be optimized away.
        benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
        benchmark::DoNotOptimize(value);
    }
    io_state.SetItemsProcessed(io_state.iterations());
}

void BM_CharToSinteger(benchmark::State& io_state)
{
    TextToNumber<int>(io_state, SQL_VARCHAR, SQL_INTEGER, false, Texts(Integers<int>()));
}
void BM_FromCharsInt(benchmark::State& io_state)
{
    FromChars<int>(io_state, Texts(Integers<int>()));
}
void BM_CharToSbigint(benchmark::State& io_state)
{
    // The same draws as for int, but with up to 64 bits kept, so the texts are longer on average.
    TextToNumber<long long>(io_state, SQL_VARCHAR, SQL_BIGINT, false, Texts(Integers<long long>()));
}
void BM_FromCharsLongLong(benchmark::State& io_state)
{
    FromChars<long long>(io_state, Texts(Integers<long long>()));
}
void BM_CharToDouble(benchmark::State& io_state)
{
    TextToNumber<double>(io_state, SQL_VARCHAR, SQL_DOUBLE, false, Texts(Doubles()));
}
void BM_FromCharsDouble(benchmark::State& io_state)
{
    FromChars<double>(io_state, Texts(Doubles()));
}
// Wide text: narrowed into a copy first.
void BM_WcharToSinteger(benchmark::State& io_state)
{
    TextToNumber<int>(io_state, SQL_WVARCHAR, SQL_INTEGER, false, Texts(Integers<int>()));
}

// Numbers into text.
template <typename S>
void NumberToText(benchmark::State& io_state, std::int16_t in_source, const std::vector<S>& in_values)
{
    // S must be the C type of in_source, because Set copies its raw bytes into the holder.
    Cell cell(in_source, false, SQL_VARCHAR, false);
    std::size_t i = 0;
    for (auto _ : io_state)
    {
        cell.Set(in_values[i++ % VALUES]);
        benchmark::DoNotOptimize(cell.Convert());
        benchmark::DoNotOptimize(cell.Target().GetBuffer());
    }
    // Every value converts to a text that reads back as the value: a double to its 15 digits.
    CheckEvery(io_state, VALUES, [&](std::size_t j) {
        cell.Set(in_values[j]);
        if (!cell.Convert())
        {
            return false;
        }
        const std::string text = cell.TargetText();
        S value{};
        const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be consumed. A trailing blank or any other leftover character fails
        // the check even when the number before it is right.
        if (read.ptr != text.data() + text.size())
        {
            return false;
        }
        if constexpr (std::is_floating_point<S>::value)
        {
            // Rounding to 15 significant digits changes a value by at most 5e-15 of its size, and
            // the bound allows twice that. For 123.456 it is about 1.2e-12. Below 0.1 the fixed
            // 1e-15 is the larger bound and applies instead.
            return std::fabs(value - in_values[j]) <= std::max(std::fabs(in_values[j]) * 1e-14, 1e-15);
        }
        // Integers must read back exactly.
        return value == in_values[j];
    });
    io_state.SetItemsProcessed(io_state.iterations());
}

// The format arguments are passed on to std::to_chars unchanged. Integers give none and get plain
// decimal digits; doubles give a format and a precision.
template <typename T, typename... Format>
void ToChars(benchmark::State& io_state, const std::vector<T>& in_values, Format... in_format)
{
    std::size_t i = 0;
    char text[32];
    for (auto _ : io_state)
    {
        benchmark::DoNotOptimize(std::to_chars(text, text + sizeof(text), in_values[i++ % VALUES], in_format...));
        // Keeps the writes into the buffer, which nothing else reads.
        benchmark::DoNotOptimize(text);
    }
    io_state.SetItemsProcessed(io_state.iterations());
}

void BM_SintegerToChar(benchmark::State& io_state)
{
    NumberToText(io_state, SQL_INTEGER, Integers<int>());
}
void BM_ToCharsInt(benchmark::State& io_state)
{
    ToChars(io_state, Integers<int>());
}
void BM_SbigintToChar(benchmark::State& io_state)
{
    NumberToText(io_state, SQL_BIGINT, Integers<long long>());
}
void BM_ToCharsLongLong(benchmark::State& io_state)
{
    ToChars(io_state, Integers<long long>());
}
void BM_DoubleToChar(benchmark::State& io_state)
{
    NumberToText(io_state, SQL_DOUBLE, Doubles());
}
// The same 15 significant digits.
void BM_ToCharsDouble(benchmark::State& io_state)
{
    ToChars(io_state, Doubles(), std::chars_format::general, 15);
}

// A converter factory fills its three tables, the 1168 SQL-to-SQL cells among them, whenever a
// connection is made.
void BM_FactoryConstruction(benchmark::State& io_state)
{
    for (auto _ : io_state)
    {
        SqlConverterFactory factory;
        // Passing the address out keeps the object and the filling of its tables from being
        // optimized away. Its destruction at the end of the body is timed as well.
        benchmark::DoNotOptimize(&factory);
    }
}

} // namespace

// By default benchmarks run and are reported in this order, so a converter that has a plain
// counterpart is followed directly by it.
BENCHMARK(BM_FactoryConstruction);
BENCHMARK(BM_SintegerToSbigint);
BENCHMARK(BM_SbigintToSinteger);
BENCHMARK(BM_PlainCheckedCast);
BENCHMARK(BM_DoubleToSinteger);
BENCHMARK(BM_DoubleToReal);
BENCHMARK(BM_CharToSinteger);
BENCHMARK(BM_FromCharsInt);
BENCHMARK(BM_CharToSbigint);
BENCHMARK(BM_FromCharsLongLong);
BENCHMARK(BM_CharToDouble);
BENCHMARK(BM_FromCharsDouble);
BENCHMARK(BM_WcharToSinteger);
BENCHMARK(BM_SintegerToChar);
BENCHMARK(BM_ToCharsInt);
BENCHMARK(BM_SbigintToChar);
BENCHMARK(BM_ToCharsLongLong);
BENCHMARK(BM_DoubleToChar);
BENCHMARK(BM_ToCharsDouble);

BENCHMARK_MAIN();
