// One column's source values for a run of consecutive rows, as a data store hands them to the
// column-at-a-time converters: the layout kind and row count, then the layout's own fields.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ABSTRACTCOLUMNSEGMENT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ABSTRACTCOLUMNSEGMENT_H

#include <cstdint>
#include <limits>

namespace Orvex { namespace Support {

struct AbstractColumnSegment
{
    static const std::uint32_t COLUMN_SEGMENT_STRIDED = 1;
    static const std::uint32_t COLUMN_SEGMENT_INDIRECT = 2;
    static const std::uint32_t COLUMN_SEGMENT_CUSTOM_FIRST = 0x8000;
    // The source length of a NULL value.
    static const std::int32_t NULL_LENGTH = std::numeric_limits<std::int32_t>::min();

    std::uint32_t m_layout;
    std::uint32_t m_rowCount;
};

// Row i's value lies i * m_valueStride bytes past m_values, its length i * m_lengthStride bytes
// past m_lengths.
struct StridedColumnSegment : AbstractColumnSegment
{
    const void* m_values;
    std::int32_t m_valueStride;
    const std::int32_t* m_lengths;
    std::int32_t m_lengthStride;
};

// One value pointer and length per row, consecutive.
struct IndirectColumnSegment : AbstractColumnSegment
{
    struct ValueRef
    {
        const void* m_value;
        std::int32_t m_length;
    };

    const ValueRef* m_valueRefs;
};

}} // namespace Orvex::Support

#endif
