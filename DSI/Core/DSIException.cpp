/*
 * Gives DSIException its constructors, which differ in how the diagnostic arrives and end by
 * passing it to ErrorException with a state, a row and a column. Overloads taking a message key
 * wrap it in a LocalizableDiagnostic under DSI_ERROR, while ready-made diagnostics are moved on
 * unchanged. Without a state argument, DIAG_GENERAL_ERROR is used.
 */
#include "DSI/DSIException.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

// The unnamed bool is not read and serves only to select this overload, whose text and native code
// form the diagnostic without DSI_ERROR.
DSIException::DSIException(
    bool,
    const orvex_wstring& in_text,
    int in_nativeErrorCode,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(DIAG_GENERAL_ERROR, LocalizableDiagnostic(in_text, in_nativeErrorCode), in_rowNumber, in_columnNumber)
{
}

DSIException::DSIException(
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters,
    int in_rowNumber,
    int in_columnNumber)
    : DSIException(DIAG_GENERAL_ERROR, in_messageKey, in_parameters, in_rowNumber, in_columnNumber)
{
}

DSIException::DSIException(
    DiagState in_stateKey,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          in_stateKey,
          LocalizableDiagnostic(DSI_ERROR, in_messageKey, in_parameters),
          in_rowNumber,
          in_columnNumber)
{
}

DSIException::DSIException(const orvex_wstring& in_messageKey, int in_rowNumber, int in_columnNumber)
    : DSIException(DIAG_GENERAL_ERROR, in_messageKey, in_rowNumber, in_columnNumber)
{
}

DSIException::DSIException(
    DiagState in_stateKey,
    const orvex_wstring& in_messageKey,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(in_stateKey, LocalizableDiagnostic(DSI_ERROR, in_messageKey), in_rowNumber, in_columnNumber)
{
}

// The component is whatever the caller put in the diagnostic; DSI_ERROR is not added here.
DSIException::DSIException(LocalizableDiagnostic in_diagnostic, int in_rowNumber, int in_columnNumber)
    : ErrorException(DIAG_GENERAL_ERROR, std::move(in_diagnostic), in_rowNumber, in_columnNumber)
{
}

DSIException::DSIException(
    DiagState in_stateKey,
    LocalizableDiagnostic in_diagnostic,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(in_stateKey, std::move(in_diagnostic), in_rowNumber, in_columnNumber)
{
}

} // namespace DSI
} // namespace Orvex
