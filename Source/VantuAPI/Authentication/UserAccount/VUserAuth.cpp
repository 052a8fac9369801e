#include "Source/VantuAPI/Authentication/UserAccount/VUserAuth.h"

#include "Source/Core/ConnectionPropertyDefaults.h"
#include "Source/Core/VantuSettings.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"
#include "Source/VantuAPI/Authentication/VAuthTokenRequest.h"
#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"
#include "Source/VantuAPI/Authentication/VCredentialFile.h"
#include "Source/VantuAPI/Authentication/VOAuthExceptions.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/ServiceUris.h"
#include "Source/VantuAPI/UriFactory.h"

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::VantuApi::ServiceUris;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace UserAccount {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VUserAuth";
const char* const AUTHORIZED_USER = "authorized_user";
} // namespace

const char* const VUserAuth::Constants::CLIENT_ID_KEY = "client_id";
const char* const VUserAuth::Constants::CLIENT_SECRET_KEY = "client_secret";
const char* const VUserAuth::Constants::GRANT_TYPE_KEY = "grant_type";

VUserAuth::Builder::Builder(ILogger* in_logger, const VantuSettings& in_settings) :
    AbstractBuilder(in_logger, in_settings)
{
    m_authType = USER_ACCOUNT;
    m_baseUrl = in_settings.m_serviceUris->GetOAuth2Uri().ToString(false);
}

VUserAuth::Builder::Builder(ILogger* in_logger, const VantuSettings& in_settings, AuthorizedUserKeyFile in_keyFile) :
    Builder(in_logger, in_settings)
{
    m_keyFile = std::move(in_keyFile);
}

std::shared_ptr<IAuth> VUserAuth::Builder::BuildAuth() const
{
    return std::make_shared<VUserAuth>(*this);
}

VUserAuth::Builder& VUserAuth::Builder::SetClientId(std::string in_clientId)
{
    m_keyFile.client_id = std::move(in_clientId);
    return *this;
}

VUserAuth::Builder& VUserAuth::Builder::SetClientSecret(std::string in_clientSecret)
{
    m_keyFile.client_secret = std::move(in_clientSecret);
    return *this;
}

VUserAuth::Builder& VUserAuth::Builder::SetRefreshToken(std::string in_refreshToken)
{
    m_keyFile.refresh_token = std::move(in_refreshToken);
    return *this;
}

std::shared_ptr<VUserAuth::Builder> VUserAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const AuthorizedUserKeyFile& in_keyFile)
{
    if (in_keyFile.type != AUTHORIZED_USER)
    {
        ORVEX_THROW(KeyFileInvalidAccountTypeException(in_keyFile.type));
    }
    return std::make_shared<Builder>(in_logger, in_settings, in_keyFile);
}

std::shared_ptr<VUserAuth::Builder> VUserAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_value)
{
    AuthorizedUserKeyFileValidator()(in_value);
    AuthorizedUserKeyFile keyFile;
    keyFile.ParseJson(in_value);
    return FromJson(in_logger, in_settings, keyFile);
}

std::shared_ptr<VUserAuth::Builder> VUserAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const std::string& in_text)
{
    VJsonDocument document;
    VCredentialFile::ParseText(in_text, document);
    return FromJson(in_logger, in_settings, static_cast<const VJsonValue&>(document));
}

std::shared_ptr<VUserAuth::Builder> VUserAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const boost::filesystem::path& in_path)
{
    VJsonDocument document;
    VCredentialFile::ReadFile(in_path, "Unsupported credentials file type. Must be a JSON file.",
        "Could not open user account credentials file.", document);
    return FromJson(in_logger, in_settings, static_cast<const VJsonValue&>(document));
}

VUserAuth::VUserAuth(const Builder& in_builder) :
    VAbstractAuth(in_builder), m_keyFile(in_builder.GetKeyFile()), m_tokenPath(VAbstractAuth::Constants::TOKEN_SERVICE_ENDPOINT)
{
    if (m_keyFile.token_uri.empty())
    {
        return;
    }
    const ServiceUris& uris = *m_settings.m_serviceUris;
    const DriverSupport::Uri& oauth2 = uris.GetOAuth2Uri();
    DriverSupport::Uri tokenUri = VantuApi::UriFactory::ParseUri(m_keyFile.token_uri);
    const std::string oauth2Domain = std::get<2>(ServiceUris::GetServiceAndDomainFromAuthority(oauth2.GetAuthority()));
    if ((std::string::npos != m_keyFile.token_uri.find(ConnectionPropertyDefaults::UriDefaults::OAUTH2)) &&
        !oauth2Domain.empty())
    {
        const auto parts = ServiceUris::GetServiceAndDomainFromAuthority(tokenUri.GetAuthority());
        if (std::get<2>(parts) != oauth2Domain)
        {
            DriverSupport::Uri::Authority authority;
            authority.ParseAuthority(std::get<0>(parts) + std::get<1>(parts) + oauth2Domain, 0);
            tokenUri.SetAuthority(authority);
        }
    }
    ServiceUris::ValidateEndpoint(tokenUri, oauth2);
    m_baseUrl = (uris.GetUniverseDomain() == ConnectionPropertyDefaults::UriDefaults::DEFAULT_UNIVERSE_DOMAIN)
        ? tokenUri.ToString(false)
        : oauth2.ToString(false);
    if (!oauth2.GetPath().empty())
    {
        m_tokenPath = oauth2.GetPath();
    }
    else if (!tokenUri.GetPath().empty())
    {
        m_tokenPath = tokenUri.GetPath();
    }
    DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VUserAuth",
        "Using URL '%s' for authorized keyfile user account authentication.", m_baseUrl.c_str());
    const DriverSupport::Uri base = VantuApi::UriFactory::ParseUri(m_baseUrl);
    m_universeDomain = std::get<2>(ServiceUris::GetServiceAndDomainFromAuthority(base.GetAuthority()));
}

void VUserAuth::RefreshCredential()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RefreshCredential");
    if (m_keyFile.refresh_token.empty())
    {
        ORVEX_THROW(VantuOAuthExceptions::VOAuthNoRefreshTokenException());
    }
    VAuthTokenRequest request(m_logger, DriverSupport::HTTPRequestType::HTTP_POST,
        DriverSupport::HTTPContentType::HTTP_CONTENT_FORM_URLENCODED, m_baseUrl, m_tokenPath);
    const std::string url = request.GetCompleteURL();
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RefreshCredential", "Sending request to %s.", url.c_str());
    request.SetBody(std::string(Constants::CLIENT_ID_KEY) + "=" + PercentEncode(m_keyFile.client_id) + "&" +
        Constants::CLIENT_SECRET_KEY + "=" + PercentEncode(m_keyFile.client_secret) + "&" +
        VAbstractAuth::Constants::REFRESH_TOKEN_KEY + "=" + PercentEncode(m_keyFile.refresh_token) + "&" + Constants::GRANT_TYPE_KEY + "=" + VAbstractAuth::Constants::REFRESH_TOKEN_KEY +
        "&" + VAbstractAuth::Constants::PRETTY_PRINT_KEY + "=" + VAbstractAuth::Constants::PRETTY_PRINT_FALSE_DEFAULT);
    VAuthTokenResponse response(m_logger, url);
    ExchangeForCredential(request, response);
}

} // namespace UserAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
