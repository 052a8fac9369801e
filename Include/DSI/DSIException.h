#pragma once

#include "Support/ErrorException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// The general error of the data-store layer: DIAG_GENERAL_ERROR unless a state is given; the key
// forms use DSI_ERROR.
class DSIException : public Support::ErrorException
{
public:
    // Preformatted; the bool only selects this form.
    DSIException(
        bool in_preformatted,
        const Support::orvex_wstring& in_text,
        int in_nativeErrorCode,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    DSIException(const Support::orvex_wstring& in_messageKey, const std::vector<Support::orvex_wstring>& in_parameters, int in_rowNumber = -1, int in_columnNumber = -1);

    DSIException(
        Support::DiagState in_stateKey,
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    explicit DSIException(const Support::orvex_wstring& in_messageKey, int in_rowNumber = -1, int in_columnNumber = -1);

    DSIException(
        Support::DiagState in_stateKey,
        const Support::orvex_wstring& in_messageKey,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    explicit DSIException(
        Support::LocalizableDiagnostic in_diagnostic,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    DSIException(
        Support::DiagState in_stateKey,
        Support::LocalizableDiagnostic in_diagnostic,
        int in_rowNumber = -1,
        int in_columnNumber = -1);
};

} // namespace DSI
} // namespace Orvex
