// A credential file whose "type" names another account type.
#pragma once

#include "DriverSupport/Core/AbstractTranslatableException.h"

#include <stdexcept>
#include <string>

namespace Orvex {
namespace Vantu {
namespace Authentication {

class KeyFileInvalidAccountTypeException : public DriverSupport::AbstractTranslatableException<std::runtime_error>
{
public:
    explicit KeyFileInvalidAccountTypeException(std::string in_type);

    const std::string& GetType() const { return m_type; }

    // ErrorException with DIAG_GENERAL_ERROR, component 100, "KeyFileInvalidAccountType", what().
    [[noreturn]] void ThrowAsErrorException() const override;

    std::string GetErrorMessage() const override { return m_type; }

private:
    std::string m_type;
};

} // namespace Authentication
} // namespace Vantu
} // namespace Orvex
