/*
 * Holds at most one pending exception per thread, so a failure can be taken only on the thread
 * that kept it.
 */
#include "VCallbackFailure.h"

#include <utility>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
thread_local std::exception_ptr t_failure;
} // namespace

void VCallbackFailure::Keep() noexcept
{
    // The first failure stays until Take empties the slot.
    if (!t_failure)
    {
        t_failure = std::current_exception();
    }
}

std::exception_ptr VCallbackFailure::Take() noexcept
{
    std::exception_ptr failure;
    std::swap(failure, t_failure);
    return failure;
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
