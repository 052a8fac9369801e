#include "VApiClient.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Source/Core/VantuSettings.h"
#include "DriverSupport/HTTP/DSCommonSSLUtils.h"
#include "DriverSupport/HTTP/DSSSLCallbacks.h"
#include "DriverSupport/Proxy/Proxy.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"
#include "Support/ILogger.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "Source/VantuAPI/Exceptions/VApiErrorException.h"
#include "Source/VantuAPI/Exceptions/VTransferException.h"
#include "Source/VantuAPI/Exceptions/VUnknownRequestTypeException.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <type_traits>

using namespace Orvex::DriverSupport;
using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

static_assert(std::is_same<curl_off_t, std::int64_t>::value,
              "the progress callback's counters are 64-bit");

namespace {
const char* const LOG_NAMESPACE = "Orvex::Corvanta";
const char* const LOG_CLASS = "VApiClient";

HTTPClientConfig ConfigFromSettings(const VantuSettings& in_settings)
{
    HTTPClientConfig config;
    config.m_sslSettings = in_settings.m_sslSettings;
    config.m_proxy = in_settings.m_proxy;
    return config;
}

} // namespace

VApiClient::VApiClient(const VantuSettings& in_settings, ILogger* in_logger, const std::string& in_userAgent) :
    VCURLHTTPClient(in_logger, in_userAgent, ConfigFromSettings(in_settings)),
    m_settings(in_settings),
    m_url(nullptr),
    m_responseCode(0),
    m_deadlineLimits(false),
    m_sends(0)
{
    m_errorText[0] = '\0';
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "VApiClient");
}

VApiClient::VApiClient(const VantuSettings& in_settings, ILogger* in_logger) :
    VApiClient(in_settings, in_logger, VUtilities::GetUserAgentString())
{
}

VApiClient::~VApiClient()
{
    if (nullptr != m_url)
    {
        curl_url_cleanup(m_url);
    }
}

bool VApiClient::IsSuccessful(std::uint16_t in_status)
{
    return (200 == in_status) || (201 == in_status) || (202 == in_status) || (204 == in_status);
}

bool VApiClient::Execute(VHTTPRequest& in_request, VHTTPResponse& out_response)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Execute");
    DoRequestSetup(in_request);
    DoResponseSetup(out_response);
    // A cancel of the request ends the transfer through the progress and write callbacks.
    VHTTPResponse::PayloadHolder& holder = out_response.GetPayload();
    holder.SetRequest(&in_request);
    out_response.SetRequestSecrets(in_request.GetSecrets());
    m_errorText[0] = '\0';
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorText));
    m_sends = 0;
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_PREREQFUNCTION, &VApiClient::OnRequestSent));
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_PREREQDATA, static_cast<void*>(&m_sends)));
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Execute", "Send HTTP Request.");
    const auto start = std::chrono::steady_clock::now();
    const CURLcode code = in_request.IsCancelled() ? CURLE_ABORTED_BY_CALLBACK : Perform();
    const auto end = std::chrono::steady_clock::now();
    holder.SetRequest(nullptr);
    if (m_sends > 1)
    {
        out_response.NoteSentAgain();
    }
    ThrowCallbackFailure();
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Execute", "Received response in %f  seconds.",
        std::chrono::duration<double>(end - start).count());
    long status = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    m_responseCode = static_cast<std::uint16_t>(status);
    m_lastHttpStatusCode = m_responseCode;
    if (!IsInterrupted() && !in_request.IsCancelled())
    {
        CheckTransfer(code, in_request);
    }
    else
    {
        TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Execute", "Response interrupted");
        out_response.InterruptResponse();
        m_responseCode = 200;
    }
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "Execute", "Received response with code: %d",
        static_cast<int>(m_responseCode));
    out_response.SetResponseCode(m_responseCode);
    return IsSuccessful(m_responseCode);
}

int VApiClient::OnRequestSent(void* in_sends, char*, char*, int, int)
{
    ++*static_cast<int*>(in_sends);
    return CURL_PREREQFUNC_OK;
}

void VApiClient::DoRequestSetup(VHTTPRequest& in_request)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "DoRequestSetup");
    const HTTPRequestType type = in_request.GetRequestType();
    if (nullptr != m_url)
    {
        curl_url_cleanup(m_url);
    }
    m_url = curl_url();
    if (nullptr == m_url)
    {
        throw std::bad_alloc();
    }
    const std::string url = in_request.GetCompleteURL();
    TRACE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "DoRequestSetup", "Sending request to %s.", url.c_str());
    CheckCurlUrlError(curl_url_set(m_url, CURLUPART_URL, url.c_str(), CURLU_ALLOW_SPACE));

    const std::string& body = in_request.GetBody();
    const auto setBody = [&]() {
        if (!body.empty())
        {
            CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, body.c_str()));
            CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())));
        }
        else
        {
            CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE, 0L));
        }
    };
    switch (static_cast<std::int32_t>(type.m_value))
    {
        case HTTPRequestType::HTTP_REQUEST_NONE:
            throw VantuApiExceptions::VUnknownRequestTypeException(type);
        case HTTPRequestType::HTTP_GET:
            CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L));
            break;
        case HTTPRequestType::HTTP_POST:
            CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_POST, 1L));
            setBody();
            break;
        case HTTPRequestType::HTTP_PUT:
            CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "PUT"));
            setBody();
            break;
        case HTTPRequestType::HTTP_DELETE:
            CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "DELETE"));
            break;
        default:
            break;
    }
    SetUrlParameters(in_request.GetParameters().GetParameterList());
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_CURLU, m_url));
    if (m_followRedirects)
    {
        CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L));
    }
    const VHttpCredentials& credentials = in_request.GetAuthCredentials();
    if ((HTTP_CREDENTIALS_BASIC == credentials.GetKind()) || (HTTP_CREDENTIALS_BEARER == credentials.GetKind()))
    {
        m_sensitiveHeaders.insert("Authorization");
        in_request.SetHeader(credentials.GetAuthHeader());
    }
    SetupCurlHeaders(in_request);
    std::int64_t timeout = VTransferDeadline::TransferLimitMs(in_request.GetTimeout(), m_deadlineLimits);
    if (m_settings.m_connectTimeoutMs > 0)
    {
        CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS,
            static_cast<long>(std::min<std::int64_t>(m_settings.m_connectTimeoutMs, LONG_MAX))));
    }
    if (timeout > static_cast<std::int64_t>(LONG_MAX))
    {
        timeout = LONG_MAX;
    }
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout)));
}

CURLUcode VApiClient::SetUrlParameters(const IHTTPRequestParams::ParameterList& in_params)
{
    CURLUcode result = CURLUE_OK;
    for (const auto& pair : in_params)
    {
        const std::string text = pair.first + "=" + pair.second;
        result = curl_url_set(m_url, CURLUPART_QUERY, text.c_str(), CURLU_URLENCODE | CURLU_APPENDQUERY);
        CheckCurlUrlError(result);
    }
    return result;
}

void VApiClient::SetupCurlHeaders(VHTTPRequest& in_request)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "SetupCurlHeaders");
    in_request.SetHeader(in_request.GetContentType().GetHeaderLine());
    curl_slist* const list = in_request.GetVHeaders().RebuildCurlList();
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, list));
}

void VApiClient::DoResponseSetup(VHTTPResponse& in_response)
{
    ENTRANCE_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "DoResponseSetup");
    VHTTPResponse::PayloadHolder& holder = in_response.GetPayload();
    holder.SetInterruptFlag(&m_isInterrupted);
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, static_cast<void*>(&holder)));
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, in_response.GetWriteFunction()));
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, static_cast<IHTTPResponse*>(&in_response)));
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L));
    // The stall of a transfer is watched here, not by libcurl's low-speed limit.
    m_watch.Begin(m_curl, GetStallLimitMs(), in_response.GetProgressFunction(), static_cast<void*>(&holder));
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &VTransferWatch::OnProgress));
    CheckCurlError(curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, static_cast<void*>(&m_watch)));
}

void VApiClient::CheckCurlError(CURLcode in_code)
{
    if (CURLE_OK == in_code)
    {
        return;
    }
    const char* const text = curl_easy_strerror(in_code);
    ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "CheckCurlError", "CURL Error: %s", text);
    long connectStatus = 0;
    curl_easy_getinfo(m_curl, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    if ((connectStatus >= 300) && m_proxy)
    {
        // The proxy refused the tunnel: the library reports no more than a failed receive.
        const orvex_wstring proxy = orvex_wstring().SetFromUTF8(m_proxy->GetHost() + ":" + std::to_string(m_proxy->GetPort()));
        if (407 == connectStatus)
        {
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("ProxyAuthRefused"),
                std::vector<orvex_wstring>{proxy}));
        }
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("ProxyTunnelRefused"),
            std::vector<orvex_wstring>{proxy, orvex_wstring(std::to_string(connectStatus))}));
    }
    CheckAndThrowStandardizedError(in_code, m_sslSettings, m_logger, nullptr);
    throw VantuApiExceptions::VApiErrorException(text, DIAG_GENERAL_ERROR);
}

std::int64_t VApiClient::StallLimitMs(const VantuSettings& in_settings)
{
    const std::int64_t attribute = in_settings.m_connectionTimeoutMs;
    return (attribute > 0) ? attribute : in_settings.m_stallTimeoutMs;
}

void VApiClient::CheckTransfer(CURLcode in_code, const VHTTPRequest& in_request)
{
    using VantuApiExceptions::VTransferException;
    if (CURLE_OK == in_code)
    {
        return;
    }
    long proxyStatus = 0;
    curl_easy_getinfo(m_curl, CURLINFO_HTTP_CONNECTCODE, &proxyStatus);
    if (proxyStatus >= 300)
    {
        // The proxy answered and refused the tunnel: no link was lost.
        CheckCurlError(in_code);
    }
    const std::string endpoint = in_request.GetCompleteURL();
    if ((CURLE_ABORTED_BY_CALLBACK == in_code) && m_watch.HasStalled())
    {
        throw VTransferException(DIAG_CONN_TIMEOUT_EXPIRED, "VTransferStalled",
            {endpoint, std::to_string((GetStallLimitMs() + 999) / 1000)});
    }
    const std::string detail = ('\0' != m_errorText[0]) ? std::string(m_errorText) : std::string(curl_easy_strerror(in_code));
    switch (in_code)
    {
        case CURLE_OPERATION_TIMEDOUT:
        {
            // The transfer's limit was the rest of the deadline, in whole milliseconds: the
            // deadline itself may be a fraction of one away.
            const VTransferDeadline* deadline = VTransferDeadline::Current();
            if ((nullptr != deadline) && (m_deadlineLimits || deadline->HasExpired()))
            {
                deadline->ThrowExpired();
            }
            curl_off_t connected = 0;
            curl_easy_getinfo(m_curl, CURLINFO_CONNECT_TIME_T, &connected);
            curl_off_t secured = 0;
            curl_easy_getinfo(m_curl, CURLINFO_APPCONNECT_TIME_T, &secured);
            const bool tls = (0 == endpoint.compare(0, 6, "https:"));
            // A limit of the request's own below the connect time-out is the one that ran out.
            const std::int64_t own = in_request.GetTimeout();
            const bool connectLimit = (own <= 0) || (own >= m_settings.m_connectTimeoutMs);
            if (connectLimit && ((0 == connected) || (tls && (0 == secured))))
            {
                throw VTransferException(DIAG_CONN_TIMEOUT_EXPIRED, "VConnectTimedOut",
                    {endpoint, std::to_string(m_settings.m_connectTimeoutMs)});
            }
            if (std::string::npos != detail.find("too slow"))
            {
                throw VTransferException(DIAG_CONN_TIMEOUT_EXPIRED, "VTransferStalled",
                    {endpoint, std::to_string((GetStallLimitMs() + 999) / 1000)});
            }
            throw VTransferException(DIAG_CONN_TIMEOUT_EXPIRED, "VTransferTimedOut", {endpoint, detail});
        }
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "CheckTransfer", "CURL Error: %s", detail.c_str());
            throw VTransferException(DIAG_COMM_LINK_FAILURE, "VLinkFailed", {endpoint, detail});
        case CURLE_SSL_CONNECT_ERROR:
            // The library gives one code for every failed handshake: the cause is in its text and
            // in what the verification saw.
            if (DSCommonSSLUtils::IsSslConnectLinkLost(detail))
            {
                ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "CheckTransfer", "CURL Error: %s", detail.c_str());
                throw VTransferException(DIAG_COMM_LINK_FAILURE, "VLinkFailed", {endpoint, detail});
            }
            if (m_sslSettings.m_enableErrorMessageStandardization)
            {
                DSCommonSSLUtils::CheckAndThrowSslConnectCause(m_sslSettings, detail);
            }
            CheckCurlError(in_code);
            break;
        default:
            CheckCurlError(in_code);
    }
}

void VApiClient::CheckCurlUrlError(CURLUcode in_code)
{
    if (CURLUE_OK == in_code)
    {
        return;
    }
    CURLcode mapped = CURLE_URL_MALFORMAT;
    switch (static_cast<int>(in_code))
    {
        case 5: mapped = CURLE_UNSUPPORTED_PROTOCOL; break;
        case 6: mapped = CURLE_URL_MALFORMAT; break;
        case 7: mapped = CURLE_OUT_OF_MEMORY; break;
        case 8: mapped = CURLE_LOGIN_DENIED; break;
        default: break;
    }
    throw VantuApiExceptions::VApiErrorException(curl_easy_strerror(mapped), DIAG_GENERAL_ERROR);
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
