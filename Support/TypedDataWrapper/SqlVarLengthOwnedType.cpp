#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>

namespace Orvex { namespace Support {

namespace {

const std::uint32_t INITIAL_CAPACITY_LIMIT = 256;
const std::uint32_t GEOMETRIC_GROWTH_LIMIT = 0xFFFF;

}

SqlVarLengthOwnedType::SqlVarLengthOwnedType(const SqlTypeMetadata& in_metadata)
    : SqlDataTrivalGetBufferBase(in_metadata), m_bufferInUse(&m_ownBuffer), m_data(nullptr)
{
    ORVEX_ASSERT_THROW(TDW_BUFFER_OWNED == in_metadata.GetBufferOwnership());
    const std::int64_t octetLength = in_metadata.GetOctetLength();
    const std::uint32_t capacity = (octetLength <= 0)
        ? 0
        : static_cast<std::uint32_t>(std::min<std::int64_t>(octetLength, INITIAL_CAPACITY_LIMIT));
    if (capacity > 0)
    {
        // Zeroed: the length covers it before any producer wrote a byte.
        m_ownBuffer.Attach(new unsigned char[capacity](), capacity);
    }
    m_data = m_ownBuffer.Get();
    StoreLength(capacity);
    SetBufferOffset(&m_data);
}

SqlVarLengthOwnedType::~SqlVarLengthOwnedType() {}

void SqlVarLengthOwnedType::SetLength(std::uint32_t in_length)
{
    const std::uint32_t capacity = m_bufferInUse->GetLength();
    if (in_length > capacity)
    {
        std::uint32_t newCapacity = in_length;
        if ((capacity > 0) && (in_length <= GEOMETRIC_GROWTH_LIMIT))
        {
            double grown = capacity;
            do
            {
                grown *= 1.5;
            } while (static_cast<std::uint32_t>(grown) < in_length);
            newCapacity = static_cast<std::uint32_t>(grown);
        }
        // Allocated before anything changes, so a failure leaves the holder as it was. The old
        // contents are kept at every size.
        AutoArrayPtr<unsigned char> grownBuffer(newCapacity);
        if (capacity > 0)
        {
            std::memcpy(grownBuffer.Get(), m_bufferInUse->Get(), capacity);
        }
        *m_bufferInUse = std::move(grownBuffer);
        UpdateBufferInUse();
    }
    StoreLength(in_length);
}

void SqlVarLengthOwnedType::SetBuffer(AutoArrayPtr<unsigned char> in_buffer, std::uint32_t in_length)
{
    *m_bufferInUse = std::move(in_buffer);
    UpdateBufferInUse();
    StoreLength(std::min(in_length, m_bufferInUse->GetLength()));
}

AutoArrayPtr<unsigned char> SqlVarLengthOwnedType::TakeBuffer()
{
    StoreLength(0);
    AutoArrayPtr<unsigned char> taken(std::move(*m_bufferInUse));
    UpdateBufferInUse();
    return taken;
}

void SqlVarLengthOwnedType::OverrideDataBuffer(AutoArrayPtr<unsigned char>& io_buffer)
{
    m_bufferInUse = &io_buffer;
    UpdateBufferInUse();
    StoreLength(0);
}

void SqlVarLengthOwnedType::StopOverridingDataBuffer()
{
    m_bufferInUse = &m_ownBuffer;
    UpdateBufferInUse();
    StoreLength(0);
}

}} // namespace Orvex::Support
