// The token answer of the authorization-code flow: the access token and the refresh token.
#pragma once

#include "Source/VantuAPI/Authentication/VAuthTokenResponse.h"
#include "Source/VantuAPI/Authentication/VRefreshTokenCredentials.h"

namespace Orvex {
namespace Vantu {
namespace Authentication {

class VAuthCodeTokenResponse : public VAuthTokenResponse
{
public:
    VAuthCodeTokenResponse(Support::ILogger* in_log, const std::string& in_url);
    ~VAuthCodeTokenResponse() override;

    // The base's PostProcess, then "refresh_token" when the answer has one.
    void PostProcess() override;

    VRefreshTokenCredentials& GetRefreshTokenCredentials() { return m_refreshCredentials; }

private:
    VRefreshTokenCredentials m_refreshCredentials;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
