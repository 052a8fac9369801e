// Members that exclude each other were given together, with the resolution to suggest.
#pragma once

#include "DriverSupport/Core/AbstractTranslatableException.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Orvex {
namespace Vantu {

class ConflictingJsonFieldsError : public DriverSupport::AbstractTranslatableException<std::runtime_error>
{
public:
    ConflictingJsonFieldsError(std::vector<std::string> in_fields, std::string in_resolution);

    const std::vector<std::string>& GetConflictingFields() const { return m_fields; }
    const std::string& GetResolution() const { return m_resolution; }

    // ErrorException with DIAG_GENERAL_ERROR, component 100, "ConflictingJsonFieldsError", what().
    [[noreturn]] void ThrowAsErrorException() const override;

    // Conflicting fields: { "a", "b" }. Suggested resolution: <resolution>.
    std::string GetErrorMessage() const override;

private:
    std::vector<std::string> m_fields;
    std::string m_resolution;
};

} // namespace Vantu
} // namespace Orvex
