#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include <cstring>

namespace Orvex { namespace Support {

namespace {

// Room for the 135 digits of the largest magnitude and the terminator.
const std::size_t DIGIT_BUFFER_SIZE = 137;

}

void TDWExactNumericType::Validate(const void* /* in_metadata */, const void* in_data, unsigned int in_length)
{
    ORVEX_ASSERT_THROW(in_data);
    ORVEX_ASSERT_THROW(sizeof(TDWExactNumericType) == in_length);

    // A copy: the raw bytes need not be aligned for the value.
    TDWExactNumericType value;
    std::memcpy(static_cast<void*>(&value), in_data, sizeof(value));
    value.m_magnitude.Validate();
    if ((1 != value.m_sign) && (-1 != value.m_sign))
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_INVALID_NUMERIC)));
    }
}

bool TDWExactNumericType::IsZero() const
{
    return m_magnitude == 0u;
}

std::string TDWExactNumericType::ToString(bool in_keepLeadingZero) const
{
    // 64 bits: the negated exponent does not fit in 32 when the exponent is the smallest one.
    const std::int64_t exponent = m_exponent;
    if (IsZero())
    {
        if (exponent >= 0)
        {
            return "0";
        }
        std::string text("0.");
        text.append(static_cast<std::size_t>(-exponent), '0');
        return text;
    }

    char digits[DIGIT_BUFFER_SIZE];
    const std::size_t digitCount = static_cast<std::size_t>(m_magnitude.ToString(digits, 0));

    std::string text;
    if (-1 == m_sign)
    {
        text += '-';
    }
    if (exponent >= 0)
    {
        text.reserve(text.size() + digitCount + static_cast<std::size_t>(exponent));
        text.append(digits, digitCount);
        text.append(static_cast<std::size_t>(exponent), '0');
        return text;
    }

    const std::size_t scale = static_cast<std::size_t>(-exponent);
    if (scale < digitCount)
    {
        text.append(digits, digitCount - scale);
        text += '.';
        text.append(digits + (digitCount - scale), scale);
        return text;
    }
    text.reserve(text.size() + scale + 2);
    if (in_keepLeadingZero)
    {
        text += '0';
    }
    text += '.';
    text.append(scale - digitCount, '0');
    text.append(digits, digitCount);
    return text;
}

}} // namespace Orvex::Support
