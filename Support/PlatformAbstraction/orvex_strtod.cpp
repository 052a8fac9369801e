#include "Support/orvex_strtod.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include <fast_float/fast_float.h>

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

bool ReadPlainDouble(const char* in_first, const char* in_last, double& out_value)
{
    const char* digit = in_first;
    if ((digit < in_last) && ('-' == *digit))
    {
        ++digit;
    }
    if (!((digit < in_last) && ('0' <= *digit) && (*digit <= '9')))
    {
        return false;
    }
    // A range error keeps the value, as the full conversion does.
    const fast_float::from_chars_result result = fast_float::from_chars_advanced(
        in_first, in_last, out_value, fast_float::parse_options(fast_float::chars_format::general, '.'));
    return (in_last == result.ptr) && ((std::errc() == result.ec) || (std::errc::result_out_of_range == result.ec));
}

}} // namespace Orvex::Support
