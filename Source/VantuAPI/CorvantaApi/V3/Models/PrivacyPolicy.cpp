/*
 * Converts a privacy policy to and from a JSON object with one nested model.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrivacyPolicy.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/AggregationThresholdPolicy.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const AGGREGATION_POLICY = "aggregationThresholdPolicy";
}

PrivacyPolicy& PrivacyPolicy::ParseJson(const VJsonValue& in_value)
{
    // This class overrides neither form of Validate, so the checks here are the inherited ones and
    // no key is required at this level.
    Validate(in_value);
    VJsonFields::ReadModel(in_value, AGGREGATION_POLICY, m_aggregationThresholdPolicy);
    return *this;
}

VJsonValue PrivacyPolicy::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddModel(object, AGGREGATION_POLICY, m_aggregationThresholdPolicy);
    return object;
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
