// Performs one HTTP exchange at a time: a VHTTPRequest becomes the options of the easy handle,
// the callbacks feed a VHTTPResponse, the status is recorded and libcurl failures are thrown. Every
// exchange is bounded: the link must be set up within the connect time-out, bytes must move within
// the stall time-out, the whole ends by the calling thread's deadline, and it stops as soon as
// its request is cancelled.
#pragma once

#include "DriverSupport/HTTP/HTTPRequestParams.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VCURLHTTPClient.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferWatch.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
struct VantuSettings;
namespace CorvantaApi {
namespace V3 {

class VHTTPRequest;
class VHTTPResponse;

class VApiClient : public VCURLHTTPClient
{
public:
    VApiClient(const VantuSettings& in_settings, Support::ILogger* in_logger, const std::string& in_userAgent);
    VApiClient(const VantuSettings& in_settings, Support::ILogger* in_logger);
    ~VApiClient() override;

    using VCURLHTTPClient::Execute;

    // One transfer; true when the status is a success.
    bool Execute(VHTTPRequest& in_request, VHTTPResponse& out_response);

    // 200, 201, 202 and 204.
    static bool IsSuccessful(std::uint16_t in_status);

    virtual void DoRequestSetup(VHTTPRequest& in_request);
    virtual void DoResponseSetup(VHTTPResponse& in_response);
    void SetupCurlHeaders(VHTTPRequest& in_request);
    CURLUcode SetUrlParameters(const DriverSupport::IHTTPRequestParams::ParameterList& in_params);

    // Nothing for 0; else logs and throws (standardized TLS error or "VAPIErr").
    virtual void CheckCurlError(CURLcode in_code);

    // The failure of a transfer that did not end with an answer: the deadline's HYT00, or a
    // VTransferException naming the endpoint for a link not set up in time, a stall or a lost
    // link (a handshake cut included); for another failed handshake its cause (refused certificate,
    // no TLS server) when known; CheckCurlError for anything else, a proxy's refusal of the tunnel
    // included.
    void CheckTransfer(CURLcode in_code, const VHTTPRequest& in_request);

    // Milliseconds a transfer may go without a byte: SQL_ATTR_CONNECTION_TIMEOUT when set, else
    // StallTimeout; 0 for no limit.
    std::int64_t GetStallLimitMs() const { return StallLimitMs(m_settings); }
    static std::int64_t StallLimitMs(const VantuSettings& in_settings);
    virtual void CheckCurlUrlError(CURLUcode in_code);

    std::uint16_t GetResponseCode() const { return m_responseCode; }
    const VantuSettings& GetSettings() const { return m_settings; }
    Support::ILogger* GetLogger() const { return m_logger; }

private:
    // The HTTP library's call before each request it sends: counts them.
    static int OnRequestSent(void* in_sends, char* in_primaryIp, char* in_localIp, int in_primaryPort,
                             int in_localPort);

    const VantuSettings& m_settings;
    char m_errorText[CURL_ERROR_SIZE];
    CURLU* m_url;
    // The progress callback of the transfer under way: the response's, then the stall watch.
    VTransferWatch m_watch;
    std::uint16_t m_responseCode;
    // Whether the time limit of the transfer under way is the rest of the thread's deadline.
    bool m_deadlineLimits;
    // Requests the HTTP library sent for the transfer under way (more than one when it sent the
    // request again after a reused connection closed).
    int m_sends;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
