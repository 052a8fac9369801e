// The column-at-a-time SQL-to-C converter over one scalar functor: converts every row of a
// strided or indirect column segment with the functor, writes ODBC lengths (-1 for NULL, -4 where
// the functor could give no length, else bytes) and advances the listener's row counter once per
// row, so that each outcome the functor posts names its row. Invalid layout kinds and custom
// layouts are refused.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBULKCONVERTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLTOCBULKCONVERTER_H

#include <cstddef>
#include <cstdint>
#include <utility>

#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/IBulkConversionListener.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"

namespace Orvex { namespace Support {

namespace Impl {

// The header named by the two refusals' message parameters.
extern const char SQLTOC_BULK_CONVERTER_HEADER[];

// "InvalidArgument" (HY000) with the header and "114": a layout kind of 0 or 3 to 0x7FFF.
[[noreturn]] void ThrowInvalidColumnSegmentLayout();

// "InvalidOperation" (HY000) with "SqlToCBulkConverter::ConvertCustom", the header and "369".
[[noreturn]] void ThrowCustomColumnSegmentRefused();

} // namespace Impl

// F converts one value: F(source, source length, target or null, capacity in and length out,
// listener). The flag would let a converter read custom segments; no converter does.
template <class F, bool AcceptsCustomSegments>
class SqlToCBulkConverter final : public ISqlToCBulkConverter
{
    static_assert(!AcceptsCustomSegments, "every converter refuses custom column segments");

public:
    // The functor is built in place from the builder's arguments.
    template <class... Args>
    explicit SqlToCBulkConverter(Args&&... in_args) : m_functor(std::forward<Args>(in_args)...)
    {
    }

    std::uint32_t Convert(const AbstractColumnSegment& in_segment, void* in_target, std::int32_t in_targetLength,
        std::int32_t in_targetStride, std::int32_t* io_lengths, std::int32_t in_lengthStride,
        IBulkConversionListener& in_listener) override
    {
        switch (in_segment.m_layout)
        {
            case AbstractColumnSegment::COLUMN_SEGMENT_STRIDED:
            {
                const StridedColumnSegment& segment = static_cast<const StridedColumnSegment&>(in_segment);
                const unsigned char* values = static_cast<const unsigned char*>(segment.m_values);
                const unsigned char* lengths = reinterpret_cast<const unsigned char*>(segment.m_lengths);
                ConvertRows(
                    segment.m_rowCount,
                    [&](std::uint32_t in_row, const void*& out_value, std::int32_t& out_length) {
                        out_value = values + static_cast<std::ptrdiff_t>(in_row) * segment.m_valueStride;
                        out_length = *reinterpret_cast<const std::int32_t*>(
                            lengths + static_cast<std::ptrdiff_t>(in_row) * segment.m_lengthStride);
                    },
                    in_target, in_targetLength, in_targetStride, io_lengths, in_lengthStride, in_listener);
                return segment.m_rowCount;
            }
            case AbstractColumnSegment::COLUMN_SEGMENT_INDIRECT:
            {
                const IndirectColumnSegment& segment = static_cast<const IndirectColumnSegment&>(in_segment);
                const IndirectColumnSegment::ValueRef* refs = segment.m_valueRefs;
                ConvertRows(
                    segment.m_rowCount,
                    [refs](std::uint32_t in_row, const void*& out_value, std::int32_t& out_length) {
                        out_value = refs[in_row].m_value;
                        out_length = refs[in_row].m_length;
                    },
                    in_target, in_targetLength, in_targetStride, io_lengths, in_lengthStride, in_listener);
                return segment.m_rowCount;
            }
            default:
                break;
        }
        if (in_segment.m_layout < AbstractColumnSegment::COLUMN_SEGMENT_CUSTOM_FIRST)
        {
            Impl::ThrowInvalidColumnSegmentLayout();
        }
        // Refuses before anything is read or written.
        return ConvertCustom(
            in_segment, in_target, in_targetLength, in_targetStride, io_lengths, in_lengthStride, in_listener);
    }

    bool UsesODBCConventionsForOutputLengths() const override { return true; }

    std::uint32_t ConvertCustom(const AbstractColumnSegment&, void*, std::int32_t, std::int32_t, std::int32_t*,
        std::int32_t, IBulkConversionListener&) override
    {
        Impl::ThrowCustomColumnSegmentRefused();
    }

    const F& GetFunctor() const { return m_functor; }

private:
    // The rows are counted by their own index, so a counter near its end still converts every
    // row; the counter moves on with them and names the row the functor is converting.
    template <class RowSource>
    void ConvertRows(std::uint32_t in_rowCount, const RowSource& in_rowSource, void* in_target,
        std::int32_t in_targetLength, std::int32_t in_targetStride, std::int32_t* io_lengths,
        std::int32_t in_lengthStride, IBulkConversionListener& in_listener)
    {
        std::uint32_t& counter = in_listener.GetRowNumberSource();
        unsigned char* const targets = static_cast<unsigned char*>(in_target);
        unsigned char* const lengths = reinterpret_cast<unsigned char*>(io_lengths);
        for (std::uint32_t row = 0; row < in_rowCount; ++row)
        {
            // The source length is read before the row's length is stored: the two arrays may be
            // one.
            const void* value = nullptr;
            std::int32_t sourceLength = 0;
            in_rowSource(row, value, sourceLength);
            std::int32_t& length =
                *reinterpret_cast<std::int32_t*>(lengths + static_cast<std::ptrdiff_t>(row) * in_lengthStride);
            if (AbstractColumnSegment::NULL_LENGTH == sourceLength)
            {
                length = -1;
            }
            else
            {
                length = in_targetLength;
                void* target =
                    (nullptr == targets) ? nullptr : targets + static_cast<std::ptrdiff_t>(row) * in_targetStride;
                m_functor(value, sourceLength, target, length, in_listener);
                if (length < 0)
                {
                    length = -4;
                }
            }
            ++counter;
        }
    }

    F m_functor;
};

}} // namespace Orvex::Support

#endif
