#include "VCVApiError.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/Helpers/VJson.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VCVApiError::VCVApiError(const VJsonDocument& in_document) : m_code(200)
{
    if (!in_document.HasParseError())
    {
        ParseErrorJson(in_document);
    }
}

void VCVApiError::ParseErrorJson(const VJsonDocument& in_document)
{
    using namespace Orvex::VantuAPIConstants;
    if (!in_document.IsObject())
    {
        return;
    }
    VJson::ExtractString(in_document, CV_ERROR, CV_ERROR_MSG, m_message);
    VJson::ExtractString(in_document, CV_ERROR, CV_ERROR_STATUS, m_status);
    std::int16_t code = 0;
    if (VJson::ExtractNumber(in_document, CV_ERROR, CV_ERROR_CODE, code))
    {
        m_code = static_cast<std::uint16_t>(code);
    }
    VJson::ExtractStringWithIndex(in_document, CV_ERROR, CV_ERRORS, CV_ERROR_REASON, 0, m_reason);
    VJson::ExtractStringWithIndex(in_document, CV_ERROR, CV_ERRORS, CV_ERROR_MSG, 0, m_errorMessage);
    // An error without its list of errors still tells its message.
    if (m_errorMessage.empty())
    {
        m_errorMessage = m_message;
    }
}

void VCVApiError::LogError(Support::ILogger* in_log) const
{
    ERROR_LOG_SWALLOW_EXCEPTIONS(in_log, "Orvex::Corvanta", "VCVApiError", "LogError",
        "HTTP error: %s [code: %d][reason: %s]", m_message.c_str(), static_cast<int>(m_code), m_reason.c_str());
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
