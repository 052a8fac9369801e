#include "DSI/OperationCanceledException.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

OperationCanceledException::OperationCanceledException(int in_componentId, const orvex_wstring& in_messageKey)
    : ErrorException(DIAG_OPER_CANCELED, LocalizableDiagnostic(in_componentId, in_messageKey), -1, -1)
{
}

OperationCanceledException::OperationCanceledException(
    int in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters)
    : ErrorException(DIAG_OPER_CANCELED, LocalizableDiagnostic(in_componentId, in_messageKey, in_parameters), -1, -1)
{
}

OperationCanceledException::OperationCanceledException(bool, int in_nativeErrorCode, const orvex_wstring& in_text)
    : ErrorException(DIAG_OPER_CANCELED, LocalizableDiagnostic(in_text, in_nativeErrorCode), -1, -1)
{
}

} // namespace DSI
} // namespace Orvex
