// The refresh-token strategy of "external_account_authorized_user" configurations: the client
// authenticates with HTTP Basic credentials at the token URL.
#pragma once

#include "Source/VantuAPI/Authentication/ExternalAccount/AbstractAuthStrategy.h"
#include "Source/VantuAPI/Authentication/VAuthTokenRequest.h"

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

class AuthorizedUserAuthStrategy : public AbstractAuthStrategy
{
public:
    class TokenRequest : public VAuthTokenRequest
    {
    public:
        TokenRequest(Support::ILogger* in_logger, const DriverSupport::Uri& in_url);
        // The refresh token given percent-encoded.
        void BuildTokenRequestBody(const std::string& in_encodedRefreshToken);
    };

    AuthorizedUserAuthStrategy(Support::ILogger* in_logger, CorvantaApi::V3::VApiClient& in_apiClient,
                               const VantuApi::ServiceUris& in_uris, std::set<std::string> in_scopes,
                               const AuthorizedUserConfigurationFile& in_config);
    ~AuthorizedUserAuthStrategy() override = default;

    ConfigurationFileType GetConfigurationType() const override
    {
        return ConfigurationFileType::EXTERNAL_ACCOUNT_AUTHORIZED_USER;
    }
    std::shared_ptr<CorvantaApi::V3::VHttpCredentials> RefreshAccessToken() override;

private:
    std::string m_clientId;
    std::string m_clientSecret;
    std::string m_refreshToken;
};

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
