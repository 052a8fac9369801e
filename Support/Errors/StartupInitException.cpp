/*
 * Defines the constructors of StartupInitException through the shared macro, with ProductException
 * as base.
 */
#include "Support/StartupInitException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_PRODUCT_CONSTRUCTORS(StartupInitException, ProductException)

} // namespace Support
} // namespace Orvex
