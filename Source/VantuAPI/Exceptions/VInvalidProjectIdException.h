// "VAPIErr" with "Invalid project ID specified.".
#pragma once

#include "Source/VantuAPI/Exceptions/VApiErrorException.h"

namespace Orvex {
namespace VantuApiExceptions {
namespace CorvantaApi {
namespace V3 {

class VInvalidProjectIdException : public VApiErrorException
{
public:
    VInvalidProjectIdException();
};

} // namespace V3
} // namespace CorvantaApi
} // namespace VantuApiExceptions
} // namespace Orvex
