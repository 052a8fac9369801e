/*
 * Reads and writes a primary key as a JSON object with one string list, validating first in both
 * directions. A list that is empty in memory counts as missing.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrimaryKey.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const PK_COLUMNS = "columns";
}

PrimaryKey& PrimaryKey::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadStrings(in_value, PK_COLUMNS, m_columns);
    return *this;
}

VJsonValue PrimaryKey::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddStrings(object, PK_COLUMNS, m_columns);
    return object;
}

void PrimaryKey::Validate() const
{
    VJsonFields::Expect(!m_columns.empty(), PK_COLUMNS);
}

void PrimaryKey::Validate(const VJsonValue& in_value) const
{
    // Looks only at the JSON under this key and never at m_columns, so it also works on an object
    // that has not been filled yet.
    VJsonFields::Expect(in_value, PK_COLUMNS);
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
