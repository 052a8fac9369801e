// A failure of the storage read path: "VHighThroughputApiError" (HY000) with the failure's text.
#pragma once

#include "Support/ErrorException.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VHighThroughputApiErrorException : public Support::ErrorException
{
public:
    explicit VHighThroughputApiErrorException(const std::string& in_text);

    static const char* const s_msgKey;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
