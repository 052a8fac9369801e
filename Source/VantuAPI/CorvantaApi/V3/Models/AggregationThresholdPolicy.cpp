/*
 * Converts the policy between JSON and its two public fields, running the inherited Validate first
 * in both directions. This class adds no checks of its own.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Models/AggregationThresholdPolicy.h"

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonFields.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

namespace {
const char* const PRIVACY_UNIT_COLUMNS = "privacyUnitColumns";
const char* const AGGREGATION_THRESHOLD = "threshold";
} // namespace

AggregationThresholdPolicy& AggregationThresholdPolicy::ParseJson(const VJsonValue& in_value)
{
    Validate(in_value);
    VJsonFields::ReadStrings(in_value, PRIVACY_UNIT_COLUMNS, m_privacyUnitColumns);
    // The threshold stays text in both directions, so no numeric type in this class limits its
    // size.
    VJsonFields::ReadDecimalText(in_value, AGGREGATION_THRESHOLD, m_threshold);
    return *this;
}

VJsonValue AggregationThresholdPolicy::ToJson() const
{
    Validate();
    VJsonValue object(rapidjson::kObjectType);
    VJsonFields::AddStrings(object, PRIVACY_UNIT_COLUMNS, m_privacyUnitColumns);
    // The threshold is optional on output: an empty m_threshold means it was not set, and the
    // member is left out.
    VJsonFields::AddStringIfSet(object, AGGREGATION_THRESHOLD, m_threshold);
    return object;
}

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
