#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsAuth.h"

#include "Source/Core/VantuSettings.h"
#include "Support/ILogger.h"
#include "Source/VantuAPI/Authentication/ImpersonatedCredentialsResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/Core/ConnectionPropertyDefaults.h"
#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/VExternalAuth.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/VServiceAuth.h"
#include "Source/VantuAPI/Authentication/UserAccount/VUserAuth.h"
#include "Source/VantuAPI/Authentication/VAuthExceptions.h"
#include "Source/VantuAPI/Authentication/VCredentialFile.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"
#include "Source/VantuAPI/ServiceUris.h"
#include "Source/VantuAPI/UriFactory.h"

#include <cctype>
#include <cstring>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::VantuApi::ServiceUris;

namespace Orvex {
namespace Vantu {
namespace Authentication {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "ImpersonatedCredentialsAuth";

// The model as the class its type names; anything else is a general error.
template <typename Target>
std::shared_ptr<Target> DynamicPointerCastOrThrow(const std::shared_ptr<AuthJsonModel>& in_source)
{
    std::shared_ptr<Target> target = std::dynamic_pointer_cast<Target>(in_source);
    if (!target)
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VErrorGeneral"),
            std::vector<orvex_wstring>{orvex_wstring("Cannot cast from the source pointer type to the target pointer type.")}));
    }
    return target;
}

const char* const IGNORED_URL_TEXT =
    "Warning: the service account impersonation URL in the source credential of this impersonated service account "
    "keyfile will be ignored in favour of the service account impersonation URL at the keyfile's top level.";
} // namespace

std::shared_ptr<ImpersonatedCredentialsAuth::Builder> ImpersonatedCredentialsAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const ImpersonatedServiceAccountKeyFile& in_keyFile)
{
    using ExternalAccount::VExternalAuth;
    const std::shared_ptr<AuthJsonModel>& model = in_keyFile.source_credentials;
    if (!model)
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(std::string(ImpersonatedServiceAccountKeyFile::Keys::SOURCE_CREDENTIALS)));
    }
    std::shared_ptr<IAuth::IBuilder> sourceBuilder;
    if ("authorized_user" == model->type)
    {
        const std::string defaultDomain = ConnectionPropertyDefaults::UriDefaults::DEFAULT_UNIVERSE_DOMAIN;
        if (in_settings.m_serviceUris->GetUniverseDomain() != defaultDomain)
        {
            ORVEX_THROW(VAuthFailException("User Account authentication is not supported for domains outside of `" +
                defaultDomain + "`. Please configure your impersonated service account to use either Service Account "
                "(OAuthMechanism=0) or External Account (OAuthMechanism=4) authentication."));
        }
        sourceBuilder = UserAccount::VUserAuth::Builder::FromJson(
            in_logger, in_settings, *DynamicPointerCastOrThrow<UserAccount::AuthorizedUserKeyFile>(model));
    }
    else if ("service_account" == model->type)
    {
        sourceBuilder = ServiceAccount::VServiceAuth::Builder::FromJson(
            in_logger, in_settings, *DynamicPointerCastOrThrow<ServiceAccount::KeyFile>(model));
    }
    else if (("external_account" == model->type) || ("external_account_authorized_user" == model->type))
    {
        const bool isDefault = ("external_account" == model->type);
        std::shared_ptr<ExternalAccount::ConfigurationFile> config;
        if (isDefault)
        {
            config = std::make_shared<ExternalAccount::DefaultConfigurationFile>(
                *DynamicPointerCastOrThrow<ExternalAccount::DefaultConfigurationFile>(model));
        }
        else
        {
            config = std::make_shared<ExternalAccount::AuthorizedUserConfigurationFile>(
                *DynamicPointerCastOrThrow<ExternalAccount::AuthorizedUserConfigurationFile>(model));
        }
        if (!config->service_account_impersonation_url.empty() &&
            (config->service_account_impersonation_url != in_keyFile.service_account_impersonation_url))
        {
            WARNING_LOG(in_logger, LOG_NAMESPACE, "Builder", "FromJson", "%s", IGNORED_URL_TEXT);
        }
        // The source itself does not impersonate.
        config->service_account_impersonation_url.clear();
        if (isDefault)
        {
            sourceBuilder = VExternalAuth::Builder::FromJson(in_logger, in_settings,
                static_cast<const ExternalAccount::DefaultConfigurationFile&>(*config), nullptr);
        }
        else
        {
            sourceBuilder = VExternalAuth::Builder::FromJson(in_logger, in_settings,
                static_cast<const ExternalAccount::AuthorizedUserConfigurationFile&>(*config), nullptr);
        }
    }
    else
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VErrorGeneral"),
            std::vector<orvex_wstring>{orvex_wstring("Cannot cast from the source pointer type to the target pointer type.")}));
    }
    std::shared_ptr<Builder> builder = std::make_shared<Builder>(in_logger, in_settings, sourceBuilder->BuildAuth());
    builder->SetUrl(VantuApi::UriFactory::ParseUri(in_keyFile.service_account_impersonation_url));
    for (const std::string& delegate : in_keyFile.delegates)
    {
        builder->AddDelegate(delegate);
    }
    return builder;
}

std::shared_ptr<ImpersonatedCredentialsAuth::Builder> ImpersonatedCredentialsAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_value)
{
    ImpersonatedServiceAccountKeyFileValidator()(in_value);
    ImpersonatedServiceAccountKeyFile keyFile;
    keyFile.ParseJson(in_value);
    return FromJson(in_logger, in_settings, keyFile);
}

std::shared_ptr<ImpersonatedCredentialsAuth::Builder> ImpersonatedCredentialsAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const boost::filesystem::path& in_path)
{
    VJsonDocument document;
    VCredentialFile::ReadFile(in_path, "Unsupported credentials filetype. Must be a JSON file.",
        "Could not open key file.", document);
    return FromJson(in_logger, in_settings, static_cast<const VJsonValue&>(document));
}

std::shared_ptr<ImpersonatedCredentialsAuth::Builder> ImpersonatedCredentialsAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const std::string& in_text)
{
    VJsonDocument document;
    VCredentialFile::ParseText(in_text, document);
    return FromJson(in_logger, in_settings, static_cast<const VJsonValue&>(document));
}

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
    // The address stays one path segment: every byte that could end or re-target it is percent-encoded.
    static const char* const HEX = "0123456789ABCDEF";
    std::string segment;
    for (const char c : in_email)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && (byte < 0x80))
        {
            segment.push_back(c);
        }
        else if (std::strchr("-._~@+", c) && ('\0' != c))
        {
            segment.push_back(c);
        }
        else
        {
            segment.push_back('%');
            segment.push_back(HEX[byte >> 4]);
            segment.push_back(HEX[byte & 0x0F]);
        }
    }
    return "v1/projects/-/serviceAccounts/" + segment + ":generateAccessToken";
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
    ServiceUris::ValidateEndpoint(m_url, iam);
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
    ExchangeForCredential(request, response);
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
