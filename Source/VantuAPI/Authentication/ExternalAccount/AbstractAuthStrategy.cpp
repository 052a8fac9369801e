#include "Source/VantuAPI/Authentication/ExternalAccount/AbstractAuthStrategy.h"

#include "Source/Core/ConnectionPropertyDefaults.h"
#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsRequest.h"
#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsResponse.h"
#include "Source/VantuAPI/Authentication/VAbstractAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/VantuAPI/ServiceUris.h"
#include "Source/VantuAPI/UriFactory.h"

using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::VantuApi::ServiceUris;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

namespace {
const char* const DEFAULT_DOMAIN = ConnectionPropertyDefaults::UriDefaults::DEFAULT_UNIVERSE_DOMAIN;

// Scheme, authority, query and fragment of the endpoint; the path of the configured URI when it has one.
DriverSupport::Uri Resolve(const ServiceUris& in_uris, const DriverSupport::Uri& in_configured,
                           const DriverSupport::Uri& in_endpoint)
{
    if (in_uris.GetUniverseDomain() != DEFAULT_DOMAIN)
    {
        DriverSupport::Uri result(in_endpoint);
        if (!in_configured.GetPath().empty())
        {
            result.SetPath(in_configured.GetPath());
        }
        return result;
    }
    return in_configured;
}
} // namespace

void AbstractAuthStrategy::resolve_config_file_uri_domains(DriverSupport::Uri& io_uri,
                                                           const std::string& in_universeDomain)
{
    if (in_universeDomain.empty())
    {
        return;
    }
    const auto parts = ServiceUris::GetServiceAndDomainFromAuthority(io_uri.GetAuthority());
    if ((std::get<2>(parts) != DEFAULT_DOMAIN) || (std::get<2>(parts) == in_universeDomain))
    {
        return;
    }
    DriverSupport::Uri::Authority authority;
    authority.ParseAuthority(std::get<0>(parts) + std::get<1>(parts) + in_universeDomain, 0);
    io_uri.SetAuthority(authority);
}

AbstractAuthStrategy::AbstractAuthStrategy(Support::ILogger* in_logger, VApiClient& in_apiClient,
                                           const ServiceUris& in_uris, const ConfigurationFile& in_config,
                                           std::set<std::string> in_scopes) :
    m_logger(in_logger), m_apiClient(in_apiClient), m_scopes(std::move(in_scopes))
{
    DriverSupport::Uri tokenUri = VantuApi::UriFactory::ParseUri(in_config.token_url);
    if ((std::string::npos != in_config.token_url.find(ConnectionPropertyDefaults::UriDefaults::STS)) &&
        !in_config.universe_domain.empty())
    {
        resolve_config_file_uri_domains(tokenUri, in_config.universe_domain);
    }
    const DriverSupport::Uri& sts = in_uris.GetStsUri();
    ServiceUris::ValidateEndpoint(tokenUri, sts);
    if (in_uris.GetUniverseDomain() != DEFAULT_DOMAIN)
    {
        m_baseUrl = Resolve(in_uris, tokenUri, sts);
    }
    else
    {
        m_baseUrl = tokenUri;
        if (!sts.GetPath().empty())
        {
            m_baseUrl.SetPath(sts.GetPath());
        }
    }
    if (m_baseUrl.GetPath().empty())
    {
        m_baseUrl.SetPath("v1/token");
    }
    m_universeDomain = std::get<2>(ServiceUris::GetServiceAndDomainFromAuthority(m_baseUrl.GetAuthority()));
    if (!in_config.service_account_impersonation_url.empty())
    {
        DriverSupport::Uri impersonation = VantuApi::UriFactory::ParseUri(in_config.service_account_impersonation_url);
        if ((std::string::npos !=
                in_config.service_account_impersonation_url.find(ConnectionPropertyDefaults::UriDefaults::IAM)) &&
            !in_config.universe_domain.empty())
        {
            resolve_config_file_uri_domains(impersonation, in_config.universe_domain);
        }
        const DriverSupport::Uri& iam = in_uris.GetIamUri();
        ServiceUris::ValidateEndpoint(impersonation, iam);
        m_impersonationUrl = Resolve(in_uris, impersonation, iam);
    }
    m_impersonationOptions = in_config.service_account_impersonation;
}

std::shared_ptr<VHttpCredentials> AbstractAuthStrategy::GetImpersonatedCredentials()
{
    return GetImpersonatedCredentials(RefreshAccessToken());
}

std::shared_ptr<VHttpCredentials> AbstractAuthStrategy::GetImpersonatedCredentials(
    std::shared_ptr<VHttpCredentials> in_source)
{
    if (!in_source || !m_impersonationUrl)
    {
        return in_source;
    }
    const std::string url = m_impersonationUrl->ToString(false);
    ImpersonatedCredentialsRequest request(m_logger, url);
    request.SetAuthCredentials(*in_source);
    ImpersonatedCredentialsRequest::BodyJson body;
    body.lifetime = m_impersonationOptions ? std::to_string(m_impersonationOptions->token_lifetime_seconds) + "s"
                                           : std::string("3600s");
    body.scope = VAbstractAuth::Constants::DEFAULT_SCOPE_SET;
    body.scope.insert(m_scopes.begin(), m_scopes.end());
    request.SetBody(body.ToText());
    ImpersonatedCredentialsResponse response(m_logger, url);
    VAbstractAuth::ExecuteTokenRequest(m_apiClient, request, response);
    std::shared_ptr<VHttpCredentials> credentials = std::make_shared<VHttpCredentials>();
    response.ConsumeCredentials(*credentials);
    return credentials;
}

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
