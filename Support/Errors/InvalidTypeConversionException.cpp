#include "Support/InvalidTypeConversionException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_SUPPORT_ERROR_CONSTRUCTORS(InvalidTypeConversionException, SupportException)

} // namespace Support
} // namespace Orvex
