/*
 * Converts one struct field to and from JSON through its nested data type, which may itself be a
 * struct with further fields.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/StandardSqlField.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/StandardSqlDataType.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

StandardSqlField& StandardSqlField::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadModel(in_value, "type", m_type);
    return *this;
}

VJsonValue StandardSqlField::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddModel(object, "type", m_type);
    return object;
}

void StandardSqlField::Validate() const
{
    // The cast is needed because the bool conversion of std::shared_ptr is explicit and does not
    // apply to a function argument. It tests only that a type is set, not what the type holds.
    VJsonFields::Expect(static_cast<bool>(m_type), "type");
}

void StandardSqlField::Validate(const VJsonValue& in_value) const
{
    VJsonFields::Expect(in_value, "type");
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
