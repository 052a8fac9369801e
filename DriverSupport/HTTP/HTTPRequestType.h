#pragma once

#include <cstdint>

namespace Orvex {
namespace DriverSupport {

// The method of a request.
struct HTTPRequestType
{
    enum Value : std::int32_t
    {
        HTTP_REQUEST_NONE = 0,
        HTTP_GET = 1,
        HTTP_POST = 2,
        HTTP_PUT = 3,
        HTTP_DELETE = 4
    };

    HTTPRequestType(Value in_value = HTTP_REQUEST_NONE) : m_value(in_value) {}

    operator Value() const { return m_value; }

    Value m_value;
};

} // namespace DriverSupport
} // namespace Orvex
