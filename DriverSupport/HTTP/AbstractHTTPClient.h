#pragma once

// The part of an HTTP client that does not depend on the HTTP library: its configuration, the
// names of headers kept out of logs, the user agent, the last status code and the interruption
// flag. The REST transport's client supplies the operations that move bytes.

#include "DriverSupport/HTTP/DSSSLSettings.h"
#include "DriverSupport/HTTP/HTTPClientConfig.h"
#include "DriverSupport/HTTP/IHTTPClient.h"

#include <atomic>
#include <memory>

namespace Orvex {
namespace Support {
class ILogger;
}

namespace DriverSupport {

class AbstractHTTPClient : public IHTTPClient
{
public:
    explicit AbstractHTTPClient(Support::ILogger* in_logger);
    AbstractHTTPClient(Support::ILogger* in_logger, const HTTPClientConfig& in_config);
    virtual ~AbstractHTTPClient() {}

    AbstractHTTPClient(const AbstractHTTPClient&) = delete;
    AbstractHTTPClient& operator=(const AbstractHTTPClient&) = delete;

    void Execute(IHTTPRequest& in_request, IHTTPResponse& out_response) override = 0;
    std::uint16_t GetLastHTTPErrorCode() const override;
    void InterruptResponse() override;
    void SetSensitiveHeaders(const std::set<std::string>& in_names) override;
    void SetupProxy() override = 0;
    void SetupSSL() override = 0;
    void SetUserAgent(const std::string& in_userAgent) override;
    void URLEncode(const std::string& in_text, std::string& out_text) override = 0;
    void Reset() override = 0;

protected:
    std::set<std::string> m_sensitiveHeaders;
    DSSSLSettings m_sslSettings;
    std::shared_ptr<Proxy> m_proxy;
    std::string m_userAgent;
    Support::ILogger* m_logger;
    std::uint16_t m_lastHttpStatusCode;
    std::atomic<bool> m_isInterrupted;
    bool m_followRedirects;
};

} // namespace DriverSupport
} // namespace Orvex
