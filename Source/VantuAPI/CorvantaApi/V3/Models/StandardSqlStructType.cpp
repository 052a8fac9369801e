/*
 * Converts the field list of a struct type to and from JSON, keeping the fields as values in a
 * vector.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/StandardSqlStructType.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

StandardSqlStructType& StandardSqlStructType::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadModels(in_value, "fields", m_fields);
    return *this;
}

VJsonValue StandardSqlStructType::ToJson() const
{
    // Throws out an empty list before the object is built, so a default-constructed struct type
    // cannot be written until a field is added.
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddModels(object, "fields", m_fields);
    return object;
}

void StandardSqlStructType::Validate() const
{
    VJsonFields::Expect(!m_fields.empty(), "fields");
}

void StandardSqlStructType::Validate(const VJsonValue& in_value) const
{
    VJsonFields::Expect(in_value, "fields");
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
