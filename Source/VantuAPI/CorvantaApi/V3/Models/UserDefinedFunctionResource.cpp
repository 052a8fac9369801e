/*
 * Converts a function resource, given either by URI or as inline code, to and from JSON. Both
 * Validate forms reduce their input to two flags and share one check, so JSON and members follow
 * the same rule. After that check, ParseJson and ToJson need to test only the URI, since its
 * absence implies inline code.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/UserDefinedFunctionResource.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/ConflictingJsonFieldsError.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredMutuallyExclusiveFieldsError.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const RESOURCE_URI = "resourceUri";
const char* const INLINE_CODE = "inlineCode";

// With two flags there are four cases: none set and both set throw different error types, and the
// two cases with one set pass.
void CheckExactlyOne(bool in_uri, bool in_code)
{
    if (!in_uri && !in_code)
    {
        throw MissingRequiredMutuallyExclusiveFieldsError({INLINE_CODE, RESOURCE_URI});
    }
    if (in_uri && in_code)
    {
        throw ConflictingJsonFieldsError({INLINE_CODE, RESOURCE_URI}, "Pick one value from the conflicting keys.");
    }
}
} // namespace

UserDefinedFunctionResource& UserDefinedFunctionResource::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    if (VJsonFields::Has(in_value, RESOURCE_URI))
    {
        VJsonFields::ReadString(in_value, RESOURCE_URI, m_resourceUri);
        // Clearing the other string keeps the rule of exactly one when an object is parsed again.
        // It follows the read, so a read that throws leaves the old inline code in place.
        m_inlineCode.clear();
    }
    else
    {
        VJsonFields::ReadString(in_value, INLINE_CODE, m_inlineCode);
        m_resourceUri.clear();
    }
    return *this;
}

VJsonValue UserDefinedFunctionResource::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    if (!m_resourceUri.empty())
    {
        VJsonFields::AddString(object, RESOURCE_URI, m_resourceUri);
    }
    else
    {
        VJsonFields::AddString(object, INLINE_CODE, m_inlineCode);
    }
    return object;
}

void UserDefinedFunctionResource::Validate() const
{
    // In memory an empty string means not set, while the JSON form asks Has about each key.
    CheckExactlyOne(!m_resourceUri.empty(), !m_inlineCode.empty());
}

void UserDefinedFunctionResource::Validate(const VJsonValue& in_value) const
{
    CheckExactlyOne(VJsonFields::Has(in_value, RESOURCE_URI), VJsonFields::Has(in_value, INLINE_CODE));
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
