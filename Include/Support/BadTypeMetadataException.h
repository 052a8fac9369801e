#pragma once

#include "Support/SupportException.h"

namespace Orvex {
namespace Support {

class BadTypeMetadataException : public SupportException
{
public:
    ORVEX_SUPPORT_ERROR_CONSTRUCTORS(BadTypeMetadataException);
};

} // namespace Support
} // namespace Orvex
