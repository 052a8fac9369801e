/*
 * Turns text into integers and floating-point values and back. Integer text runs through a cursor
 * into StringToIntegerCore, which settles the sign and hands the digits to PositiveLoop or
 * NegativeLoop; floating-point text is first compared with the NaN and infinity words and
 * otherwise goes to orvex_strtod. Integers are written from the end of the buffer towards its
 * start, so callers must use the returned pointer, while floating-point text starts at the
 * buffer's first byte. Lenient parsing forgives malformed text, but integer range errors are
 * raised in either mode.
 */
#include "Support/NumberConverter.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "Support/ComponentId.h"
#include "Support/LocalizableDiagnostic.h"
#include "Support/NumberCast.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConversionOutOfRangeException.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/TypeDefinitions.h"
#include "Support/orvex_strtod.h"
#include "Support/tcb_span.h"
#include "orvextools/buf.h"
#include "orvextools/digits.h"
#include "orvextools/modp.h"
#include "orvextools/trace.h"

// A diagnostic of one component with one parameter.
#ifndef QEL_LOCALIZABLE_DIAG1
#define QEL_LOCALIZABLE_DIAG1(componentId, messageKey, parameter) \
    ::Orvex::Support::LocalizableDiagnostic( \
        (componentId), ::Orvex::Support::orvex_wstring messageKey, \
        std::vector< ::Orvex::Support::orvex_wstring>{parameter})
#endif

namespace Orvex { namespace Support {

namespace {

typedef std::int32_t orvex_int32;

// The most negative values are kept as text because their magnitudes do not fit the signed type:
// 2147483648 is one more than the 32-bit maximum. IntegerToString passes them on without their
// terminator.
const char ORVEX_INT32_MIN_AS_STR[] = "-2147483648";
// Twenty characters, which with a terminator fill the 21 bytes of INTEGER_TEXT_BUFFER exactly. The
// largest unsigned 64-bit value, 18446744073709551615, also has 20 characters.
const char ORVEX_INT64_MIN_AS_STR[] = "-9223372036854775808";

// Size of the buffers of the string-returning integer forms: digits, sign and terminator.
const std::size_t INTEGER_TEXT_BUFFER = 21;

// Text as a message parameter, read as narrow application text. Before the application's
// encoding is settled the wide string refuses non-ASCII narrow text; such input is then read as
// UTF-8 so that the caller still gets the conversion error.
orvex_wstring TextParameter(const char* in_text, int in_length)
{
    try
    {
        return ORVEX_NTS == in_length ? orvex_wstring(in_text) : orvex_wstring(in_text, in_length);
    }
    catch (const std::runtime_error&)
    {
        orvex_wstring text;
        // This call gets a byte count in either case, so the length of null-terminated text is
        // measured here. Counted text keeps the caller's count, since it need not have a
        // terminator.
        text.SetFromUTF8(in_text, ORVEX_NTS == in_length ? static_cast<int>(std::strlen(in_text)) : in_length);
        return text;
    }
}

// Parsing errors -----------------------------------------------------------------------------------

[[noreturn]] __attribute__((noinline, cold)) void ThrowInvalidData(const orvex_wstring& in_text)
{
    ORVEX_THROW(NumberConversionInvalidDataException(QEL_LOCALIZABLE_DIAG1(SUPPORT_ERROR, (L"StrToNumConvFailed"),
        (in_text))));
}

// Raised for a zero count before a cursor exists, so there is no input to quote and a fixed
// sentence takes its place as the parameter.
[[noreturn]] __attribute__((noinline, cold)) void ThrowEmptyCountedText()
{
    ORVEX_THROW(NumberConversionInvalidDataException(QEL_LOCALIZABLE_DIAG1(
        SUPPORT_ERROR, (L"StrToNumConvFailed"), (orvex_wstring("Cannot convert an empty string to an integer")))));
}

// Raised for a leading minus sign on an unsigned target, whatever follows it and in lenient mode
// too: "-0" ends here as well.
[[noreturn]] __attribute__((noinline, cold)) void ThrowUnsigned(const orvex_wstring& in_text)
{
    ORVEX_THROW(NumberConversionOutOfRangeException(QEL_LOCALIZABLE_DIAG1(SUPPORT_ERROR,
        (L"StrToNumConvFailedUnsigned"), (in_text))));
}

// Range errors have another exception type and message key than malformed text, so a caller can
// tell "999" for an 8-bit target from "abc".
[[noreturn]] __attribute__((noinline, cold)) void ThrowOverflow(const orvex_wstring& in_text)
{
    ORVEX_THROW(NumberConversionOutOfRangeException(QEL_LOCALIZABLE_DIAG1(SUPPORT_ERROR,
        (L"StrToNumConvFailedOverflow"), (in_text))));
}

[[noreturn]] __attribute__((noinline, cold)) void ThrowUnderflow(const orvex_wstring& in_text)
{
    ORVEX_THROW(NumberConversionOutOfRangeException(QEL_LOCALIZABLE_DIAG1(SUPPORT_ERROR,
        (L"StrToNumConvFailedUnderflow"), (in_text))));
}

// Text cursors -------------------------------------------------------------------------------------

template <bool NullTerminated>
class CharArrayIterator;

// Null-terminated text: the end is the first 0 byte.
template <>
class CharArrayIterator<true>
{
public:
    // Only the pointer is kept, so the text must outlive the cursor.
    explicit CharArrayIterator(const char* in_text) : m_start(in_text), m_current(in_text) {}

    char Get() const { return *m_current; }
    void Next() { ++m_current; }
    bool AtEnd() const { return '\0' == *m_current; }
    orvex_wstring Orig() const { return TextParameter(m_start, ORVEX_NTS); }

private:
    // Stays on the first character so that Orig can quote the whole input in an error, however far
    // the cursor has moved.
    const char* m_start;
    const char* m_current;
};

// Counted text: the end is the end of the count.
template <>
class CharArrayIterator<false>
{
public:
    // Needs no terminator after the text. A 0 byte inside the count is an ordinary non-digit here:
    // '1', '2' and a 0 byte with a count of 3 give 12 in lenient mode and the invalid-data error
    // in strict mode.
    CharArrayIterator(const char* in_text, std::uint32_t in_length)
        : m_current(in_text), m_start(in_text), m_remaining(in_length), m_length(in_length)
    {
    }

    char Get() const { return *m_current; }
    void Next()
    {
        // Must not run at the end: with m_remaining at 0 the unsigned count would wrap to
        // 4294967295 and AtEnd would no longer stop the loops.
        ++m_current;
        --m_remaining;
    }
    bool AtEnd() const { return 0 == m_remaining; }
    orvex_wstring Orig() const { return TextParameter(m_start, ORVEX_NUMBER_CAST(orvex_int32, m_length)); }

private:
    const char* m_current;
    const char* m_start;
    std::uint32_t m_remaining;
    std::uint32_t m_length;
};

// Integer parsing ----------------------------------------------------------------------------------

// The value of a character taken as a digit: its code minus that of '0'. The validating family
// only ever passes digits; the unsafe family passes whatever its caller gave.
inline int DigitValue(char in_char)
{
    // Going through unsigned char keeps bytes from 0x80 up positive where char is signed. In the
    // unsafe family the result can lie outside 0 to 9: 'a' gives 97 - 48 = 49 and '-' gives 45 -
    // 48 = -3.
    return static_cast<int>(static_cast<unsigned char>(in_char)) - '0';
}

// The loops run to the end of the text or to a non-digit, which ends the loop or, strict, raises
// the invalid-data error. The value is accumulated in the unsigned type of T's width so that the
// wrapping after a sticky range flag is well defined; the wrapped value is never returned.
template <typename T, bool Unsafe, typename It>
T PositiveLoop(It& io_it, bool in_strict)
{
    typedef typename std::make_unsigned<T>::type U;
    const T maxValue = std::numeric_limits<T>::max();
    // The largest value that can still be multiplied by 10. For an 8-bit signed T, maxValue is 127
    // and maxDiv10 is 12, so a value of 13 can take no further digit.
    const T maxDiv10 = maxValue / 10;
    U value = 0;
    bool overflow = false;
    for (;;)
    {
        // The character is read before any end test, so the cursor must stand on one at entry.
        // StringToIntegerCore makes sure of that.
        const int digit = DigitValue(io_it.Get());
        if (!overflow)
        {
            const T signedValue = static_cast<T>(value);
            const T times10 = static_cast<T>(static_cast<U>(value * 10u));
            // Tested before the digit is added. With an 8-bit signed T and "128", value is 12 at
            // the last digit: 12 is not above 12, but 120 > 127 - 8, so the flag is set; "127"
            // passes because 120 is not above 120. The first test catches the cases where times10
            // has wrapped. The digit > 0 test keeps maxValue - digit from overflowing for the
            // negative digits the unsafe family can produce.
            if ((signedValue > maxDiv10) || ((digit > 0) && (times10 > maxValue - digit)))
            {
                overflow = true;
            }
            value = static_cast<U>(value * 10u + static_cast<U>(digit));
        }
        // The scan goes on after an overflow, so in strict mode a later non-digit wins: "999x" for
        // an 8-bit T is invalid data. In lenient mode the same text stops at the x and raises the
        // overflow.
        io_it.Next();
        if (io_it.AtEnd())
        {
            break;
        }
        if (!Unsafe && !NumberConverter::IsDigit(io_it.Get()))
        {
            if (in_strict)
            {
                ThrowInvalidData(io_it.Orig());
            }
            break;
        }
    }
    if (overflow)
    {
        ThrowOverflow(io_it.Orig());
    }
    return static_cast<T>(value);
}

// Accumulated as a negative number so that the minimum itself is reachable.
template <typename T, bool Unsafe, typename It>
T NegativeLoop(It& io_it, bool in_strict)
{
    typedef typename std::make_unsigned<T>::type U;
    const T minValue = std::numeric_limits<T>::min();
    // Division truncates towards zero, so an 8-bit T gives -128 / 10 = -12.
    const T minDiv10 = minValue / 10;
    U value = 0;
    bool underflow = false;
    for (;;)
    {
        const int digit = DigitValue(io_it.Get());
        if (!underflow)
        {
            const T signedValue = static_cast<T>(value);
            const T times10 = static_cast<T>(static_cast<U>(value * 10u));
            // Mirror of the test in PositiveLoop. With an 8-bit T, "-128" has reached -12 before
            // the 8: -120 is not below -128 + 8, so it is accepted. "-129" sets the flag, since
            // -120 < -128 + 9.
            if ((signedValue < minDiv10) || ((digit > 0) && (times10 < minValue + digit)))
            {
                underflow = true;
            }
            // Subtracting in the unsigned type builds the two's complement pattern: after the
            // single digit 5, an 8-bit value holds 251, which reads as -5 once cast to T.
            value = static_cast<U>(value * 10u - static_cast<U>(digit));
        }
        io_it.Next();
        if (io_it.AtEnd())
        {
            break;
        }
        if (!Unsafe && !NumberConverter::IsDigit(io_it.Get()))
        {
            if (in_strict)
            {
                ThrowInvalidData(io_it.Orig());
            }
            break;
        }
    }
    if (underflow)
    {
        ThrowUnderflow(io_it.Orig());
    }
    return static_cast<T>(value);
}

// The validating family (Unsafe false) checks every character; the unsafe family takes every
// character after the sign as a digit and is always lenient.
template <typename T, bool Unsafe, typename It>
T StringToIntegerCore(It in_it, bool in_throwOnInvalid)
{
    const bool strict = !Unsafe && in_throwOnInvalid;
    // Empty text gives 0 unless strict. Counted empty text of the validating family does not get
    // this far, because StringToInteger refuses it first.
    if (in_it.AtEnd())
    {
        if (strict)
        {
            ThrowInvalidData(in_it.Orig());
        }
        return 0;
    }
    // A sign counts only as the first character and no blanks are skipped, so " 5" is malformed
    // for the validating family and gives 0 when lenient.
    if ('-' == in_it.Get())
    {
        // Decided at compile time, so NegativeLoop is not instantiated for unsigned types.
        if constexpr (std::is_unsigned<T>::value)
        {
            ThrowUnsigned(in_it.Orig());
        }
        else
        {
            in_it.Next();
            // "-" and "-x" end here, so NegativeLoop is entered with a character to read and, when
            // validating, with a digit.
            if (in_it.AtEnd() || (!Unsafe && !NumberConverter::IsDigit(in_it.Get())))
            {
                if (strict)
                {
                    ThrowInvalidData(in_it.Orig());
                }
                return 0;
            }
            return NegativeLoop<T, Unsafe>(in_it, strict);
        }
    }
    if ('+' == in_it.Get())
    {
        in_it.Next();
        // Only the end is tested here; a non-digit after the plus falls through to the common test
        // below, which makes "+-5" malformed for the validating family. The unsafe family has no
        // such test: for int it takes the minus as the digit -3 and returns -3 * 10 + 5 = -25.
        if (in_it.AtEnd())
        {
            if (strict)
            {
                ThrowInvalidData(in_it.Orig());
            }
            return 0;
        }
    }
    if (!Unsafe && !NumberConverter::IsDigit(in_it.Get()))
    {
        if (strict)
        {
            ThrowInvalidData(in_it.Orig());
        }
        return 0;
    }
    return PositiveLoop<T, Unsafe>(in_it, strict);
}

// Null-terminated form. Empty text reaches the core and gives 0 when lenient, unlike in the
// validating counted form.
template <typename T, bool Unsafe>
T StringToInteger(const char* in_strValue, bool in_throwOnInvalid)
{
    ORVEX_ASSERT_THROW(in_strValue);
    return StringToIntegerCore<T, Unsafe>(CharArrayIterator<true>(in_strValue), in_throwOnInvalid);
}

template <typename T, bool Unsafe>
T StringToInteger(const char* in_strValue, std::uint32_t in_length, bool in_throwOnInvalid)
{
    ORVEX_ASSERT_THROW(in_strValue);
    // A zero count is refused whatever in_throwOnInvalid says. The unsafe family goes on and gets
    // 0 from the core.
    if (!Unsafe && (0 == in_length))
    {
        ThrowEmptyCountedText();
    }
    return StringToIntegerCore<T, Unsafe>(CharArrayIterator<false>(in_strValue, in_length), in_throwOnInvalid);
}

std::uint32_t CountedLength(std::size_t in_size)
{
    return ORVEX_NUMBER_CAST(std::uint32_t, in_size);
}

// Floating-point parsing ---------------------------------------------------------------------------

// ASCII case-insensitive comparison of in_length bytes with a constant text; a 0 byte ends the
// comparison as in strncasecmp, but no locale is consulted.
bool EqualsIgnoringAsciiCase(const char* in_text, const std::string& in_word, std::uint32_t in_length)
{
    // c_str() ends the word with a 0 byte. A longer in_text either differs from that byte or is 0
    // there itself, and both cases end the loop, so word is not read past its terminator.
    const char* word = in_word.c_str();
    for (std::uint32_t i = 0; i < in_length; ++i)
    {
        unsigned char a = static_cast<unsigned char>(in_text[i]);
        unsigned char b = static_cast<unsigned char>(word[i]);
        // Setting 0x20 turns 'A' (0x41) into 'a' (0x61). The range test is needed because the same
        // bit would also make '@' (0x40) equal to '`' (0x60).
        if (('A' <= a) && (a <= 'Z'))
        {
            a = static_cast<unsigned char>(a | 0x20);
        }
        if (('A' <= b) && (b <= 'Z'))
        {
            b = static_cast<unsigned char>(b | 0x20);
        }
        if (a != b)
        {
            return false;
        }
        if (0 == a)
        {
            return true;
        }
    }
    // Reached when in_length bytes agree even if the word goes on, so a text that is a prefix of
    // the word counts as equal. A caller that needs the whole word must check the length itself.
    return true;
}

double ConvertStringToDoubleImpl(
    const char* in_source,
    std::uint32_t in_length,
    bool in_throwOnInvalid,
    bool* out_failed)
{
    // Cleared first because a successful conversion need not reset errno, and a value left by an
    // earlier call would make good text look bad.
    errno = 0;
    const char* const last = in_source + in_length;
    const char* end = nullptr;
    const double value = orvex_strtod(in_source, last, &end);
    // The whole text must be used up: for "1.5x" the end pointer stops before last and the text is
    // refused. ERANGE is let through, so a number beyond the range of double is not an error and
    // the parser's own result is returned.
    if (((0 == errno) || (ERANGE == errno)) && (end == last))
    {
        return value;
    }
    if (ORVEX_TRACE_ON(1))
    {
        ORVEX_TRACE(1, "Failed to convert \"%.*s\"", ORVEX_NUMBER_CAST(orvex_int32, in_length), in_source);
    }
    if (!in_throwOnInvalid)
    {
        // The flag lets a lenient caller tell refused text from a genuine 0.0.
        // ConvertStringToFloatingPoint has set it to false before this call.
        if (nullptr != out_failed)
        {
            *out_failed = true;
        }
        return 0.0;
    }
    ThrowInvalidData(TextParameter(in_source, ORVEX_NUMBER_CAST(orvex_int32, in_length)));
}

// The nearest float, as the processor's conversion rounds: magnitudes from FLT_MAX plus half a
// unit in its last place become infinities.
float NarrowToFloat(double in_value)
{
    // FLT_MAX is 0x1.fffffep127, and half a unit in its last place adds 0x0.000001p127. The exact
    // tie goes to infinity, as rounding half to even would send it, hence >= and <= in the tests.
    const double overflowAt = 0x1.ffffffp127;
    if (in_value >= overflowAt)
    {
        return std::numeric_limits<float>::infinity();
    }
    if (in_value <= -overflowAt)
    {
        return -std::numeric_limits<float>::infinity();
    }
    // NaN fails both comparisons and passes through this cast as well.
    return static_cast<float>(in_value);
}

// Integer formatting -------------------------------------------------------------------------------

[[noreturn]] __attribute__((noinline, cold)) void ThrowNumToStr()
{
    ORVEX_THROW(NumberConversionInvalidDataException(L"NumToStrConvFailed"));
}

// Copies a constant text so that it ends at the end of the area; returns its first character.
char* CopyStringToBufferEnd(orvex_thirdparty_tcb::span<const char> in_string, orvex_thirdparty_tcb::span<char> out_area)
{
    // Checked for unguarded callers too, since this function has no Guarded switch.
    if (out_area.size() < in_string.size())
    {
        ORVEX_THROW(NumberConversionInvalidDataException(QEL_LOCALIZABLE_DIAG1(SUPPORT_ERROR, (L"StrToNumConvFailed"),
            (orvex_wstring(in_string.data(), static_cast<orvex_int32>(in_string.size()), ENC_US_ASCII)))));
    }
    // Eleven characters in a 20-byte area start at offset 9. No terminator is written here; the
    // caller has already stored one if it wanted it.
    char* first = out_area.data() + (out_area.size() - in_string.size());
    std::memcpy(first, in_string.data(), in_string.size());
    return first;
}

// Writes the digits of in_value backwards so that the last one lands in in_end[-1], two at a
// time while at least two remain and two positions are free. Returns the first digit, or null
// (Guarded only) when digits remain once in_first is reached.
template <bool Guarded, typename U>
char* WriteDigitsBackward(U in_value, char* in_first, char* in_end)
{
    char* p = in_end;
    // 12345 is written as 45, then 23, which leaves 1 for the loop below. When guarded, this loop
    // also stops with fewer than two bytes free, and the single-digit loop then finds out whether
    // the rest fits.
    while ((in_value >= 10) && (!Guarded || (p - in_first >= 2)))
    {
        // Doubled because the table is read as two characters for each value from 0 to 99: a
        // remainder of 45 uses entries 90 and 91.
        const unsigned int pair = static_cast<unsigned int>(in_value % 100) * 2;
        in_value /= 100;
        p -= 2;
        p[0] = DECIMAL_DIGIT_PAIRS[pair];
        p[1] = DECIMAL_DIGIT_PAIRS[pair + 1];
    }
    // Pairs can use up the whole value: 1234 leaves 0 here, and without this return a leading 0
    // would be written. The test of p lets a value that was 0 from the start go on and yield one
    // '0'.
    if ((0 == in_value) && (p != in_end))
    {
        return p;
    }
    while (!Guarded || (p > in_first))
    {
        *--p = static_cast<char>('0' + static_cast<unsigned int>(in_value % 10));
        in_value /= 10;
        if (0 == in_value)
        {
            return p;
        }
    }
    // Some low digits may already be in the area at this point, so its content means nothing after
    // a failure.
    return nullptr;
}

// Right-aligned text of an unsigned 32- or 64-bit value. Guarded: checks the buffer and raises
// "NumToStrConvFailed" when the text does not fit; unguarded: the caller's buffer always fits.
template <bool Guarded, typename U>
char* UIntegerToString(U in_value, std::uint32_t in_length, char* io_buffer, bool in_terminate)
{
    if (Guarded)
    {
        ORVEX_ASSERT_THROW(io_buffer);
        // With a length of 0, the first write through *--end would land in front of the buffer.
        if (0 == in_length)
        {
            ThrowNumToStr();
        }
    }
    char* end = io_buffer + in_length;
    if (in_terminate)
    {
        *--end = '\0';
        // The terminator is already stored, so a one-byte buffer holds an empty string when the
        // error is raised.
        if (Guarded && (1 == in_length))
        {
            ThrowNumToStr();
        }
    }
    // Zero needs one byte, which the tests above have left free when guarded.
    if (0 == in_value)
    {
        *--end = '0';
        return end;
    }
    // For 42 in 21 bytes with a terminator, the 0 byte goes to offset 20 and the digits to 18 and
    // 19, and the result is io_buffer + 18. The bytes before that are not written.
    char* first = WriteDigitsBackward<Guarded>(in_value, io_buffer, end);
    if (Guarded && (nullptr == first))
    {
        ThrowNumToStr();
    }
    return first;
}

// The same for a signed 32- or 64-bit value: the most negative value is copied, any other
// negative value is negated with the area's first byte kept for the sign.
template <bool Guarded, typename S>
char* IntegerToString(S in_value, std::uint32_t in_length, char* io_buffer, bool in_terminate)
{
    static_assert(sizeof(S) == 4 || sizeof(S) == 8, "32 or 64 bits");
    typedef typename std::make_unsigned<S>::type U;
    if (in_value >= 0)
    {
        return UIntegerToString<Guarded, U>(static_cast<U>(in_value), in_length, io_buffer, in_terminate);
    }
    if (Guarded)
    {
        ORVEX_ASSERT_THROW(io_buffer);
        if (0 == in_length)
        {
            ThrowNumToStr();
        }
    }
    char* end = io_buffer + in_length;
    if (in_terminate)
    {
        *--end = '\0';
        if (Guarded && (1 == in_length))
        {
            ThrowNumToStr();
        }
    }
    if (in_value == std::numeric_limits<S>::min())
    {
        // The area stops before any terminator already stored, so the copied text ends directly in
        // front of it.
        const orvex_thirdparty_tcb::span<char> area(io_buffer, static_cast<std::size_t>(end - io_buffer));
        if (4 == sizeof(S))
        {
            return CopyStringToBufferEnd(
                orvex_thirdparty_tcb::span<const char>(ORVEX_INT32_MIN_AS_STR, sizeof(ORVEX_INT32_MIN_AS_STR) - 1), area);
        }
        return CopyStringToBufferEnd(
            orvex_thirdparty_tcb::span<const char>(ORVEX_INT64_MIN_AS_STR, sizeof(ORVEX_INT64_MIN_AS_STR) - 1), area);
    }
    // Negating in the unsigned type avoids signed overflow: for -42 in 32 bits, 0 - (2^32 - 42)
    // wraps to 42.
    const U magnitude = static_cast<U>(U(0) - static_cast<U>(in_value));
    // Starting at io_buffer + 1 makes the later write of the sign fit. With a terminator, -42 in
    // five bytes has its digits at offsets 2 and 3 and the sign at 1; in three bytes only one
    // place is left for two digits, and the guarded form raises the error.
    char* first = WriteDigitsBackward<Guarded>(magnitude, io_buffer + 1, end);
    if (Guarded && (nullptr == first))
    {
        ThrowNumToStr();
    }
    *--first = '-';
    return first;
}

// The 32-bit writer for types of up to 32 bits, the 64-bit writer for wider ones.
template <typename T>
struct WideInteger
{
    // Narrow types are widened so that the writers are instantiated for two widths only, the ones
    // IntegerToString accepts in its static_assert.
    typedef typename std::conditional<std::is_signed<T>::value,
        typename std::conditional<(sizeof(T) <= 4), std::int32_t, std::int64_t>::type,
        typename std::conditional<(sizeof(T) <= 4), std::uint32_t, std::uint64_t>::type>::type type;
};

// The signedness of W follows that of T, so widening keeps the value: a signed char of -5 becomes
// an int32_t of -5.
template <bool Guarded, typename T>
char* WriteInteger(T in_value, std::uint32_t in_length, char* io_buffer, bool in_terminate)
{
    typedef typename WideInteger<T>::type W;
    if constexpr (std::is_signed<T>::value)
    {
        return IntegerToString<Guarded, W>(static_cast<W>(in_value), in_length, io_buffer, in_terminate);
    }
    else
    {
        return UIntegerToString<Guarded, W>(static_cast<W>(in_value), in_length, io_buffer, in_terminate);
    }
}

template <typename T>
std::string IntegerText(T in_value)
{
    // The unguarded writer can be used because these 21 bytes hold the longest text of a 64-bit
    // value, sign and terminator included.
    char buffer[INTEGER_TEXT_BUFFER];
    const char* first = WriteInteger<false>(in_value, sizeof(buffer), buffer, true);
    // The terminator sits at offset 20, so 42, whose first digit is at offset 18, gives a length
    // of 2.
    return std::string(first, static_cast<std::size_t>(buffer + sizeof(buffer) - 1 - first));
}

template <typename T>
orvex_wstring IntegerWText(T in_value)
{
    char buffer[INTEGER_TEXT_BUFFER];
    const char* first = WriteInteger<false>(in_value, sizeof(buffer), buffer, true);
    // The length is passed along, as in IntegerText, so the text need not be measured again.
    return orvex_wstring(first, static_cast<int>(buffer + sizeof(buffer) - 1 - first));
}

// Decimal digits of unsigned values by comparison chains.
std::uint8_t ComputeDecimalDigits(std::uint32_t in_value)
{
    // The tests halve the range instead of dividing by 10. 4567 is below 100000, not below 100,
    // below 10000 and not below 1000, which gives 4. Zero counts as one digit.
    if (in_value < 100000u)
    {
        if (in_value < 100u)
        {
            return in_value < 10u ? 1 : 2;
        }
        if (in_value < 10000u)
        {
            return in_value < 1000u ? 3 : 4;
        }
        return 5;
    }
    if (in_value < 10000000u)
    {
        return in_value < 1000000u ? 6 : 7;
    }
    if (in_value < 1000000000u)
    {
        return in_value < 100000000u ? 8 : 9;
    }
    return 10;
}

std::uint8_t ComputeDecimalDigits(std::uint64_t in_value)
{
    // The cast selects the 32-bit overload; without it this function would call itself without
    // end. Values that go on are at least 4294967296, which has 10 digits, so no smaller result is
    // needed below.
    if (in_value <= 0xFFFFFFFFull)
    {
        return ComputeDecimalDigits(static_cast<std::uint32_t>(in_value));
    }
    if (in_value < 100000000000000ull)
    {
        if (in_value < 100000000000ull)
        {
            return in_value < 10000000000ull ? 10 : 11;
        }
        if (in_value < 10000000000000ull)
        {
            return in_value < 1000000000000ull ? 12 : 13;
        }
        return 14;
    }
    if (in_value < 10000000000000000ull)
    {
        return in_value < 1000000000000000ull ? 15 : 16;
    }
    if (in_value < 1000000000000000000ull)
    {
        return in_value < 100000000000000000ull ? 17 : 18;
    }
    return in_value < 10000000000000000000ull ? 19 : 20;
}

// Floating-point formatting ------------------------------------------------------------------------

std::uint32_t CopySpecial(const std::string& in_text, char* out_buffer)
{
    // The terminator is copied too but not counted in the result. No length is checked here;
    // DoubleToCharArrayHelper has done so before the call.
    std::memcpy(out_buffer, in_text.c_str(), in_text.size() + 1);
    return static_cast<std::uint32_t>(in_text.size());
}

// The text of a floating-point value: NaN and the infinities by their words, anything else
// through modp_dtoa3 with in_precision significant digits, then given exponents of at least
// three digits and no '.' directly before an exponent or at the end.
template <typename F>
std::uint32_t DoubleToCharArrayHelper(F in_value, std::uint16_t in_precision, char* out_buffer, std::uint32_t in_length)
{
    ORVEX_ASSERT_THROW(out_buffer);
    // The full FLOAT_BUFFER_LENGTH is demanded even for a text as short as "1", because the modp
    // writers are not told how long the buffer is.
    if (ORVEX_UNLIKELY(in_length < NumberConverter::FLOAT_BUFFER_LENGTH))
    {
        ORVEX_TRACE(1, "in_bufferLen=%zu", static_cast<std::size_t>(in_length));
        ThrowNumToStr();
    }
    // One test for NaN and the infinities.
    if (ORVEX_UNLIKELY(!std::isfinite(in_value)))
    {
        // NaN has to be sorted out first: in_value > 0 is false for it, so it would otherwise be
        // written as negative infinity.
        if (NumberConverter::IsNan(in_value))
        {
            return CopySpecial(NAN_STR, out_buffer);
        }
        return CopySpecial((in_value > 0) ? POS_INF_STR : NEG_INF_STR, out_buffer);
    }
    if (17 == in_precision)
    {
        // A double's full text: the 17-digit writer gives its exponents three digits itself.
        return static_cast<std::uint32_t>(modp_dtoa17(static_cast<double>(in_value), out_buffer, 3));
    }
    const int numCharacters = modp_dtoa3(static_cast<double>(in_value), out_buffer, in_precision);
    // The cast to unsigned turns a negative count into a huge one, so one test catches both
    // failure and excess length.
    if (ORVEX_UNLIKELY(static_cast<unsigned>(numCharacters) > 25u))
    {
        ORVEX_THROW_ASSERTION("%s", "numCharacters <= 25");
    }
    // "1.5e+20" has n = 7 and its 'e' at offset 3. Moving three bytes from offset 5 to 6 and
    // storing '0' at 5 gives "1.5e+020" with n = 8. Text without an exponent that ends in a dot,
    // such as "100.", loses the dot and returns at once.
    std::size_t n = static_cast<std::size_t>(numCharacters);
    if ((n > 4) && ('e' == out_buffer[n - 4]))
    {
        // e+20 becomes e+020: the two digits and the terminator move one place right.
        Orvex::bytemove(out_buffer + n - 1, in_length - (n - 1), out_buffer + n - 2, 3);
        out_buffer[n - 2] = '0';
        ++n;
    }
    else if ((n > 0) && ('.' == out_buffer[n - 1]))
    {
        out_buffer[--n] = '\0';
        return static_cast<std::uint32_t>(n);
    }
    // Has to follow the widening step, so that it also sees exponents that had two digits.
    // "1.e+20" is "1.e+020" with n = 7 by now; the 'e' at offset 2 moves onto the dot and leaves
    // "1e+020" with n = 6.
    if ((n > 5) && ('e' == out_buffer[n - 5]) && ('.' == out_buffer[n - 6]))
    {
        // 1.e+100 becomes 1e+100: the exponent and the terminator move one place left.
        Orvex::bytemove(out_buffer + n - 6, in_length - (n - 6), out_buffer + n - 5, 6);
        --n;
    }
    return static_cast<std::uint32_t>(n);
}

template <typename F>
std::uint16_t FullPrecision()
{
    // Nine and 17 significant digits are enough to get the same IEEE float or double back from the
    // text. The number also picks the path in DoubleToCharArrayHelper: 17 goes to modp_dtoa17,
    // while 9 takes modp_dtoa3 and the exponent clean-up.
    return std::is_same<F, float>::value ? 9 : 17;
}

template <typename F>
std::string FloatText(F in_value)
{
    // The smallest size that passes the length test in DoubleToCharArrayHelper.
    char buffer[NumberConverter::FLOAT_BUFFER_LENGTH];
    const std::uint32_t n = DoubleToCharArrayHelper<F>(in_value, FullPrecision<F>(), buffer, sizeof(buffer));
    return std::string(buffer, n);
}

template <typename F>
orvex_wstring FloatWText(F in_value)
{
    char buffer[NumberConverter::FLOAT_BUFFER_LENGTH];
    const std::uint32_t n = DoubleToCharArrayHelper<F>(in_value, FullPrecision<F>(), buffer, sizeof(buffer));
    return orvex_wstring(buffer, static_cast<int>(n));
}

} // namespace

// Digit table ----------------------------------------------------------------------------------------

const std::uint8_t NumberConverter::isDigitLookupTable[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,
};

// Gives the constant storage, which it needs when its address is taken or a reference is bound to
// it. Its value comes from the declaration in the class.
const std::uint32_t NumberConverter::FLOAT_BUFFER_LENGTH;

// Per-type templates -----------------------------------------------------------------------------

template <typename T>
T NumberConverter::Int_And_Float_Impl<T>::ConvertStringToType(const char* in_strValue, bool in_throwOnInvalid)
{
    if constexpr (std::is_floating_point<T>::value)
    {
        // Tested before strlen, which must not be given a null pointer.
        if (nullptr == in_strValue)
        {
            ORVEX_THROW_ASSERTION("%s", "in_source");
        }
        return Float_only_Impl<T>::ConvertStringToFloatingPoint(
            in_strValue, CountedLength(std::strlen(in_strValue)), in_throwOnInvalid, nullptr);
    }
    else
    {
        return StringToInteger<T, false>(in_strValue, in_throwOnInvalid);
    }
}

template <typename T>
T NumberConverter::Int_And_Float_Impl<T>::ConvertStringToType(
    const char* in_strValue,
    std::uint32_t in_length,
    bool in_throwOnInvalid)
{
    if constexpr (std::is_floating_point<T>::value)
    {
        return Float_only_Impl<T>::ConvertStringToFloatingPoint(in_strValue, in_length, in_throwOnInvalid, nullptr);
    }
    else
    {
        return StringToInteger<T, false>(in_strValue, in_length, in_throwOnInvalid);
    }
}

// Uses the counted form, so 0 bytes inside the string belong to the text and an empty string
// raises an error for integer types even when lenient. The named ConvertStringTo overloads on
// std::string differ: they stop at the first 0 byte and give 0 for a lenient empty string.
template <typename T>
T NumberConverter::Int_And_Float_Impl<T>::ConvertStringToType(const std::string& in_strValue, bool in_throwOnInvalid)
{
    return ConvertStringToType(in_strValue.data(), CountedLength(in_strValue.size()), in_throwOnInvalid);
}

template <typename T>
T NumberConverter::Int_And_Float_Impl<T>::ConvertWStringToType(const orvex_wstring& in_strValue, bool in_throwOnInvalid)
{
    // Held in a local so that the bytes outlive the parse. Characters outside ASCII become UTF-8
    // bytes from 0x80 up, which cannot be mistaken for '0' to '9'.
    const std::string text = in_strValue.GetAsAnsiString(ENC_UTF8);
    return ConvertStringToType(text.data(), CountedLength(text.size()), in_throwOnInvalid);
}

// Where the text starts depends on T. Floating-point text begins at io_buffer, which is returned
// as it came, and the request for a terminator must be off. Integer text is right-aligned, so it
// begins at the returned pointer and, without a terminator, ends at io_buffer + in_length.
template <typename T>
char* NumberConverter::Int_And_Float_Impl<T>::ConvertToString(
    T in_value,
    std::uint32_t in_length,
    char* io_buffer,
    bool in_nullTerminate)
{
    if constexpr (std::is_floating_point<T>::value)
    {
        ORVEX_ASSERT_THROW(!in_nullTerminate);
        DoubleToCharArrayHelper<T>(in_value, FullPrecision<T>(), io_buffer, in_length);
        return io_buffer;
    }
    else
    {
        return WriteInteger<true>(in_value, in_length, io_buffer, in_nullTerminate);
    }
}

template <typename T>
std::string NumberConverter::Int_And_Float_Impl<T>::ConvertToString(T in_value)
{
    if constexpr (std::is_floating_point<T>::value)
    {
        return FloatText<T>(in_value);
    }
    else
    {
        return IntegerText<T>(in_value);
    }
}

template <typename T>
orvex_wstring NumberConverter::Int_And_Float_Impl<T>::ConvertToWString(T in_value)
{
    if constexpr (std::is_floating_point<T>::value)
    {
        return FloatWText<T>(in_value);
    }
    else
    {
        return IntegerWText<T>(in_value);
    }
}

// Meant for callers that already know the text to be digits after an optional sign. Other
// characters are not reported but computed with: "1a" gives 1 * 10 + 49 = 59 for int. Range errors
// and a minus sign on an unsigned type are still raised.
template <typename T>
T NumberConverter::Integer_Only_Impl<T>::ConvertStringToIntegerTypeUnsafe(const char* in_strValue)
{
    return StringToInteger<T, true>(in_strValue, false);
}

template <typename T>
T NumberConverter::Integer_Only_Impl<T>::ConvertStringToIntegerTypeUnsafe(const char* in_strValue, std::uint32_t in_length)
{
    return StringToInteger<T, true>(in_strValue, in_length, false);
}

template <typename T>
T NumberConverter::Integer_Only_Impl<T>::ConvertStringToIntegerTypeUnsafe(const std::string& in_strValue)
{
    return StringToInteger<T, true>(in_strValue.data(), CountedLength(in_strValue.size()), false);
}

template <typename T>
T NumberConverter::Integer_Only_Impl<T>::ConvertWStringToIntegerTypeUnsafe(const orvex_wstring& in_strValue)
{
    const std::string text = in_strValue.GetAsAnsiString(ENC_UTF8);
    return StringToInteger<T, true>(text.data(), CountedLength(text.size()), false);
}

// Counts digits only; the sign of a negative value is left out, so a caller sizing a buffer must
// add a byte for it.
template <typename T>
std::uint8_t NumberConverter::Integer_Only_Impl<T>::GetNumberOfDigits(T in_value)
{
    typedef typename std::make_unsigned<typename WideInteger<T>::type>::type U;
    if constexpr (std::is_signed<T>::value)
    {
        if (in_value < 0)
        {
            // Computed in the wide unsigned type, so the minimum has a magnitude as well: a signed
            // char of -128 gives 128 and 3 digits.
            return ComputeDecimalDigits(static_cast<U>(U(0) - static_cast<U>(in_value)));
        }
    }
    return ComputeDecimalDigits(static_cast<U>(in_value));
}

template <typename T>
T NumberConverter::Float_only_Impl<T>::ConvertStringToFloatingPoint(
    const char* in_source,
    std::uint32_t in_length,
    bool in_throwOnInvalid,
    bool* out_failed)
{
    if (nullptr == in_source)
    {
        ORVEX_THROW_ASSERTION("%s", "in_source");
    }
    // Cleared before any return, so the flag is also valid when one of the special words matches.
    if (nullptr != out_failed)
    {
        *out_failed = false;
    }
    // The lower bound also makes the read of in_source[1] below valid.
    if ((3 <= in_length) && (in_length <= 9))
    {
        // A cheap filter that spares ordinary numbers the word comparisons: a minus sign is
        // skipped and 0x20 lowers a letter, so "-Inf" yields 'i' while "1.5" yields a character
        // that is neither 'i' nor 'n'.
        const char first = static_cast<char>(('-' == in_source[0] ? in_source[1] : in_source[0]) | 0x20);
        if (('i' == first) || ('n' == first))
        {
            if (EqualsIgnoringAsciiCase(in_source, POS_INF_STR, in_length))
            {
                return std::numeric_limits<T>::infinity();
            }
            // The length must be exactly 3 here, so longer text starting with the same letters
            // goes on to the parser.
            if ((3 == in_length) && EqualsIgnoringAsciiCase(in_source, NAN_STR, 3))
            {
                return std::numeric_limits<T>::quiet_NaN();
            }
            // Three bytes are excluded because EqualsIgnoringAsciiCase accepts prefixes: a minus
            // sign with only the next two letters of the word would otherwise pass as negative
            // infinity.
            if ((3 != in_length) && EqualsIgnoringAsciiCase(in_source, NEG_INF_STR, in_length))
            {
                return -std::numeric_limits<T>::infinity();
            }
        }
    }
    const double value = ConvertStringToDoubleImpl(in_source, in_length, in_throwOnInvalid, out_failed);
    if constexpr (std::is_same<T, float>::value)
    {
        // The text is parsed as a double first, so "1e39" is a valid number there and becomes
        // infinity for float, with no error.
        return NarrowToFloat(value);
    }
    else
    {
        return value;
    }
}

// These are the distinct built-in integer types rather than fixed-width names, because two such
// names for one type would instantiate a template twice. Plain char is a type of its own and is
// not in the list.
#define ORVEX_NUMBER_CONVERTER_INTEGER_INSTANCES(X) \
    X(signed char) X(short) X(int) X(long) X(long long) \
    X(unsigned char) X(unsigned short) X(unsigned int) X(unsigned long) X(unsigned long long)

// The member templates are defined in this source file, so other translation units can link only
// to the types instantiated here.
#define ORVEX_NUMBER_CONVERTER_INSTANTIATE_INTEGER(Type) \
    template class NumberConverter::Int_And_Float_Impl<Type>; \
    template class NumberConverter::Integer_Only_Impl<Type>;
ORVEX_NUMBER_CONVERTER_INTEGER_INSTANCES(ORVEX_NUMBER_CONVERTER_INSTANTIATE_INTEGER)
#undef ORVEX_NUMBER_CONVERTER_INSTANTIATE_INTEGER

template class NumberConverter::Int_And_Float_Impl<float>;
template class NumberConverter::Int_And_Float_Impl<double>;
template class NumberConverter::Float_only_Impl<float>;
template class NumberConverter::Float_only_Impl<double>;

// Named operations -------------------------------------------------------------------------------

// The NumberConverter overloads on strings read up to the first 0 byte.
#define ORVEX_NUMBER_CONVERTER_DEFINE_PARSE(Name, Type) \
    Type NumberConverter::ConvertStringTo##Name(const char* in_strValue, bool in_throwOnInvalid) \
    { \
        return StringToInteger<Type, false>(in_strValue, in_throwOnInvalid); \
    } \
    Type NumberConverter::ConvertStringTo##Name(const char* in_strValue, std::uint32_t in_length, bool in_throwOnInvalid) \
    { \
        return StringToInteger<Type, false>(in_strValue, in_length, in_throwOnInvalid); \
    } \
    Type NumberConverter::ConvertStringTo##Name(const std::string& in_strValue, bool in_throwOnInvalid) \
    { \
        return StringToInteger<Type, false>(in_strValue.c_str(), in_throwOnInvalid); \
    } \
    Type NumberConverter::ConvertWStringTo##Name(const orvex_wstring& in_strValue, bool in_throwOnInvalid) \
    { \
        return StringToInteger<Type, false>(in_strValue.GetAsAnsiString(ENC_UTF8).c_str(), in_throwOnInvalid); \
    }
// Each entry gets four overloads. In the wide one the pointer from c_str() is used only within the
// return expression, so a temporary string made by the conversion still exists while it is parsed.
ORVEX_NUMBER_CONVERTER_INTEGERS(ORVEX_NUMBER_CONVERTER_DEFINE_PARSE)
ORVEX_NUMBER_CONVERTER_DEFINE_PARSE(IntNative, NumberConverter::IntNative)
ORVEX_NUMBER_CONVERTER_DEFINE_PARSE(UIntNative, NumberConverter::UIntNative)
#undef ORVEX_NUMBER_CONVERTER_DEFINE_PARSE

double NumberConverter::ConvertWStringToDouble(const orvex_wstring& in_strValue, bool in_throwOnInvalid)
{
    return Int_And_Float_Impl<double>::ConvertWStringToType(in_strValue, in_throwOnInvalid);
}

float NumberConverter::ConvertWStringToSingle(const orvex_wstring& in_strValue, bool in_throwOnInvalid)
{
    return Int_And_Float_Impl<float>::ConvertWStringToType(in_strValue, in_throwOnInvalid);
}

// The buffer form is guarded and always terminated: the text of a 20-digit value needs 21 bytes,
// and a shorter buffer raises an error. Its text starts at the returned pointer, not at io_buffer.
#define ORVEX_NUMBER_CONVERTER_DEFINE_FORMAT(Name, Type) \
    char* NumberConverter::Convert##Name##ToString(Type in_value, std::uint32_t in_length, char* io_buffer) \
    { \
        return WriteInteger<true>(in_value, in_length, io_buffer, true); \
    } \
    std::string NumberConverter::Convert##Name##ToString(Type in_value) \
    { \
        return IntegerText<Type>(in_value); \
    } \
    orvex_wstring NumberConverter::Convert##Name##ToWString(Type in_value) \
    { \
        return IntegerWText<Type>(in_value); \
    }
ORVEX_NUMBER_CONVERTER_INTEGERS(ORVEX_NUMBER_CONVERTER_DEFINE_FORMAT)
#undef ORVEX_NUMBER_CONVERTER_DEFINE_FORMAT

// The native forms use the 64-bit writers.
std::string NumberConverter::ConvertIntNativeToString(IntNative in_value)
{
    return IntegerText<std::int64_t>(static_cast<std::int64_t>(in_value));
}

std::string NumberConverter::ConvertUIntNativeToString(UIntNative in_value)
{
    return IntegerText<std::uint64_t>(static_cast<std::uint64_t>(in_value));
}

orvex_wstring NumberConverter::ConvertIntNativeToWString(IntNative in_value)
{
    return IntegerWText<std::int64_t>(static_cast<std::int64_t>(in_value));
}

orvex_wstring NumberConverter::ConvertUIntNativeToWString(UIntNative in_value)
{
    return IntegerWText<std::uint64_t>(static_cast<std::uint64_t>(in_value));
}

std::uint32_t NumberConverter::ConvertDouble64ToCharArray(double in_value, char* out_buffer, std::uint32_t in_length)
{
    return DoubleToCharArrayHelper<double>(in_value, 17, out_buffer, in_length);
}

// Without a length the check in the helper cannot fail, so the caller must supply at least
// FLOAT_BUFFER_LENGTH bytes.
std::uint32_t NumberConverter::ConvertDouble64ToCharArray(double in_value, char* out_buffer)
{
    return DoubleToCharArrayHelper<double>(in_value, 17, out_buffer, FLOAT_BUFFER_LENGTH);
}

std::uint32_t NumberConverter::ConvertDouble32ToCharArray(float in_value, char* out_buffer, std::uint32_t in_length)
{
    return DoubleToCharArrayHelper<float>(in_value, 9, out_buffer, in_length);
}

// The same demand on the buffer as for the double form without a length.
std::uint32_t NumberConverter::ConvertDouble32ToCharArray(float in_value, char* out_buffer)
{
    return DoubleToCharArrayHelper<float>(in_value, 9, out_buffer, FLOAT_BUFFER_LENGTH);
}

std::string NumberConverter::ConvertDouble64ToString(double in_value)
{
    return FloatText<double>(in_value);
}

std::string NumberConverter::ConvertDouble32ToString(float in_value)
{
    return FloatText<float>(in_value);
}

orvex_wstring NumberConverter::ConvertDouble64ToWString(double in_value)
{
    return FloatWText<double>(in_value);
}

orvex_wstring NumberConverter::ConvertDouble32ToWString(float in_value)
{
    return FloatWText<float>(in_value);
}

// Looks at the bits instead of comparing the value with itself, so the answer does not depend on
// floating-point optimisation settings. memcpy reads the bits without breaking the aliasing rules.
bool NumberConverter::IsNan(double in_value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &in_value, sizeof(bits));
    // NaN has all exponent bits set and a fraction other than 0: 0x7FF8000000000000 passes, while
    // infinity, 0x7FF0000000000000, fails the second test. The sign bit is in neither mask, so it
    // plays no part.
    return (0x7FF0000000000000ull == (bits & 0x7FF0000000000000ull)) && (0 != (bits & 0x000FFFFFFFFFFFFFull));
}

bool NumberConverter::IsNan(float in_value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &in_value, sizeof(bits));
    // The same test with the 8 exponent and 23 fraction bits of a float: 0x7FC00000 is NaN and
    // 0x7F800000 is infinity.
    return (0x7F800000u == (bits & 0x7F800000u)) && (0 != (bits & 0x007FFFFFu));
}

}} // namespace Orvex::Support
