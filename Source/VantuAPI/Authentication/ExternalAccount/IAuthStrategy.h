// The token work of an external-account authenticator, one strategy per configuration kind.
#pragma once

#include "DriverSupport/HTTP/Uri.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/ConfigurationFile.h"

#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VHttpCredentials;
}
} // namespace CorvantaApi
namespace Authentication {
namespace ExternalAccount {

class IAuthStrategy
{
public:
    virtual ~IAuthStrategy() = default;

    virtual ConfigurationFileType GetConfigurationType() const = 0;
    virtual const DriverSupport::Uri& GetBaseUrl() const = 0;
    virtual const std::string& GetUniverseDomain() = 0;
    virtual std::shared_ptr<CorvantaApi::V3::VHttpCredentials> RefreshAccessToken() = 0;
    // The refreshed token, impersonated when the configuration asks for it.
    virtual std::shared_ptr<CorvantaApi::V3::VHttpCredentials> GetImpersonatedCredentials() = 0;
    virtual std::shared_ptr<CorvantaApi::V3::VHttpCredentials> GetImpersonatedCredentials(
        std::shared_ptr<CorvantaApi::V3::VHttpCredentials> in_source) = 0;
};

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
