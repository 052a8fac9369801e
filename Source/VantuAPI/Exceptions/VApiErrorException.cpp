#include "VApiErrorException.h"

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

VApiErrorException::VApiErrorException(const char* in_message, DiagState in_state) :
    ErrorException(in_state, Vantu::V_ERROR, orvex_wstring("VAPIErr"),
        std::vector<orvex_wstring>{W(nullptr == in_message ? std::string() : std::string(in_message))})
{
}
} // namespace VantuApiExceptions
} // namespace Orvex
