// "VQueryExecFail": the service refused a query or job submission.
#pragma once

#include "Support/ErrorException.h"

#include <string>

namespace Orvex {
namespace VantuApiExceptions {

class VQueryExecFailException : public Support::ErrorException
{
public:
    explicit VQueryExecFailException(const std::string& in_message);
};

} // namespace VantuApiExceptions
} // namespace Orvex
