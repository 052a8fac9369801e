// A credential that also keeps the refresh token of the answer that gave it.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class VRefreshTokenCredentials : public CorvantaApi::V3::VHttpCredentials
{
public:
    VRefreshTokenCredentials() = default;
    ~VRefreshTokenCredentials() override = default;

    std::string m_refreshToken;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
