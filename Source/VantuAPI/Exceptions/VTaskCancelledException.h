// "VTaskCancelled" with the place and the id of the thread that noticed the cancellation.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace VantuApiExceptions {

class VTaskCancelledException : public Support::ErrorException
{
public:
    VTaskCancelledException(const char* in_where, std::uint32_t in_threadId);
};

} // namespace VantuApiExceptions
} // namespace Orvex
