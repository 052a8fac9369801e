#include "DriverSupport/HTTP/HTTPResponse.h"

namespace Orvex {
namespace DriverSupport {

HTTPResponse::HTTPResponse() :
    m_headers(new HTTPHeaders()), m_writeBuffer(nullptr), m_statusCode(200), m_interrupted(false)
{
}

HTTPResponse& HTTPResponse::AddHeader(const std::string& in_line)
{
    m_headers->Add(in_line);
    return *this;
}

HTTPResponse& HTTPResponse::AddHeader(const std::string& in_name, const std::string& in_value)
{
    m_headers->Add(in_name + ": " + in_value);
    return *this;
}

std::string& HTTPResponse::GetWriteBuffer()
{
    return m_writeBuffer ? *m_writeBuffer : m_body;
}

HTTPResponse& HTTPResponse::InterruptResponse()
{
    m_interrupted.store(true);
    return *this;
}

HTTPResponse& HTTPResponse::SetResponseCode(std::uint16_t in_code)
{
    m_statusCode = in_code;
    return *this;
}

HTTPResponse& HTTPResponse::SetWriteBuffer(std::string* in_buffer)
{
    m_writeBuffer = in_buffer;
    return *this;
}

std::string HTTPResponse::GetResponseBody() const
{
    return m_writeBuffer ? *m_writeBuffer : m_body;
}

void HTTPResponse::Reset()
{
    m_headers.reset(new HTTPHeaders());
    m_interrupted.store(false);
    m_statusCode = 200;
    GetWriteBuffer().clear();
}

} // namespace DriverSupport
} // namespace Orvex
