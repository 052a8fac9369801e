#pragma once

#include "Support/SupportException.h"

namespace Orvex {
namespace Support {

// Not a SupportException: handlers for SupportException do not catch it.
class InvalidOperationException : public ErrorException
{
public:
    ORVEX_SUPPORT_ERROR_CONSTRUCTORS(InvalidOperationException);

    // Another state and component with a support error's key, row and column.
    InvalidOperationException(
        DiagState in_stateKey,
        int in_componentId,
        const SupportError& in_error,
        const std::vector<orvex_wstring>& in_parameters);

    // No support error: row and column -1.
    InvalidOperationException(
        DiagState in_stateKey,
        int in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_parameters);

    // Row and column -1.
    InvalidOperationException(DiagState in_stateKey, LocalizableDiagnostic in_diagnostic);

    // Another state and component with a support error's key, row and column.
    InvalidOperationException(
        DiagState in_stateKey,
        int in_componentId,
        const SupportError& in_error,
        std::vector<LocalizableString> in_parameters);
};

} // namespace Support
} // namespace Orvex
