/*
 * Converts the key constraints of a table to and from JSON, handing each key to its own model.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableConstraints.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrimaryKey.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

TableConstraints& TableConstraints::ParseJson(const VJsonValue& in_value)
{
    // Neither form of Validate is overridden in this class, so having no primary key or no foreign
    // keys is not rejected by a check of its own.
    Validate(in_value);
    VJsonFields::ReadModel(in_value, "primaryKey", m_primaryKey);
    VJsonFields::ReadModels(in_value, "foreignKeys", m_foreignKeys);
    return *this;
}

VJsonValue TableConstraints::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddModel(object, "primaryKey", m_primaryKey);
    VJsonFields::AddModels(object, "foreignKeys", m_foreignKeys);
    return object;
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
