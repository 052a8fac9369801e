#pragma once

#include "Support/NumberConversionException.h"

namespace Orvex {
namespace Support {

class NumberConversionOutOfRangeException : public NumberConversionException
{
public:
    ORVEX_PRODUCT_EXCEPTION_CONSTRUCTORS(NumberConversionOutOfRangeException);
};

} // namespace Support
} // namespace Orvex
