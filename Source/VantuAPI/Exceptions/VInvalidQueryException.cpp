#include "VInvalidQueryException.h"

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

VInvalidQueryException::VInvalidQueryException(const std::string& in_message) :
    ErrorException(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, Vantu::V_ERROR, orvex_wstring("VInvalidQuery"), std::vector<orvex_wstring>{W(in_message)})
{
}
} // namespace VantuApiExceptions
} // namespace Orvex
