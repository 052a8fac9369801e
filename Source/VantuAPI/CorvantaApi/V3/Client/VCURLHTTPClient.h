// One libcurl easy handle with the connection-independent part of every transfer: keep-alive,
// user agent, gzip, IPv4, TLS verification, HTTP proxy, header callback and, at the debug
// levels, libcurl's debug output with sensitive headers masked. Its transfers run on a multi
// handle of its own, which keeps the connections between them.
#pragma once

#include "DriverSupport/HTTP/AbstractHTTPClient.h"
#include "DriverSupport/HTTP/HTTPClientConfig.h"

#include <curl/curl.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <set>
#include <string>

namespace Orvex {
namespace DriverSupport {
class IHTTPResponse;
}
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VCURLHTTPClient : public DriverSupport::AbstractHTTPClient
{
public:
    struct DebugData
    {
        Support::ILogger* m_logger;
        const std::set<std::string>* m_sensitiveHeaders;
        bool m_hideData;
    };

    // The write-callback record of WriteResponseToString.
    struct WriteTarget
    {
        std::string* m_text;
        const std::atomic<bool>* m_interrupted;
    };

    VCURLHTTPClient(Support::ILogger* in_logger, const std::string& in_userAgent,
                    const DriverSupport::HTTPClientConfig& in_config);
    VCURLHTTPClient(Support::ILogger* in_logger, const DriverSupport::HTTPClientConfig& in_config);
    ~VCURLHTTPClient() override;

    // Sends nothing.
    void Execute(DriverSupport::IHTTPRequest& in_request, DriverSupport::IHTTPResponse& out_response) override;
    void SetSensitiveHeaders(const std::set<std::string>& in_names) override;
    void SetupProxy() override;
    void SetupSSL() override;
    void URLEncode(const std::string& in_text, std::string& out_text) override;

    // curl_easy_reset, then the fixed options, TLS and proxy; clears the interruption flag.
    void Reset() override;

    static std::size_t WriteResponseToString(char* in_bytes, std::size_t in_size, std::size_t in_count,
                                             void* in_target);
    static std::size_t WriteHeaderToResponse(char* in_bytes, std::size_t in_size, std::size_t in_count,
                                             void* in_response);
    static std::size_t WriteHeaderToResponseForRedirect(char* in_bytes, std::size_t in_size, std::size_t in_count,
                                                        void* in_response);
    static int DSCURLDebugCallback(CURL* in_handle, curl_infotype in_kind, char* in_bytes, std::size_t in_size,
                                   void* in_debugData);

    // Runs the transfer the easy handle is set up for. The progress callback runs at least every
    // PROGRESS_INTERVAL_MS, whether bytes move or not, so that it can end a transfer at once.
    // An exception a callback raised ends the transfer, and ThrowCallbackFailure raises it after.
    CURLcode Perform();

    // Raises, once, what a callback of the last Perform raised; nothing when none raised.
    void ThrowCallbackFailure();

    static const int PROGRESS_INTERVAL_MS = 50;

    CURL* GetCurlHandle() const { return m_curl; }
    const DriverSupport::DSSSLSettings& GetSSLSettings() const { return m_sslSettings; }
    bool IsInterrupted() const { return m_isInterrupted.load(); }
    const std::atomic<bool>& GetInterruptFlag() const { return m_isInterrupted; }
    bool FollowsRedirects() const { return m_followRedirects; }
    void SetFollowRedirects(bool in_follow) { m_followRedirects = in_follow; }

protected:
    // Failure check of the fixed options: standardized TLS error, else "CURLAPIErr".
    void CheckOption(CURLcode in_code);

    // True when the configured proxy is named with https, so that it is reached over TLS.
    bool ProxyUsesTls() const;

    std::unique_ptr<DebugData> m_debugData;
    CURL* m_curl;
    CURLM* m_multi;
    curl_ssl_ctx_callback m_sslCtxFunction;
    curl_write_callback m_writeFunction;
    curl_write_callback m_headerFunction;
    curl_debug_callback m_debugFunction;
    std::exception_ptr m_callbackFailure;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
