#include "DSI/Field.h"

#include "Support/OrvexThrow.h"

#include <stdexcept>

namespace Orvex { namespace DSI {

namespace {

[[noreturn]] void ThrowInvalidFieldType()
{
    ORVEX_THROW(std::runtime_error("Orvex::Field::FieldTypeToColType(): Invalid Field type."));
}

// 0 for the byte kinds; throws for a kind outside the list.
std::uint32_t SizeOfKind(Field::FieldType in_type)
{
    switch (in_type)
    {
#define ORVEX_DSI_FIELD_SIZE_CASE(kind, value, size, colType) case Field::kind: return size;
        ORVEX_DSI_FIELD_TYPES(ORVEX_DSI_FIELD_SIZE_CASE)
#undef ORVEX_DSI_FIELD_SIZE_CASE
    }
    ThrowInvalidFieldType();
}

}

Field::Field(FieldType in_type, std::uint32_t in_offset, std::uint32_t in_size)
    : m_type(in_type), m_offset(in_offset), m_size(0)
{
    const std::uint32_t kindSize = SizeOfKind(in_type);
    m_size = (0 == kindSize) ? in_size : kindSize;
}

COLTYPE Field::FieldTypeToColType(FieldType in_type)
{
    switch (in_type)
    {
#define ORVEX_DSI_FIELD_COLTYPE_CASE(kind, value, size, colType) case kind: return colType;
        ORVEX_DSI_FIELD_TYPES(ORVEX_DSI_FIELD_COLTYPE_CASE)
#undef ORVEX_DSI_FIELD_COLTYPE_CASE
    }
    ThrowInvalidFieldType();
}

}} // namespace Orvex::DSI
