/*
 * Converts the policy tags of a column to and from JSON as one list of names, validating first in
 * both directions.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/TablePolicyTags.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const POLICY_TAG_NAMES = "names";
}

TablePolicyTags& TablePolicyTags::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadStrings(in_value, POLICY_TAG_NAMES, m_names);
    return *this;
}

VJsonValue TablePolicyTags::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddStrings(object, POLICY_TAG_NAMES, m_names);
    return object;
}

void TablePolicyTags::Validate() const
{
    // An empty list counts as missing. A column without tags is therefore expressed by a null
    // m_policyTags in TableFieldSchema, not by a tags object without names.
    VJsonFields::Expect(!m_names.empty(), POLICY_TAG_NAMES);
}

void TablePolicyTags::Validate(const VJsonValue& in_value) const
{
    VJsonFields::Expect(in_value, POLICY_TAG_NAMES);
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
