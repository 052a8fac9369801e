/*
 * Defines the constructors of BadTypeMetadataException through the shared macro, naming
 * SupportException.
 */
#include "Support/BadTypeMetadataException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_SUPPORT_ERROR_CONSTRUCTORS(BadTypeMetadataException, SupportException)

} // namespace Support
} // namespace Orvex
