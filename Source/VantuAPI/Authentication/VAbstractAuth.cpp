#include "Source/VantuAPI/Authentication/VAbstractAuth.h"
#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"

#include "Source/Core/ConnectionPropertyDefaults.h"
#include "Source/Core/VantuSettings.h"
#include "Support/ILogger.h"
#include "Source/Core/VantuErrorComponents.h"
#include "DriverSupport/HTTP/Uri.h"
#include "Support/ErrorException.h"
#include "Source/Utils/VExponentialBackoff.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VApiClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VCredentialGate.h"
#include "DSI/OperationCanceledException.h"
#include "Source/VantuAPI/Exceptions/VTransferException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"
#include "Source/VantuAPI/ServiceUris.h"

#include <algorithm>

using namespace Orvex::Support;
using namespace Orvex::Vantu::CorvantaApi::V3;

namespace Orvex {
namespace Vantu {
namespace Authentication {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VAbstractAuth";
// Beyond a stall limit, what the stall watch may take to notice a quiet transfer.
const std::int64_t STALL_ROOM_MS = 2000;
} // namespace

const std::set<std::string> VAbstractAuth::Constants::DEFAULT_SCOPE_SET = {
    ConnectionPropertyDefaults::AuthDefaults::CLOUD_PLATFORM_SCOPE};
const std::string VAbstractAuth::Constants::SCOPE_KEY = "scope";
const std::string VAbstractAuth::Constants::TOKEN_SERVICE_ENDPOINT = "token";
const std::string VAbstractAuth::Constants::RESPONSE_TYPE_KEY = "response_type";
const std::string VAbstractAuth::Constants::RESPONSE_TYPE_CODE_DEFAULT = "code";
const std::string VAbstractAuth::Constants::REFRESH_TOKEN_KEY = "refresh_token";
const std::string VAbstractAuth::Constants::PRETTY_PRINT_KEY = "prettyPrint";
const std::string VAbstractAuth::Constants::PRETTY_PRINT_FALSE_DEFAULT = "false";

VAbstractAuth::AbstractBuilder::AbstractBuilder(ILogger* in_logger, const VantuSettings& in_settings) :
    m_logger(in_logger),
    m_settings(in_settings),
    m_authType(SERVICE_ACCOUNT_JWT),
    m_autoRefresh(true),
    m_universeDomain(in_settings.m_serviceUris ? in_settings.m_serviceUris->GetUniverseDomain()
                                               : std::string(ConnectionPropertyDefaults::UriDefaults::DEFAULT_UNIVERSE_DOMAIN))
{
}

VAbstractAuth::AbstractBuilder& VAbstractAuth::AbstractBuilder::SetAutoRefresh(bool in_autoRefresh)
{
    m_autoRefresh = in_autoRefresh;
    return *this;
}

VAbstractAuth::AbstractBuilder& VAbstractAuth::AbstractBuilder::SetBaseUrl(std::string in_baseUrl)
{
    m_baseUrl = std::move(in_baseUrl);
    return *this;
}

VAbstractAuth::AbstractBuilder& VAbstractAuth::AbstractBuilder::SetUniverseDomain(std::string in_universeDomain)
{
    m_universeDomain = std::move(in_universeDomain);
    return *this;
}

VAbstractAuth::VAbstractAuth(const AbstractBuilder& in_builder) :
    m_logger(in_builder.m_logger),
    m_settings(in_builder.m_settings),
    m_authType(in_builder.m_authType),
    m_autoRefresh(in_builder.m_autoRefresh),
    m_baseUrl(in_builder.m_baseUrl),
    m_universeDomain(in_builder.m_universeDomain),
    m_apiClient(new VApiClient(in_builder.m_settings, in_builder.m_logger))
{
}

VAbstractAuth::~VAbstractAuth()
{
    m_credentials.reset();
    m_apiClient.reset();
}

bool VAbstractAuth::IsRefreshDue() const
{
    return !m_credentials || (m_autoRefresh && m_credentials->IsExpired());
}

VHttpCredentials& VAbstractAuth::GetAuthCredentials(bool in_forceRefresh)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetAuthCredentials");
    if (!in_forceRefresh && !IsRefreshDue())
    {
        return *m_credentials;
    }
    RefreshCredential();
    if (m_credentials)
    {
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "GetAuthCredentials",
            "Credentials refreshed, and valid for %lli seconds.",
            static_cast<long long>(m_credentials->GetRemainingTimeToLive()));
        return *m_credentials;
    }
    // A mechanism that refreshed without leaving a credential: an empty one of the kind none.
    m_credentials = std::make_shared<VHttpCredentials>();
    return *m_credentials;
}

void VAbstractAuth::AddServiceEndpoint(std::string& io_url, const std::string& in_endpoint)
{
    if (io_url.empty() || ('/' != io_url.back()))
    {
        io_url.push_back('/');
    }
    io_url += in_endpoint;
}

bool VAbstractAuth::UrlHasEndpoint(const std::string& in_url, const std::string& in_endpoint)
{
    const std::string::size_type position = in_url.find(in_endpoint);
    if (std::string::npos == position)
    {
        return false;
    }
    return 0 == in_url.compare(position, std::string::npos, in_endpoint);
}

void VAbstractAuth::ExchangeForCredential(CorvantaApi::V3::VHTTPRequest& in_request, VAuthTokenResponse& io_response)
{
    ExecuteTokenRequest(*m_apiClient, in_request, io_response);
    if (!m_credentials)
    {
        m_credentials = std::make_shared<CorvantaApi::V3::VHttpCredentials>();
    }
    io_response.ConsumeCredentials(*m_credentials);
}

std::int64_t VAbstractAuth::AttemptLimitMs(std::int64_t in_budgetMs, std::int64_t in_spentMs, std::int64_t in_stallMs,
                                           std::int64_t in_ownMs)
{
    if (in_budgetMs <= 0)
    {
        return in_ownMs;
    }
    std::int64_t left = std::max<std::int64_t>(in_budgetMs - in_spentMs, 1);
    if ((in_stallMs > 0) && (in_stallMs <= left))
    {
        left = std::max<std::int64_t>(left, in_stallMs + STALL_ROOM_MS);
    }
    return ((in_ownMs > 0) && (in_ownMs < left)) ? in_ownMs : left;
}

void VAbstractAuth::ExecuteTokenRequest(VApiClient& io_client, VHTTPRequest& in_request, VHTTPResponse& io_response)
{
    ENTRANCE_LOG(io_client.GetLogger(), LOG_NAMESPACE, LOG_CLASS, "ExecuteTokenRequest");
    const int ATTEMPTS = 5;
    std::unique_ptr<VExponentialBackoff> backoff(VExponentialBackoff::CreateDefaultExponentialBackoff(io_client.GetLogger()));
    const std::int64_t budget = io_client.GetSettings().m_timeoutMs;
    backoff->SetMaxElapsedTime(budget);
    backoff->Reset();
    // An attempt ends by the end of the time budget, or by the request's own limit when sooner. A
    // stall limit within the budget keeps room to fire first: a quiet answer is reported as a stall.
    const std::int64_t ownLimit = in_request.GetTimeout();
    struct RestoreLimit
    {
        VHTTPRequest& m_request;
        const std::int64_t m_limit;
        ~RestoreLimit() { m_request.SetTimeout(m_limit); }
    } restore{in_request, ownLimit};
    const std::int64_t stallLimit = io_client.GetStallLimitMs();
    const auto limitAttempt = [&]() {
        in_request.SetTimeout(AttemptLimitMs(budget, backoff->GetElapsedTime(), stallLimit, ownLimit));
    };
    // Waits before the next attempt; false when the attempts or the time are spent.
    const auto waitToRetry = [&](int in_attempt) {
        if (in_attempt >= ATTEMPTS)
        {
            return false;
        }
        const std::int64_t wait = backoff->GetNextBackOff();
        if ((VExponentialBackoff::STOP == wait) || (wait < 0))
        {
            return false;
        }
        // No attempt starts once the wait has spent the budget: the last failure stands.
        return VClientManager::WaitUnlessCancelled(in_request, wait) && !backoff->IsTimedOut();
    };
    for (int attempt = 1;; ++attempt)
    {
        bool transient = false;
        io_client.Reset();
        io_response.Reset();
        limitAttempt();
        try
        {
            SendAbortable(io_client, in_request, io_response);
            const std::uint16_t status = io_response.GetResponseCode();
            transient = (429 == status) || (status >= 500);
        }
        catch (const VantuApiExceptions::VTransferException&)
        {
            // A failed transfer has no status to report: once the attempts or the time are spent it
            // is the error.
            if (!waitToRetry(attempt))
            {
                throw;
            }
            continue;
        }
        if (transient && waitToRetry(attempt))
        {
            continue;
        }
        if (transient)
        {
            io_response.HideRequestSecrets();
            std::string text = io_response.GetPayload().m_body.substr(0, 300);
            if (text.empty())
            {
                text = "no error text";
            }
            const std::vector<orvex_wstring> parameters{orvex_wstring().SetFromUTF8(in_request.GetCompleteURL()),
                orvex_wstring(std::to_string(io_response.GetResponseCode())), orvex_wstring().SetFromUTF8(text)};
            throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VTokenRequestFailed"), parameters);
        }
        break;
    }
    io_response.PostProcess();
}

void VAbstractAuth::SendAbortable(VApiClient& io_client, VHTTPRequest& io_request, VHTTPResponse& io_response)
{
    // A renewal that nobody waits for any more is aborted.
    VCredentialGate::BindAbort(io_request);
    const auto checkAborted = [&]() {
        if (io_request.IsCancelled())
        {
            throw DSI::OperationCanceledException(V_ERROR, orvex_wstring("VOperationCanceled"));
        }
    };
    checkAborted();
    io_client.Execute(io_request, io_response);
    // An aborted transfer leaves an interrupted answer, not an error.
    checkAborted();
}

std::string VAbstractAuth::PercentEncode(const std::string& in_text)
{
    return DriverSupport::Uri::PercentEncode(in_text);
}

std::string VAbstractAuth::ScopeSetToString(const std::set<std::string>& in_scopes)
{
    std::string text;
    for (const std::string& scope : in_scopes)
    {
        if (!text.empty())
        {
            text.push_back(' ');
        }
        text += scope;
    }
    return text;
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
