#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orvex {
namespace DriverSupport {

class IHTTPResponse
{
public:
    virtual ~IHTTPResponse() {}

    virtual IHTTPResponse& AddHeader(const std::string& in_line) = 0;
    virtual IHTTPResponse& AddHeader(const std::string& in_name, const std::string& in_value) = 0;
    virtual std::uint16_t GetResponseCode() const = 0;
    virtual std::string& GetWriteBuffer() = 0;
    virtual bool IsInterrupted() const = 0;
    virtual IHTTPResponse& InterruptResponse() = 0;
    virtual IHTTPResponse& SetResponseCode(std::uint16_t in_code) = 0;
    virtual IHTTPResponse& SetWriteBuffer(std::string* in_buffer) = 0;
    virtual const std::vector<std::string>& GetHeaders() const = 0;
    virtual std::map<std::string, std::string> GetHeadersMap() const = 0;
    virtual void Reset() = 0;
};

} // namespace DriverSupport
} // namespace Orvex
