/*
 * Converts a table's column list to and from JSON; each entry is a TableFieldSchema, which handles
 * its own nested fields.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableSchema.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const SCHEMA_FIELDS = "fields";
}

TableSchema& TableSchema::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadModels(in_value, SCHEMA_FIELDS, m_fields);
    return *this;
}

VJsonValue TableSchema::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddModels(object, SCHEMA_FIELDS, m_fields);
    return object;
}

void TableSchema::Validate() const
{
    // A schema without columns is refused here, and so by ToJson. A table with no schema to give
    // leaves its m_schema pointer null instead.
    VJsonFields::Expect(!m_fields.empty(), SCHEMA_FIELDS);
}

void TableSchema::Validate(const VJsonValue& in_value) const
{
    VJsonFields::Expect(in_value, SCHEMA_FIELDS);
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
