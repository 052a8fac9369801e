#include "Support/InvalidOperationException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_SUPPORT_ERROR_CONSTRUCTORS_ON_ERROR_EXCEPTION(InvalidOperationException)

InvalidOperationException::InvalidOperationException(
    DiagState in_stateKey,
    int in_componentId,
    const SupportError& in_error,
    const std::vector<orvex_wstring>& in_parameters)
    : ErrorException(
          in_stateKey,
          LocalizableDiagnostic(in_componentId, in_error.GetMsgKey(), in_parameters),
          in_error.GetRowNumber(),
          in_error.GetColNumber())
{
}

InvalidOperationException::InvalidOperationException(
    DiagState in_stateKey,
    int in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters)
    : ErrorException(in_stateKey, LocalizableDiagnostic(in_componentId, in_messageKey, in_parameters), -1, -1)
{
}

InvalidOperationException::InvalidOperationException(DiagState in_stateKey, LocalizableDiagnostic in_diagnostic)
    : ErrorException(in_stateKey, std::move(in_diagnostic), -1, -1)
{
}

InvalidOperationException::InvalidOperationException(
    DiagState in_stateKey,
    int in_componentId,
    const SupportError& in_error,
    std::vector<LocalizableString> in_parameters)
    : ErrorException(
          in_stateKey,
          LocalizableDiagnostic(in_componentId, in_error.GetMsgKey(), std::move(in_parameters)),
          in_error.GetRowNumber(),
          in_error.GetColNumber())
{
}

} // namespace Support
} // namespace Orvex
