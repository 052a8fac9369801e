// "VRequestTooLarge" (HY090), no parameters.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VRequestTooLargeException : public Support::ErrorException
{
public:
    VRequestTooLargeException();
};

} // namespace VantuApiExceptions
} // namespace Orvex
