#include "VInvalidProjectIdException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;


namespace Orvex {
namespace VantuApiExceptions {
namespace CorvantaApi {
namespace V3 {

VInvalidProjectIdException::VInvalidProjectIdException() :
    VApiErrorException("Invalid project ID specified.", DIAG_GENERAL_ERROR)
{
}
} // namespace V3
} // namespace CorvantaApi
} // namespace VantuApiExceptions
} // namespace Orvex
