#include "DriverSupport/HTTP/HTTPRequestParams.h"

namespace Orvex {
namespace DriverSupport {

HTTPRequestParams& HTTPRequestParams::Add(const std::string& in_key, const std::string& in_value)
{
    m_parameterMap.emplace(in_key, in_value);
    m_parameterList.emplace_back(in_key, in_value);
    return *this;
}

void HTTPRequestParams::GetParamString(std::string& io_text) const
{
    bool first = true;
    for (const auto& entry : m_parameterMap)
    {
        if (!first)
        {
            io_text += "&";
        }
        first = false;
        if (!entry.first.empty())
        {
            io_text += entry.first;
            io_text += "=";
        }
        io_text += entry.second;
    }
}

} // namespace DriverSupport
} // namespace Orvex
