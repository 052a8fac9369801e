// The credential interface of the REST client and the storage read client.
#pragma once

#include "VantuAPI/Authentication/VAuthType.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class IAuth
{
public:
    virtual ~IAuth() = default;

    // The current access token, refreshed first when asked.
    virtual std::string GetAuthCredentials(bool in_forceRefresh) = 0;

    // The mechanism of the credential actually used.
    virtual const VAuthType& GetAuthType() const = 0;

    virtual std::string GetBaseUrl() const = 0;

    virtual std::string GetUniverseDomain() const = 0;

    virtual void SetAutoRefresh(bool in_autoRefresh) = 0;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
