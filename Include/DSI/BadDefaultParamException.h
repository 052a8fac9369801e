#pragma once

#include "DSI/DSIException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// A default parameter that cannot be used.
class BadDefaultParamException : public DSIException
{
public:
    BadDefaultParamException(
        bool in_preformatted,
        const Support::orvex_wstring& in_text,
        int in_nativeErrorCode,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    explicit BadDefaultParamException(const Support::orvex_wstring& in_messageKey, int in_rowNumber = -1, int in_columnNumber = -1);

    BadDefaultParamException(
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters,
        int in_rowNumber = -1,
        int in_columnNumber = -1);
};

} // namespace DSI
} // namespace Orvex
