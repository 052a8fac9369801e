#include "DriverSupport/HTTP/HTTPRequest.h"

namespace Orvex {
namespace DriverSupport {

HTTPRequest::HTTPRequest(HTTPRequestType in_requestType, HTTPContentType in_contentType,
                         const std::string& in_baseURL, const std::string& in_endpoint) :
    m_headers(new HTTPHeaders()),
    m_parameters(new HTTPRequestParams()),
    m_baseURL(in_baseURL),
    m_endpoint(in_endpoint),
    m_contentType(in_contentType),
    m_requestType(in_requestType),
    m_timeout(0)
{
}

HTTPRequest& HTTPRequest::AddHeader(const std::string& in_line)
{
    m_headers->Add(in_line);
    return *this;
}

HTTPRequest& HTTPRequest::AddHeader(const std::string& in_name, const std::string& in_value)
{
    m_headers->Add(in_name + ": " + in_value);
    return *this;
}

HTTPRequest& HTTPRequest::AddParameter(const std::string& in_key, const std::string& in_value)
{
    m_parameters->Add(in_key, in_value);
    return *this;
}

std::string HTTPRequest::GetCompleteURL() const
{
    std::string url(m_baseURL);
    if (!m_baseURL.empty() && !m_endpoint.empty())
    {
        url += "/";
    }
    url += m_endpoint;
    return url;
}

HTTPRequest& HTTPRequest::SetBaseURL(const std::string& in_baseURL)
{
    m_baseURL = in_baseURL;
    return *this;
}

HTTPRequest& HTTPRequest::SetBody(const std::string& in_body)
{
    m_body = in_body;
    return *this;
}

HTTPRequest& HTTPRequest::SetContentType(HTTPContentType in_contentType)
{
    m_contentType = in_contentType;
    return *this;
}

HTTPRequest& HTTPRequest::SetHeader(const std::string& in_line)
{
    m_headers->Set(in_line);
    return *this;
}

HTTPRequest& HTTPRequest::SetHeader(const std::string& in_name, const std::string& in_value)
{
    m_headers->Set(in_name, in_value);
    return *this;
}

HTTPRequest& HTTPRequest::SetRequestType(HTTPRequestType in_requestType)
{
    m_requestType = in_requestType;
    return *this;
}

HTTPRequest& HTTPRequest::SetEndpoint(const std::string& in_endpoint)
{
    m_endpoint = in_endpoint;
    return *this;
}

HTTPRequest& HTTPRequest::SetTimeout(std::int64_t in_timeout)
{
    m_timeout = in_timeout;
    return *this;
}

} // namespace DriverSupport
} // namespace Orvex
