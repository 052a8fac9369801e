// The exception that a callback of the HTTP library raised on this thread, kept until the transfer
// that ran the callback has ended: nothing may unwind through the library's frames.
#pragma once

#include <exception>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VCallbackFailure
{
public:
    // Keeps the exception being handled unless one is kept already; called in a catch block.
    static void Keep() noexcept;

    // Hands over what is kept (null when nothing is) and forgets it.
    static std::exception_ptr Take() noexcept;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
