// An unsigned 128-bit integer for intermediate results: the compiler's own type where it has one,
// the two-word class UInt128Words elsewhere (32-bit x86). The class is built everywhere, so that
// it can be checked against the compiler's type.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Orvex {
namespace Support {

// Keeps a value as m_high * 2^64 + m_low and does arithmetic modulo 2^128 on that pair. Addition
// and subtraction pass a carry or borrow between the words, multiplication works on 32-bit limbs,
// and division and remainder share DivMod, which is itself built from the shift, comparison and
// subtraction operators. The compound forms go through the binary operators, so a change to one of
// those reaches them too. The typedef at the end picks this class or the built-in type, so both
// must give the same results for the operations callers use.
class UInt128Words
{
public:
    UInt128Words() : m_high(0), m_low(0) {}

    // Implicit, so a plain integer can stand on either side of the friend operators.
    template <typename T, typename = typename std::enable_if<std::is_integral<T>::value>::type>
    UInt128Words(T in_value) : m_high(0), m_low(static_cast<std::uint64_t>(in_value))
    {
    }

    // A non-negative whole double below 2^128, as the compiler's type converts it.
    explicit UInt128Words(double in_value) : m_high(0), m_low(0)
    {
        const double twoTo64 = 18446744073709551616.0;
        if (in_value >= twoTo64)
        {
            // Dividing by a power of two only changes the exponent, so nothing is rounded before
            // floor. For 2^65 + 2^20, high is 2 and 2^20 remains for the low word.
            const double high = std::floor(in_value / twoTo64);
            m_high = static_cast<std::uint64_t>(high);
            in_value -= high * twoTo64;
        }
        // Converting a negative double to an unsigned integer is undefined, so anything not above
        // zero becomes 0.
        m_low = (in_value > 0) ? static_cast<std::uint64_t>(in_value) : 0;
    }

    // Both conversions drop the higher bits without a check: 2^64 + 5 reads as 5.
    explicit operator std::uint64_t() const { return m_low; }
    explicit operator std::uint32_t() const { return static_cast<std::uint32_t>(m_low); }

    friend UInt128Words operator+(const UInt128Words& in_a, const UInt128Words& in_b)
    {
        UInt128Words r;
        r.m_low = in_a.m_low + in_b.m_low;
        // An unsigned sum that wrapped is smaller than either operand: 2^64 - 1 plus 1 gives a low
        // word of 0, which signals the carry.
        r.m_high = in_a.m_high + in_b.m_high + ((r.m_low < in_a.m_low) ? 1 : 0);
        return r;
    }

    friend UInt128Words operator-(const UInt128Words& in_a, const UInt128Words& in_b)
    {
        UInt128Words r;
        r.m_low = in_a.m_low - in_b.m_low;
        // Borrows when the low word wrapped. Taking a larger value from a smaller one wraps modulo
        // 2^128, so 0 - 1 sets every bit.
        r.m_high = in_a.m_high - in_b.m_high - ((in_a.m_low < in_b.m_low) ? 1 : 0);
        return r;
    }

    friend UInt128Words operator*(const UInt128Words& in_a, const UInt128Words& in_b)
    {
        // Low 128 bits of the product, from 32-bit limbs.
        const std::uint64_t a[4] = { in_a.m_low & 0xFFFFFFFFu, in_a.m_low >> 32, in_a.m_high & 0xFFFFFFFFu, in_a.m_high >> 32 };
        const std::uint64_t b[4] = { in_b.m_low & 0xFFFFFFFFu, in_b.m_low >> 32, in_b.m_high & 0xFFFFFFFFu, in_b.m_high >> 32 };
        std::uint64_t limbs[4] = { 0, 0, 0, 0 };
        for (int i = 0; i < 4; ++i)
        {
            std::uint64_t carry = 0;
            // Limb products at position 4 or above weigh 2^128 or more, so they are left out, as
            // is the last carry.
            for (int j = 0; i + j < 4; ++j)
            {
                const std::uint64_t product = a[i] * b[j];
                // Cannot overflow: the two limbs are below 2^32 and the carry is at most 2^32, so
                // the sum stays below 3 * 2^32.
                const std::uint64_t sum = limbs[i + j] + (product & 0xFFFFFFFFu) + carry;
                limbs[i + j] = sum & 0xFFFFFFFFu;
                carry = (sum >> 32) + (product >> 32);
            }
        }
        UInt128Words r;
        r.m_low = limbs[0] | (limbs[1] << 32);
        r.m_high = limbs[2] | (limbs[3] << 32);
        return r;
    }

    friend UInt128Words operator/(const UInt128Words& in_a, const UInt128Words& in_b)
    {
        UInt128Words quotient;
        UInt128Words remainder;
        DivMod(in_a, in_b, quotient, remainder);
        return quotient;
    }

    friend UInt128Words operator%(const UInt128Words& in_a, const UInt128Words& in_b)
    {
        UInt128Words quotient;
        UInt128Words remainder;
        DivMod(in_a, in_b, quotient, remainder);
        return remainder;
    }

    friend UInt128Words operator&(const UInt128Words& in_a, const UInt128Words& in_b)
    {
        UInt128Words r;
        r.m_high = in_a.m_high & in_b.m_high;
        r.m_low = in_a.m_low & in_b.m_low;
        return r;
    }

    friend UInt128Words operator|(const UInt128Words& in_a, const UInt128Words& in_b)
    {
        UInt128Words r;
        r.m_high = in_a.m_high | in_b.m_high;
        r.m_low = in_a.m_low | in_b.m_low;
        return r;
    }

    friend UInt128Words operator<<(const UInt128Words& in_a, int in_bits)
    {
        UInt128Words r;
        // Counts of 128 or more give zero here but are undefined for the built-in type, so code
        // written for UInt128 must not rely on them. A negative count is not handled.
        if (in_bits >= 128)
        {
            return r;
        }
        if (in_bits >= 64)
        {
            // The low word moves up whole: 1 << 70 gives a high word of 1 << 6, which is 64.
            r.m_high = in_a.m_low << (in_bits - 64);
            return r;
        }
        // Needed because the general case would shift by 64 - 0, and shifting a 64-bit word by 64
        // is undefined.
        if (0 == in_bits)
        {
            return in_a;
        }
        r.m_high = (in_a.m_high << in_bits) | (in_a.m_low >> (64 - in_bits));
        r.m_low = in_a.m_low << in_bits;
        return r;
    }

    friend UInt128Words operator>>(const UInt128Words& in_a, int in_bits)
    {
        UInt128Words r;
        if (in_bits >= 128)
        {
            return r;
        }
        if (in_bits >= 64)
        {
            r.m_low = in_a.m_high >> (in_bits - 64);
            return r;
        }
        // Same reason as in the left shift: a zero count would shift m_high by 64.
        if (0 == in_bits)
        {
            return in_a;
        }
        r.m_low = (in_a.m_low >> in_bits) | (in_a.m_high << (64 - in_bits));
        r.m_high = in_a.m_high >> in_bits;
        return r;
    }

    UInt128Words& operator+=(const UInt128Words& in_b) { return *this = *this + in_b; }
    UInt128Words& operator-=(const UInt128Words& in_b) { return *this = *this - in_b; }
    UInt128Words& operator*=(const UInt128Words& in_b) { return *this = *this * in_b; }
    UInt128Words& operator/=(const UInt128Words& in_b) { return *this = *this / in_b; }
    UInt128Words& operator%=(const UInt128Words& in_b) { return *this = *this % in_b; }
    UInt128Words& operator|=(const UInt128Words& in_b) { return *this = *this | in_b; }
    UInt128Words& operator<<=(int in_bits) { return *this = *this << in_bits; }
    UInt128Words& operator>>=(int in_bits) { return *this = *this >> in_bits; }

    friend bool operator==(const UInt128Words& in_a, const UInt128Words& in_b)
    {
        return (in_a.m_high == in_b.m_high) && (in_a.m_low == in_b.m_low);
    }
    friend bool operator!=(const UInt128Words& in_a, const UInt128Words& in_b) { return !(in_a == in_b); }
    friend bool operator<(const UInt128Words& in_a, const UInt128Words& in_b)
    {
        // The low words decide only when the high words are equal.
        return (in_a.m_high != in_b.m_high) ? (in_a.m_high < in_b.m_high) : (in_a.m_low < in_b.m_low);
    }
    friend bool operator>(const UInt128Words& in_a, const UInt128Words& in_b) { return in_b < in_a; }
    friend bool operator<=(const UInt128Words& in_a, const UInt128Words& in_b) { return !(in_b < in_a); }
    friend bool operator>=(const UInt128Words& in_a, const UInt128Words& in_b) { return !(in_a < in_b); }

private:
    // Shift-and-subtract division; the divisor is never zero where this type is used.
    static void DivMod(const UInt128Words& in_a, const UInt128Words& in_b, UInt128Words& out_quotient, UInt128Words& out_remainder)
    {
        // The outputs are cleared before the inputs are read, so they must not be the same objects
        // as in_a or in_b.
        out_quotient = UInt128Words();
        out_remainder = UInt128Words();
        for (int bit = 127; bit >= 0; --bit)
        {
            // At most 127 bits have been brought in before this shift, so no set bit is lost, even
            // with a divisor above 2^127.
            out_remainder = out_remainder << 1;
            if (0 != (((bit >= 64) ? (in_a.m_high >> (bit - 64)) : (in_a.m_low >> bit)) & 1u))
            {
                out_remainder.m_low |= 1u;
            }
            // The remainder was below the divisor before the shift, so one subtraction is enough.
            // For 7 / 2 the last three steps see 1, 3 and 3, giving quotient bits 0, 1, 1 and
            // remainder 1.
            if (out_remainder >= in_b)
            {
                out_remainder = out_remainder - in_b;
                if (bit >= 64)
                {
                    out_quotient.m_high |= (std::uint64_t(1) << (bit - 64));
                }
                else
                {
                    out_quotient.m_low |= (std::uint64_t(1) << bit);
                }
            }
        }
    }

    std::uint64_t m_high;
    std::uint64_t m_low;
};

#if defined(__SIZEOF_INT128__)
// Code using UInt128 must keep to what the class also offers: it has no ^, ~, ++ or &=, and it
// converts out only by explicit cast.
typedef unsigned __int128 UInt128;
#else
typedef UInt128Words UInt128;
#endif

} // namespace Support
} // namespace Orvex
