// "VTransactionJobError" (42000) with the message and the reason, or with a list of parameters.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VErrorInJobException : public Support::ErrorException
{
public:
    VErrorInJobException(const std::string& in_message, const std::string& in_reason);
    explicit VErrorInJobException(const std::vector<Support::orvex_wstring>& in_parameters);
};

} // namespace VantuApiExceptions
} // namespace Orvex
