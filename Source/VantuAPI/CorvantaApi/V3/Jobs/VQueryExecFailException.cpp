/*
 * Passes the base exception a general error code, the fixed name "VQueryExecFail" and a
 * one-element list holding the message converted from UTF-8 to a wide string.
 */
#include "VQueryExecFailException.h"

#include "Source/Core/VantuErrorComponents.h"

#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace VantuApiExceptions {

VQueryExecFailException::VQueryExecFailException(const std::string& in_message) :
    ErrorException(DIAG_GENERAL_ERROR, Vantu::V_ERROR, orvex_wstring("VQueryExecFail"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(in_message.data(), static_cast<int>(in_message.size()))})
{
}

} // namespace VantuApiExceptions
} // namespace Orvex
