// "VResourceNotFound" with the text.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VResourceNotFoundException : public Support::ErrorException
{
public:
    explicit VResourceNotFoundException(const std::string& in_text);
};

} // namespace VantuApiExceptions
} // namespace Orvex
