#pragma once

#include "Support/ErrorException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// An invalid schema name (3F000); row and column -1.
class InvalidSchemaException : public Support::ErrorException
{
public:
    InvalidSchemaException(int in_componentId, const Support::orvex_wstring& in_messageKey);

    InvalidSchemaException(int in_componentId, const Support::orvex_wstring& in_messageKey, const std::vector<Support::orvex_wstring>& in_parameters);

    // Preformatted; the bool only selects this form.
    InvalidSchemaException(bool in_preformatted, int in_nativeErrorCode, const Support::orvex_wstring& in_text);
};

} // namespace DSI
} // namespace Orvex
