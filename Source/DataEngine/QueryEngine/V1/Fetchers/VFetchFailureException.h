// The failure of one page exchange: the HTTP error that caused it and whether to repeat it.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VHttpErrorException.h"

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

class VFetchFailureException
{
public:
    VFetchFailureException(const CorvantaApi::V3::VHttpErrorException& in_error, bool in_retry);

    // Always a plain VHttpErrorException, whatever subclass caused it.
    [[noreturn]] void ThrowInstigatingError() const;

    bool IsRetry() const { return m_retry; }

private:
    CorvantaApi::V3::VHttpErrorException m_error;
    bool m_retry;
};

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
