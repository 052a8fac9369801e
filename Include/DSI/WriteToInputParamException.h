#pragma once

#include "DSI/CallbackException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// Writing a parameter that is input only.
class WriteToInputParamException : public CallbackException
{
public:
    WriteToInputParamException(int in_componentId, const Support::orvex_wstring& in_messageKey, int in_rowNumber = -1, int in_columnNumber = -1);

    WriteToInputParamException(
        int in_componentId,
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters,
        int in_rowNumber = -1,
        int in_columnNumber = -1);
};

} // namespace DSI
} // namespace Orvex
