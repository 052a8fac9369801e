#pragma once

#include "Support/ErrorException.h"

#include <vector>

namespace Orvex {
namespace DSI {

// An invalid catalog name (3D000); row and column -1.
class InvalidCatalogException : public Support::ErrorException
{
public:
    InvalidCatalogException(int in_componentId, const Support::orvex_wstring& in_messageKey);

    InvalidCatalogException(int in_componentId, const Support::orvex_wstring& in_messageKey, const std::vector<Support::orvex_wstring>& in_parameters);

    // Preformatted; the bool only selects this form.
    InvalidCatalogException(bool in_preformatted, int in_nativeErrorCode, const Support::orvex_wstring& in_text);
};

} // namespace DSI
} // namespace Orvex
