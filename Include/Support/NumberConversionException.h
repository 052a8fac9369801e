#pragma once

#include "Support/ProductException.h"

namespace Orvex {
namespace Support {

class NumberConversionException : public ProductException
{
public:
    ORVEX_PRODUCT_EXCEPTION_CONSTRUCTORS(NumberConversionException);
};

} // namespace Support
} // namespace Orvex
