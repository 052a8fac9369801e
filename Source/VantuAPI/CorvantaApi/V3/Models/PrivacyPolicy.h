// The privacy policy of a view: an optional aggregation threshold policy.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <memory>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class AggregationThresholdPolicy;

class PrivacyPolicy : public IJsonModel
{
public:
    PrivacyPolicy& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::shared_ptr<AggregationThresholdPolicy> m_aggregationThresholdPolicy;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
