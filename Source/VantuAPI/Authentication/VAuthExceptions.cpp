#include "VAuthExceptions.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace Authentication {

const char* const VAuthFailException::s_msgKey = "VAuthFail";

VAuthFailException::VAuthFailException(const std::string& in_text) :
    ErrorException(
        DIAG_INVALID_AUTH_SPEC, V_ERROR, orvex_wstring(s_msgKey),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(in_text)}),
    m_text(in_text)
{
}

} // namespace Authentication
} // namespace Vantu

namespace VantuOAuthExceptions {

const char* const VOAuthUnknownMechException::s_msgKey = "VOAuthUnknownMech";
const char* const VOAuthJSONKeyIncorrectTypeException::s_msgKey = "VOAuthJSONKeyIncorrectType";

VOAuthUnknownMechException::VOAuthUnknownMechException(const orvex_wstring& in_text) :
    ErrorException(DIAG_INVALID_AUTH_SPEC, Vantu::V_ERROR, orvex_wstring(s_msgKey), std::vector<orvex_wstring>{in_text})
{
}

VOAuthJSONKeyIncorrectTypeException::VOAuthJSONKeyIncorrectTypeException() :
    ErrorException(DIAG_INVALID_AUTH_SPEC, Vantu::V_ERROR, orvex_wstring(s_msgKey))
{
}

} // namespace VantuOAuthExceptions
} // namespace Orvex
