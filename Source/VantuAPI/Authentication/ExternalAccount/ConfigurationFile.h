// External-account configuration files: the common part, the token-exchange kind and the
// authorized-user kind, with the impersonation options.
#pragma once

#include "Source/VantuAPI/Authentication/AuthJsonModel.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/CredentialSource.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

enum class ConfigurationFileType : std::int32_t
{
    EXTERNAL_ACCOUNT = 0,
    EXTERNAL_ACCOUNT_AUTHORIZED_USER = 1,
    INVALID = 2
};

std::string to_string(ConfigurationFileType in_type);

// Exact, case-sensitive comparison of the whole text.
ConfigurationFileType to_configuration_file_type(const std::string& in_text);

class ServiceAccountImpersonation : public IJsonModel
{
public:
    ServiceAccountImpersonation& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::uint32_t token_lifetime_seconds = 3600;
};

class ConfigurationFile : public AuthJsonModel
{
public:
    struct Keys
    {
        static const char* const AUDIENCE;  // "audience"
        static const char* const TOKEN_URL; // "token_url"
    };

    ConfigurationFile& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::string audience;
    std::string token_url;
    std::string service_account_impersonation_url;
    std::shared_ptr<ServiceAccountImpersonation> service_account_impersonation;
    std::string universe_domain;
};

class DefaultConfigurationFile : public ConfigurationFile
{
public:
    struct Keys
    {
        static const char* const CREDENTIAL_SOURCE;  // "credential_source"
        static const char* const SUBJECT_TOKEN_TYPE; // "subject_token_type"
    };

    DefaultConfigurationFile();

    DefaultConfigurationFile& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::shared_ptr<CredentialSource> credential_source;
    std::string subject_token_type;
    std::string workforce_pool_user_project;
};

class AuthorizedUserConfigurationFile : public ConfigurationFile
{
public:
    struct Keys
    {
        static const char* const CLIENT_ID;     // "client_id"
        static const char* const CLIENT_SECRET; // "client_secret"
        static const char* const REFRESH_TOKEN; // "refresh_token"
    };

    AuthorizedUserConfigurationFile();

    AuthorizedUserConfigurationFile& ParseJson(const VJsonValue& in_value) override;
    VJsonValue ToJson() const override;

    std::string client_id;
    std::string client_secret;
    std::string refresh_token;
    std::string token_info_url;
};

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
