// The base of every authenticator: the cached credential, the token client, and the decision
// when the concrete mechanism must fetch a new token.
#pragma once

#include "Source/VantuAPI/Authentication/IAuth.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
struct VantuSettings;
namespace CorvantaApi {
namespace V3 {
class VApiClient;
class VHttpCredentials;
class VHTTPRequest;
class VHTTPResponse;
} // namespace V3
} // namespace CorvantaApi

namespace Authentication {

class VAuthTokenResponse;

class VAbstractAuth : public IAuth
{
public:
    struct Constants
    {
        static const std::set<std::string> DEFAULT_SCOPE_SET;
        static const std::string SCOPE_KEY;                  // "scope"
        static const std::string TOKEN_SERVICE_ENDPOINT;     // "token"
        static const std::string RESPONSE_TYPE_KEY;          // "response_type"
        static const std::string RESPONSE_TYPE_CODE_DEFAULT; // "code"
        static const std::string REFRESH_TOKEN_KEY;          // "refresh_token"
        static const std::string PRETTY_PRINT_KEY;           // "prettyPrint"
        static const std::string PRETTY_PRINT_FALSE_DEFAULT; // "false"
    };

    class AbstractBuilder : public IAuth::IBuilder
    {
    public:
        AbstractBuilder(Support::ILogger* in_logger, const VantuSettings& in_settings);
        ~AbstractBuilder() override = default;

        std::shared_ptr<IAuth> BuildAuth() const override = 0;
        AbstractBuilder& SetAutoRefresh(bool in_autoRefresh) override;
        AbstractBuilder& SetBaseUrl(std::string in_baseUrl) override;
        AbstractBuilder& SetUniverseDomain(std::string in_universeDomain) override;

        Support::ILogger* m_logger;
        const VantuSettings& m_settings;
        VAuthType m_authType;
        bool m_autoRefresh;
        std::string m_baseUrl;
        std::string m_universeDomain;
    };

    explicit VAbstractAuth(const AbstractBuilder& in_builder);
    ~VAbstractAuth() override;

    VAbstractAuth(const VAbstractAuth&) = delete;
    VAbstractAuth& operator=(const VAbstractAuth&) = delete;

    // Returns the cached credential unless none is cached, a refresh is forced, or auto-refresh is
    // on and it expired; then RefreshCredential renews it first.
    CorvantaApi::V3::VHttpCredentials& GetAuthCredentials(bool in_forceRefresh) override;
    bool IsRefreshDue() const override;
    const VAuthType& GetAuthType() const override { return m_authType; }
    const std::string& GetBaseUrl() const override { return m_baseUrl; }
    std::string_view GetUniverseDomain() const override { return m_universeDomain; }
    void SetAutoRefresh(bool in_autoRefresh) override { m_autoRefresh = in_autoRefresh; }

    // Obtains a new token into the cached credential, creating the object on the first call.
    virtual void RefreshCredential() = 0;

    // Appends "/" unless the URL ends with one, then the endpoint.
    static void AddServiceEndpoint(std::string& io_url, const std::string& in_endpoint);

    // True when the first occurrence of the endpoint ends the URL.
    static bool UrlHasEndpoint(const std::string& in_url, const std::string& in_endpoint);

    // The scopes in set order joined by one blank.
    static std::string ScopeSetToString(const std::set<std::string>& in_scopes);

    // Every byte but letters, digits and "-._~" as %XX, for form bodies.
    static std::string PercentEncode(const std::string& in_text);

    // One token request on the client, sent again with back-off after a failed transfer or a
    // status 429 or 5xx, within the attempts and the Timeout budget of REST requests; then the
    // answer is post-processed. A transient failure that persists names the endpoint and the
    // HTTP status. A renewal that nobody waits for any more ends with HY008.
    static void ExecuteTokenRequest(CorvantaApi::V3::VApiClient& io_client, CorvantaApi::V3::VHTTPRequest& in_request,
                                    CorvantaApi::V3::VHTTPResponse& io_response);

    // The time limit in milliseconds of an auth request sent when the given part of the Timeout
    // budget is spent: the rest of the budget, with room for a stall limit within it to fire
    // first, or the request's own limit when sooner; the own limit when there is no budget.
    static std::int64_t AttemptLimitMs(std::int64_t in_budgetMs, std::int64_t in_spentMs, std::int64_t in_stallMs,
                                       std::int64_t in_ownMs);

protected:
    // Sends the request once on the client; HY008 when it is cancelled or the renewal that the
    // calling thread makes is aborted, before the transfer or during it.
    static void SendAbortable(CorvantaApi::V3::VApiClient& io_client, CorvantaApi::V3::VHTTPRequest& io_request,
                              CorvantaApi::V3::VHTTPResponse& io_response);

    // Sends a token request on a fresh token client and takes the credential from the answer,
    // making the cached credential object on the first call.
    void ExchangeForCredential(CorvantaApi::V3::VHTTPRequest& in_request, VAuthTokenResponse& io_response);

    Support::ILogger* m_logger;
    const VantuSettings& m_settings;
    VAuthType m_authType;
    bool m_autoRefresh;
    std::string m_baseUrl;
    std::string m_universeDomain;
    std::unique_ptr<CorvantaApi::V3::VApiClient> m_apiClient;
    std::shared_ptr<CorvantaApi::V3::VHttpCredentials> m_credentials;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
