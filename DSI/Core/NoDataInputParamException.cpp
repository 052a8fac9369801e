#include "DSI/NoDataInputParamException.h"

namespace Orvex {
namespace DSI {

using namespace Orvex::Support;

NoDataInputParamException::NoDataInputParamException(int in_componentId, const orvex_wstring& in_messageKey)
    : CallbackException(in_componentId, in_messageKey, -1, -1)
{
}

NoDataInputParamException::NoDataInputParamException(
    int in_componentId,
    const orvex_wstring& in_messageKey,
    const std::vector<orvex_wstring>& in_parameters)
    : CallbackException(in_componentId, in_messageKey, in_parameters, -1, -1)
{
}

} // namespace DSI
} // namespace Orvex
