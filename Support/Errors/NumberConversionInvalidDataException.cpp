/*
 * Defines the constructors of NumberConversionInvalidDataException through the shared macro, with
 * NumberConversionException as base.
 */
#include "Support/NumberConversionInvalidDataException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_PRODUCT_CONSTRUCTORS(NumberConversionInvalidDataException, NumberConversionException)

} // namespace Support
} // namespace Orvex
