// A user-defined function a view's query needs: exactly one of "resourceUri" and "inlineCode".
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {

class UserDefinedFunctionResource : public IJsonModel
{
public:
    UserDefinedFunctionResource& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;
    // Neither string set: the mutually-exclusive error; both: the conflict error.
    void Validate() const override;
    void Validate(const VJsonValue& in_value) const override;

    std::string m_resourceUri;
    std::string m_inlineCode;
};

} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
