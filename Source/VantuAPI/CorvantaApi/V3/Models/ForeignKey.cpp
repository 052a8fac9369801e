/*
 * Converts a foreign key between JSON and its referenced table, column pairs and name. Both
 * directions validate first, and the nested models are handed to the shared field helpers. The
 * table and the column pairs are required, while the name is optional.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/ForeignKey.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

const char* const ForeignKey::Keys::REFERENCED_TABLE = "referencedTable";
const char* const ForeignKey::Keys::COLUMN_REFERENCES = "columnReferences";

ForeignKey& ForeignKey::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadModel(in_value, Keys::REFERENCED_TABLE, m_referencedTable);
    VJsonFields::ReadModels(in_value, Keys::COLUMN_REFERENCES, m_columnReferences);
    // Neither Validate overload asks for the name, so a key without one passes the check.
    VJsonFields::ReadString(in_value, "name", m_name);
    return *this;
}

VJsonValue ForeignKey::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    // An empty m_name leaves the member out of the object.
    VJsonFields::AddStringIfSet(object, "name", m_name);
    VJsonFields::AddModel(object, Keys::REFERENCED_TABLE, m_referencedTable);
    VJsonFields::AddModels(object, Keys::COLUMN_REFERENCES, m_columnReferences);
    return object;
}

void ForeignKey::Validate() const
{
    std::vector<std::string> missing;
    VJsonFields::Require(static_cast<bool>(m_referencedTable), Keys::REFERENCED_TABLE, missing);
    // An empty list counts as missing, so a key that has a table but no column pairs cannot be
    // written.
    VJsonFields::Require(!m_columnReferences.empty(), Keys::COLUMN_REFERENCES, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

void ForeignKey::Validate(const VJsonValue& in_value) const
{
    std::vector<std::string> missing;
    // Tests the JSON before anything is read from it, and does not consult the fields of this
    // object.
    VJsonFields::Require(in_value, Keys::REFERENCED_TABLE, missing);
    VJsonFields::Require(in_value, Keys::COLUMN_REFERENCES, missing);
    VJsonFields::ThrowIfMissing(std::move(missing));
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
