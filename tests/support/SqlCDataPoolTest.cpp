#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include "TypedDataTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using namespace Orvex::Support;

namespace
{
    class SqlCDataTest : public ::testing::Test
    {
    protected:
        SqlCDataTypeUtilities m_utils;
        SqlCTypeMetadataFactory m_factory{&m_utils};
    };
}

TEST_F(SqlCDataTest, NewHolderAndBufferAtOffset)
{
    SqlCData holder(m_factory, 4);
    ASSERT_NE(nullptr, holder.GetMetadata());
    EXPECT_TRUE(holder.OwnsMetadata());
    EXPECT_EQ(TDW_C_SLONG, holder.GetMetadata()->GetTDWType());
    EXPECT_EQ(nullptr, holder.GetBuffer());
    EXPECT_EQ(nullptr, holder.GetBufferAtOffset());
    EXPECT_EQ(0, holder.GetSourceLength());
    EXPECT_EQ(0u, holder.GetOffset());
    EXPECT_EQ(0, holder.GetProducedLength());
    EXPECT_FALSE(holder.IsNull());
    EXPECT_TRUE(holder.IsBufferValid());

    unsigned char buffer[64] = {};
    holder.SetBuffer(buffer);
    holder.SetOffset(24);
    EXPECT_EQ(buffer + 24, holder.GetBufferAtOffset());
    holder.DetachBuffer();
    EXPECT_EQ(nullptr, holder.GetBufferAtOffset());
    EXPECT_EQ(24u, holder.GetOffset());

    // Lengths carry the application's pointer-width values.
    EXPECT_EQ(sizeof(void*), sizeof(holder.GetSourceLength()));
    EXPECT_EQ(sizeof(void*), sizeof(holder.GetOffset()));
    EXPECT_EQ(sizeof(void*), sizeof(holder.GetMetadata()->GetOctetLength()));
}

TEST_F(SqlCDataTest, RetypingReusesOrReplacesOnlyItsOwnDescription)
{
    SqlCData holder(m_factory, 2);
    SqlCTypeMetadata* const first = holder.GetMetadata();
    first->SetPrecision(10);
    holder.SetSqlCType(2);
    EXPECT_EQ(first, holder.GetMetadata());
    EXPECT_EQ(38, first->GetPrecision());
    holder.SetSqlCType(-8);
    EXPECT_EQ(TDW_C_WCHAR, holder.GetMetadata()->GetTDWType());

    // A borrowed description is never changed: the holder takes one of its own.
    AutoPtr<SqlCTypeMetadata> record = m_factory.CreateNewSqlCTypeMetadata(2);
    record->SetPrecision(12);
    record->SetScale(4);
    {
        SqlCData borrowing(m_factory, *record);
        EXPECT_FALSE(borrowing.OwnsMetadata());
        EXPECT_EQ(record.Get(), borrowing.GetMetadata());
        borrowing.SetSqlCType(2);
        EXPECT_TRUE(borrowing.OwnsMetadata());
        EXPECT_NE(record.Get(), borrowing.GetMetadata());
        EXPECT_EQ(38, borrowing.GetMetadata()->GetPrecision());
    }
    EXPECT_EQ(12, record->GetPrecision());
    EXPECT_EQ(4, record->GetScale());
    {
        SqlCData borrowing(m_factory, *record);
    }
    EXPECT_EQ(2, record->GetCType());
}

TEST_F(SqlCDataTest, PoolIsLastInFirstOutAndResetsHolders)
{
    SqlCDataPool pool(m_factory);
    AutoPtr<SqlCData> a = pool.Get(1);
    AutoPtr<SqlCData> b = pool.Get(1);
    ASSERT_NE(a.Get(), b.Get());
    SqlCData* const first = a.Get();
    SqlCData* const second = b.Get();

    unsigned char buffer[32];
    second->SetBuffer(buffer);
    second->SetOffset(8);
    second->SetProducedLength(20);
    second->SetNull(true);
    second->SetBufferValid(false);
    second->SetSourceLength(11);
    SqlCTypeMetadata* const description = second->GetMetadata();
    description->SetOctetLength(32);

    pool.Release(std::move(a));
    pool.Release(std::move(b));
    EXPECT_TRUE(b.IsNull());

    AutoPtr<SqlCData> again = pool.Get(1);
    ASSERT_EQ(second, again.Get());
    EXPECT_EQ(nullptr, again->GetBuffer());
    EXPECT_EQ(0u, again->GetOffset());
    EXPECT_EQ(0, again->GetProducedLength());
    EXPECT_FALSE(again->IsNull());
    EXPECT_TRUE(again->IsBufferValid());
    EXPECT_EQ(11, again->GetSourceLength());
    EXPECT_EQ(description, again->GetMetadata());

    AutoPtr<SqlCData> other = pool.Get(93);
    ASSERT_EQ(first, other.Get());
    EXPECT_EQ(TDW_C_TYPE_TIMESTAMP, other->GetMetadata()->GetTDWType());

    AutoPtr<SqlCData> fresh = pool.Get(99);
    EXPECT_NE(first, fresh.Get());
    EXPECT_NE(second, fresh.Get());

    pool.Release(AutoPtr<SqlCData>());
    AutoPtr<SqlCData> afterEmpty = pool.Get(4);
    EXPECT_NE(nullptr, afterEmpty.Get());
    pool.Release(std::move(again));
    pool.Release(std::move(other));
    pool.Release(std::move(fresh));
    pool.Release(std::move(afterEmpty));
}

TEST_F(SqlCDataTest, PoolUnderContention)
{
    SqlCDataPool pool(m_factory);
    const int THREADS = 4;
    const int ROUNDS = 2000;
    const std::int16_t codes[] = {1, -8, 4, 93, 2, 110};
    std::atomic<int> mistakes(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back([&, t] {
            unsigned char buffer[16];
            for (int i = 0; i < ROUNDS; ++i)
            {
                const std::int16_t code = codes[(t + i) % 6];
                AutoPtr<SqlCData> first = pool.Get(code);
                AutoPtr<SqlCData> second = pool.Get(codes[i % 6]);
                if ((first->GetMetadata()->GetCType() != code) || (nullptr != first->GetBuffer()) ||
                    first->IsNull() || (first.Get() == second.Get()))
                {
                    ++mistakes;
                }
                first->SetBuffer(buffer);
                first->SetNull(true);
                first->SetOffset(static_cast<SQLULEN>(t));
                pool.Release(std::move(second));
                pool.Release(std::move(first));
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(0, mistakes.load());
}

TEST(SqlCDataPoolFactory, DefaultPoolUsesTheProcessWideFactory)
{
    EXPECT_THROW(SqlCDataPool pool, std::runtime_error);
    SqlCDataTypeUtilities utils;
    SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(new SqlCTypeMetadataFactory(&utils));
    {
        SqlCDataPool pool;
        AutoPtr<SqlCData> holder = pool.Get(-11);
        EXPECT_EQ(&SingletonWrapperT<SqlCTypeMetadataFactory>::GetInstance(), &holder->GetFactory());
        pool.Release(std::move(holder));
    }
    SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
}
