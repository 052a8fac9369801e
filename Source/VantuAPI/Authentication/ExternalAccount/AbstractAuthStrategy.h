// The common part of the external-account strategies: token and impersonation URLs resolved
// against the connection's endpoints, and the optional impersonation step.
#pragma once

#include "Source/VantuAPI/Authentication/ExternalAccount/IAuthStrategy.h"

#include <optional>
#include <set>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace VantuApi {
class ServiceUris;
}
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VApiClient;
}
} // namespace CorvantaApi
namespace Authentication {
namespace ExternalAccount {

class AbstractAuthStrategy : public IAuthStrategy
{
public:
    AbstractAuthStrategy(Support::ILogger* in_logger, CorvantaApi::V3::VApiClient& in_apiClient,
                         const VantuApi::ServiceUris& in_uris, const ConfigurationFile& in_config,
                         std::set<std::string> in_scopes);
    ~AbstractAuthStrategy() override = default;

    const DriverSupport::Uri& GetBaseUrl() const override { return m_baseUrl; }
    const std::string& GetUniverseDomain() override { return m_universeDomain; }
    std::shared_ptr<CorvantaApi::V3::VHttpCredentials> GetImpersonatedCredentials() override;
    std::shared_ptr<CorvantaApi::V3::VHttpCredentials> GetImpersonatedCredentials(
        std::shared_ptr<CorvantaApi::V3::VHttpCredentials> in_source) override;

    const std::optional<DriverSupport::Uri>& GetImpersonationUrl() const { return m_impersonationUrl; }
    const std::set<std::string>& GetScopes() const { return m_scopes; }

    // Moves a URI of the default universe into the given one (its service name kept).
    static void resolve_config_file_uri_domains(DriverSupport::Uri& io_uri, const std::string& in_universeDomain);

protected:
    Support::ILogger* m_logger;
    CorvantaApi::V3::VApiClient& m_apiClient;
    DriverSupport::Uri m_baseUrl;
    std::string m_universeDomain;
    std::set<std::string> m_scopes;
    std::optional<DriverSupport::Uri> m_impersonationUrl;
    std::shared_ptr<ServiceAccountImpersonation> m_impersonationOptions;
};

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
