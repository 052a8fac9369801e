#include "DSI/BadDefaultParamException.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

BadDefaultParamException::BadDefaultParamException(
    bool in_preformatted,
    const orvex_wstring& in_text,
    int in_nativeErrorCode,
    int in_rowNumber,
    int in_columnNumber)
    : DSIException(in_preformatted, in_text, in_nativeErrorCode, in_rowNumber, in_columnNumber)
{
}

BadDefaultParamException::BadDefaultParamException(
    const orvex_wstring& in_messageKey,
    int in_rowNumber,
    int in_columnNumber)
    : DSIException(in_messageKey, in_rowNumber, in_columnNumber)
{
}

BadDefaultParamException::BadDefaultParamException(
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters,
    int in_rowNumber,
    int in_columnNumber)
    : DSIException(in_messageKey, in_parameters, in_rowNumber, in_columnNumber)
{
}

} // namespace DSI
} // namespace Orvex
