// The aggregation threshold of a view's privacy policy: the privacy unit columns and the threshold.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class AggregationThresholdPolicy : public IJsonModel
{
public:
    AggregationThresholdPolicy& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::vector<std::string> m_privacyUnitColumns;
    // A 64-bit integer as the service sends it, as text.
    std::string m_threshold;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
