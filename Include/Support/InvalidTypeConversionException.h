#pragma once

#include "Support/SupportException.h"

namespace Orvex {
namespace Support {

class InvalidTypeConversionException : public SupportException
{
public:
    ORVEX_SUPPORT_ERROR_CONSTRUCTORS(InvalidTypeConversionException);
};

} // namespace Support
} // namespace Orvex
