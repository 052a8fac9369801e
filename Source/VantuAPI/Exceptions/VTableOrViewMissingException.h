// "VTableNotFound" (42S02) with the message.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VTableOrViewMissingException : public Support::ErrorException
{
public:
    explicit VTableOrViewMissingException(const std::string& in_message);
};

} // namespace VantuApiExceptions
} // namespace Orvex
