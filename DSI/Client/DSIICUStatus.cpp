#include "DSIICUStatus.h"

#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"
#include "Support/orvex_wstring.h"

#include <new>
#include <vector>

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

void CheckICUStatus(const char* in_function, UErrorCode in_status)
{
    if (U_ZERO_ERROR == in_status)
    {
        return;
    }
    if (U_MEMORY_ALLOCATION_ERROR == in_status)
    {
        ORVEX_THROW(std::bad_alloc());
    }
    if (U_FAILURE(in_status))
    {
        ThrowICUError(in_function, u_errorName(in_status));
    }
    ORVEX_TRACE(3, "%s() => %s", in_function, u_errorName(in_status));
}

void ThrowICUError(const char* in_function, const char* in_text)
{
    std::vector<orvex_wstring> parameters;
    parameters.emplace_back(in_function);
    parameters.emplace_back(in_text);
    ORVEX_THROW(SupportException(SupportError(OV_ERR_ICU), parameters));
}

} // namespace DSI
} // namespace Orvex
