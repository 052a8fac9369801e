// A lock-guarded stack of spare C value holders, re-typed when handed out again.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCDATAPOOL_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLCDATAPOOL_H

#include <cstdint>

#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/CriticalSection.h"
#include "Support/TypedDataWrapper/SqlCData.h"

namespace Orvex { namespace Support {

class SqlCTypeMetadataFactory;

class SqlCDataPool
{
public:
    // Over the process-wide C description factory.
    SqlCDataPool();
    explicit SqlCDataPool(SqlCTypeMetadataFactory& in_factory);
    SqlCDataPool(const SqlCDataPool&) = delete;
    SqlCDataPool& operator=(const SqlCDataPool&) = delete;
    ~SqlCDataPool();

    // The last holder released, re-typed for the code, or a new one.
    AutoPtr<SqlCData> Get(std::int16_t in_cType);
    // Takes the holder back; never throws. An empty pointer is ignored; a holder that cannot be
    // pooled for lack of memory is destroyed.
    void Release(AutoPtr<SqlCData> in_holder) noexcept;

private:
    AutoVector<SqlCData> m_pool;
    CriticalSection m_lock;
    SqlCTypeMetadataFactory& m_factory;
};

}} // namespace Orvex::Support

#endif
