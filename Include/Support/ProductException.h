#pragma once

#include "Support/ErrorException.h"

#include <vector>

// The three constructors of the product exception family: DIAG_GENERAL_ERROR, no custom state,
// row and column -1; the key forms use SUPPORT_ERROR.
#define ORVEX_PRODUCT_EXCEPTION_CONSTRUCTORS(ClassName)                                           \
    explicit ClassName(const ::Orvex::Support::orvex_wstring& in_messageKey);                     \
    ClassName(                                                                                    \
        const ::Orvex::Support::orvex_wstring& in_messageKey,                                     \
        const std::vector< ::Orvex::Support::orvex_wstring>& in_parameters);                      \
    explicit ClassName(::Orvex::Support::LocalizableDiagnostic in_diagnostic)

namespace Orvex {
namespace Support {

// Failures of the support library's own machinery: files, number conversion, start-up.
class ProductException : public ErrorException
{
public:
    ORVEX_PRODUCT_EXCEPTION_CONSTRUCTORS(ProductException);
};

} // namespace Support
} // namespace Orvex
