#include "Support/ProductException.h"

#include "ExceptionForms.h"

namespace Orvex {
namespace Support {

ORVEX_DEFINE_PRODUCT_CONSTRUCTORS_ON_ERROR_EXCEPTION(ProductException)

} // namespace Support
} // namespace Orvex
