// The errors of external-account configurations: an unsupported configuration (direct, 28000) and
// an unsupported credential source (translatable).
#pragma once

#include "DriverSupport/Core/AbstractTranslatableException.h"
#include "Support/ErrorException.h"

#include <stdexcept>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {
namespace ExternalAccount {

// "UnsupportedExternalAccountConfiguration" with the text as its one parameter.
class UnsupportedExternalAccountConfigurationException : public Support::ErrorException
{
public:
    static const char* const s_msgKey;
    explicit UnsupportedExternalAccountConfigurationException(const std::string& in_text);
};

class UnsupportedCredentialSourceException : public DriverSupport::AbstractTranslatableException<std::runtime_error>
{
public:
    explicit UnsupportedCredentialSourceException(std::string in_text);

    // ErrorException with DIAG_GENERAL_ERROR, component 100, "UnsupportedCredentialSourceError", what().
    [[noreturn]] void ThrowAsErrorException() const override;

    std::string GetErrorMessage() const override { return m_text; }

private:
    std::string m_text;
};

} // namespace ExternalAccount
} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
