/*
 * Implements arithmetic for an interval held as a magnitude, m_value, and a separate sign flag,
 * m_isNegative. Addition joins the two into a signed 64-bit number, while multiplication and
 * division work on the magnitude and settle the sign apart. Unchecked builds results without
 * validating, so range tests belong to its callers. For an invalid interval, multiplication
 * throws, whereas division by a usable divisor returns an unchanged copy.
 */
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"

#include "TDWIntervalImpl.h"

#include <stdexcept>

namespace Orvex { namespace Support {

template class TDWIntervalCommon<TDWSingleFieldInterval>;
template class TDWIntervalWholeText<TDWSingleFieldInterval>;

namespace {

// Largest accepted magnitude, inclusive. Being 64-bit, it lets wider results be compared before
// they are narrowed.
const std::uint64_t LIMIT = 999999999u;

// Narrows to 32 bits without a range test. The sign is dropped for 0, so a result such as -1 / 2,
// which truncates to 0, does not become a negative zero.
TDWSingleFieldInterval Unchecked(std::uint64_t in_value, bool in_negative)
{
    TDWSingleFieldInterval result;
    result.m_value = static_cast<std::uint32_t>(in_value);
    result.m_isNegative = in_negative && (0 != in_value);
    return result;
}

// Callers divide right after their zero test, so they depend on this never returning.
[[noreturn]] void ThrowDivisionByZero(const char* in_text)
{
    ORVEX_THROW(std::runtime_error(in_text));
}

}

TDWSingleFieldInterval::TDWSingleFieldInterval(std::uint32_t in_value, bool in_isNegative) : TDWSingleFieldInterval()
{
    const std::uint32_t fields[] = { in_value };
    TDWIntervalDetail::InitFromFields(*this, fields, in_isNegative);
}

ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(TDWSingleFieldInterval)

TDWSingleFieldInterval::TDWSingleFieldInterval(
    const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError)
    : TDWSingleFieldInterval()
{
    Set(in_value, in_leadingFieldPrecision, in_throwOnError);
}

bool TDWSingleFieldInterval::Validate(std::uint32_t in_value)
{
    return in_value <= LIMIT;
}

TDWSingleFieldInterval TDWSingleFieldInterval::operator+(const TDWSingleFieldInterval& in_other) const
{
    // Signed 64-bit operands keep the sum of any two 32-bit magnitudes exact: 5 and -8 give -3,
    // stored as magnitude 3 with the negative flag.
    const std::int64_t sum = (m_isNegative ? -static_cast<std::int64_t>(m_value) : static_cast<std::int64_t>(m_value)) +
        (in_other.m_isNegative ? -static_cast<std::int64_t>(in_other.m_value) : static_cast<std::int64_t>(in_other.m_value));
    const std::uint64_t magnitude = static_cast<std::uint64_t>((sum < 0) ? -sum : sum);
    if (magnitude > LIMIT)
    {
        // The modulo keeps the low 32 bits for the value in the error. Two operands within LIMIT
        // sum to at most 1999999998, which it leaves unchanged.
        TDWIntervalDetail::ThrowInvalidValue(Unchecked(magnitude % (1ull << 32), sum < 0));
    }
    return TDWSingleFieldInterval(static_cast<std::uint32_t>(magnitude), sum < 0);
}

TDWSingleFieldInterval TDWSingleFieldInterval::operator-(const TDWSingleFieldInterval& in_other) const
{
    // Works on a copy so the operand keeps its sign. Flipping the sign of a zero is harmless, as
    // it still adds 0.
    TDWSingleFieldInterval negated(in_other);
    negated.m_isNegative = !negated.m_isNegative;
    return *this + negated;
}

TDWSingleFieldInterval& TDWSingleFieldInterval::operator+=(const TDWSingleFieldInterval& in_other)
{
    const std::int64_t sum = (m_isNegative ? -static_cast<std::int64_t>(m_value) : static_cast<std::int64_t>(m_value)) +
        (in_other.m_isNegative ? -static_cast<std::int64_t>(in_other.m_value) : static_cast<std::int64_t>(in_other.m_value));
    *this = Unchecked(static_cast<std::uint64_t>((sum < 0) ? -sum : sum), sum < 0);
    return *this;
}

TDWSingleFieldInterval TDWSingleFieldInterval::Multiply(long long in_value) const
{
    // The cast selects the unsigned overload, which does the range checks; the sign of in_value is
    // applied afterwards.
    TDWSingleFieldInterval result = Multiply(static_cast<unsigned long long>(TDWIntervalDetail::Magnitude(in_value)));
    return (in_value < 0) ? -result : result;
}

TDWSingleFieldInterval TDWSingleFieldInterval::Multiply(unsigned long long in_value) const
{
    // Divides instead of multiplying, so the test itself cannot overflow: with m_value 1000 the
    // largest factor is 999999. The test for 0 guards that division, yet a factor above LIMIT is
    // refused even for a zero interval.
    if (!IsValid() || (in_value > LIMIT) || ((0 != m_value) && (in_value > LIMIT / m_value)))
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    const std::uint64_t product = static_cast<std::uint64_t>(m_value) * in_value;
    if (product > LIMIT)
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    return Unchecked(product, m_isNegative);
}

TDWSingleFieldInterval TDWSingleFieldInterval::Multiply(double in_value) const
{
    double product = static_cast<double>(m_value) * in_value;
    bool negative = m_isNegative;
    if (product < 0)
    {
        negative = !negative;
        product = -product;
    }
    // Written as a negated <= so that a NaN product, for which every ordered comparison is false,
    // is refused too. A fraction is then cut off: 7 * 0.5 gives 3.
    if (!IsValid() || !(product <= static_cast<double>(LIMIT)))
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    return Unchecked(static_cast<std::uint64_t>(product), negative);
}

TDWSingleFieldInterval TDWSingleFieldInterval::Divide(long long in_value) const
{
    if (0 == in_value)
    {
        ThrowDivisionByZero("TDWSingleFieldInterval::Divide(orvex_int64): Division by zero!");
    }
    if (!IsValid())
    {
        return *this;
    }
    // The divisor's magnitude is at least 1, so the quotient cannot exceed m_value. Differing
    // signs make it negative: 7 / -2 gives -3.
    const std::uint64_t quotient = m_value / TDWIntervalDetail::Magnitude(in_value);
    return Unchecked(quotient, m_isNegative != (in_value < 0));
}

TDWSingleFieldInterval TDWSingleFieldInterval::Divide(unsigned long long in_value) const
{
    if (0 == in_value)
    {
        ThrowDivisionByZero("TDWSingleFieldInterval::Divide(orvex_uint64): Division by zero!");
    }
    if (!IsValid())
    {
        return *this;
    }
    return Unchecked(m_value / in_value, m_isNegative);
}

TDWSingleFieldInterval TDWSingleFieldInterval::Divide(double in_value) const
{
    // NaN is reported like a zero divisor, and -0.0 also compares equal to 0.0. This comes before
    // the validity test, so an invalid interval throws here as well.
    if ((0.0 == in_value) || std::isnan(in_value))
    {
        ThrowDivisionByZero("TDWSingleFieldInterval::Divide(orvex_double64): Division by zero!");
    }
    if (!IsValid())
    {
        return *this;
    }
    double quotient = static_cast<double>(m_value) / in_value;
    bool negative = m_isNegative;
    if (quotient < 0)
    {
        negative = !negative;
        quotient = -quotient;
    }
    // Divisors below 1 enlarge the result, so division needs the limit too: 5 / 1e-9 is about
    // 5000000000 and throws.
    if (!(quotient <= static_cast<double>(LIMIT)))
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    return Unchecked(static_cast<std::uint64_t>(quotient), negative);
}

TDWSingleFieldInterval TDWSingleFieldInterval::operator*(const TDWExactNumericType& in_value) const
{
    // Multiplies in the exact type, so in_value is not first narrowed to an integer or a double.
    TDWExactNumericType product = in_value * TDWExactNumericType(static_cast<unsigned int>(m_value));
    bool negative = m_isNegative;
    if (!product.IsPositive())
    {
        negative = !negative;
        -product;
    }
    const std::uint32_t value = product.GetUInt32();
    if ((value > LIMIT) || !IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    return Unchecked(value, negative);
}

TDWSingleFieldInterval TDWSingleFieldInterval::operator/(const TDWExactNumericType& in_value) const
{
    if (in_value.IsZero())
    {
        ThrowDivisionByZero("TDWSingleFieldInterval::operator/(const TDWExactNumericType&): Division by zero!");
    }
    if (!IsValid())
    {
        return *this;
    }
    TDWExactNumericType quotient = TDWExactNumericType(static_cast<unsigned int>(m_value)) / in_value;
    bool negative = m_isNegative;
    if (!quotient.IsPositive())
    {
        negative = !negative;
        -quotient;
    }
    const std::uint32_t value = quotient.GetUInt32();
    // Fitting in 32 bits is not enough: 999999999 / 0.5 is 1999999998, which fits but exceeds
    // LIMIT.
    if (value > LIMIT)
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    return Unchecked(value, negative);
}

}} // namespace Orvex::Support
