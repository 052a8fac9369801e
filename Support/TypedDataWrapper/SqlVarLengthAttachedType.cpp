#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include "TDWErrors.h"

namespace Orvex { namespace Support {

SqlVarLengthAttachedType::SqlVarLengthAttachedType(const SqlTypeMetadata& in_metadata)
    : SqlDataTrivalGetBufferBase(in_metadata), m_data(nullptr)
{
    ORVEX_ASSERT_THROW(TDW_BUFFER_ATTACHED == in_metadata.GetBufferOwnership());
    SetBufferOffset(&m_data);
}

SqlVarLengthAttachedType::~SqlVarLengthAttachedType() {}

void SqlVarLengthAttachedType::SetLength(std::uint32_t)
{
    ORVEX_TDW_THROW_INVALID_OPERATION("SetLength");
}

void SqlVarLengthAttachedType::AttachBuffer(unsigned char* in_buffer, std::uint32_t in_length)
{
    m_data = in_buffer;
    StoreLength(in_length);
}

}} // namespace Orvex::Support
