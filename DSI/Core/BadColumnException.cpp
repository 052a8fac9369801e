#include "DSI/BadColumnException.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

BadColumnException::BadColumnException(const orvex_wstring& in_messageKey, int in_rowNumber, int in_columnNumber)
    : DSIException(in_messageKey, in_rowNumber, in_columnNumber)
{
}

BadColumnException::BadColumnException(
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters,
    int in_rowNumber,
    int in_columnNumber)
    : DSIException(in_messageKey, in_parameters, in_rowNumber, in_columnNumber)
{
}

BadColumnException::BadColumnException(LocalizableDiagnostic in_diagnostic, int in_rowNumber, int in_columnNumber)
    : DSIException(std::move(in_diagnostic), in_rowNumber, in_columnNumber)
{
}

} // namespace DSI
} // namespace Orvex
