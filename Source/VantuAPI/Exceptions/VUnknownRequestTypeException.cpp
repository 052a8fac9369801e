#include "VUnknownRequestTypeException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace {
orvex_wstring W(const std::string& in_text)
{
    return orvex_wstring().SetFromUTF8(in_text);
}
} // namespace

namespace Orvex {
namespace VantuApiExceptions {

VUnknownRequestTypeException::VUnknownRequestTypeException(
    const DriverSupport::HTTPRequestType& in_type) :
    ErrorException(DIAG_GENERAL_ERROR, Vantu::V_ERROR, orvex_wstring("VUnknownRequestType"),
        std::vector<orvex_wstring>{W(std::to_string(static_cast<std::int32_t>(in_type.m_value)))})
{
}
} // namespace VantuApiExceptions
} // namespace Orvex
