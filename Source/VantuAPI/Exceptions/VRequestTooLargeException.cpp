#include "VRequestTooLargeException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;


namespace Orvex {
namespace VantuApiExceptions {

VRequestTooLargeException::VRequestTooLargeException() :
    ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, Vantu::V_ERROR, orvex_wstring("VRequestTooLarge"))
{
}
} // namespace VantuApiExceptions
} // namespace Orvex
