// A transfer that failed on the way, not by the service's answer: the link could not be set up
// in time (HYT01), it stalled (HYT01) or it was lost (08S01). The message names the endpoint. A
// request that changes nothing on the service may be sent again after one.
#pragma once

#include "Support/ErrorException.h"

#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VTransferException : public Support::ErrorException
{
public:
    VTransferException(Support::DiagState in_state, const char* in_messageKey, const std::vector<std::string>& in_parameters);
};

} // namespace VantuApiExceptions
} // namespace Orvex
