// The text of a nested or repeated cell: its JSON ({"v":...} with the "v" and "f" members of
// arrays and records, as a page carries it) with every scalar inside written as a character cell
// of its type shows it (bits as 1 or 0, bytes in hexadecimal, dates, times, timestamps, numerics,
// doubles and ranges in their text forms), as compact JSON. Needs no fetcher: whatever reads
// such values gets the same text from them.
#pragma once

#include "Source/DataEngine/QueryEngine/V1/Utils/CVCellMetadata.h"
#include "Source/Utils/VCVDatatype.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {

class VCellTextDecoder;

class VNestedValueRenderer
{
public:
    // The decoder reads the scalars and stays the caller's. With in_timestampPicos (the
    // connection's setting), record fields of high-precision timestamps get their text form.
    VNestedValueRenderer(Support::ILogger* in_logger, const VCellTextDecoder& in_decoder, bool in_timestampPicos);

    // The cell's text rewritten by the schema text of its column: the JSON of its schema field for
    // a record or an array of records, the element's type name for an array of a simple type. A
    // cell text that is not JSON raises the parse error of a nested or repeated value.
    std::string Render(const _CVCellMetadata& in_cell, const std::string& in_text, const std::string& in_schema) const;

    // Rewriters of a nested cell's JSON document, in place.
    void RestConvertPrimitiveValue(const VCVDatatype& in_type, VJsonValue& io_value, VJsonDocument& io_document) const;
    void RestConvertPrimitiveRangeValue(const VCVDatatype& in_type,
                                        const std::string& in_rangeElementType,
                                        VJsonValue& io_value,
                                        VJsonDocument& io_document) const;
    void RestConvertPrimitiveArrayData(const VCVDatatype& in_type,
                                       VJsonValue& io_value,
                                       const std::string& in_rangeElementType,
                                       VJsonDocument& io_document) const;
    void RestConvertStructFieldData(const VJsonValue& in_field, VJsonValue& io_value, VJsonDocument& io_document) const;
    void RestConvertStructData(const VJsonValue& in_field,
                               VJsonValue& io_value,
                               bool in_inArray,
                               VJsonDocument& io_document) const;

private:
    // An array of a simple type: high-precision timestamps of a repeated column in their text
    // form, then every element as RestConvertPrimitiveArrayData writes it.
    void RenderArray(const _CVCellMetadata& in_cell, const VCVDatatype& in_element, VJsonDocument& io_cell) const;

    Support::ILogger* m_logger;
    const VCellTextDecoder& m_decoder;
    const bool m_timestampPicos;
};

} // namespace Vantu
} // namespace Orvex
