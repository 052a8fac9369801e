#include "VantuAPI/Authentication/ImpersonatedCredentialsAuth.h"

#include "Core/VantuSettings.h"
#include "Support/ILogger.h"
#include "VantuAPI/Authentication/ImpersonatedCredentialsResponse.h"
#include "VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "VantuAPI/ServiceUris.h"

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::VantuApi::ServiceUris;

namespace Orvex {
namespace Vantu {
namespace Authentication {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "ImpersonatedCredentialsAuth";
} // namespace

ImpersonatedCredentialsAuth::Builder::Builder(
    ILogger* in_logger, const VantuSettings& in_settings, std::shared_ptr<IAuth> in_source) :
    AbstractBuilder(in_logger, in_settings),
    m_source(std::move(in_source)),
    m_url(in_settings.m_serviceUris->GetIamUri())
{
    m_authType = IMPERSONATED_SERVICE_ACCOUNT;
}

std::shared_ptr<IAuth> ImpersonatedCredentialsAuth::Builder::BuildAuth() const
{
    return std::make_shared<ImpersonatedCredentialsAuth>(*this);
}

std::string ImpersonatedCredentialsAuth::Builder::GetEndpointFromEmail(const std::string& in_email)
{
    return "v1/projects/-/serviceAccounts/" + in_email + ":generateAccessToken";
}

ImpersonatedCredentialsAuth::Builder& ImpersonatedCredentialsAuth::Builder::SetEmail(const std::string& in_email)
{
    m_url.SetPath(GetEndpointFromEmail(in_email));
    return *this;
}

ImpersonatedCredentialsAuth::Builder& ImpersonatedCredentialsAuth::Builder::SetUrl(const DriverSupport::Uri& in_url)
{
    m_url = in_url;
    return *this;
}

ImpersonatedCredentialsAuth::Builder& ImpersonatedCredentialsAuth::Builder::SetTokenLifetime(std::int64_t in_seconds)
{
    m_body.lifetime = std::to_string(static_cast<long long>(in_seconds)) + "s";
    return *this;
}

ImpersonatedCredentialsAuth::Builder& ImpersonatedCredentialsAuth::Builder::AddScope(const std::string& in_scope)
{
    m_body.scope.insert(in_scope);
    return *this;
}

ImpersonatedCredentialsAuth::Builder& ImpersonatedCredentialsAuth::Builder::AddDelegate(const std::string& in_delegate)
{
    m_body.delegates.push_back(in_delegate);
    return *this;
}

ImpersonatedCredentialsAuth::ImpersonatedCredentialsAuth(const Builder& in_builder) :
    VAbstractAuth(in_builder), m_source(in_builder.GetSource()), m_url(in_builder.GetUrl()), m_body(in_builder.GetBody())
{
    m_authType = IMPERSONATED_SERVICE_ACCOUNT;
    if (m_body.scope.empty())
    {
        m_body.scope = VAbstractAuth::Constants::DEFAULT_SCOPE_SET;
    }
    const DriverSupport::Uri& iam = m_settings.m_serviceUris->GetIamUri();
    ServiceUris::ValidateDomains(m_url, iam);
    const auto target = ServiceUris::GetServiceAndDomainFromAuthority(m_url.GetAuthority());
    const auto service = ServiceUris::GetServiceAndDomainFromAuthority(iam.GetAuthority());
    m_baseUrl = (std::get<0>(target) == std::get<0>(service)) ? m_url.ToString(false) : iam.ToString(false);
}

void ImpersonatedCredentialsAuth::RefreshCredential()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RefreshCredential");
    const VHttpCredentials source = m_source->GetAuthCredentials(false);
    const std::string url = m_url.ToString(false);
    ImpersonatedCredentialsRequest request(m_logger, url);
    request.SetAuthCredentials(source);
    request.SetBody(m_body.ToText());
    ImpersonatedCredentialsResponse response(m_logger, url);
    m_apiClient->Reset();
    m_apiClient->Execute(request, response);
    response.PostProcess();
    if (!m_credentials)
    {
        m_credentials = std::make_shared<VHttpCredentials>();
    }
    response.ConsumeCredentials(*m_credentials);
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
