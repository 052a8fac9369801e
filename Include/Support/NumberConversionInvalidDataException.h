#pragma once

#include "Support/NumberConversionException.h"

namespace Orvex {
namespace Support {

class NumberConversionInvalidDataException : public NumberConversionException
{
public:
    ORVEX_PRODUCT_EXCEPTION_CONSTRUCTORS(NumberConversionInvalidDataException);
};

} // namespace Support
} // namespace Orvex
