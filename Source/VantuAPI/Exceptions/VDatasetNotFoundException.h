// "VDatasetNotFound" with the message.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VDatasetNotFoundException : public Support::ErrorException
{
public:
    explicit VDatasetNotFoundException(const std::string& in_message);
};

} // namespace VantuApiExceptions
} // namespace Orvex
