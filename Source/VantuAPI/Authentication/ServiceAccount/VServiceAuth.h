// The service-account authenticator: a JSON Web Token signed with the key file's RSA key (RS256),
// sent as a JWT-bearer grant in the default universe domain and used as the bearer elsewhere.
#pragma once

#include "DriverSupport/HTTP/Uri.h"
#include "Support/ErrorException.h"
#include "Source/VantuAPI/Authentication/ServiceAccount/KeyFile.h"
#include "Source/VantuAPI/Authentication/VAbstractAuth.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/IJsonModel.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace Orvex {
namespace Vantu {
class ICodec;
namespace Authentication {
namespace ServiceAccount {

class VServiceAuth : public VAbstractAuth
{
public:
    // Makes the signed tokens; one call of GetCompleteJwt per token.
    class AbstractJwtBuilder
    {
    public:
        class SignJwtFailException : public Support::ErrorException
        {
        public:
            SignJwtFailException();
        };

        // The JWT claim set.
        class Claimset : public IJsonModel
        {
        public:
            Claimset& ParseJson(const VJsonValue& in_value) override;
            VJsonValue ToJson() const override;

            std::string aud;
            std::optional<std::int64_t> exp;
            std::optional<std::int64_t> iat;
            std::string iss;
            std::string scope;
            std::string sub;
        };

        AbstractJwtBuilder(Support::ILogger* in_logger, const std::set<std::string>& in_scopes);
        virtual ~AbstractJwtBuilder();

        virtual const std::string& GetEmail() const = 0;
        virtual std::set<std::string> GetScopes() const { return m_scopes; }
        virtual const std::string& GetPrivateKey() const = 0;
        // A new key object, owned by the caller.
        virtual void ObtainPrivateKey(EVP_PKEY*& out_key) const = 0;
        virtual void BuildJwtHeader(std::string& out_header) const;
        virtual void BuildJwtClaimset(std::string& out_claims) const;
        virtual void BuildJwtSignature(const std::string& in_header, const std::string& in_claims,
                                       std::string& out_signature) const;

        // header "." claims "." signature, each base64url without padding.
        std::string GetCompleteJwt() const;

        // Signs with RS256 and encodes; releases the key in every case.
        void SignEncodeSignature(const std::string& in_input, EVP_PKEY* in_key, std::string& out_signature) const;

        const DriverSupport::Uri& GetTokenUri() const { return m_tokenUri; }

        // Base64url without padding.
        std::string Encode(const std::string& in_bytes) const;

    protected:
        // The claim set with the given audience, written and encoded.
        void EncodeClaimset(const std::string& in_audience, std::string& out_claims) const;

        Support::ILogger* m_logger;
        std::set<std::string> m_scopes;
        DriverSupport::Uri m_tokenUri;
        std::shared_ptr<ICodec> m_codec;
    };

    // The default universe domain: the audience is the default token endpoint.
    class JwtBuilderFromJson : public AbstractJwtBuilder
    {
    public:
        class PrivateKeyParseFailException : public Support::ErrorException
        {
        public:
            PrivateKeyParseFailException();
        };

        JwtBuilderFromJson(Support::ILogger* in_logger, const std::set<std::string>& in_scopes, KeyFile in_keyFile,
                           const std::string& in_defaultEmail, const std::string& in_defaultAudience);

        const std::string& GetEmail() const override { return m_keyFile.client_email; }
        const std::string& GetPrivateKey() const override { return m_keyFile.private_key; }
        void ObtainPrivateKey(EVP_PKEY*& out_key) const override;

    protected:
        KeyFile m_keyFile;
    };

    // Another universe domain: the audience is the token URI with the path "/token".
    class YcdJwtBuilderFromJson : public JwtBuilderFromJson
    {
    public:
        using JwtBuilderFromJson::JwtBuilderFromJson;
        void BuildJwtClaimset(std::string& out_claims) const override;
    };

    class Builder : public VAbstractAuth::AbstractBuilder
    {
    public:
        Builder(Support::ILogger* in_logger, const VantuSettings& in_settings);
        ~Builder() override = default;

        std::shared_ptr<IAuth> BuildAuth() const override;
        // Writes the key file's universe_domain.
        Builder& SetUniverseDomain(std::string in_universeDomain) override;

        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const KeyFile& in_keyFile);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const VJsonValue& in_value);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const std::string& in_text);
        static std::shared_ptr<Builder> FromJson(
            Support::ILogger* in_logger, const VantuSettings& in_settings, const boost::filesystem::path& in_path);

        Builder& SetDefaultAudience(std::string in_value);
        Builder& SetDefaultEmail(std::string in_value);
        Builder& SetKeyFile(KeyFile in_keyFile);
        Builder& SetAuthUri(std::string in_value);
        Builder& SetAuthProviderX509CertUrl(std::string in_value);
        Builder& SetClientEmail(std::string in_value);
        Builder& SetClientId(std::string in_value);
        Builder& SetPrivateKey(std::string in_value);
        Builder& SetPrivateKeyId(std::string in_value);
        Builder& SetProjectId(std::string in_value);
        Builder& SetTokenUri(std::string in_value);
        Builder& SetClientX509CertUrl(std::string in_value);
        Builder& AddScope(std::string in_scope);

        const std::string& GetDefaultAudience() const { return m_defaultAudience; }
        const std::string& GetDefaultEmail() const { return m_defaultEmail; }
        const KeyFile& GetKeyFile() const { return m_keyFile; }
        const std::set<std::string>& GetScopes() const { return m_scopes; }

    private:
        std::string m_defaultAudience;
        std::string m_defaultEmail;
        KeyFile m_keyFile;
        std::set<std::string> m_scopes;
    };

    explicit VServiceAuth(const Builder& in_builder);
    ~VServiceAuth() override;

    void RefreshCredential() override;
    void RefreshOAuth2();
    void RefreshRawJwt();

    const AbstractJwtBuilder& GetJwtBuilder() const { return *m_jwtBuilder; }

private:
    std::unique_ptr<AbstractJwtBuilder> m_jwtBuilder;
};

} // namespace ServiceAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
