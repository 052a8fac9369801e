// The external-account authenticator: a validated configuration and the strategy that does its
// token work (token exchange or refresh, then optional impersonation).
#pragma once

#include "Source/VantuAPI/Authentication/ExternalAccount/ConfigurationFile.h"
#include "Source/VantuAPI/Authentication/ExternalAccount/IAuthStrategy.h"
#include "Source/VantuAPI/Authentication/VAbstractAuth.h"

#include <boost/filesystem/path.hpp>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

class VExternalAuth : public VAbstractAuth
{
public:
    class Builder : public VAbstractAuth::AbstractBuilder
    {
    public:
        Builder(Support::ILogger* in_logger, const VantuSettings& in_settings);
        ~Builder() override = default;

        std::shared_ptr<IAuth> BuildAuth() const override;

        Builder& SetAudience(std::string_view in_value);
        Builder& SetTokenUrl(std::string_view in_value);
        Builder& SetBaseUrl(std::string in_baseUrl) override;
        Builder& SetServiceAccountImpersonationUrl(std::string_view in_value);
        Builder& SetServiceAccountImpersonation(std::shared_ptr<ServiceAccountImpersonation> in_value);
        Builder& SetUniverseDomain(std::string in_universeDomain) override;
        Builder& SetCredentialSource(std::shared_ptr<CredentialSource> in_value);
        Builder& SetSubjectTokenType(std::string_view in_value);
        Builder& SetWorkforcePoolUserProject(std::string_view in_value);
        Builder& SetClientId(std::string_view in_value);
        Builder& SetClientSecret(std::string_view in_value);
        Builder& SetRefreshToken(std::string_view in_value);
        Builder& SetTokenInfoUrl(std::string_view in_value);
        Builder& SetSubjectToken(std::string in_value);
        Builder& AddScope(std::string in_scope);
        // Chooses the kind and resets the configuration to a fresh model of it.
        Builder& SetType(std::string_view in_type);

        static std::shared_ptr<Builder> FromJson(Support::ILogger* in_logger, const VantuSettings& in_settings,
            const ConfigurationFile& in_config, std::shared_ptr<Builder> in_builder);
        static std::shared_ptr<Builder> FromJson(Support::ILogger* in_logger, const VantuSettings& in_settings,
            const DefaultConfigurationFile& in_config, std::shared_ptr<Builder> in_builder);
        static std::shared_ptr<Builder> FromJson(Support::ILogger* in_logger, const VantuSettings& in_settings,
            const AuthorizedUserConfigurationFile& in_config, std::shared_ptr<Builder> in_builder);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_value);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const std::string& in_text);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const boost::filesystem::path& in_path);

        static bool IsWorkloadConfiguration(const ConfigurationFile& in_config);
        static bool IsWorkforceConfiguration(const ConfigurationFile& in_config);

        void ValidateExternalAccountConfig(const DefaultConfigurationFile& in_config) const;
        void ValidateExternalAccountConfig(const AuthorizedUserConfigurationFile& in_config) const;

        ConfigurationFileType GetKind() const { return m_kind; }
        const std::variant<std::monostate, DefaultConfigurationFile, AuthorizedUserConfigurationFile>& GetConfig() const
        {
            return m_config;
        }
        const std::string& GetSubjectToken() const { return m_subjectToken; }
        const std::set<std::string>& GetScopes() const { return m_scopes; }

    private:
        ConfigurationFile& Common();
        bool Warn(bool in_applies, const char* in_function, const char* in_message) const;

        ConfigurationFileType m_kind;
        std::variant<std::monostate, DefaultConfigurationFile, AuthorizedUserConfigurationFile> m_config;
        std::string m_subjectToken;
        std::set<std::string> m_scopes;
    };

    explicit VExternalAuth(const Builder& in_builder);
    ~VExternalAuth() override;

    std::string_view GetUniverseDomain() const override;

    void RefreshCredential() override;

    IAuthStrategy& GetStrategy() const { return *m_strategy; }

private:
    std::unique_ptr<IAuthStrategy> m_strategy;
    std::set<std::string> m_scopes;
    std::string m_subjectToken;
};

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
