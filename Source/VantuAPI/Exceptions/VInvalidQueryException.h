// "VInvalidQuery" (42000) with the message.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VInvalidQueryException : public Support::ErrorException
{
public:
    explicit VInvalidQueryException(const std::string& in_message);
};

} // namespace VantuApiExceptions
} // namespace Orvex
