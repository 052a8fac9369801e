// The seven header fields that every descriptor embeds.
#ifndef ORVEX_ODBC_DESCRIPTORHEADER_H
#define ORVEX_ODBC_DESCRIPTORHEADER_H

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

namespace Orvex {
namespace ODBC {

class DescriptorHeader
{
public:
    DescriptorHeader();
    ~DescriptorHeader() {}

    // Writes the value when out_value is not null; the length (its size in bytes) when
    // out_length is not null.
    void GetField(std::int16_t in_fieldId, void* out_value, SQLINTEGER* out_length) const;

    // Pointer fields: in_value is the pointer; count: points at a 16-bit value; array size and
    // bind type: point at a SQLULEN.
    void SetField(std::int16_t in_fieldId, void* in_value);

    std::int16_t m_allocType;
    SQLPOINTER m_arrayStatusPtr;
    std::int16_t m_count;
    SQLULEN m_arraySize;
    SQLPOINTER m_bindOffsetPtr;
    std::uint32_t m_bindType;
    SQLPOINTER m_rowsProcessedPtr;
};

} // namespace ODBC
} // namespace Orvex

#endif
