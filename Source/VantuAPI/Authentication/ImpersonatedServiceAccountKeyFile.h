// The impersonated-service-account credentials file: the target URL, the source credentials and
// the delegation chain.
#pragma once

#include "Source/VantuAPI/Authentication/AuthJsonModel.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class ImpersonatedServiceAccountKeyFile : public AuthJsonModel
{
public:
    struct Keys
    {
        static const char* const SERVICE_ACCOUNT_IMPERSONATION_URL; // "service_account_impersonation_url"
        static const char* const SOURCE_CREDENTIALS;                // "source_credentials"
    };

    ImpersonatedServiceAccountKeyFile& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::vector<std::string> delegates;
    std::string service_account_impersonation_url;
    std::shared_ptr<AuthJsonModel> source_credentials;
};

class ImpersonatedServiceAccountKeyFileValidator : public AuthJsonValidator
{
public:
    void operator()(const VJsonValue& in_value) const override;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
