#include "Support/orvex_strtod.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include <fast_float/fast_float.h>

#include "orvextools/digits.h"

namespace Orvex { namespace Support {

namespace {

bool IsBlank(char in_char)
{
    return ' ' == in_char || ('\t' <= in_char && in_char <= '\r');
}

// The parser reports no range errors: a number (not a word) that came out infinite overflowed,
// and one that came out zero with a non-zero digit before its exponent underflowed.
bool IsOutOfRange(const char* in_first, const char* in_end, double in_value)
{
    const char* p = in_first;
    if (p < in_end && '-' == *p)
    {
        ++p;
    }
    if (std::isinf(in_value))
    {
        return p < in_end && ('.' == *p || ('0' <= *p && *p <= '9'));
    }
    if (0.0 != in_value)
    {
        return false;
    }
    for (; p < in_end && 'e' != *p && 'E' != *p; ++p)
    {
        if ('1' <= *p && *p <= '9')
        {
            return true;
        }
    }
    return false;
}

} // namespace

double orvex_strtod(const char* in_first, const char* in_last, const char** out_end)
{
    if ((nullptr == in_first) || (nullptr == in_last))
    {
        errno = EINVAL;
        return 0.0;
    }
    const char* first = in_first;
    while ((first < in_last) && IsBlank(*first))
    {
        ++first;
    }
    if ((first < in_last) && ('+' == *first))
    {
        if (first + 1 == in_last)
        {
            first = in_last;
        }
        else if ('-' == first[1])
        {
            errno = EINVAL;
            if (nullptr != out_end)
            {
                *out_end = first + 1;
            }
            return 0.0;
        }
        else
        {
            ++first;
        }
    }

    double value = 0.0;
    const fast_float::from_chars_result result = fast_float::from_chars_advanced(
        first, in_last, value, fast_float::parse_options(fast_float::chars_format::general, '.'));
    if (nullptr != out_end)
    {
        *out_end = result.ptr;
    }
    int error = static_cast<int>(result.ec);
    if ((0 == error) && IsOutOfRange(first, result.ptr, value))
    {
        error = ERANGE;
    }
    errno = error;
    return value;
}

double orvex_strtod(const char* in_text, const char** out_end)
{
    if (nullptr == in_text)
    {
        errno = EINVAL;
        return 0.0;
    }
    return orvex_strtod(in_text, in_text + std::strlen(in_text), out_end);
}

namespace {

bool ReadWhole(const char* in_first, const char* in_last, double& out_value)
{
    // A range error keeps the value, as the full conversion does.
    const fast_float::from_chars_result result = fast_float::from_chars_advanced(
        in_first, in_last, out_value, fast_float::parse_options(fast_float::chars_format::general, '.'));
    return (in_last == result.ptr) && ((std::errc() == result.ec) || (std::errc::result_out_of_range == result.ec));
}

} // namespace

bool ReadPlainDouble(const char* in_first, const char* in_last, double& out_value)
{
    typedef fast_float::binary_format<double> Format;
    const bool negative = (in_first < in_last) && ('-' == *in_first);
    const char* const digits = in_first + (negative ? 1 : 0);
    if (!((digits < in_last) && ('0' <= *digits) && (*digits <= '9')))
    {
        return false;
    }
    // Up to 19 digits and a short exponent are read here and rounded by the parser's own steps;
    // anything else is read by the parser whole.
    std::uint64_t mantissa = 0;
    const char* p = nullptr;
    if ((digits + 1 < in_last) && ('.' == digits[1]))
    {
        // One digit before the point, the exponent form's and that of a number below 10.
        mantissa = static_cast<std::uint64_t>(*digits - '0');
        p = digits + 1;
    }
    else
    {
        p = ReadDigitRun(in_first, digits, in_last, mantissa);
    }
    std::int64_t count = p - digits;
    std::int64_t exponent = 0;
    if ((p < in_last) && ('.' == *p))
    {
        const char* const fraction = p + 1;
        p = ReadDigitRun(in_first, fraction, in_last, mantissa);
        exponent = fraction - p;
        count -= exponent;
    }
    if (count > 19)
    {
        // Zeros before the first other digit add nothing to the mantissa ("0.000123..."): they
        // do not count.
        for (const char* q = digits; (q < p) && (('0' == *q) || ('.' == *q)); ++q)
        {
            count -= ('0' == *q) ? 1 : 0;
        }
    }
    if ((p < in_last) && (('e' == *p) || ('E' == *p)))
    {
        ++p;
        const bool below = (p < in_last) && ('-' == *p);
        if ((p < in_last) && (below || ('+' == *p)))
        {
            ++p;
        }
        // One to four digits, a digit at a time; more, or none, are read whole.
        std::int64_t power = 0;
        const char* const start = p;
        for (; (p < in_last) && ('0' <= *p) && (*p <= '9'); ++p)
        {
            if (p - start == 4)
            {
                return ReadWhole(in_first, in_last, out_value);
            }
            power = power * 10 + (*p - '0');
        }
        if (start == p)
        {
            return ReadWhole(in_first, in_last, out_value);
        }
        exponent += below ? -power : power;
    }
    if ((in_last != p) || (count > 19))
    {
        return ReadWhole(in_first, in_last, out_value);
    }
    if ((Format::min_exponent_fast_path() <= exponent) && (exponent <= Format::max_exponent_fast_path()) &&
        (mantissa <= Format::max_mantissa_fast_path()))
    {
        // The floating-point step rounds as the parser's only in the nearest mode; the integer
        // steps below round so in any mode.
        if (!fast_float::detail::rounds_to_nearest())
        {
            return ReadWhole(in_first, in_last, out_value);
        }
        double value = static_cast<double>(mantissa);
        value = (exponent < 0) ? value / Format::exact_power_of_ten(-exponent) : value * Format::exact_power_of_ten(exponent);
        out_value = negative ? -value : value;
        return true;
    }
    const fast_float::adjusted_mantissa rounded = fast_float::compute_float<Format>(exponent, mantissa);
    if (rounded.power2 < 0)
    {
        return ReadWhole(in_first, in_last, out_value);
    }
    fast_float::to_float(negative, rounded, out_value);
    return true;
}

}} // namespace Orvex::Support
