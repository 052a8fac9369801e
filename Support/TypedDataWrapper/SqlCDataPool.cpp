#include "Support/TypedDataWrapper/SqlCDataPool.h"

#include "Support/CriticalSectionLock.h"
#include "Support/OrvexAbort.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include "orvextools/trace.h"

namespace Orvex { namespace Support {

SqlCDataPool::SqlCDataPool() : SqlCDataPool(SingletonWrapperT<SqlCTypeMetadataFactory>::GetInstance()) {}

SqlCDataPool::SqlCDataPool(SqlCTypeMetadataFactory& in_factory) : m_factory(in_factory) {}

SqlCDataPool::~SqlCDataPool() {}

AutoPtr<SqlCData> SqlCDataPool::Get(std::int16_t in_cType)
{
    AutoPtr<SqlCData> holder;
    {
        CriticalSectionLock lock(m_lock);
        if (!m_pool.empty())
        {
            holder.Attach(m_pool.Detach(m_pool.size() - 1));
            if (holder.IsNull())
            {
                ORVEX_ABORT("Assertion Failed: %s", "m_pool.back()");
            }
        }
    }
    if (holder)
    {
        holder->SetSqlCType(in_cType);
    }
    else
    {
        holder.Attach(new SqlCData(m_factory, in_cType));
    }
    return holder;
}

void SqlCDataPool::Release(AutoPtr<SqlCData> in_holder) noexcept
{
    if (!in_holder)
    {
        return;
    }
    // A pooled holder keeps no pointer into a buffer that the application may free.
    in_holder->DetachBuffer();
    CriticalSectionLock lock(m_lock);
    try
    {
        m_pool.push_back(std::move(in_holder));
    }
    catch (...)
    {
        ORVEX_TRACE(1, "%s", "Could not pool a C value holder; it is destroyed");
    }
}

}} // namespace Orvex::Support
