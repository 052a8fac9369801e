#pragma once

#include <cstdint>

namespace Orvex {
namespace DriverSupport {

// The type of a request body; the REST transport sends it as one Content-Type header line.
struct HTTPContentType
{
    enum Value : std::int32_t
    {
        HTTP_CONTENT_NONE = 0,
        HTTP_CONTENT_ANY = 1,
        HTTP_CONTENT_FORM_URLENCODED = 2,
        HTTP_CONTENT_JSON = 3,
        HTTP_CONTENT_SOAP_XML = 4,
        HTTP_CONTENT_TEXT_PLAIN = 7
    };

    HTTPContentType(Value in_value = HTTP_CONTENT_NONE) : m_value(in_value) {}

    operator Value() const { return m_value; }

    // The header line of this type ("Content-Type: */*" for the codes without a line of their own).
    const char* GetHeaderLine() const
    {
        switch (static_cast<std::int32_t>(m_value))
        {
            case HTTP_CONTENT_FORM_URLENCODED: return "Content-Type: application/x-www-form-urlencoded";
            case HTTP_CONTENT_JSON: return "Content-Type: application/json";
            case HTTP_CONTENT_SOAP_XML: return "Content-Type: application/soap+xml";
            case HTTP_CONTENT_TEXT_PLAIN: return "Content-Type: text/plain";
            default: return "Content-Type: */*";
        }
    }

    Value m_value;
};

} // namespace DriverSupport
} // namespace Orvex
