// Costs of the typed-data layer on the paths of every result value: the C holder pool, making
// descriptions and holders, and growing an owned buffer.

#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"

#include <benchmark/benchmark.h>

using namespace Orvex::Support;

namespace
{
    // Made on first use, after static initialisation.
    struct Services
    {
        SqlCDataTypeUtilities m_cUtils;
        SqlCTypeMetadataFactory m_cFactory{&m_cUtils};
        SqlCDataPool m_pool{m_cFactory};
        SqlDataTypeUtilities m_sqlUtils;
        SqlTypeMetadataFactory m_sqlFactory{&m_sqlUtils, ENC_UTF8, ENC_UTF16_LE};
    };

    Services& Get()
    {
        static Services s_services;
        return s_services;
    }

    // One Get and Release of the same C type per iteration, from 1, 4 and 8 threads at once.
    void BM_PoolGetReleaseSameType(benchmark::State& io_state)
    {
        for (auto _ : io_state)
        {
            AutoPtr<SqlCData> holder = Get().m_pool.Get(-8);
            benchmark::DoNotOptimize(holder.Get());
            Get().m_pool.Release(std::move(holder));
        }
    }
    BENCHMARK(BM_PoolGetReleaseSameType)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

    // Alternating C types: every Get builds one new description.
    void BM_PoolGetReleaseOtherType(benchmark::State& io_state)
    {
        std::int16_t code = 1;
        for (auto _ : io_state)
        {
            code = (1 == code) ? 4 : 1;
            AutoPtr<SqlCData> holder = Get().m_pool.Get(code);
            benchmark::DoNotOptimize(holder.Get());
            Get().m_pool.Release(std::move(holder));
        }
    }
    BENCHMARK(BM_PoolGetReleaseOtherType)->Threads(1)->Threads(4)->UseRealTime();

    void BM_DescribeAndHoldInteger(benchmark::State& io_state)
    {
        SqlDataFactory factory;
        for (auto _ : io_state)
        {
            AutoPtr<SqlTypeMetadata> metadata = Get().m_sqlFactory.CreateNewSqlTypeMetadata(4);
            AutoPtr<SqlData> holder = factory.CreateNewSqlData(*metadata);
            benchmark::DoNotOptimize(holder->GetBuffer());
        }
    }
    BENCHMARK(BM_DescribeAndHoldInteger);

    // A value grown in steps of the given size up to 1 MiB; above 65,535 bytes every step
    // allocates exactly and copies what was written.
    void BM_OwnedBufferStepwiseGrowth(benchmark::State& io_state)
    {
        AutoPtr<SqlTypeMetadata> metadata = Get().m_sqlFactory.CreateNewSqlTypeMetadata(-3);
        const std::uint32_t step = static_cast<std::uint32_t>(io_state.range(0));
        for (auto _ : io_state)
        {
            SqlVarLengthOwnedType holder(*metadata);
            for (std::uint32_t length = step; length <= (1u << 20); length += step)
            {
                holder.SetLength(length);
            }
            benchmark::DoNotOptimize(holder.GetBuffer());
        }
    }
    BENCHMARK(BM_OwnedBufferStepwiseGrowth)->Arg(4096)->Arg(65536)->Arg(1 << 20);
}

BENCHMARK_MAIN();
