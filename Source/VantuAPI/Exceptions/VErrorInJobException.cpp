#include "VErrorInJobException.h"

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

VErrorInJobException::VErrorInJobException(const std::string& in_message, const std::string& in_reason) :
    ErrorException(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, Vantu::V_ERROR, orvex_wstring("VTransactionJobError"),
        std::vector<orvex_wstring>{W(in_message), W(in_reason)})
{
}

VErrorInJobException::VErrorInJobException(const std::vector<orvex_wstring>& in_parameters) :
    ErrorException(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, Vantu::V_ERROR, orvex_wstring("VTransactionJobError"),
        in_parameters)
{
}
} // namespace VantuApiExceptions
} // namespace Orvex
