/*
 * Defines SupportException's support-error constructors through the shared ErrorException macro.
 */
#include "Support/SupportException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_SUPPORT_ERROR_CONSTRUCTORS_ON_ERROR_EXCEPTION(SupportException)

} // namespace Support
} // namespace Orvex
