#include "VTransferException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace Orvex {
namespace VantuApiExceptions {

namespace {
std::vector<orvex_wstring> Wide(const std::vector<std::string>& in_texts)
{
    std::vector<orvex_wstring> out;
    for (const std::string& text : in_texts)
    {
        out.push_back(orvex_wstring().SetFromUTF8(text));
    }
    return out;
}
} // namespace

VTransferException::VTransferException(DiagState in_state, const char* in_messageKey,
                                       const std::vector<std::string>& in_parameters) :
    ErrorException(in_state, Vantu::V_ERROR, orvex_wstring(in_messageKey), Wide(in_parameters))
{
}

} // namespace VantuApiExceptions
} // namespace Orvex
