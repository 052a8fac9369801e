/*
 * Gives one kind of HTTP error its own type without adding state or behaviour, so a catch clause
 * for it must precede one for VHttpErrorException.
 */
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpErrorException.h"

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VHttpNotFoundException : public VHttpErrorException
{
public:
    VHttpNotFoundException(std::uint16_t in_statusCode, const std::string& in_reason, const std::string& in_message) :
        VHttpErrorException(in_statusCode, in_reason, in_message)
    {
    }
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
