#include "Support/TypedDataWrapper/SqlDataTrivalGetBufferBase.h"

#include <cstring>

namespace Orvex { namespace Support {

SqlDataTrivalGetBufferBase::SqlDataTrivalGetBufferBase(const SqlTypeMetadata& in_metadata)
    : SqlData(&in_metadata)
{
}

unsigned char* SqlDataTrivalGetBufferBase::GetBuffer()
{
    unsigned char* data;
    std::memcpy(&data, GetAddressAtBufferOffset(), sizeof(data));
    return data;
}

}} // namespace Orvex::Support
