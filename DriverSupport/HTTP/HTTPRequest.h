#pragma once

// One HTTP request: method, content type, base URL and endpoint, header lines, query parameters,
// body and time-out (milliseconds).

#include "DriverSupport/HTTP/HTTPHeaders.h"
#include "DriverSupport/HTTP/HTTPRequestParams.h"
#include "DriverSupport/HTTP/IHTTPRequest.h"

#include <memory>

namespace Orvex {
namespace DriverSupport {

class HTTPRequest : public IHTTPRequest
{
public:
    HTTPRequest(HTTPRequestType in_requestType, HTTPContentType in_contentType, const std::string& in_baseURL,
                const std::string& in_endpoint);
    virtual ~HTTPRequest() {}

    HTTPRequest(const HTTPRequest&) = delete;
    HTTPRequest& operator=(const HTTPRequest&) = delete;

    HTTPRequest& AddHeader(const std::string& in_line) override;
    HTTPRequest& AddHeader(const std::string& in_name, const std::string& in_value) override;
    HTTPRequest& AddParameter(const std::string& in_key, const std::string& in_value) override;

    // The base URL, "/" when both parts are not empty, then the endpoint.
    std::string GetCompleteURL() const override;

    HTTPContentType GetContentType() const override { return m_contentType; }
    const std::vector<std::string>& GetHeaders() const override { return m_headers->GetHeaders(); }
    const IHTTPRequestParams& GetParameters() const override { return *m_parameters; }
    void GetParamString(std::string& io_text) const override { m_parameters->GetParamString(io_text); }
    HTTPRequestType GetRequestType() const override { return m_requestType; }
    std::int64_t GetTimeout() const override { return m_timeout; }
    HTTPRequest& SetBaseURL(const std::string& in_baseURL) override;
    HTTPRequest& SetBody(const std::string& in_body) override;
    HTTPRequest& SetContentType(HTTPContentType in_contentType) override;
    HTTPRequest& SetHeader(const std::string& in_line) override;
    HTTPRequest& SetHeader(const std::string& in_name, const std::string& in_value) override;
    HTTPRequest& SetRequestType(HTTPRequestType in_requestType) override;
    HTTPRequest& SetEndpoint(const std::string& in_endpoint) override;
    HTTPRequest& SetTimeout(std::int64_t in_timeout) override;
    const std::string& GetBody() const override { return m_body; }

private:
    std::unique_ptr<HTTPHeaders> m_headers;
    std::unique_ptr<HTTPRequestParams> m_parameters;
    std::string m_baseURL;
    std::string m_body;
    std::string m_endpoint;
    HTTPContentType m_contentType;
    HTTPRequestType m_requestType;
    std::int64_t m_timeout;
};

} // namespace DriverSupport
} // namespace Orvex
