#include "Source/VantuAPI/Authentication/VAuthCodeTokenResponse.h"

#include "Source/VantuAPI/Helpers/VJson.h"

namespace Orvex {
namespace Vantu {
namespace Authentication {

VAuthCodeTokenResponse::VAuthCodeTokenResponse(Support::ILogger* in_log, const std::string& in_url) :
    VAuthTokenResponse(in_log, in_url)
{
}

VAuthCodeTokenResponse::~VAuthCodeTokenResponse() {}

void VAuthCodeTokenResponse::PostProcess()
{
    VAuthTokenResponse::PostProcess();
    ConsumeCredentials(m_refreshCredentials);
    std::string refreshToken;
    if (VJson::ExtractString(GetDocument(), "refresh_token", refreshToken))
    {
        m_refreshCredentials.m_refreshToken = refreshToken;
    }
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
