// A request to a token service: the token URL split into the base URL and the service path.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPRequest.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class VAuthTokenRequest : public CorvantaApi::V3::VHTTPRequest
{
public:
    // A URL whose path ends with the endpoint (or an empty endpoint) is used unchanged; otherwise
    // "/" and the endpoint are appended.
    VAuthTokenRequest(Support::ILogger* in_log, DriverSupport::HTTPRequestType in_requestType,
                      DriverSupport::HTTPContentType in_contentType, const std::string& in_url,
                      const std::string& in_endpoint);
    ~VAuthTokenRequest() override;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
