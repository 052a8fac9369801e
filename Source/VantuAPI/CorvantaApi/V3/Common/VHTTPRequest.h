// The base of every REST operation's request: the API's URL layout, a cancel flag (its own, and
// optionally the flag of the operation it serves) and the credential of the current attempt.
#pragma once

#include "DriverSupport/HTTP/HTTPRequest.h"
#include "Support/CriticalSection.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHTTPHeaders.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpCredentials.h"

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VHTTPRequest : public DriverSupport::HTTPRequest
{
public:
    static const char* const DEFAULT_SERVICE_PATH; // "corvanta/v2"

    VHTTPRequest(Support::ILogger* in_log, DriverSupport::HTTPRequestType in_requestType,
                 DriverSupport::HTTPContentType in_contentType, const std::string& in_baseURL,
                 const std::string& in_endpoint);
    ~VHTTPRequest() override;

    VHTTPRequest& AddHeader(const std::string& in_line) override;
    VHTTPRequest& AddHeader(const std::string& in_name, const std::string& in_value) override;
    const std::vector<std::string>& GetHeaders() const override;
    VHTTPRequest& SetHeader(const std::string& in_line) override;
    VHTTPRequest& SetHeader(const std::string& in_name, const std::string& in_value) override;
    VHTTPRequest& SetEndpoint(const std::string& in_endpoint) override;

    // The base URL followed by GetEndpoint; no query part.
    std::string GetCompleteURL() const override;

    // Stores the URL with a final "/"; an empty text stays empty.
    VHTTPRequest& SetBaseURL(const std::string& in_baseURL) override;

    const std::string& GetBaseURL() const { return m_baseURLText; }

    // The service path, "/" where neither side supplies one, then the resource path.
    std::string GetEndpoint() const;

    std::string BuildApiEndpoint() const;

    // Writes the stored endpoint; operation requests write their resource path.
    virtual void BuildApiEndpoint(std::ostringstream& out_stream) const;

    // Adds prettyPrint=false.
    void SetPrettyPrintFalse();

    void Cancel();

    // True once cancelled, or once the operation flag given to SetCancelFlag is set. A transfer
    // in flight ends as soon as its request is cancelled.
    bool IsCancelled() const;

    // Ties the request to an operation's cancel flag, which outlives the request.
    void SetCancelFlag(const std::atomic<bool>* in_flag) { m_operationCancelled = in_flag; }

    void SetAuthCredentials(const VHttpCredentials& in_credentials);
    const VHttpCredentials& GetAuthCredentials() const { return m_credentials; }

    // What no message may show of this request: the value of its credential and, in a form body,
    // the values of the secret fields, decoded and as sent; values shorter than 8 bytes are left
    // out, since hiding them would hide ordinary words.
    std::vector<std::string> GetSecrets() const;

    VHTTPHeaders& GetVHeaders() { return *m_vheaders; }

    static void NormaliseUrl(std::string& io_url);

protected:
    std::atomic<bool> m_isCancelled;
    const std::atomic<bool>* m_operationCancelled;
    Support::ILogger* m_log;
    std::string m_servicePath;
    VHttpCredentials m_credentials;

private:
    std::unique_ptr<VHTTPHeaders> m_vheaders;
    std::string m_baseURLText;
    std::string m_endpointText;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
