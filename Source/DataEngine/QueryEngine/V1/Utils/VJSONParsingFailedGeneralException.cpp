/*
 * Builds the error from a fixed message key and one parameter, the given text read as UTF-8; a
 * null pointer becomes an empty parameter, because std::string must not be built from null.
 */
#include "VJSONParsingFailedGeneralException.h"

#include "Source/Core/VantuErrorComponents.h"

#include <string>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

VJSONParsingFailedGeneralException::VJSONParsingFailedGeneralException(const char* in_text) :
    ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VJSONParsingFailedGeneral"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(std::string(nullptr == in_text ? "" : in_text))})
{
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
