#pragma once

// The query parameters of a request: every pair in order, and the first value of each key.

#include "DriverSupport/HTTP/IHTTPRequestParams.h"

#include <map>

namespace Orvex {
namespace DriverSupport {

class HTTPRequestParams : public IHTTPRequestParams
{
public:
    HTTPRequestParams() {}
    virtual ~HTTPRequestParams() {}

    HTTPRequestParams& Add(const std::string& in_key, const std::string& in_value) override;

    const ParameterList& GetParameterList() const override { return m_parameterList; }

    // Appends "key=value" per key in byte order, joined by "&"; nothing is encoded.
    void GetParamString(std::string& io_text) const override;

private:
    ParameterList m_parameterList;
    std::map<std::string, std::string> m_parameterMap;
};

} // namespace DriverSupport
} // namespace Orvex
