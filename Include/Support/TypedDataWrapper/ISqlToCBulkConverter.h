// A column-at-a-time SQL-to-C converter: converts the rows of a column segment into consecutive
// application elements and writes one 32-bit length value per row.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCBULKCONVERTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCBULKCONVERTER_H

#include <cstdint>

namespace Orvex { namespace Support {

struct AbstractColumnSegment;
class IBulkConversionListener;

class ISqlToCBulkConverter
{
public:
    virtual ~ISqlToCBulkConverter() {}

    // Row i goes to in_target + i * in_targetStride (nothing when in_target is null), its length
    // to the 32-bit entry at in_lengths + i * in_lengthStride bytes; each outcome goes to the
    // listener, whose row counter advances by one per row. Returns the rows converted.
    virtual std::uint32_t Convert(const AbstractColumnSegment& in_segment, void* in_target, std::int32_t in_targetLength,
        std::int32_t in_targetStride, std::int32_t* io_lengths, std::int32_t in_lengthStride,
        IBulkConversionListener& in_listener) = 0;

    // Whether the lengths follow ODBC: -1 NULL, -4 not known, else bytes.
    virtual bool UsesODBCConventionsForOutputLengths() const { return false; }

    virtual std::uint32_t ConvertCustom(const AbstractColumnSegment& in_segment, void* in_target,
        std::int32_t in_targetLength, std::int32_t in_targetStride, std::int32_t* io_lengths,
        std::int32_t in_lengthStride, IBulkConversionListener& in_listener) = 0;
};

}} // namespace Orvex::Support

#endif
