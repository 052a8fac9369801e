#include "DSI/ReadFromOutputParamException.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

ReadFromOutputParamException::ReadFromOutputParamException(
    int in_componentId,
    const orvex_wstring& in_messageKey,
    int in_rowNumber,
    int in_columnNumber)
    : CallbackException(in_componentId, in_messageKey, in_rowNumber, in_columnNumber)
{
}

ReadFromOutputParamException::ReadFromOutputParamException(
    int in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters,
    int in_rowNumber,
    int in_columnNumber)
    : CallbackException(in_componentId, in_messageKey, in_parameters, in_rowNumber, in_columnNumber)
{
}

} // namespace DSI
} // namespace Orvex
