#pragma once

// The ordered header lines of a request or a response.

#include "DriverSupport/HTTP/IHTTPHeaders.h"

namespace Orvex {
namespace DriverSupport {

class HTTPHeaders : public IHTTPHeaders
{
public:
    HTTPHeaders() {}
    virtual ~HTTPHeaders() {}

    // Appends the line unchanged.
    HTTPHeaders& Add(const std::string& in_line) override;

    const std::vector<std::string>& GetHeaders() const override { return m_headers; }

    // Name to value; values of repeated names joined by "; ".
    std::map<std::string, std::string> GetHeadersMap() const override;

    // "name: value" only; a line that does not split into two pieces at ":" is refused with
    // DSHTTPInvalidHeaderStringError.
    HTTPHeaders& Set(const std::string& in_line) override;

    // Removes every line holding "name:" and appends "name: value".
    HTTPHeaders& Set(const std::string& in_name, const std::string& in_value) override;

private:
    std::vector<std::string> m_headers;
};

} // namespace DriverSupport
} // namespace Orvex
