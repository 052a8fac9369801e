#pragma once

#include "DriverSupport/HTTP/HTTPContentType.h"
#include "DriverSupport/HTTP/HTTPRequestType.h"
#include "DriverSupport/HTTP/IHTTPRequestParams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace DriverSupport {

class IHTTPRequest
{
public:
    virtual ~IHTTPRequest() {}

    virtual IHTTPRequest& AddHeader(const std::string& in_line) = 0;
    virtual IHTTPRequest& AddHeader(const std::string& in_name, const std::string& in_value) = 0;
    virtual IHTTPRequest& AddParameter(const std::string& in_key, const std::string& in_value) = 0;
    virtual std::string GetCompleteURL() const = 0;
    virtual HTTPContentType GetContentType() const = 0;
    virtual const std::vector<std::string>& GetHeaders() const = 0;
    virtual const IHTTPRequestParams& GetParameters() const = 0;
    virtual void GetParamString(std::string& io_text) const = 0;
    virtual HTTPRequestType GetRequestType() const = 0;
    virtual std::int64_t GetTimeout() const = 0;
    virtual IHTTPRequest& SetBaseURL(const std::string& in_baseURL) = 0;
    virtual IHTTPRequest& SetBody(const std::string& in_body) = 0;
    virtual IHTTPRequest& SetContentType(HTTPContentType in_contentType) = 0;
    virtual IHTTPRequest& SetHeader(const std::string& in_line) = 0;
    virtual IHTTPRequest& SetHeader(const std::string& in_name, const std::string& in_value) = 0;
    virtual IHTTPRequest& SetRequestType(HTTPRequestType in_requestType) = 0;
    virtual IHTTPRequest& SetEndpoint(const std::string& in_endpoint) = 0;
    virtual IHTTPRequest& SetTimeout(std::int64_t in_timeout) = 0;
    virtual const std::string& GetBody() const = 0;
};

} // namespace DriverSupport
} // namespace Orvex
