/*
 * Builds the error for an HTTP status, with the status as text among the message parameters and as
 * a number in the object, so that a handler can branch on it without parsing text.
 */
#include "VHttpErrorException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace {
orvex_wstring W(const std::string& in_text)
{
    return orvex_wstring().SetFromUTF8(in_text);
}
} // namespace

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// Reason and message stay empty here, so GetReason and GetErrorMessage return empty strings.
VHttpErrorException::VHttpErrorException(std::uint16_t in_statusCode) :
    ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VHttpErrorNoJson"),
        std::vector<orvex_wstring>{W(std::to_string(in_statusCode))}),
    m_statusCode(in_statusCode)
{
}

VHttpErrorException::VHttpErrorException(
    std::uint16_t in_statusCode, const std::string& in_reason, const std::string& in_message) :
    ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VHttpError"),
        std::vector<orvex_wstring>{W(std::to_string(in_statusCode)), W(in_reason), W(in_message)}),
    m_message(in_message),
    m_reason(in_reason),
    m_statusCode(in_statusCode)
{
}
} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
