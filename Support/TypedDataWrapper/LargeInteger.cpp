#include "Support/TypedDataWrapper/LargeInteger.h"

#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include <algorithm>
#include <cstring>

namespace Orvex { namespace Support {

namespace {

const std::uint32_t GROUP_DIVISOR = 1000000000u;
const int GROUP_DIGITS = 9;
// 448 bits hold at most 135 digits: 15 groups of nine.
const int MAX_GROUPS = 15;

}

bool LargeInteger::IsValid() const
{
    if (m_wordCount > WORD_ARRAY_SIZE)
    {
        return false;
    }
    for (std::uint16_t i = m_wordCount; i < WORD_ARRAY_SIZE; ++i)
    {
        if (0 != m_wordArray[i])
        {
            return false;
        }
    }
    return true;
}

void LargeInteger::Validate() const
{
    if (!IsValid())
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_INVALID_NUMERIC)));
    }
}

bool LargeInteger::operator==(const std::uint32_t& in_value) const
{
    if (m_wordCount >= 2)
    {
        return false;
    }
    return ((0 == m_wordCount) ? 0u : m_wordArray[0]) == in_value;
}

std::int32_t LargeInteger::ToString(char* out_string, std::int32_t in_fracDigitCount) const
{
    // Base-10^9 groups, least significant first, by repeated short division of a copy.
    std::uint32_t words[WORD_ARRAY_SIZE];
    std::memcpy(words, m_wordArray, sizeof(words));
    int count = std::min<int>(m_wordCount, WORD_ARRAY_SIZE);
    while ((count > 0) && (0 == words[count - 1]))
    {
        --count;
    }

    std::uint32_t groups[MAX_GROUPS];
    int groupCount = 0;
    while ((count > 0) && (groupCount < MAX_GROUPS))
    {
        std::uint64_t remainder = 0;
        for (int i = count - 1; i >= 0; --i)
        {
            const std::uint64_t current = (remainder << 32) | words[i];
            words[i] = static_cast<std::uint32_t>(current / GROUP_DIVISOR);
            remainder = current % GROUP_DIVISOR;
        }
        groups[groupCount++] = static_cast<std::uint32_t>(remainder);
        while ((count > 0) && (0 == words[count - 1]))
        {
            --count;
        }
    }

    if (0 == groupCount)
    {
        out_string[0] = '0';
        out_string[1] = '\0';
        return 1;
    }

    // All digits, most significant first, without leading zeros.
    char digits[MAX_GROUPS * GROUP_DIGITS];
    int digitCount = 0;
    for (int g = groupCount - 1; g >= 0; --g)
    {
        char group[GROUP_DIGITS];
        std::uint32_t value = groups[g];
        for (int d = GROUP_DIGITS - 1; d >= 0; --d)
        {
            group[d] = static_cast<char>('0' + (value % 10));
            value /= 10;
        }
        int first = 0;
        if (g == groupCount - 1)
        {
            while ((first < GROUP_DIGITS - 1) && ('0' == group[first]))
            {
                ++first;
            }
        }
        std::memcpy(digits + digitCount, group + first, static_cast<std::size_t>(GROUP_DIGITS - first));
        digitCount += GROUP_DIGITS - first;
    }

    char* out = out_string;
    if (in_fracDigitCount <= 0)
    {
        std::memcpy(out, digits, static_cast<std::size_t>(digitCount));
        out += digitCount;
    }
    else if (in_fracDigitCount < digitCount)
    {
        const int integral = digitCount - in_fracDigitCount;
        std::memcpy(out, digits, static_cast<std::size_t>(integral));
        out += integral;
        *out++ = '.';
        std::memcpy(out, digits + integral, static_cast<std::size_t>(in_fracDigitCount));
        out += in_fracDigitCount;
    }
    else
    {
        *out++ = '.';
        const int zeros = in_fracDigitCount - digitCount;
        std::memset(out, '0', static_cast<std::size_t>(zeros));
        out += zeros;
        std::memcpy(out, digits, static_cast<std::size_t>(digitCount));
        out += digitCount;
    }
    *out = '\0';
    return static_cast<std::int32_t>(out - out_string);
}

}} // namespace Orvex::Support
