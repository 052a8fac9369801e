// The generateAccessToken request of service-account impersonation and its JSON body.
#pragma once

#include "Source/VantuAPI/Authentication/VAuthTokenRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <set>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class ImpersonatedCredentialsRequest : public VAuthTokenRequest
{
public:
    class BodyJson : public IJsonModel
    {
    public:
        BodyJson();
        ~BodyJson() override = default;

        BodyJson& ParseJson(const VJsonValue& in_value) override;

        // {"scope": [...], "lifetime": "...", "delegates": [...]}, each only when not empty.
        VJsonValue ToJson() const override;

        // The object written as compact JSON text.
        std::string ToText() const;

        std::vector<std::string> delegates;
        std::string lifetime;
        std::set<std::string> scope;
    };

    // A POST with JSON content to exactly the given URL.
    ImpersonatedCredentialsRequest(Support::ILogger* in_log, const std::string& in_url);

    // A POST to the base URL with the generateAccessToken endpoint of the e-mail.
    ImpersonatedCredentialsRequest(Support::ILogger* in_log, const std::string& in_baseUrl, const std::string& in_email);

    ~ImpersonatedCredentialsRequest() override = default;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
