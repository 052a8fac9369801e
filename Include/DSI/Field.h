// One field of a type descriptor's record: its kind, its offset and its size in bytes.
#ifndef ORVEX_DSI_FIELD_H
#define ORVEX_DSI_FIELD_H

#include <cstdint>

#include "DSI/COLTYPE.h"

namespace Orvex { namespace DSI {

// X(kind, value, size of the kind or 0 when the size argument gives it, column type)
#define ORVEX_DSI_FIELD_TYPES(X)                      \
    X(FIELD_INT8, 0, 1, COLTYPE_INT8)                 \
    X(FIELD_UINT8, 1, 1, COLTYPE_UINT8)               \
    X(FIELD_INT16, 2, 2, COLTYPE_INT16)               \
    X(FIELD_UINT16, 3, 2, COLTYPE_UINT16)             \
    X(FIELD_INT32, 4, 4, COLTYPE_INT32)               \
    X(FIELD_UINT32, 5, 4, COLTYPE_UINT32)             \
    X(FIELD_INT64, 6, 8, COLTYPE_INT64)               \
    X(FIELD_UINT64, 7, 8, COLTYPE_UINT64)             \
    X(FIELD_DOUBLE, 8, 8, COLTYPE_DOUBLE)             \
    X(FIELD_FLOAT, 9, 4, COLTYPE_FLOAT)               \
    X(FIELD_FIXED_BYTES, 10, 0, COLTYPE_BYTES)        \
    X(FIELD_VAR_BYTES, 11, 0, COLTYPE_BYTES)

class Field
{
public:
    enum FieldType : std::int32_t
    {
#define ORVEX_DSI_FIELD_ENUMERATOR(kind, value, size, colType) kind = value,
        ORVEX_DSI_FIELD_TYPES(ORVEX_DSI_FIELD_ENUMERATOR)
#undef ORVEX_DSI_FIELD_ENUMERATOR
    };

    // The numeric kinds have their own size and ignore in_size; the byte kinds take it.
    // std::runtime_error for a kind above FIELD_VAR_BYTES.
    Field(FieldType in_type, std::uint32_t in_offset, std::uint32_t in_size);

    // std::runtime_error for a kind above FIELD_VAR_BYTES.
    static COLTYPE FieldTypeToColType(FieldType in_type);

    FieldType GetType() const { return m_type; }
    std::uint32_t GetOffset() const { return m_offset; }
    std::uint32_t GetSize() const { return m_size; }

    bool operator==(const Field& in_other) const
    {
        return (m_type == in_other.m_type) && (m_offset == in_other.m_offset) && (m_size == in_other.m_size);
    }
    bool operator!=(const Field& in_other) const { return !(*this == in_other); }

private:
    FieldType m_type;
    std::uint32_t m_offset;
    std::uint32_t m_size;
};

}} // namespace Orvex::DSI

#endif
