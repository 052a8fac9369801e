// The warehouse driver's column metadata: the data-store description of a column, its remarks and
// default-value texts, and what the page fetcher needs to turn its cells into values (type
// definition, range element type, whether it is a record, struct or array, repetition and
// timestamp precision).
#pragma once

#include "DSI/DSIColumnMetadata.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {

class VColumnMetadata : public DSI::DSIColumnMetadata
{
public:
    VColumnMetadata();
    ~VColumnMetadata() override;

    // Keeps this class and every field.
    DSI::DSIColumnMetadata* Clone() const override;

    // In standard SQL: the schema field as compact JSON for a record column, else the type name
    // (the element's type name for a repeated column).
    std::string m_schema;
    std::string m_remarks;
    // The field's defaultValueExpression; empty when it has none.
    std::string m_defaultValue;
    // "DATE", "DATETIME" or "TIMESTAMP" for a RANGE column; empty otherwise.
    std::string m_rangeElementType;
    // The column's type is RECORD, STRUCT or ARRAY.
    bool m_isNested;
    bool m_isRepeated;
    // Fraction digits of a high-precision timestamp column; 0 when none was given.
    std::int16_t m_timestampPrecision;
};

} // namespace Vantu
} // namespace Orvex
