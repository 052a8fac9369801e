#include "VOperationTimedOutException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace {
orvex_wstring W(const std::string& in_text)
{
    return orvex_wstring().SetFromUTF8(in_text);
}
} // namespace

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

VOperationTimedOutException::VOperationTimedOutException(const std::string& in_text) :
    ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VOperationTimedOut"), std::vector<orvex_wstring>{W(in_text)})
{
}
} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
