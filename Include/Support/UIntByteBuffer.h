// Unsigned integers of 8, 16, 32 and 64 bits stored into and loaded from byte buffers, most
// significant byte first whatever the host's byte order.
#ifndef ORVEX_SUPPORT_UINTBYTEBUFFER_H
#define ORVEX_SUPPORT_UINTBYTEBUFFER_H

#include <cstdint>
#include <type_traits>

namespace Orvex { namespace Support {

namespace Impl {
template <typename T>
struct IsByteBufferUInt
{
    static const bool value = std::is_integral<T>::value && std::is_unsigned<T>::value &&
        !std::is_same<T, bool>::value &&
        (1 == sizeof(T) || 2 == sizeof(T) || 4 == sizeof(T) || 8 == sizeof(T));
};
} // namespace Impl

// Writes exactly sizeof(T) bytes at out_buffer. The length is the caller's space and is not
// examined: the buffer must hold the integer's width.
template <typename T>
inline void GetUIntByteBuffer(T in_value, unsigned char* out_buffer, std::uint16_t in_length)
{
    static_assert(Impl::IsByteBufferUInt<T>::value, "unsigned integers of 8, 16, 32 or 64 bits only");
    (void)in_length;
    std::uint64_t value = in_value;
    for (unsigned int i = sizeof(T); i > 0; --i)
    {
        out_buffer[i - 1] = static_cast<unsigned char>(value & 0xFFu);
        value >>= 8;
    }
}

// Reads exactly sizeof(T) bytes from in_buffer into out_value; the length is not examined.
template <typename T>
inline void LoadUIntByteBuffer(T& out_value, const unsigned char* in_buffer, std::int16_t in_length)
{
    static_assert(Impl::IsByteBufferUInt<T>::value, "unsigned integers of 8, 16, 32 or 64 bits only");
    (void)in_length;
    std::uint64_t value = 0;
    for (unsigned int i = 0; i < sizeof(T); ++i)
    {
        value = (value << 8) | in_buffer[i];
    }
    out_value = static_cast<T>(value);
}

}} // namespace Orvex::Support

#endif
