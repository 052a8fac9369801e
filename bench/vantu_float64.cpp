// FLOAT64 cells into application text through the driver's own converter: the text of the
// service is parsed and formatted again for every cell.
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Source/Utils/CellValues/VDoubleToCConverter.h"
#include "Source/Utils/Factories/VSqlDataFactory.h"
#include "Source/Utils/VDoubleSqlData.h"

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Orvex::Support;
using namespace Orvex::Vantu;

namespace {

// The type tables the converters look up, for the time of one benchmark.
struct TypeSingletons
{
    TypeSingletons()
    {
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(new SqlCDataTypeUtilities());
        SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(new SqlCTypeMetadataFactory());
    }
    ~TypeSingletons()
    {
        SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
        SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
    }
};

// A FLOAT64 cell's holder from the driver's data factory, with the type tables it needs.
struct Float64Cell
{
    Float64Cell() :
        m_metadata(m_metadataFactory.CreateNewSqlTypeMetadata(SQL_DOUBLE, false)),
        m_data(m_dataFactory.CreateNewSqlData(*m_metadata))
    {
        m_data->SetNull(false);
    }

    VDoubleSqlData& Cell() { return dynamic_cast<VDoubleSqlData&>(*m_data); }

    const TypeSingletons m_singletons;
    SqlTypeMetadataFactory m_metadataFactory{ENC_UTF8, ENC_UTF16_LE};
    SqlCTypeMetadataFactory m_cFactory;
    VSqlDataFactory m_dataFactory{nullptr};
    AutoPtr<SqlTypeMetadata> m_metadata;
    AutoPtr<SqlData> m_data;
};

void Float64IntoText(benchmark::State& state, std::int16_t in_cType)
{
    Float64Cell fixture;
    {
        SqlCTypeMetadataFactory& cFactory = fixture.m_cFactory;
        VDoubleSqlData& cell = fixture.Cell();
        const char* const texts[] = {"3.141592653589793", "-1.5E-300", "12345678901234567", "0.1", "Infinity"};
        SqlCData target(cFactory, in_cType);
        std::vector<unsigned char> buffer(128);
        target.SetBuffer(buffer.data());
        target.GetMetadata()->SetOctetLength(static_cast<SQLLEN>(buffer.size()));
        target.GetMetadata()->SetEncoding(ENC_UTF16_LE);
        VDoubleToCConverter converter(nullptr);
        std::size_t i = 0;
        for (auto _ : state)
        {
            cell.SetCorvantaValue(texts[i++ % 5]);
            AutoPtr<ConversionResult> result = converter.Convert(cell, target);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::DoNotOptimize(result.Get());
        }
        // Every text converts without a problem: a failing conversion's time is not a cell's.
        for (const char* text : texts)
        {
            cell.SetCorvantaValue(text);
            if (!converter.Convert(cell, target).IsNull())
            {
                state.SkipWithError("a value does not convert");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
}

void BM_Float64IntoChar(benchmark::State& state)
{
    Float64IntoText(state, SQL_C_CHAR);
}

void BM_Float64IntoWChar(benchmark::State& state)
{
    Float64IntoText(state, SQL_C_WCHAR);
}

// Whole numbers as a page worker stores them (text and value), into SQL_C_CHAR: as the service
// sends them (the text is the value's own and is copied), or with a leading zero (the same values,
// which the converter formats).
void BM_Float64WholeNumbersIntoChar(benchmark::State& state)
{
    Float64Cell fixture;
    {
        SqlCTypeMetadataFactory& cFactory = fixture.m_cFactory;
        VDoubleSqlData& cell = fixture.Cell();
        const bool padded = (0 != state.range(0));
        std::vector<std::string> texts;
        std::vector<double> values;
        std::uint64_t h = 1;
        for (int i = 0; i < 1024; ++i)
        {
            h = h * 6364136223846793005ull + 1442695040888963407ull;
            const std::uint64_t n = (h >> 11) >> ((h >> 3) % 40);
            texts.push_back((padded ? "0" : "") + std::to_string(n) + ".0");
            values.push_back(static_cast<double>(n));
        }
        SqlCData target(cFactory, SQL_C_CHAR);
        std::vector<unsigned char> buffer(128);
        target.SetBuffer(buffer.data());
        target.GetMetadata()->SetOctetLength(static_cast<SQLLEN>(buffer.size()));
        VDoubleToCConverter converter(nullptr);
        std::size_t i = 0;
        for (auto _ : state)
        {
            const std::size_t at = i++ & 1023;
            cell.GetValue() = values[at];
            cell.SetServiceText(texts[at], values[at]);
            AutoPtr<ConversionResult> result = converter.Convert(cell, target);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::DoNotOptimize(result.Get());
        }
        state.SetItemsProcessed(state.iterations());
    }
}

} // namespace

BENCHMARK(BM_Float64IntoChar);
BENCHMARK(BM_Float64IntoWChar);
BENCHMARK(BM_Float64WholeNumbersIntoChar)->ArgName("leading_zero")->Arg(0)->Arg(1);
BENCHMARK_MAIN();
