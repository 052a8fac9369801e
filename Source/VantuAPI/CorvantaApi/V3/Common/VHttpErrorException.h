// An HTTP error status with the reason and message of the service's error document.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VHttpErrorException : public Support::ErrorException
{
public:
    // "VHttpErrorNoJson" with the status.
    explicit VHttpErrorException(std::uint16_t in_statusCode);

    // "VHttpError" with the status, the reason and the message.
    VHttpErrorException(std::uint16_t in_statusCode, const std::string& in_reason, const std::string& in_message);

    std::uint16_t GetStatusCode() const { return m_statusCode; }
    const std::string& GetReason() const { return m_reason; }
    const std::string& GetErrorMessage() const { return m_message; }

private:
    std::string m_message;
    std::string m_reason;
    std::uint16_t m_statusCode;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
