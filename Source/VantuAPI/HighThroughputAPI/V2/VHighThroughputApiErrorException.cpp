/*
 * Builds the driver's general error for a storage read failure; the caller's UTF-8 text becomes
 * the single parameter of the message.
 */
#include "VHighThroughputApiErrorException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

// The constructor spells this key out again, so a change to one has to be made in the other.
const char* const VHighThroughputApiErrorException::s_msgKey = "VHighThroughputApiError";

VHighThroughputApiErrorException::VHighThroughputApiErrorException(const std::string& in_text) :
    ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VHighThroughputApiError"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(in_text)})
{
}

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
