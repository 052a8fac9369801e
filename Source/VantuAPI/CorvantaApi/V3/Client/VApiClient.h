// Performs one HTTP exchange at a time: a VHTTPRequest becomes the options of the easy handle,
// the callbacks feed a VHTTPResponse, the status is recorded and libcurl failures are thrown.
#pragma once

#include "HTTP/HTTPRequestParams.h"
#include "VantuAPI/CorvantaApi/V3/Client/VCURLHTTPClient.h"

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
    virtual void CheckCurlUrlError(CURLUcode in_code);

    std::uint16_t GetResponseCode() const { return m_responseCode; }

private:
    CURLU* m_url;
    std::uint16_t m_responseCode;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
