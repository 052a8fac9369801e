// The owning variant of the REST error record: it keeps a document of its own.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <cstdint>
#include <string>

namespace Orvex {
namespace Support {
class ILogger;
}
namespace VantuApiExceptions {

struct CVApiError_Internal
{
    std::string m_message;
    std::string m_reason;
};

class VCVApiError
{
public:
    // Reads the members by the same paths as the REST layer's record; the document is not kept.
    explicit VCVApiError(const Vantu::VJsonDocument& in_document);
    VCVApiError(const VCVApiError& in_other);
    VCVApiError& operator=(const VCVApiError& in_other);
    VCVApiError(VCVApiError&& io_other) noexcept;
    VCVApiError& operator=(VCVApiError&& io_other) noexcept;

    // "API Error JSON: %s", then "HTTP error: %s [code: %d][reason: %s]".
    void LogError(Support::ILogger* in_log) const;

    Vantu::VJsonDocument m_errorJson;
    std::int32_t m_code;
    std::string m_message;
    std::string m_status;
    CVApiError_Internal m_internal;
};

} // namespace VantuApiExceptions
} // namespace Orvex
