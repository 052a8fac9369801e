#pragma once

#include "Support/ErrorException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// A parameter callback misused (DIAG_GENERAL_ERROR); not a DSIException.
class CallbackException : public Support::ErrorException
{
public:
    CallbackException(int in_componentId, const Support::orvex_wstring& in_messageKey, int in_rowNumber = -1, int in_columnNumber = -1);

    CallbackException(
        int in_componentId,
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    explicit CallbackException(
        Support::LocalizableDiagnostic in_diagnostic,
        int in_rowNumber = -1,
        int in_columnNumber = -1);
};

} // namespace DSI
} // namespace Orvex
