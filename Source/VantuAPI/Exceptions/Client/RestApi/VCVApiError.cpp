#include "VCVApiError.h"

#include "Support/ILogger.h"
#include "Source/Utils/VantuAPIConstants.h"
#include "Source/VantuAPI/Helpers/VJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Orvex {
namespace VantuApiExceptions {

VCVApiError::VCVApiError(const Vantu::VJsonDocument& in_document) : m_code(200)
{
    using namespace Orvex::VantuAPIConstants;
    using Vantu::VJson;
    if (!in_document.IsObject())
    {
        return;
    }
    VJson::ExtractString(in_document, CV_ERROR, CV_ERROR_MSG, m_message);
    VJson::ExtractString(in_document, CV_ERROR, CV_ERROR_STATUS, m_status);
    std::int16_t code = 0;
    if (VJson::ExtractNumber(in_document, CV_ERROR, CV_ERROR_CODE, code))
    {
        m_code = code;
    }
    VJson::ExtractStringWithIndex(in_document, CV_ERROR, CV_ERRORS, CV_ERROR_REASON, 0, m_internal.m_reason);
    VJson::ExtractStringWithIndex(in_document, CV_ERROR, CV_ERRORS, CV_ERROR_MSG, 0, m_internal.m_message);
}

VCVApiError::VCVApiError(const VCVApiError& in_other) :
    m_code(in_other.m_code),
    m_message(in_other.m_message),
    m_status(in_other.m_status),
    m_internal(in_other.m_internal)
{
    m_errorJson.CopyFrom(in_other.m_errorJson, m_errorJson.GetAllocator());
}

VCVApiError& VCVApiError::operator=(const VCVApiError& in_other)
{
    if (this != &in_other)
    {
        m_errorJson.CopyFrom(in_other.m_errorJson, m_errorJson.GetAllocator());
        m_code = in_other.m_code;
        m_message = in_other.m_message;
        m_status = in_other.m_status;
        m_internal = in_other.m_internal;
    }
    return *this;
}

VCVApiError::VCVApiError(VCVApiError&& io_other) noexcept :
    m_code(io_other.m_code),
    m_message(std::move(io_other.m_message)),
    m_status(std::move(io_other.m_status)),
    m_internal(std::move(io_other.m_internal))
{
    m_errorJson.Swap(io_other.m_errorJson);
}

VCVApiError& VCVApiError::operator=(VCVApiError&& io_other) noexcept
{
    if (this != &io_other)
    {
        m_errorJson.Swap(io_other.m_errorJson);
        m_code = io_other.m_code;
        m_message = std::move(io_other.m_message);
        m_status = std::move(io_other.m_status);
        m_internal = std::move(io_other.m_internal);
    }
    return *this;
}

void VCVApiError::LogError(Support::ILogger* in_log) const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    m_errorJson.Accept(writer);
    ERROR_LOG_SWALLOW_EXCEPTIONS(in_log, "Orvex::Corvanta", "VCVApiError", "LogError", "API Error JSON: %s",
        buffer.GetString());
    ERROR_LOG_SWALLOW_EXCEPTIONS(in_log, "Orvex::Corvanta", "VCVApiError", "LogError",
        "HTTP error: %s [code: %d][reason: %s]", m_message.c_str(), static_cast<int>(m_code),
        m_internal.m_reason.c_str());
}

} // namespace VantuApiExceptions
} // namespace Orvex
