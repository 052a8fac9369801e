#include "DSI/CallbackException.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

CallbackException::CallbackException(
    int in_componentId,
    const orvex_wstring& in_messageKey,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(DIAG_GENERAL_ERROR, LocalizableDiagnostic(in_componentId, in_messageKey), in_rowNumber, in_columnNumber)
{
}

CallbackException::CallbackException(
    int in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters,
    int in_rowNumber,
    int in_columnNumber)
    : ErrorException(
          DIAG_GENERAL_ERROR,
          LocalizableDiagnostic(in_componentId, in_messageKey, in_parameters),
          in_rowNumber,
          in_columnNumber)
{
}

CallbackException::CallbackException(LocalizableDiagnostic in_diagnostic, int in_rowNumber, int in_columnNumber)
    : ErrorException(DIAG_GENERAL_ERROR, std::move(in_diagnostic), in_rowNumber, in_columnNumber)
{
}

} // namespace DSI
} // namespace Orvex
