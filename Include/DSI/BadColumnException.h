#pragma once

#include "DSI/DSIException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// A column referred to by a number or name that the result does not hold.
class BadColumnException : public DSIException
{
public:
    explicit BadColumnException(const Support::orvex_wstring& in_messageKey, int in_rowNumber = -1, int in_columnNumber = -1);

    BadColumnException(
        const Support::orvex_wstring& in_messageKey,
        const std::vector<Support::orvex_wstring>& in_parameters,
        int in_rowNumber = -1,
        int in_columnNumber = -1);

    explicit BadColumnException(
        Support::LocalizableDiagnostic in_diagnostic,
        int in_rowNumber = -1,
        int in_columnNumber = -1);
};

} // namespace DSI
} // namespace Orvex
