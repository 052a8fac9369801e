// The answer of a token service: an OAuth access token becomes a bearer credential, anything else
// a VAuthFailException with the service's error texts.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class VAuthTokenResponse : public CorvantaApi::V3::VHTTPResponse
{
public:
    VAuthTokenResponse(Support::ILogger* in_log, const std::string& in_url);
    ~VAuthTokenResponse() override;

    // Parses the body (a parse error is thrown whatever the status); status 200 with
    // "access_token" gives the credential, anything else throws VAuthFailException.
    void PostProcess() override;

    // Moves the credential into the one given; the response keeps an empty value.
    void ConsumeCredentials(CorvantaApi::V3::VHttpCredentials& out_credentials);

protected:
    CorvantaApi::V3::VHttpCredentials m_credentials;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
