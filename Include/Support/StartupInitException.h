#pragma once

#include "Support/ProductException.h"

namespace Orvex {
namespace Support {

class StartupInitException : public ProductException
{
public:
    ORVEX_PRODUCT_EXCEPTION_CONSTRUCTORS(StartupInitException);
};

} // namespace Support
} // namespace Orvex
