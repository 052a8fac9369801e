#pragma once

#include "DSI/CallbackException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// A parameter operation that the callback's state does not permit.
class BadStateException : public CallbackException
{
public:
    BadStateException(int in_componentId, const Support::orvex_wstring& in_messageKey, int in_rowNumber = -1, int in_columnNumber = -1);

    BadStateException(
        int in_componentId,
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters,
        int in_rowNumber = -1,
        int in_columnNumber = -1);
};

} // namespace DSI
} // namespace Orvex
