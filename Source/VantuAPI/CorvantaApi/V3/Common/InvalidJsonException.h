// The base of the JSON validation errors: a reason and a diagnostic state.
#pragma once

#include "DriverSupport/Core/AbstractTranslatableException.h"
#include "Support/DiagState.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Orvex {
namespace Vantu {

class InvalidJsonException : public DriverSupport::AbstractTranslatableException<std::runtime_error>
{
public:
    InvalidJsonException(std::string_view in_reason, Support::DiagState in_state);
    ~InvalidJsonException() override = default;

    virtual const std::string& GetReason() const { return m_reason; }
    virtual Support::DiagState GetDiagnosticState() const { return m_state; }
    virtual void SetReason(std::string_view in_reason) { m_reason = std::string(in_reason); }
    virtual void SetDiagnosticState(Support::DiagState in_state) { m_state = in_state; }

    // ErrorException with the state, component 100, key "InvalidJsonException" and the reason.
    [[noreturn]] void ThrowAsErrorException() const override;

    // "Invalid JSON: " followed by the reason.
    std::string GetErrorMessage() const override;

private:
    std::string m_reason;
    Support::DiagState m_state;
};

} // namespace Vantu
} // namespace Orvex
