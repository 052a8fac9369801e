#include "Descriptor/DescriptorHeader.h"

#include "Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <cstring>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

template <typename T>
void WriteValue(const T& in_value, void* out_value, SQLINTEGER* out_length)
{
    if (nullptr != out_value)
    {
        std::memcpy(out_value, &in_value, sizeof(T));
    }
    if (nullptr != out_length)
    {
        *out_length = static_cast<SQLINTEGER>(sizeof(T));
    }
}

} // namespace

DescriptorHeader::DescriptorHeader() :
    m_allocType(SQL_DESC_ALLOC_AUTO),
    m_arrayStatusPtr(nullptr),
    m_count(0),
    m_arraySize(1),
    m_bindOffsetPtr(nullptr),
    m_bindType(SQL_BIND_BY_COLUMN),
    m_rowsProcessedPtr(nullptr)
{
}

void DescriptorHeader::GetField(std::int16_t in_fieldId, void* out_value, SQLINTEGER* out_length) const
{
    switch (in_fieldId)
    {
        case SQL_DESC_ARRAY_SIZE: WriteValue(m_arraySize, out_value, out_length); break;
        case SQL_DESC_ARRAY_STATUS_PTR: WriteValue(m_arrayStatusPtr, out_value, out_length); break;
        case SQL_DESC_BIND_OFFSET_PTR: WriteValue(m_bindOffsetPtr, out_value, out_length); break;
        case SQL_DESC_BIND_TYPE: WriteValue(static_cast<SQLULEN>(m_bindType), out_value, out_length); break;
        case SQL_DESC_ROWS_PROCESSED_PTR: WriteValue(m_rowsProcessedPtr, out_value, out_length); break;
        case SQL_DESC_COUNT: WriteValue(m_count, out_value, out_length); break;
        case SQL_DESC_ALLOC_TYPE: WriteValue(m_allocType, out_value, out_length); break;
        default: throw ODBCInternalException("InvalidDescFieldIdent");
    }
}

void DescriptorHeader::SetField(std::int16_t in_fieldId, void* in_value)
{
    switch (in_fieldId)
    {
        case SQL_DESC_ARRAY_SIZE: m_arraySize = *static_cast<SQLULEN*>(in_value); break;
        case SQL_DESC_BIND_TYPE:
            m_bindType = static_cast<std::uint32_t>(*static_cast<SQLULEN*>(in_value));
            break;
        case SQL_DESC_ARRAY_STATUS_PTR: m_arrayStatusPtr = in_value; break;
        case SQL_DESC_BIND_OFFSET_PTR: m_bindOffsetPtr = in_value; break;
        case SQL_DESC_ROWS_PROCESSED_PTR: m_rowsProcessedPtr = in_value; break;
        case SQL_DESC_COUNT:
        {
            std::int16_t count = *static_cast<std::int16_t*>(in_value);
            if (count < 0)
            {
                throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, SUPPORT_ERROR, "IllegalArgument");
            }
            m_count = count;
            break;
        }
        case SQL_DESC_ALLOC_TYPE: throw ODBCInternalException("CannotSetDescAllocType");
        default: throw ODBCInternalException("InvalidDescFieldIdent");
    }
}
