#include "Support/TypedDataWrapper/SqlData.h"

#include "Support/OrvexAbort.h"

#include "TDWErrors.h"

#include <cstddef>

namespace Orvex { namespace Support {

SqlData::SqlData(const SqlTypeMetadata* in_metadata)
    : m_metadata(in_metadata), m_length(0), m_convertedLength(0), m_isNull(false), m_bufferOffset(0)
{
}

SqlData::~SqlData() {}

void SqlData::SetLength(std::uint32_t) {}

void SqlData::AttachBuffer(unsigned char*, std::uint32_t)
{
    ORVEX_TDW_THROW_INVALID_OPERATION("AttachBuffer");
}

void SqlData::SetBufferOffset(const void* in_member)
{
    const std::ptrdiff_t offset =
        static_cast<const unsigned char*>(in_member) - reinterpret_cast<const unsigned char*>(this);
    ORVEX_ASSERT((offset > 0) && (offset < 256));
    m_bufferOffset = static_cast<std::uint8_t>(offset);
}

}} // namespace Orvex::Support
