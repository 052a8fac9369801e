#pragma once

#include "Support/ErrorException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// A cancelled operation (HY008); row and column -1.
class OperationCanceledException : public Support::ErrorException
{
public:
    OperationCanceledException(int in_componentId, const Support::orvex_wstring& in_messageKey);

    OperationCanceledException(int in_componentId, const Support::orvex_wstring& in_messageKey, const std::vector<Support::orvex_wstring>& in_parameters);

    // Preformatted; the bool only selects this form.
    OperationCanceledException(bool in_preformatted, int in_nativeErrorCode, const Support::orvex_wstring& in_text);
};

} // namespace DSI
} // namespace Orvex
