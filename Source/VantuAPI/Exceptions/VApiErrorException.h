// "VAPIErr" with the message, in the given state.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VApiErrorException : public Support::ErrorException
{
public:
    VApiErrorException(const char* in_message, Support::DiagState in_state);
};

} // namespace VantuApiExceptions
} // namespace Orvex
