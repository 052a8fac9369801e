/*
 * Passes the alternatives to the base class as its missing fields, so both errors share storage
 * and message text, and raises them under a message key of its own.
 */
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredMutuallyExclusiveFieldsError.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

MissingRequiredMutuallyExclusiveFieldsError::MissingRequiredMutuallyExclusiveFieldsError(
    std::vector<std::string> in_alternatives) :
    MissingRequiredJsonFieldsException(std::move(in_alternatives))
{
}

void MissingRequiredMutuallyExclusiveFieldsError::ThrowAsErrorException() const
{
    // The message parameters are wide strings, hence the conversion of what() from UTF-8.
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("MissingRequiredMutuallyExclusiveFieldsError"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(what())}));
}

} // namespace Vantu
} // namespace Orvex
