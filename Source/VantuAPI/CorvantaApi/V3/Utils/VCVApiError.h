// The error record read from the REST API's error document.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VCVApiError
{
public:
    // Code 200, empty texts; reads the document when it parsed without error.
    explicit VCVApiError(const VJsonDocument& in_document);

    // Overwrites each field whose member the document holds; nothing for a non-object root.
    void ParseErrorJson(const VJsonDocument& in_document);

    // "HTTP error: %s [code: %d][reason: %s]" at the error level.
    void LogError(Support::ILogger* in_log) const;

    std::uint16_t m_code;
    std::string m_message;
    std::string m_status;
    std::string m_errorMessage;
    std::string m_reason;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
