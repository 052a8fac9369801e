#include "VTaskCancelledException.h"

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

VTaskCancelledException::VTaskCancelledException(const char* in_where, std::uint32_t in_threadId) :
    ErrorException(DIAG_GENERAL_ERROR, Vantu::V_ERROR, orvex_wstring("VTaskCancelled"),
        std::vector<orvex_wstring>{W(nullptr == in_where ? std::string() : std::string(in_where)),
            W(std::to_string(in_threadId))})
{
}
} // namespace VantuApiExceptions
} // namespace Orvex
