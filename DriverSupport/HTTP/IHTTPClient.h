#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace Orvex {
namespace DriverSupport {

class IHTTPRequest;
class IHTTPResponse;

class IHTTPClient
{
public:
    virtual ~IHTTPClient() {}

    virtual void Execute(IHTTPRequest& in_request, IHTTPResponse& out_response) = 0;
    virtual std::uint16_t GetLastHTTPErrorCode() const = 0;
    virtual void InterruptResponse() = 0;
    virtual void SetSensitiveHeaders(const std::set<std::string>& in_names) = 0;
    virtual void SetupProxy() = 0;
    virtual void SetupSSL() = 0;
    virtual void SetUserAgent(const std::string& in_userAgent) = 0;
    virtual void URLEncode(const std::string& in_text, std::string& out_text) = 0;
    virtual void Reset() = 0;
};

} // namespace DriverSupport
} // namespace Orvex
