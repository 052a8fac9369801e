/*
 * Defines the constructors of NumberConversionException through the shared macro, naming
 * ProductException as base.
 */
#include "Support/NumberConversionException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_PRODUCT_CONSTRUCTORS(NumberConversionException, ProductException)

} // namespace Support
} // namespace Orvex
