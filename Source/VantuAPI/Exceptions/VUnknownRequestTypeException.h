// "VUnknownRequestType" with the request type number.
#pragma once

#include "Support/ErrorException.h"
#include "DriverSupport/HTTP/HTTPRequestType.h"
#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VUnknownRequestTypeException : public Support::ErrorException
{
public:
    explicit VUnknownRequestTypeException(const DriverSupport::HTTPRequestType& in_type);
};

} // namespace VantuApiExceptions
} // namespace Orvex
