// "VEmptyResponseCache", no parameters.
#pragma once

#include "Support/ErrorException.h"

namespace Orvex {
namespace Vantu {

class VEmptyResponseCacheException : public Support::ErrorException
{
public:
    VEmptyResponseCacheException();
};

} // namespace Vantu
} // namespace Orvex
