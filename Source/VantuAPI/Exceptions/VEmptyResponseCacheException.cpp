#include "VEmptyResponseCacheException.h"

#include "Source/Core/VantuErrorComponents.h"

using namespace Orvex::Support;


namespace Orvex {
namespace Vantu {

VEmptyResponseCacheException::VEmptyResponseCacheException() :
    ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VEmptyResponseCache"))
{
}
} // namespace Vantu
} // namespace Orvex
