/*
 * Converts a view's definition to and from JSON: its query, its SQL dialect flag, the functions it
 * needs and its privacy policy. The query is the only part required at this level. Both directions
 * validate before they read or build anything.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/ViewDefinition.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrivacyPolicy.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const VIEW_QUERY = "query";
const char* const VIEW_FUNCTION_RESOURCES = "userDefinedFunctionResources";
} // namespace

ViewDefinition& ViewDefinition::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadString(in_value, VIEW_QUERY, m_query);
    // Each function resource applies its own rule of exactly one source, so this class does not
    // repeat that check.
    VJsonFields::ReadModels(in_value, VIEW_FUNCTION_RESOURCES, m_userDefinedFunctionResources);
    VJsonFields::ReadFlag(in_value, "useLegacySql", m_useLegacySql);
    VJsonFields::ReadModel(in_value, "privacyPolicy", m_privacyPolicy);
    return *this;
}

VJsonValue ViewDefinition::ToJson() const
{
    // A default-constructed definition has an empty query and fails here, before any JSON is
    // built.
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddString(object, VIEW_QUERY, m_query);
    VJsonFields::AddBool(object, "useLegacySql", m_useLegacySql);
    VJsonFields::AddModels(object, VIEW_FUNCTION_RESOURCES, m_userDefinedFunctionResources);
    VJsonFields::AddModel(object, "privacyPolicy", m_privacyPolicy);
    return object;
}

void ViewDefinition::Validate() const
{
    VJsonFields::Expect(!m_query.empty(), VIEW_QUERY);
}

void ViewDefinition::Validate(const VJsonValue& in_value) const
{
    // Covers the query key alone; the other keys read by ParseJson are not checked for presence
    // here.
    VJsonFields::Expect(in_value, VIEW_QUERY);
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
