#include "Support/TypedDataWrapper/SqlFixedLengthTypeBase.h"

namespace Orvex { namespace Support {

SqlFixedLengthTypeBase::SqlFixedLengthTypeBase(std::uint32_t in_valueSize, const SqlTypeMetadata& in_metadata)
    : SqlData(&in_metadata)
{
    StoreLength(in_valueSize);
}

unsigned char* SqlFixedLengthTypeBase::GetBuffer()
{
    return GetAddressAtBufferOffset();
}

}} // namespace Orvex::Support
