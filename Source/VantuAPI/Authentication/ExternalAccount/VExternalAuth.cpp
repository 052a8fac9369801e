#include "Source/VantuAPI/Authentication/ExternalAccount/VExternalAuth.h"

#include "Source/Core/VantuSettings.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/AuthorizedUserAuthStrategy.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/ConfigurationFileValidator.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/ExternalAccountExceptions.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/Strategies/DefaultAuthStrategy.h"
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"
#include "Source/VantuAPI/Authentication/VCredentialFile.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredJsonFieldsException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/VantuAPI/ServiceUris.h"

#include <regex>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VExternalAuth::Builder";
const char* const UNSUPPORTED_TYPE = "The configuration file has an unsupported 'type' field.";
// The IAM host of the default universe inside the audience patterns (dots left unescaped).
const char* const IAM_HOST = "iam.yondarapis.com";
const char* const DEFAULT_SUBJECT_TOKEN_TYPE = "urn:ietf:params:oauth:token-type:id_token";
} // namespace

VExternalAuth::Builder::Builder(ILogger* in_logger, const VantuSettings& in_settings) :
    AbstractBuilder(in_logger, in_settings),
    m_kind(ConfigurationFileType::EXTERNAL_ACCOUNT),
    m_config(DefaultConfigurationFile()),
    m_scopes(VAbstractAuth::Constants::DEFAULT_SCOPE_SET)
{
    m_authType = EXTERNAL_ACCOUNT;
    SetSubjectTokenType(DEFAULT_SUBJECT_TOKEN_TYPE);
    SetTokenUrl(in_settings.m_serviceUris->GetStsUri().ToString(false));
}

ConfigurationFile& VExternalAuth::Builder::Common()
{
    if (DefaultConfigurationFile* config = std::get_if<DefaultConfigurationFile>(&m_config))
    {
        return *config;
    }
    return std::get<AuthorizedUserConfigurationFile>(m_config);
}

bool VExternalAuth::Builder::Warn(bool in_applies, const char* in_function, const char* in_message) const
{
    if (!in_applies)
    {
        const std::string kind = to_string(m_kind);
        WARNING_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, in_function, in_message, kind.c_str());
    }
    return in_applies;
}

VExternalAuth::Builder& VExternalAuth::Builder::SetAudience(std::string_view in_value)
{
    Common().audience = std::string(in_value);
    return *this;
}

VExternalAuth::Builder& VExternalAuth::Builder::SetTokenUrl(std::string_view in_value)
{
    Common().token_url = std::string(in_value);
    return *this;
}

VExternalAuth::Builder& VExternalAuth::Builder::SetBaseUrl(std::string in_baseUrl)
{
    return SetTokenUrl(in_baseUrl);
}

VExternalAuth::Builder& VExternalAuth::Builder::SetServiceAccountImpersonationUrl(std::string_view in_value)
{
    Common().service_account_impersonation_url = std::string(in_value);
    return *this;
}

VExternalAuth::Builder& VExternalAuth::Builder::SetServiceAccountImpersonation(
    std::shared_ptr<ServiceAccountImpersonation> in_value)
{
    Common().service_account_impersonation = std::move(in_value);
    return *this;
}

VExternalAuth::Builder& VExternalAuth::Builder::SetUniverseDomain(std::string in_universeDomain)
{
    Common().universe_domain = std::move(in_universeDomain);
    return *this;
}

#define VEXTERNAL_DEFAULT_SETTER(Name, field, text)                                                          \
    VExternalAuth::Builder& VExternalAuth::Builder::Name(std::string_view in_value)                         \
    {                                                                                                        \
        if (Warn(ConfigurationFileType::EXTERNAL_ACCOUNT == m_kind, #Name,                                  \
                "Cannot set a " text " for current type (%s)."))                                            \
        {                                                                                                    \
            std::get<DefaultConfigurationFile>(m_config).field = std::string(in_value);                      \
        }                                                                                                    \
        return *this;                                                                                        \
    }
VEXTERNAL_DEFAULT_SETTER(SetSubjectTokenType, subject_token_type, "subject_token_type")
VEXTERNAL_DEFAULT_SETTER(SetWorkforcePoolUserProject, workforce_pool_user_project, "workforce_pool_user_project")
#undef VEXTERNAL_DEFAULT_SETTER

#define VEXTERNAL_USER_SETTER(Name, field)                                                                   \
    VExternalAuth::Builder& VExternalAuth::Builder::Name(std::string_view in_value)                         \
    {                                                                                                        \
        if (Warn(ConfigurationFileType::EXTERNAL_ACCOUNT_AUTHORIZED_USER == m_kind, #Name,                  \
                "Cannot set a " #field " for current type (%s)."))                                          \
        {                                                                                                    \
            std::get<AuthorizedUserConfigurationFile>(m_config).field = std::string(in_value);               \
        }                                                                                                    \
        return *this;                                                                                        \
    }
VEXTERNAL_USER_SETTER(SetClientId, client_id)
VEXTERNAL_USER_SETTER(SetClientSecret, client_secret)
VEXTERNAL_USER_SETTER(SetRefreshToken, refresh_token)
VEXTERNAL_USER_SETTER(SetTokenInfoUrl, token_info_url)
#undef VEXTERNAL_USER_SETTER

VExternalAuth::Builder& VExternalAuth::Builder::SetCredentialSource(std::shared_ptr<CredentialSource> in_value)
{
    if (Warn(ConfigurationFileType::EXTERNAL_ACCOUNT == m_kind, "SetCredentialSource",
            "Cannot set a credential_source for current type (%s)."))
    {
        std::get<DefaultConfigurationFile>(m_config).credential_source = std::move(in_value);
    }
    return *this;
}

VExternalAuth::Builder& VExternalAuth::Builder::SetSubjectToken(std::string in_value)
{
    m_subjectToken = std::move(in_value);
    return *this;
}

VExternalAuth::Builder& VExternalAuth::Builder::AddScope(std::string in_scope)
{
    m_scopes.insert(std::move(in_scope));
    return *this;
}

VExternalAuth::Builder& VExternalAuth::Builder::SetType(std::string_view in_type)
{
    const std::string text(in_type);
    const ConfigurationFileType kind = to_configuration_file_type(text);
    if (ConfigurationFileType::INVALID == kind)
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(std::string(UNSUPPORTED_TYPE)));
    }
    m_kind = kind;
    if (ConfigurationFileType::EXTERNAL_ACCOUNT == kind)
    {
        DefaultConfigurationFile config;
        config.type = text;
        m_config = std::move(config);
    }
    else
    {
        AuthorizedUserConfigurationFile config;
        config.type = text;
        m_config = std::move(config);
    }
    return *this;
}

std::shared_ptr<VExternalAuth::Builder> VExternalAuth::Builder::FromJson(ILogger* in_logger,
    const VantuSettings& in_settings, const ConfigurationFile& in_config, std::shared_ptr<Builder> in_builder)
{
    std::shared_ptr<Builder> builder = in_builder ? in_builder : std::make_shared<Builder>(in_logger, in_settings);
    builder->SetType(in_config.type)
        .SetAudience(in_config.audience)
        .SetTokenUrl(in_config.token_url)
        .SetServiceAccountImpersonationUrl(in_config.service_account_impersonation_url)
        .SetServiceAccountImpersonation(in_config.service_account_impersonation);
    static_cast<IAuth::IBuilder&>(*builder).SetUniverseDomain(in_config.universe_domain);
    return builder;
}

std::shared_ptr<VExternalAuth::Builder> VExternalAuth::Builder::FromJson(ILogger* in_logger,
    const VantuSettings& in_settings, const DefaultConfigurationFile& in_config, std::shared_ptr<Builder> in_builder)
{
    std::shared_ptr<Builder> builder =
        FromJson(in_logger, in_settings, static_cast<const ConfigurationFile&>(in_config), std::move(in_builder));
    builder->SetCredentialSource(in_config.credential_source)
        .SetSubjectTokenType(in_config.subject_token_type)
        .SetWorkforcePoolUserProject(in_config.workforce_pool_user_project);
    return builder;
}

std::shared_ptr<VExternalAuth::Builder> VExternalAuth::Builder::FromJson(ILogger* in_logger,
    const VantuSettings& in_settings, const AuthorizedUserConfigurationFile& in_config,
    std::shared_ptr<Builder> in_builder)
{
    std::shared_ptr<Builder> builder =
        FromJson(in_logger, in_settings, static_cast<const ConfigurationFile&>(in_config), std::move(in_builder));
    builder->SetClientId(in_config.client_id)
        .SetClientSecret(in_config.client_secret)
        .SetRefreshToken(in_config.refresh_token)
        .SetTokenInfoUrl(in_config.token_info_url);
    return builder;
}

std::shared_ptr<VExternalAuth::Builder> VExternalAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_value)
{
    if (!in_value.IsObject() || !in_value.HasMember("type"))
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(std::string("type")));
    }
    if (!in_value["type"].IsString())
    {
        ORVEX_THROW(InvalidJsonException("Field `type` is not a string.", DIAG_INVALID_AUTH_SPEC));
    }
    switch (to_configuration_file_type(in_value["type"].GetString()))
    {
        case ConfigurationFileType::EXTERNAL_ACCOUNT_AUTHORIZED_USER:
        {
            AuthorizedUserConfigurationFileValidator()(in_value);
            AuthorizedUserConfigurationFile config;
            config.ParseJson(in_value);
            return FromJson(in_logger, in_settings, config, std::shared_ptr<Builder>());
        }
        case ConfigurationFileType::EXTERNAL_ACCOUNT:
        {
            DefaultConfigurationFileValidator()(in_value);
            DefaultConfigurationFile config;
            config.ParseJson(in_value);
            return FromJson(in_logger, in_settings, config, std::shared_ptr<Builder>());
        }
        default:
            ORVEX_THROW(MissingRequiredJsonFieldsException(std::string(UNSUPPORTED_TYPE)));
    }
}

std::shared_ptr<VExternalAuth::Builder> VExternalAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const std::string& in_text)
{
    VJsonDocument document;
    VCredentialFile::ParseText(in_text, document);
    return FromJson(in_logger, in_settings, static_cast<const VJsonValue&>(document));
}

std::shared_ptr<VExternalAuth::Builder> VExternalAuth::Builder::FromJson(
    ILogger* in_logger, const VantuSettings& in_settings, const boost::filesystem::path& in_path)
{
    VJsonDocument document;
    VCredentialFile::ReadFile(in_path, "Unsupported credentials file type. Must be a JSON file.",
        "Could not open user account credentials file.", document);
    return FromJson(in_logger, in_settings, static_cast<const VJsonValue&>(document));
}

// The patterns are compiled once: compiling one reads the locale's shared tables, which
// connections checking their accounts on several threads must not do at the same time.
bool VExternalAuth::Builder::IsWorkloadConfiguration(const ConfigurationFile& in_config)
{
    static const std::regex s_pattern(std::string("//") + IAM_HOST +
        "/projects/.+/locations/.+/workloadIdentityPools/.+/providers/.+");
    return std::regex_match(in_config.audience, s_pattern);
}

bool VExternalAuth::Builder::IsWorkforceConfiguration(const ConfigurationFile& in_config)
{
    static const std::regex s_pattern(std::string("//") + IAM_HOST + "/locations/.+/workforcePools/.+/providers/.+");
    return std::regex_match(in_config.audience, s_pattern);
}

void VExternalAuth::Builder::ValidateExternalAccountConfig(const DefaultConfigurationFile& in_config) const
{
    try
    {
        DefaultConfigurationFileValidator()(in_config);
    }
    catch (const MissingRequiredJsonFieldsException& e)
    {
        const std::vector<std::string>& names = e.GetMissingFields();
        if (!((1 == names.size()) && (DefaultConfigurationFile::Keys::CREDENTIAL_SOURCE == names.front()) &&
                !m_subjectToken.empty()))
        {
            throw;
        }
    }
    if (!IsWorkloadConfiguration(in_config) && !IsWorkforceConfiguration(in_config))
    {
        ORVEX_THROW(UnsupportedExternalAccountConfigurationException("Invalid BYOID configuration."));
    }
}

void VExternalAuth::Builder::ValidateExternalAccountConfig(const AuthorizedUserConfigurationFile& in_config) const
{
    std::vector<std::string> names;
    bool passed = true;
    try
    {
        ConfigurationFileValidator()(static_cast<const ConfigurationFile&>(in_config));
    }
    catch (const MissingRequiredJsonFieldsException& e)
    {
        names = e.GetMissingFields();
        passed = false;
    }
    if (passed && (in_config.type != "external_account_authorized_user"))
    {
        ORVEX_THROW(KeyFileInvalidAccountTypeException(in_config.type));
    }
    if (in_config.client_id.empty())
    {
        names.emplace_back(AuthorizedUserConfigurationFile::Keys::CLIENT_ID);
    }
    if (in_config.client_secret.empty())
    {
        names.emplace_back(AuthorizedUserConfigurationFile::Keys::CLIENT_SECRET);
    }
    if (in_config.refresh_token.empty())
    {
        names.emplace_back(AuthorizedUserConfigurationFile::Keys::REFRESH_TOKEN);
    }
    if (!names.empty())
    {
        ORVEX_THROW(MissingRequiredJsonFieldsException(names));
    }
}

std::shared_ptr<IAuth> VExternalAuth::Builder::BuildAuth() const
{
    if (const AuthorizedUserConfigurationFile* user = std::get_if<AuthorizedUserConfigurationFile>(&m_config))
    {
        ValidateExternalAccountConfig(*user);
    }
    else
    {
        ValidateExternalAccountConfig(std::get<DefaultConfigurationFile>(m_config));
    }
    return std::make_shared<VExternalAuth>(*this);
}

VExternalAuth::VExternalAuth(const Builder& in_builder) :
    VAbstractAuth(in_builder), m_scopes(in_builder.GetScopes()), m_subjectToken(in_builder.GetSubjectToken())
{
    const VantuApi::ServiceUris& uris = *m_settings.m_serviceUris;
    if (const auto* user = std::get_if<AuthorizedUserConfigurationFile>(&in_builder.GetConfig()))
    {
        m_strategy.reset(new AuthorizedUserAuthStrategy(m_logger, *m_apiClient, uris, m_scopes, *user));
    }
    else
    {
        m_strategy.reset(new DefaultAuthStrategy(m_logger, *m_apiClient, uris, m_scopes,
            std::get<DefaultConfigurationFile>(in_builder.GetConfig()), m_subjectToken));
    }
    m_baseUrl = m_strategy->GetBaseUrl().ToString(false);
}

VExternalAuth::~VExternalAuth() {}

std::string_view VExternalAuth::GetUniverseDomain() const
{
    return m_strategy->GetUniverseDomain();
}

void VExternalAuth::RefreshCredential()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, "VExternalAuth", "RefreshCredential");
    m_credentials = m_strategy->GetImpersonatedCredentials();
}

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
