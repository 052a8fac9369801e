#include "VNotImplementedException.h"

#include "Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

VNotImplementedException::VNotImplementedException(const std::string& in_className, const std::string& in_functionName) :
    ErrorException(
        DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VNotImplemented"),
        std::vector<orvex_wstring>{orvex_wstring(in_className), orvex_wstring(in_functionName)})
{
}

VNotImplementedException::VNotImplementedException(
    const std::string& in_className,
    const std::string& in_functionName,
    const std::string& in_detail) :
    ErrorException(
        DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VNotImplemented"),
        std::vector<orvex_wstring>{orvex_wstring(in_className), orvex_wstring(in_functionName), orvex_wstring(in_detail)})
{
}

} // namespace Vantu
} // namespace Orvex
