#include "VTableOrViewMissingException.h"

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

VTableOrViewMissingException::VTableOrViewMissingException(const std::string& in_message) :
    ErrorException(DIAG_BASE_TABLE_OR_VIEW_MISSING, Vantu::V_ERROR, orvex_wstring("VTableNotFound"), std::vector<orvex_wstring>{W(in_message)})
{
}
} // namespace VantuApiExceptions
} // namespace Orvex
