/*
 * Defines the constructors of BadPrecisionException through the shared macro, naming
 * BadTypeMetadataException.
 */
#include "Support/BadPrecisionException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_SUPPORT_ERROR_CONSTRUCTORS(BadPrecisionException, BadTypeMetadataException)

} // namespace Support
} // namespace Orvex
