#pragma once

#include "Support/ErrorException.h"
#include "Support/SupportError.h"

#include <vector>

// The constructors built from a support error E: state, key and row and column come from E, the
// component is SUPPORT_ERROR.
#define ORVEX_SUPPORT_ERROR_CONSTRUCTORS(ClassName)                                               \
    explicit ClassName(const ::Orvex::Support::SupportError& in_error);                           \
    ClassName(                                                                                    \
        const ::Orvex::Support::SupportError& in_error,                                           \
        const std::vector< ::Orvex::Support::orvex_wstring>& in_parameters);                      \
    ClassName(                                                                                    \
        const ::Orvex::Support::SupportError& in_error,                                           \
        std::vector< ::Orvex::Support::LocalizableString> in_parameters)

namespace Orvex {
namespace Support {

// The support library's own errors, raised from a support error code.
class SupportException : public ErrorException
{
public:
    ORVEX_SUPPORT_ERROR_CONSTRUCTORS(SupportException);
};

} // namespace Support
} // namespace Orvex
