// "VLargeResultDatasetNotFound" with the message.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VLargeResultsDatasetNotFoundException : public Support::ErrorException
{
public:
    explicit VLargeResultsDatasetNotFoundException(const std::string& in_message);
};

} // namespace VantuApiExceptions
} // namespace Orvex
