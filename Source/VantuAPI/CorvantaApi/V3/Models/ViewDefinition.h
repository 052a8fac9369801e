// The definition of a view: its query, the dialect flag, the function resources and a privacy policy.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Models/UserDefinedFunctionResource.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class PrivacyPolicy;

class ViewDefinition : public IJsonModel
{
public:
    ViewDefinition& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_query;
    std::vector<UserDefinedFunctionResource> m_userDefinedFunctionResources;
    bool m_useLegacySql = false;
    std::shared_ptr<PrivacyPolicy> m_privacyPolicy;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
