#pragma once

#include <cstdint>

namespace Orvex {
namespace DriverSupport {

// The lowest protocol version a connection accepts.
class DSMinTLSVersion
{
public:
    enum Value : std::int32_t
    {
        TLS_1_0 = 0,
        TLS_1_1 = 1,
        TLS_1_2 = 2,
        TLS_1_3 = 3,
        UNRESTRICTED = 4
    };

    DSMinTLSVersion(Value in_value = TLS_1_2) : m_value(in_value) {}

    operator Value() const { return m_value; }

    // "1.0", "1.1", "1.2", "1.3", "unrestricted"; the empty text for any other value.
    const char* ToString() const
    {
        switch (static_cast<std::int32_t>(m_value))
        {
            case TLS_1_0: return "1.0";
            case TLS_1_1: return "1.1";
            case TLS_1_2: return "1.2";
            case TLS_1_3: return "1.3";
            case UNRESTRICTED: return "unrestricted";
            default: return "";
        }
    }

    Value m_value;
};

} // namespace DriverSupport
} // namespace Orvex
