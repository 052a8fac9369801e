// The token-exchange strategy of "external_account" configurations, with its subject-token
// sources (a single token, a file, a URL, the refused AWS source) and their content formats.
#pragma once

#include "Source/VantuAPI/Authentication/ExternalAccount/AbstractAuthStrategy.h"
#include "Source/VantuAPI/Authentication/VAuthTokenRequest.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Orvex {
namespace Vantu {
struct VantuSettings;
namespace Authentication {
namespace ExternalAccount {

// Turns the read or fetched content into the subject token.
class IFormatHandler
{
public:
    virtual ~IFormatHandler() = default;
    virtual std::string ExtractSubjectToken(const std::string& in_content) const = 0;
};

// The content without leading and trailing white space.
class PlaintextFormatHandler : public IFormatHandler
{
public:
    std::string ExtractSubjectToken(const std::string& in_content) const override;
};

// The string member of the given name of a JSON object.
class JsonFormatHandler : public IFormatHandler
{
public:
    class SubjectTokenModel : public IJsonModel
    {
    public:
        explicit SubjectTokenModel(std::string in_fieldName) : m_fieldName(std::move(in_fieldName)) {}
        SubjectTokenModel& ParseJson(const VJsonValue& in_value) override;
        VJsonValue ToJson() const override;
        void Validate() const override;
        void Validate(const VJsonValue& in_value) const override;

        std::string m_fieldName;
        std::string m_token;
    };

    class SubjectTokenModelValidator
    {
    public:
        explicit SubjectTokenModelValidator(std::string in_fieldName) : m_fieldName(std::move(in_fieldName)) {}
        void operator()(const SubjectTokenModel& in_model, bool in_tokenRequired) const;

    private:
        std::string m_fieldName;
    };

    explicit JsonFormatHandler(std::string in_fieldName) : m_fieldName(std::move(in_fieldName)) {}
    std::string ExtractSubjectToken(const std::string& in_content) const override;

private:
    std::string m_fieldName;
};

class DefaultAuthStrategy : public AbstractAuthStrategy
{
public:
    class ISubjectTokenSourceStrategy
    {
    public:
        virtual ~ISubjectTokenSourceStrategy() = default;
        // The next subject token; empty when there is none.
        virtual std::string GetSubjectToken() = 0;
    };

    class TokenRequest : public VAuthTokenRequest
    {
    public:
        class BodyJson : public IJsonModel
        {
        public:
            class Options : public IJsonModel
            {
            public:
                struct Keys
                {
                    static const char* const USER_PROJECT; // "userProject"
                };
                Options& ParseJson(const VJsonValue& in_value) override;
                VJsonValue ToJson() const override;

                std::string userProject;
            };

            struct Keys
            {
                static const char* const AUDIENCE;
                static const char* const GRANT_TYPE;
                static const char* const REQUESTED_TOKEN_TYPE;
                static const char* const SCOPE;
                static const char* const SUBJECT_TOKEN;
                static const char* const SUBJECT_TOKEN_TYPE;
                static const char* const OPTIONS;
            };

            BodyJson& ParseJson(const VJsonValue& in_value) override;
            VJsonValue ToJson() const override;

            // The non-empty parameters in order, then "options" as compact JSON text.
            DriverSupport::Uri::Query ToFormUrlBody() const;

            std::string audience;
            std::string grant_type;
            std::string requested_token_type;
            std::string scope;
            std::string subject_token;
            std::string subject_token_type;
            std::shared_ptr<Options> options;
        };

        class TokenRequestBodyValidator
        {
        public:
            virtual ~TokenRequestBodyValidator() = default;
            void operator()(const BodyJson& in_body) const;
            virtual void operator()(const VJsonValue& in_value) const;
        };

        TokenRequest(Support::ILogger* in_logger, const DriverSupport::Uri& in_url);

        void BuildTokenRequestBody(const DefaultConfigurationFile& in_config, const std::set<std::string>& in_scopes,
                                   const std::string& in_subjectToken);

        const std::shared_ptr<BodyJson>& GetBodyJson() const { return m_body; }

    private:
        std::shared_ptr<BodyJson> m_body;
    };

    DefaultAuthStrategy(Support::ILogger* in_logger, CorvantaApi::V3::VApiClient& in_apiClient,
                        const VantuApi::ServiceUris& in_uris, std::set<std::string> in_scopes,
                        const DefaultConfigurationFile& in_config, std::string_view in_subjectToken);
    DefaultAuthStrategy(Support::ILogger* in_logger, CorvantaApi::V3::VApiClient& in_apiClient,
                        const VantuApi::ServiceUris& in_uris, std::set<std::string> in_scopes,
                        const DefaultConfigurationFile& in_config);
    ~DefaultAuthStrategy() override = default;

    ConfigurationFileType GetConfigurationType() const override { return ConfigurationFileType::EXTERNAL_ACCOUNT; }
    const std::string& GetUniverseDomain() override { return m_config.universe_domain; }
    std::shared_ptr<CorvantaApi::V3::VHttpCredentials> RefreshAccessToken() override;

private:
    DefaultConfigurationFile m_config;
    std::unique_ptr<ISubjectTokenSourceStrategy> m_source;
    std::string m_subjectToken;
};

class SingleTokenOnlyStrategy : public DefaultAuthStrategy::ISubjectTokenSourceStrategy
{
public:
    explicit SingleTokenOnlyStrategy(std::string_view in_token) : m_token(in_token) {}
    std::string GetSubjectToken() override;

private:
    std::string m_token;
};

class FileCredentialSourceStrategy : public DefaultAuthStrategy::ISubjectTokenSourceStrategy
{
public:
    FileCredentialSourceStrategy(const FileCredentialSource& in_source, std::string in_firstToken);
    explicit FileCredentialSourceStrategy(const FileCredentialSource& in_source);
    std::string GetSubjectToken() override;

private:
    std::string m_firstToken;
    std::string m_path;
    std::unique_ptr<IFormatHandler> m_handler;
};

// Each fetch is bounded as the token request is: the connect time-out, the stall limit, the
// Timeout budget and the calling thread's deadline of the settings given (the defaults when none);
// an answer longer than MAX_BODY_BYTES is refused.
class UrlCredentialSourceStrategy : public DefaultAuthStrategy::ISubjectTokenSourceStrategy
{
public:
    static const std::size_t MAX_BODY_BYTES = 1024 * 1024;

    UrlCredentialSourceStrategy(Support::ILogger* in_logger, const UrlCredentialSource& in_source,
                                std::string in_firstToken, const VantuSettings& in_limits);
    UrlCredentialSourceStrategy(Support::ILogger* in_logger, const UrlCredentialSource& in_source,
                                std::string in_firstToken);
    UrlCredentialSourceStrategy(Support::ILogger* in_logger, const UrlCredentialSource& in_source);
    std::string GetSubjectToken() override;

private:
    Support::ILogger* m_logger;
    const VantuSettings& m_limits;
    std::string m_firstToken;
    DriverSupport::Uri m_url;
    std::map<std::string, std::string> m_headers;
    std::unique_ptr<IFormatHandler> m_handler;
};

class AwsCredentialSourceStrategy : public DefaultAuthStrategy::ISubjectTokenSourceStrategy
{
public:
    explicit AwsCredentialSourceStrategy(const AwsCredentialSource&) {}
    // Always refuses: AWS sources are not supported.
    std::string GetSubjectToken() override;
};

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
