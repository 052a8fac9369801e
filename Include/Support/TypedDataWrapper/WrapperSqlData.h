// A holder of shape H that stands in for a target holder of shape W, so that a value of an
// equivalent type is produced straight into the target.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_WRAPPERSQLDATA_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_WRAPPERSQLDATA_H

#include <cstring>

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlDataWrapperBase.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"

namespace Orvex { namespace Support {

// Fixed shapes: Finalize copies the value into the target unless the wrapper is NULL.
template <class H, class W>
class WrapperSqlData : public H, public SqlDataWrapperBase<W>
{
public:
    explicit WrapperSqlData(const SqlTypeMetadata& in_metadata) : H(in_metadata) {}

    void Finalize() override
    {
        ORVEX_ASSERT(this->m_wrapped);
        static_assert(sizeof(typename H::ValueType) == sizeof(typename W::ValueType), "same value size");
        if (!this->IsNull())
        {
            std::memcpy(this->m_wrapped->GetBuffer(), this->GetBuffer(), sizeof(typename H::ValueType));
        }
        this->m_wrapped->SetNull(this->IsNull());
        this->m_wrapped = nullptr;
    }
};

// The owned buffer: while bound, the wrapper writes into the target's buffer, and growth and
// replacement go to the target.
template <>
class WrapperSqlData<SqlVarLengthOwnedType, SqlVarLengthOwnedType>
    : public SqlVarLengthOwnedType, public SqlDataWrapperBase<SqlVarLengthOwnedType>
{
public:
    explicit WrapperSqlData(const SqlTypeMetadata& in_metadata) : SqlVarLengthOwnedType(in_metadata) {}

    void SetLength(std::uint32_t in_length) override
    {
        ORVEX_ASSERT_THROW(this->m_wrapped);
        m_wrapped->SetLength(in_length);
        FollowTarget();
    }

    void SetBuffer(AutoArrayPtr<unsigned char> in_buffer, std::uint32_t in_length) override
    {
        ORVEX_ASSERT_THROW(this->m_wrapped);
        m_wrapped->SetBuffer(std::move(in_buffer), in_length);
        FollowTarget();
    }

    AutoArrayPtr<unsigned char> TakeBuffer() override
    {
        ORVEX_ASSERT_THROW(this->m_wrapped);
        AutoArrayPtr<unsigned char> taken = m_wrapped->TakeBuffer();
        FollowTarget();
        return taken;
    }

    void SetWrappedSqlData(SqlData& io_target) override
    {
        SqlDataWrapperBase<SqlVarLengthOwnedType>::SetWrappedSqlData(io_target);
        OverrideDataBuffer(WrappedSqlDataSetter::GetOwnedBuffer(*m_wrapped));
    }

    void Finalize() override
    {
        ORVEX_ASSERT(this->m_wrapped);
        StopOverridingDataBuffer();
        m_wrapped->SetNull(IsNull());
        m_wrapped = nullptr;
    }

private:
    void FollowTarget()
    {
        SqlVarLengthOwnedType::UpdateBufferInUse();
        StoreLength(m_wrapped->GetLength());
    }
};

}} // namespace Orvex::Support

#endif
