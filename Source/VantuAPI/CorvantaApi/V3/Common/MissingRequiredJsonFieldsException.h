// Required members absent from a JSON object, reported together.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/InvalidJsonException.h"

#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {

class MissingRequiredJsonFieldsException : public InvalidJsonException
{
public:
    explicit MissingRequiredJsonFieldsException(std::vector<std::string> in_fields);
    explicit MissingRequiredJsonFieldsException(const std::string& in_field);

    const std::vector<std::string>& GetMissingFields() const { return m_fields; }

    // ErrorException with DIAG_GENERAL_ERROR, component 100, "MissingRequiredJsonFieldsError", what().
    [[noreturn]] void ThrowAsErrorException() const override;

    // The names joined by ", ".
    std::string GetErrorMessage() const override;

private:
    std::vector<std::string> m_fields;
};

} // namespace Vantu
} // namespace Orvex
