#pragma once

// One HTTP response: status code, header lines, the body (in its own buffer or in one the
// caller supplies) and an interrupted flag that another thread may set.

#include "DriverSupport/HTTP/HTTPHeaders.h"
#include "DriverSupport/HTTP/IHTTPResponse.h"

#include <atomic>
#include <memory>

namespace Orvex {
namespace DriverSupport {

class HTTPResponse : public IHTTPResponse
{
public:
    HTTPResponse();
    virtual ~HTTPResponse() {}

    HTTPResponse(const HTTPResponse&) = delete;
    HTTPResponse& operator=(const HTTPResponse&) = delete;

    HTTPResponse& AddHeader(const std::string& in_line) override;
    HTTPResponse& AddHeader(const std::string& in_name, const std::string& in_value) override;
    std::uint16_t GetResponseCode() const override { return m_statusCode; }

    // The supplied buffer when one is set, else the own one.
    std::string& GetWriteBuffer() override;

    bool IsInterrupted() const override { return m_interrupted.load(); }
    HTTPResponse& InterruptResponse() override;
    HTTPResponse& SetResponseCode(std::uint16_t in_code) override;

    // Null returns to the own buffer.
    HTTPResponse& SetWriteBuffer(std::string* in_buffer) override;

    const std::vector<std::string>& GetHeaders() const override { return m_headers->GetHeaders(); }
    std::map<std::string, std::string> GetHeadersMap() const override { return m_headers->GetHeadersMap(); }

    // A copy of the body in the write buffer.
    std::string GetResponseBody() const;

    // New empty headers, not interrupted, status 200, the current write buffer emptied.
    void Reset() override;

private:
    std::unique_ptr<HTTPHeaders> m_headers;
    std::string m_body;
    std::string* m_writeBuffer;
    std::uint16_t m_statusCode;
    std::atomic<bool> m_interrupted;
};

} // namespace DriverSupport
} // namespace Orvex
