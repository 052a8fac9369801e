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

namespace {

bool IsDigit(char in_char)
{
    return static_cast<unsigned>(in_char - '0') <= 9;
}

// The value of mantissa 10^exponent, rounded to nearest in any rounding mode (the parser's own
// steps); false where those steps cannot tell it (the parser reads the text whole then).
__attribute__((always_inline)) inline bool ScaleMantissa(bool in_negative, std::uint64_t in_mantissa, std::int64_t in_exponent, double& out_value)
{
    // The integer steps for every text, which round so in any rounding mode: the floating-point
    // step for small exponents and mantissas would be a choice that the values take either way
    // alike often.
    typedef fast_float::binary_format<double> Format;
    const fast_float::adjusted_mantissa rounded = fast_float::compute_float<Format>(in_exponent, in_mantissa);
    if (rounded.power2 < 0)
    {
        return false;
    }
    fast_float::to_float(in_negative, rounded, out_value);
    return true;
}

#ifdef __SSE2__
// The service's longer texts: 16 to 24 bytes of digits with one point among the first 16 of them
// (the point not first), then nothing or an exponent of 'e' or 'E', a sign and two or three
// digits. Their first 16 bytes go in one vector step, the point taken out by moving the digits
// before it one lane on; false for any other text, and for digits past 19 but for leading zeros.
bool ReadLongPlain(const char* in_first, const char* in_digits, const char* in_last, bool in_negative, double& out_value)
{
    // The exponent's marks told by selects, not branches: whether a text has one is its own. Every
    // byte looked at lies in the text, of 16 bytes at least.
    const bool three = IsDigit(in_last[-3]);
    const char* const sign = in_last - (three ? 4 : 3);
    const bool marked = 0 != (static_cast<int>(in_last - in_first >= 20) & static_cast<int>(IsDigit(in_last[-1])) &
        static_cast<int>(IsDigit(in_last[-2])) & (('+' == *sign) | ('-' == *sign)) & ('e' == (sign[-1] | 0x20)));
    const std::int64_t magnitude =
        (in_last[-2] - '0') * 10 + (in_last[-1] - '0') + static_cast<int>(three) * (in_last[-3] - '0') * 100;
    // Masks rather than selects, which the compiler would make branches of.
    const std::int64_t keep = -static_cast<std::int64_t>(marked);
    const std::int64_t negate = -static_cast<std::int64_t>('-' == *sign);
    const std::int64_t power = ((magnitude ^ negate) - negate) & keep;
    const char* const end = in_last - ((in_last - sign + 1) & keep);
    const std::ptrdiff_t size = end - in_digits;
    if ((size < 16) || (size > 24))
    {
        return false;
    }
    const __m128i head = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in_digits)), _mm_set1_epi8('0'));
    const std::uint32_t others = NonDigitLanes(head);
    const unsigned point = static_cast<unsigned>(__builtin_ctz(others | 0x10000u));
    if ((others != (1u << point)) || ('.' != in_digits[point]))
    {
        return false;
    }
    // Lanes up to the point take the digit before them: 15 digits after a zero.
    const __m128i before = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(point + 1)),
        _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m128i joined = _mm_or_si128(_mm_and_si128(before, _mm_slli_si128(head, 1)), _mm_andnot_si128(before, head));
    std::uint64_t mantissa = SixteenDigitValue(joined);
    // The last rest (0 to 8) bytes of eight that end the digits (the text has 16 bytes before
    // them), '0's in place of those before.
    const unsigned rest = static_cast<unsigned>(size - 16);
    const std::uint64_t low = (~0ull >> (4 * rest)) >> (4 * rest);
    const std::uint64_t word = (LoadEightBytes(end - 8) & ~low) | (0x3030303030303030ull & low);
    if ((0 != NonDigitBytes(word)) | ((rest > 4) & (mantissa >= DECIMAL_POWERS[19 - rest])))
    {
        return false;
    }
    mantissa = mantissa * DECIMAL_POWERS[rest] + EightDigitValue(word);
    return ScaleMantissa(in_negative, mantissa, power - static_cast<std::int64_t>(size - 1 - point), out_value) ||
        ReadWhole(in_first, in_last, out_value);
}
#endif

} // namespace

bool ReadPlainDouble(const char* in_first, const char* in_last, double& out_value)
{
    if (in_first >= in_last)
    {
        return false;
    }
    // The sign by a select: a column's values take either alike often.
    const bool negative = ('-' == *in_first);
    const char* const digits = in_first + (negative ? 1 : 0);
    if (!((digits < in_last) && IsDigit(*digits)))
    {
        return false;
    }
#ifdef __SSE2__
    if ((in_last - digits >= 16) && ReadLongPlain(in_first, digits, in_last, negative, out_value))
    {
        return true;
    }
#endif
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
    return ScaleMantissa(negative, mantissa, exponent, out_value) || ReadWhole(in_first, in_last, out_value);
}

}} // namespace Orvex::Support
