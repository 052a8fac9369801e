#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Orvex {
namespace DriverSupport {

class IHTTPRequestParams
{
public:
    typedef std::vector<std::pair<std::string, std::string> > ParameterList;

    virtual ~IHTTPRequestParams() {}

    virtual IHTTPRequestParams& Add(const std::string& in_key, const std::string& in_value) = 0;
    virtual const ParameterList& GetParameterList() const = 0;
    virtual void GetParamString(std::string& io_text) const = 0;
};

} // namespace DriverSupport
} // namespace Orvex
