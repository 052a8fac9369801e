#include "Source/VantuAPI/Authentication/UserAccount/VInteractiveUserAuth.h"

#include "Source/Core/ConnectionPropertyDefaults.h"
#include "Support/ILogger.h"
#include "Support/OrvexThrow.h"
#include "Source/Utils/ICodec.h"
#include "Source/VantuAPI/Authentication/VAuthCodeTokenResponse.h"
#include "Source/VantuAPI/Authentication/VOAuthExceptions.h"
#include "Source/VantuAPI/Authentication/VRefreshTokenCredentials.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace UserAccount {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VInteractiveUserAuth";
const char* const AUTH_PATH = "o/oauth2/auth";
const char* const VERIFIER_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
const char* const DEFAULT_REDIRECT_URI = "http://localhost";

std::string Sha256(const std::string& in_text)
{
    EVP_MD_CTX* const context = EVP_MD_CTX_new();
    if (nullptr == context)
    {
        throw std::runtime_error("Failed to allocate OpenSSL digest context.");
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const bool ok = (1 == EVP_DigestInit_ex(context, EVP_sha256(), nullptr)) &&
        (1 == EVP_DigestUpdate(context, in_text.data(), in_text.size())) &&
        (1 == EVP_DigestFinal_ex(context, digest, &length));
    EVP_MD_CTX_free(context);
    if (!ok)
    {
        throw std::runtime_error("Failed to compute PKCE SHA-256 digest.");
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}
} // namespace

VInteractiveUserAuth::Builder::Builder(ILogger* in_logger, const VantuSettings& in_settings) :
    VUserAuth::Builder(in_logger, in_settings),
    m_interactiveBaseUrl(ConnectionPropertyDefaults::UriDefaults::ACCOUNTS),
    m_redirectUri(DEFAULT_REDIRECT_URI),
    m_scopes(VAbstractAuth::Constants::DEFAULT_SCOPE_SET),
    m_pkce(true),
    m_codec(nullptr)
{
    m_authType = USER_ACCOUNT_INTERACTIVE;
    m_scopes.insert(VAbstractAuth::Constants::DEFAULT_SCOPE_SET.begin(), VAbstractAuth::Constants::DEFAULT_SCOPE_SET.end());
}

std::shared_ptr<IAuth> VInteractiveUserAuth::Builder::BuildAuth() const
{
    return std::make_shared<VInteractiveUserAuth>(*this);
}

VInteractiveUserAuth::Builder& VInteractiveUserAuth::Builder::SetAuthCode(std::string in_code)
{
    m_authCode = std::move(in_code);
    return *this;
}

VInteractiveUserAuth::Builder& VInteractiveUserAuth::Builder::SetCodeVerifier(std::string in_verifier)
{
    m_codeVerifier = std::move(in_verifier);
    return *this;
}

VInteractiveUserAuth::Builder& VInteractiveUserAuth::Builder::SetInteractiveBaseUrl(std::string in_url)
{
    m_interactiveBaseUrl = std::move(in_url);
    return *this;
}

VInteractiveUserAuth::Builder& VInteractiveUserAuth::Builder::SetRedirectUri(std::string in_uri)
{
    m_redirectUri = std::move(in_uri);
    return *this;
}

VInteractiveUserAuth::Builder& VInteractiveUserAuth::Builder::SetPKCEEnabled(bool in_enabled)
{
    m_pkce = in_enabled;
    return *this;
}

VInteractiveUserAuth::Builder& VInteractiveUserAuth::Builder::SetCodec(ICodec& in_codec)
{
    m_codec = &in_codec;
    return *this;
}

VInteractiveUserAuth::Builder& VInteractiveUserAuth::Builder::AddScope(std::string in_scope)
{
    m_scopes.insert(std::move(in_scope));
    return *this;
}

VInteractiveUserAuth::InteractiveAuthTokenRequest::InteractiveAuthTokenRequest(
    ILogger* in_logger, const std::string& in_baseUrl, const std::string& in_body) :
    VAuthTokenRequest(in_logger, DriverSupport::HTTPRequestType::HTTP_POST,
        DriverSupport::HTTPContentType::HTTP_CONTENT_FORM_URLENCODED, in_baseUrl,
        VAbstractAuth::Constants::TOKEN_SERVICE_ENDPOINT)
{
    SetBody(in_body);
}

VInteractiveUserAuth::VInteractiveUserAuth(const Builder& in_builder) :
    VUserAuth(in_builder),
    m_authCode(in_builder.m_authCode),
    m_interactiveBaseUrl(in_builder.m_interactiveBaseUrl),
    m_redirectUri(in_builder.m_redirectUri),
    m_scopes(in_builder.m_scopes),
    m_pkceEnabled(in_builder.m_pkce && (nullptr != in_builder.m_codec)),
    m_codeVerifier(in_builder.m_codeVerifier),
    m_codec(m_pkceEnabled ? in_builder.m_codec : nullptr)
{
    m_authType = USER_ACCOUNT_INTERACTIVE;
}

VHttpCredentials& VInteractiveUserAuth::GetAuthCredentials(bool in_forceRefresh)
{
    if (!m_keyFile.refresh_token.empty())
    {
        return VAbstractAuth::GetAuthCredentials(in_forceRefresh);
    }
    return GetCredentialsFromAuthCode();
}

std::string VInteractiveUserAuth::GetAuthUrl() const
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetAuthUrl");
    std::string url = m_interactiveBaseUrl;
    if (!UrlHasEndpoint(url, AUTH_PATH))
    {
        AddServiceEndpoint(url, AUTH_PATH);
    }
    url += "?response_type=code&client_id=" + m_keyFile.client_id + "&redirect_uri=" + m_redirectUri +
        "&scope=" + ScopeSetToString(m_scopes);
    if (m_pkceEnabled)
    {
        if (m_codeVerifier.empty())
        {
            unsigned char bytes[128];
            if (1 != RAND_bytes(bytes, sizeof(bytes)))
            {
                throw std::runtime_error("Failed to generate cryptographically-secure random bytes.");
            }
            std::string verifier;
            for (unsigned char b : bytes)
            {
                verifier.push_back(VERIFIER_ALPHABET[b % 66]);
            }
            m_codeVerifier = verifier;
        }
        std::string challenge;
        for (char c : m_codec->Base64Encode(Sha256(m_codeVerifier)))
        {
            if ('+' == c)
            {
                challenge.push_back('-');
            }
            else if ('/' == c)
            {
                challenge.push_back('_');
            }
            else if (('=' != c) && ('\n' != c) && ('\r' != c))
            {
                challenge.push_back(c);
            }
        }
        url += "&code_challenge=" + challenge + "&code_challenge_method=S256";
        TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetAuthUrl", "Code verifier for request: %s", "***");
    }
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetAuthUrl", "Generated auth URL: %s", url.c_str());
    return url;
}

VHttpCredentials& VInteractiveUserAuth::GetCredentialsFromAuthCode()
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetCredentialsFromAuthCode");
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetCredentialsFromAuthCode", "Code verifier for request: %s", "***");
    if (m_authCode.empty())
    {
        ORVEX_THROW(VantuOAuthExceptions::VOAuthNoAuthCodeException());
    }
    std::string body = "code=" + m_authCode + "&client_id=" + m_keyFile.client_id + "&client_secret=" +
        m_keyFile.client_secret + "&redirect_uri=" + m_redirectUri + "&grant_type=authorization_code&prettyPrint=false";
    if (!m_codeVerifier.empty())
    {
        body += "&code_verifier=" + m_codeVerifier;
    }
    InteractiveAuthTokenRequest request(m_logger, m_baseUrl, body);
    const std::string url = request.GetCompleteURL();
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetCredentialsFromAuthCode", "Sending request to %s.", url.c_str());
    VAuthCodeTokenResponse response(m_logger, m_baseUrl);
    m_apiClient->Reset();
    // Sent once: a code is spent by its first use.
    SendAbortable(*m_apiClient, request, response);
    response.PostProcess();
    std::shared_ptr<VRefreshTokenCredentials> credential =
        std::make_shared<VRefreshTokenCredentials>(response.GetRefreshTokenCredentials());
    m_keyFile.refresh_token = credential->m_refreshToken;
    m_credentials = credential;
    m_authCode.clear();
    m_codeVerifier.clear();
    return *m_credentials;
}

} // namespace UserAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
