/*
 * Carries the rejected account type from the key file checks to the caller, and converts itself
 * into a general ErrorException whose single message parameter is the what() text, read as UTF-8.
 */
#include "Source/VantuAPI/Authentication/KeyFileInvalidAccountTypeException.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace Authentication {

KeyFileInvalidAccountTypeException::KeyFileInvalidAccountTypeException(std::string in_type) :
    m_type(std::move(in_type))
{
}

void KeyFileInvalidAccountTypeException::ThrowAsErrorException() const
{
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("KeyFileInvalidAccountType"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(what())}));
}

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
