/*
 * Defines the constructors of NumberConversionOutOfRangeException through the shared macro, with
 * NumberConversionException as base.
 */
#include "Support/NumberConversionOutOfRangeException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_PRODUCT_CONSTRUCTORS(NumberConversionOutOfRangeException, NumberConversionException)

} // namespace Support
} // namespace Orvex
