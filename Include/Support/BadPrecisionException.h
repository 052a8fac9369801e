#pragma once

#include "Support/BadTypeMetadataException.h"

namespace Orvex {
namespace Support {

class BadPrecisionException : public BadTypeMetadataException
{
public:
    ORVEX_SUPPORT_ERROR_CONSTRUCTORS(BadPrecisionException);
};

} // namespace Support
} // namespace Orvex
