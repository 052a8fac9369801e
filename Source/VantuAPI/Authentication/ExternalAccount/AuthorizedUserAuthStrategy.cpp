#include "Source/VantuAPI/Authentication/ExternalAccount/AuthorizedUserAuthStrategy.h"
#include "Source/VantuAPI/Authentication/VAbstractAuth.h"

#include "Source/Utils/VOpenSslCodec.h"
#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

AuthorizedUserAuthStrategy::TokenRequest::TokenRequest(Support::ILogger* in_logger, const DriverSupport::Uri& in_url) :
    VAuthTokenRequest(in_logger, DriverSupport::HTTPRequestType::HTTP_POST,
        DriverSupport::HTTPContentType::HTTP_CONTENT_FORM_URLENCODED, in_url.ToString(false), std::string())
{
}

void AuthorizedUserAuthStrategy::TokenRequest::BuildTokenRequestBody(const std::string& in_encodedRefreshToken)
{
    DriverSupport::Uri::Query query;
    query.AddParam("grant_type", "refresh_token");
    query.AddParam("refresh_token", in_encodedRefreshToken);
    const std::string text = query.ToString();
    SetBody((!text.empty() && ('?' == text.front())) ? text.substr(1) : text);
}

AuthorizedUserAuthStrategy::AuthorizedUserAuthStrategy(Support::ILogger* in_logger, VApiClient& in_apiClient,
                                                       const VantuApi::ServiceUris& in_uris,
                                                       std::set<std::string> in_scopes,
                                                       const AuthorizedUserConfigurationFile& in_config) :
    AbstractAuthStrategy(in_logger, in_apiClient, in_uris, in_config, std::move(in_scopes)),
    m_clientId(in_config.client_id),
    m_clientSecret(in_config.client_secret),
    m_refreshToken(in_config.refresh_token)
{
}

std::shared_ptr<VHttpCredentials> AuthorizedUserAuthStrategy::RefreshAccessToken()
{
    TokenRequest request(m_logger, m_baseUrl);
    std::string encoded;
    m_apiClient.URLEncode(m_refreshToken, encoded);
    request.BuildTokenRequestBody(encoded);
    const std::shared_ptr<ICodec> codec = VOpenSslCodec::Factory(static_cast<DSEncryptionType>(0)).Build();
    request.SetAuthCredentials(
        VHttpCredentials(HTTP_CREDENTIALS_BASIC, codec->Base64Encode(m_clientId + ":" + m_clientSecret), 3600));
    VAuthTokenResponse response(m_logger, m_baseUrl.ToString(false));
    VAbstractAuth::ExecuteTokenRequest(m_apiClient, request, response);
    std::shared_ptr<VHttpCredentials> credentials = std::make_shared<VHttpCredentials>();
    response.ConsumeCredentials(*credentials);
    return credentials;
}

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
