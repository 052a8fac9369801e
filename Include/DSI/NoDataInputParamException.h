#pragma once

#include "DSI/CallbackException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// Reading an input parameter that holds no data (row and column -1).
class NoDataInputParamException : public CallbackException
{
public:
    NoDataInputParamException(int in_componentId, const Support::orvex_wstring& in_messageKey);

    NoDataInputParamException(int in_componentId, const Support::orvex_wstring& in_messageKey, const std::vector<Support::orvex_wstring>& in_parameters);
};

} // namespace DSI
} // namespace Orvex
