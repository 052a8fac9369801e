// A retry or polling budget ran out: "VOperationTimedOut" with the text.
#pragma once

#include "Support/ErrorException.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VOperationTimedOutException : public Support::ErrorException
{
public:
    explicit VOperationTimedOutException(const std::string& in_text);
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
