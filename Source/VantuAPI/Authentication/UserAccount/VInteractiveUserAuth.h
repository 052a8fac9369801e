// The authorization-code flow with proof key for code exchange (S256) for a user account: the
// sign-in URL, the code exchange, then refreshes as the refresh-token authenticator does.
#pragma once

#include "Source/VantuAPI/Authentication/UserAccount/VUserAuth.h"
#include "Source/VantuAPI/Authentication/VAuthTokenRequest.h"

#include <set>
#include <string>

namespace Orvex {
namespace Vantu {
class ICodec;
namespace Authentication {
namespace UserAccount {

class VInteractiveUserAuth : public VUserAuth
{
public:
    class Builder : public VUserAuth::Builder
    {
    public:
        Builder(Support::ILogger* in_logger, const VantuSettings& in_settings);
        ~Builder() override = default;

        std::shared_ptr<IAuth> BuildAuth() const override;

        Builder& SetAuthCode(std::string in_code);
        Builder& SetCodeVerifier(std::string in_verifier);
        Builder& SetInteractiveBaseUrl(std::string in_url);
        Builder& SetRedirectUri(std::string in_uri);
        Builder& SetPKCEEnabled(bool in_enabled);
        // The codec is not owned and must outlive the authenticator.
        Builder& SetCodec(ICodec& in_codec);
        Builder& AddScope(std::string in_scope);

        std::string m_authCode;
        std::string m_codeVerifier;
        std::string m_interactiveBaseUrl;
        std::string m_redirectUri;
        std::set<std::string> m_scopes;
        bool m_pkce;
        ICodec* m_codec;
    };

    class InteractiveAuthTokenRequest : public VAuthTokenRequest
    {
    public:
        InteractiveAuthTokenRequest(Support::ILogger* in_logger, const std::string& in_baseUrl, const std::string& in_body);
    };

    explicit VInteractiveUserAuth(const Builder& in_builder);
    ~VInteractiveUserAuth() override = default;

    CorvantaApi::V3::VHttpCredentials& GetAuthCredentials(bool in_forceRefresh) override;

    std::string GetAuthUrl() const;

    CorvantaApi::V3::VHttpCredentials& GetCredentialsFromAuthCode();

    const std::string& GetCodeVerifier() const { return m_codeVerifier; }
    const std::string& GetAuthCode() const { return m_authCode; }

private:
    std::string m_authCode;
    std::string m_interactiveBaseUrl;
    std::string m_redirectUri;
    std::set<std::string> m_scopes;
    bool m_pkceEnabled;
    mutable std::string m_codeVerifier;
    ICodec* m_codec;
};

} // namespace UserAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
