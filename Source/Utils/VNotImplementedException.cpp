/*
 * Raises the driver's error for an operation that is declared but not supported. Both constructors
 * hand the base class the same diagnostic state, component and message key; they differ in how
 * many parameters go with it. The longer one first builds a complete ErrorException through the
 * two helpers below and initialises its base from that.
 */
#include "VNotImplementedException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace {
// The two-parameter constructor spells this key itself, so a change of the key belongs in both
// places.
const char* VNotImplementedKey()
{
    return "VNotImplemented";
}
} // namespace

namespace Orvex {
namespace Vantu {

VNotImplementedException::VNotImplementedException(const std::string& in_className, const std::string& in_functionName) :
    ErrorException(
        DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VNotImplemented"),
        std::vector<orvex_wstring>{orvex_wstring(in_className), orvex_wstring(in_functionName)})
{
}

namespace {

std::vector<orvex_wstring> WithDetail(const std::string& in_className, const std::string& in_functionName,
    const std::string& in_detail)
{
    // The order is that of the message's parameters: class, function, detail.
    return std::vector<orvex_wstring>{orvex_wstring(in_className), orvex_wstring(in_functionName), orvex_wstring(in_detail)};
}

// The three-parameter form shares the key of the two-parameter one.
ErrorException MakeDetailed(const std::vector<orvex_wstring>& in_parameters)
{
    return ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring(VNotImplementedKey()), in_parameters);
}

} // namespace

VNotImplementedException::VNotImplementedException(
    const std::string& in_className,
    const std::string& in_functionName,
    const std::string& in_detail) :
    ErrorException(MakeDetailed(WithDetail(in_className, in_functionName, in_detail)))
{
}

} // namespace Vantu
} // namespace Orvex
