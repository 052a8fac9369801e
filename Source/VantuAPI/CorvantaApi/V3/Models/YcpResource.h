// The common members of the service's resources and list pages: kind, etag, id and selfLink.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <string>

namespace Orvex {
namespace Vantu {

class YcpResource : public IJsonModel
{
public:
    // Validate(value) of the most derived model, then the four strings that are present.
    YcpResource& ParseJson(const VJsonValue& in_value) override;
    // Validate() of the most derived model, then an object with the four strings that are not empty.
    VJsonValue ToJson() const override;

    std::string m_kind;
    std::string m_etag;
    std::string m_id;
    std::string m_selfLink;
};

} // namespace Vantu
} // namespace Orvex
