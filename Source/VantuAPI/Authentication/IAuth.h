// The credential interface of the REST client manager, the connection and the storage read client.
#pragma once

#include "Source/VantuAPI/Authentication/VAuthType.h"

#include <memory>
#include <string>
#include <string_view>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {
class VHttpCredentials;
}
} // namespace CorvantaApi

namespace Authentication {

class IAuth
{
public:
    class IBuilder
    {
    public:
        virtual ~IBuilder() = default;

        virtual std::shared_ptr<IAuth> BuildAuth() const = 0;
        virtual IBuilder& SetAutoRefresh(bool in_autoRefresh) = 0;
        virtual IBuilder& SetBaseUrl(std::string in_baseUrl) = 0;
        virtual IBuilder& SetUniverseDomain(std::string in_universeDomain) = 0;
    };

    virtual ~IAuth() = default;

    // The current credential, renewed first when forced or expired; owned by the authenticator.
    virtual CorvantaApi::V3::VHttpCredentials& GetAuthCredentials(bool in_forceRefresh) = 0;

    // True when the next unforced GetAuthCredentials fetches a new token; false when unknown.
    virtual bool IsRefreshDue() const { return false; }

    virtual const VAuthType& GetAuthType() const = 0;

    // The URL of the token service this authenticator talks to.
    virtual const std::string& GetBaseUrl() const = 0;

    virtual std::string_view GetUniverseDomain() const = 0;

    virtual void SetAutoRefresh(bool in_autoRefresh) = 0;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
