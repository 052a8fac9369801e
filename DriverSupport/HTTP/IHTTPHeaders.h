#pragma once

#include <map>
#include <string>
#include <vector>

namespace Orvex {
namespace DriverSupport {

class IHTTPHeaders
{
public:
    virtual ~IHTTPHeaders() {}

    virtual IHTTPHeaders& Add(const std::string& in_line) = 0;
    virtual const std::vector<std::string>& GetHeaders() const = 0;
    virtual std::map<std::string, std::string> GetHeadersMap() const = 0;
    virtual IHTTPHeaders& Set(const std::string& in_line) = 0;
    virtual IHTTPHeaders& Set(const std::string& in_name, const std::string& in_value) = 0;
};

} // namespace DriverSupport
} // namespace Orvex
