// An operation a driver class declares but does not support: parameters the class, the
// function and an optional detail.
#pragma once

#include "Support/ErrorException.h"

#include <string>

namespace Orvex {
namespace Vantu {

class VNotImplementedException : public Support::ErrorException
{
public:
    VNotImplementedException(const std::string& in_className, const std::string& in_functionName);
    VNotImplementedException(
        const std::string& in_className,
        const std::string& in_functionName,
        const std::string& in_detail);
};

} // namespace Vantu
} // namespace Orvex
