// The exception that a callback of the HTTP library raised on this thread, kept until the transfer
// that ran the callback has ended: nothing may unwind through the library's frames.
#pragma once

#include <cstddef>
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

    // The count a callback returns: in_length after in_body; 0, which ends the transfer, when
    // in_body raised, its exception kept.
    template <typename Body>
    static std::size_t CountOf(std::size_t in_length, Body&& in_body) noexcept
    {
        try
        {
            in_body();
            return in_length;
        }
        catch (...)
        {
            Keep();
            return 0;
        }
    }
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
