#pragma once

#include "Support/SupportException.h"

namespace Orvex {
namespace Support {

// Not a SupportException: handlers for SupportException do not catch it.
class InvalidArgumentException : public ErrorException
{
public:
    ORVEX_SUPPORT_ERROR_CONSTRUCTORS(InvalidArgumentException);

    // Another state and component with a support error's key, row and column.
    InvalidArgumentException(
        DiagState in_stateKey,
        int in_componentId,
        const SupportError& in_error,
        const std::vector<orvex_wstring>& in_parameters);

    // No support error: row and column -1.
    InvalidArgumentException(
        DiagState in_stateKey,
        int in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_parameters);

    // Row and column -1.
    InvalidArgumentException(DiagState in_stateKey, LocalizableDiagnostic in_diagnostic);

    // A support error with another component.
    InvalidArgumentException(
        const SupportError& in_error,
        int in_componentId,
        std::vector<LocalizableString> in_parameters);
};

} // namespace Support
} // namespace Orvex
