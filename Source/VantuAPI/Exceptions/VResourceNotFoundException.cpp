#include "VResourceNotFoundException.h"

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

VResourceNotFoundException::VResourceNotFoundException(const std::string& in_message) :
    ErrorException(DIAG_GENERAL_ERROR, Vantu::V_ERROR, orvex_wstring("VResourceNotFound"), std::vector<orvex_wstring>{W(in_message)})
{
}
} // namespace VantuApiExceptions
} // namespace Orvex
