#include "Source/VantuAPI/Authentication/ExternalAccount/ExternalAccountExceptions.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/OrvexThrow.h"

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

const char* const UnsupportedExternalAccountConfigurationException::s_msgKey = "UnsupportedExternalAccountConfiguration";

UnsupportedExternalAccountConfigurationException::UnsupportedExternalAccountConfigurationException(
    const std::string& in_text) :
    ErrorException(DIAG_INVALID_AUTH_SPEC, V_ERROR, orvex_wstring(s_msgKey),
                   std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(in_text)})
{
}

UnsupportedCredentialSourceException::UnsupportedCredentialSourceException(std::string in_text) :
    m_text(std::move(in_text))
{
}

void UnsupportedCredentialSourceException::ThrowAsErrorException() const
{
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("UnsupportedCredentialSourceError"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(what())}));
}

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
