/*
 * Parses character data into integers, floating-point values, bits, exact numerics, dates, times,
 * timestamps, GUIDs and binary, and converts text between encodings. The numeric parsers share one
 * path: trim blanks, look for an infinity or NaN keyword, parse, check the range, store. The date,
 * time and GUID parsers instead strip a braced escape around the value before parsing it. Results
 * are reported by posting to the listener; in several routines in_isInput decides whether lost
 * digits are an error or a mere truncation. Wide-character entry points narrow the text first and
 * then call the char version.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Support/ErrorException.h"
#include "Support/IWStreamConverterFactory.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/Platform.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/ConversionFunctors/UnicodeStringTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWGuid.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

namespace {

typedef TypeConversionOverflowSpecifier Overflow;
typedef TypeConversionFractionalTruncationSpecifier Truncation;

// Narrows [in_text, in_text + in_length) to its non-blank core; false when nothing is left.
bool Trim(const char*& io_text, std::uint32_t& io_length)
{
    // Only the space character is blank here; tabs and line breaks stay in the text. The leading
    // pass runs first, so an all-blank text ends at length 0 and the trailing loop reads nothing.
    while ((io_length > 0) && (' ' == *io_text))
    {
        ++io_text;
        --io_length;
    }
    while ((io_length > 0) && (' ' == io_text[io_length - 1]))
    {
        --io_length;
    }
    return io_length > 0;
}

char Upper(char in_c)
{
    return (('a' <= in_c) && (in_c <= 'z')) ? static_cast<char>(in_c - 'a' + 'A') : in_c;
}

// The text has to be a prefix of the keyword, not the reverse: against a keyword ABCD, ab matches
// and ABCDE does not. An empty text matches, so callers check the length first.
bool IsPrefixIgnoringCase(const char* in_text, std::uint32_t in_length, const std::string& in_keyword)
{
    if (in_length > in_keyword.size())
    {
        return false;
    }
    for (std::uint32_t i = 0; i < in_length; ++i)
    {
        if (Upper(in_text[i]) != Upper(in_keyword[i]))
        {
            return false;
        }
    }
    return true;
}

// Case-sensitive. The length test comes first so that memcmp never reads past a short text.
bool StartsWith(const char* in_text, std::uint32_t in_length, const char* in_prefix)
{
    const std::size_t n = std::strlen(in_prefix);
    return (in_length >= n) && (0 == std::memcmp(in_text, in_prefix, n));
}

bool EndsWithQuoteBrace(const char* in_text, std::uint32_t in_length)
{
    return (in_length >= 2) && ('\'' == in_text[in_length - 2]) && ('}' == in_text[in_length - 1]);
}

void PostInvalidChar(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
}

void PostOutOfRange(IConversionListener& in_listener, Overflow in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_specifier));
}

void PostKeywordOutOfRange(StringTypesConversion::NumberKeyword in_keyword, IConversionListener& in_listener)
{
    switch (in_keyword)
    {
        case StringTypesConversion::KEYWORD_POS_INFINITY: PostOutOfRange(in_listener, Overflow::TOO_LARGE); break;
        case StringTypesConversion::KEYWORD_NEG_INFINITY: PostOutOfRange(in_listener, Overflow::TOO_SMALL); break;
        default: PostOutOfRange(in_listener, Overflow::INVALID); break;
    }
}

// The integral part in the width of T.
std::int8_t IntegralPart(const TDWExactNumericType& in_value, signed char*, bool& out_overflow)
{
    // The unnamed pointer parameter just selects the overload. StringToInteger passes a null T*,
    // which is never dereferenced.
    return in_value.GetInt8(out_overflow);
}
std::uint8_t IntegralPart(const TDWExactNumericType& in_value, unsigned char*, bool& out_overflow)
{
    return in_value.GetUInt8(out_overflow);
}
std::int16_t IntegralPart(const TDWExactNumericType& in_value, short*, bool& out_overflow)
{
    return in_value.GetInt16(out_overflow);
}
std::uint16_t IntegralPart(const TDWExactNumericType& in_value, unsigned short*, bool& out_overflow)
{
    return in_value.GetUInt16(out_overflow);
}
std::int32_t IntegralPart(const TDWExactNumericType& in_value, int*, bool& out_overflow)
{
    return in_value.GetInt32(out_overflow);
}
std::uint32_t IntegralPart(const TDWExactNumericType& in_value, unsigned int*, bool& out_overflow)
{
    return in_value.GetUInt32(out_overflow);
}
std::int64_t IntegralPart(const TDWExactNumericType& in_value, long long*, bool& out_overflow)
{
    return in_value.GetInt64(out_overflow);
}
std::uint64_t IntegralPart(const TDWExactNumericType& in_value, unsigned long long*, bool& out_overflow)
{
    return in_value.GetUInt64(out_overflow);
}

// 10 to the power in_exponent, 0 to 9.
std::uint32_t PowerOfTen(std::int32_t in_exponent)
{
    std::uint32_t value = 1;
    for (std::int32_t i = 0; i < in_exponent; ++i)
    {
        value *= 10;
    }
    return value;
}

// The fraction rule of times and timestamps: digits beyond the precision that are not all zero
// are 22008 for a parameter, else cut with 01S07.
void CheckFraction(
    const char* in_value,
    std::uint32_t in_length,
    bool in_isInput,
    std::int16_t in_precision,
    std::uint32_t& io_fraction,
    IConversionListener& in_listener)
{
    if ((in_precision < 0) || (in_precision > 9))
    {
        ORVEX_THROW_ASSERTION("Invalid precision %d, must be in [0, %d]", static_cast<int>(in_precision), 9);
    }
    std::uint32_t digits = 0;
    // Counts the characters after the last point: 12:30:45.1234 has its point at index 8 and
    // length 13, so digits is 4. Without a point digits stays 0 and the fraction is left alone.
    for (std::uint32_t i = in_length; i > 0; --i)
    {
        if ('.' == in_value[i - 1])
        {
            digits = in_length - i;
            break;
        }
    }
    if (digits <= static_cast<std::uint32_t>(in_precision))
    {
        return;
    }
    // The fraction counts billionths. For 123400000 and precision 2 the divisor is 10000000 and
    // the remainder 3400000, so the cut below leaves 120000000.
    const std::uint32_t remainder = io_fraction % PowerOfTen(9 - in_precision);
    if (0 == remainder)
    {
        return;
    }
    if (in_isInput)
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return;
    }
    io_fraction -= remainder;
    in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(Truncation::ROUNDED_DOWN));
}

// A malformed date or timestamp is an invalid character value on input, but out of range on
// output.
void PostDateTimeFormatFailure(bool in_isInput, IConversionListener& in_listener)
{
    if (in_isInput)
    {
        PostInvalidChar(in_listener);
    }
    else
    {
        PostOutOfRange(in_listener, Overflow::INVALID);
    }
}

int HexValue(char in_c)
{
    if (('0' <= in_c) && (in_c <= '9'))
    {
        return in_c - '0';
    }
    if (('a' <= in_c) && (in_c <= 'f'))
    {
        return in_c - 'a' + 10;
    }
    if (('A' <= in_c) && (in_c <= 'F'))
    {
        return in_c - 'A' + 10;
    }
    return -1;
}

} // namespace

// A keyword may be abbreviated, to three characters for positive infinity and four for negative
// infinity; NaN takes exactly three. Shorter text, such as a lone sign, returns KEYWORD_NONE and
// goes on to the number parser.
StringTypesConversion::NumberKeyword StringTypesConversion::MatchKeyword(const char* in_text, std::uint32_t in_length)
{
    if ((in_length >= 3) && IsPrefixIgnoringCase(in_text, in_length, POS_INF_STR))
    {
        return KEYWORD_POS_INFINITY;
    }
    if (3 == in_length)
    {
        return IsPrefixIgnoringCase(in_text, in_length, NAN_STR) ? KEYWORD_NAN : KEYWORD_NONE;
    }
    if ((in_length >= 4) && IsPrefixIgnoringCase(in_text, in_length, NEG_INF_STR))
    {
        return KEYWORD_NEG_INFINITY;
    }
    return KEYWORD_NONE;
}

// out_value is written once the integral part is known to fit, and stays untouched on any earlier
// return. A fraction is noticed after the store: 12.7 gives 12 in either direction, with an error
// posted for input and a truncation otherwise.
template <typename T>
void StringTypesConversion::StringToInteger(
    const char* in_text,
    std::uint32_t in_length,
    bool in_isInput,
    T& out_value,
    IConversionListener& in_listener)
{
    const char* text = in_text;
    std::uint32_t length = in_length;
    if ((nullptr == text) || !Trim(text, length))
    {
        PostInvalidChar(in_listener);
        return;
    }
    const NumberKeyword keyword = MatchKeyword(text, length);
    if (KEYWORD_NONE != keyword)
    {
        PostKeywordOutOfRange(keyword, in_listener);
        return;
    }
    const TDWExactNumericType number(text, length, false);
    if (!number.IsValid())
    {
        PostInvalidChar(in_listener);
        return;
    }
    bool overflow = false;
    const T value = static_cast<T>(IntegralPart(number, static_cast<T*>(nullptr), overflow));
    if (overflow)
    {
        PostOutOfRange(in_listener, number.IsPositive() ? Overflow::TOO_LARGE : Overflow::TOO_SMALL);
        return;
    }
    out_value = value;
    if (number.HasFraction())
    {
        if (in_isInput)
        {
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
        }
        else
        {
            in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(
                number.IsPositive() ? Truncation::ROUNDED_DOWN : Truncation::ROUNDED_UP));
        }
    }
}

// The template body is in this source file, so other translation units can link only to the types
// instantiated here. A new type needs a line here and an IntegralPart overload.
template void StringTypesConversion::StringToInteger<signed char>(
    const char*, std::uint32_t, bool, signed char&, IConversionListener&);
template void StringTypesConversion::StringToInteger<unsigned char>(
    const char*, std::uint32_t, bool, unsigned char&, IConversionListener&);
template void StringTypesConversion::StringToInteger<short>(
    const char*, std::uint32_t, bool, short&, IConversionListener&);
template void StringTypesConversion::StringToInteger<unsigned short>(
    const char*, std::uint32_t, bool, unsigned short&, IConversionListener&);
template void StringTypesConversion::StringToInteger<int>(
    const char*, std::uint32_t, bool, int&, IConversionListener&);
template void StringTypesConversion::StringToInteger<unsigned int>(
    const char*, std::uint32_t, bool, unsigned int&, IConversionListener&);
template void StringTypesConversion::StringToInteger<long long>(
    const char*, std::uint32_t, bool, long long&, IConversionListener&);
template void StringTypesConversion::StringToInteger<unsigned long long>(
    const char*, std::uint32_t, bool, unsigned long long&, IConversionListener&);

// Unlike the integer version it stores infinity and NaN for their keywords. out_value may be null,
// in which case the text is still checked; it is copied bytewise, so it needs no particular
// alignment.
void StringTypesConversion::ConvertCharToApproxNum(
    const char* in_text,
    std::int32_t in_length,
    void* out_value,
    std::int32_t& io_length,
    IConversionListener& in_listener,
    bool in_isDouble)
{
    (void)io_length;
    const char* text = in_text;
    // Negative lengths count as empty here; the cast would otherwise make them huge.
    std::uint32_t length = (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0;
    if ((nullptr == text) || !Trim(text, length))
    {
        PostInvalidChar(in_listener);
        return;
    }
    double value = 0;
    const NumberKeyword keyword = MatchKeyword(text, length);
    // Keywords skip the range tests below, which would reject infinity as larger than the largest
    // finite value.
    if (KEYWORD_NONE != keyword)
    {
        if (KEYWORD_POS_INFINITY == keyword)
        {
            value = std::numeric_limits<double>::infinity();
        }
        else if (KEYWORD_NEG_INFINITY == keyword)
        {
            value = -std::numeric_limits<double>::infinity();
        }
        else
        {
            value = std::numeric_limits<double>::quiet_NaN();
        }
    }
    else
    {
        try
        {
            value = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(text, length, true);
        }
        catch (...)
        {
            PostInvalidChar(in_listener);
            return;
        }
        const double magnitude = std::fabs(value);
        // The limits follow the target type: for a float, 1e39 is out of range and 1e-40 becomes 0
        // with nothing posted, while a double holds both.
        const double smallest = in_isDouble ? 2.2250738585072014e-308 : 1.1754943508222875e-38;
        const double largest = in_isDouble ? 1.7976931348623157e308 : 3.4028234663852886e38;
        // NaN has to be caught before the comparisons, since it compares false with both limits
        // and would be stored.
        if (std::isnan(value))
        {
            PostInvalidChar(in_listener);
            return;
        }
        if (magnitude > largest)
        {
            PostOutOfRange(in_listener, ('-' == text[0]) ? Overflow::TOO_SMALL : Overflow::TOO_LARGE);
            return;
        }
        if (magnitude < smallest)
        {
            value = 0;
        }
    }
    if (nullptr == out_value)
    {
        return;
    }
    if (in_isDouble)
    {
        std::memcpy(out_value, &value, sizeof(double));
    }
    else
    {
        const float single = static_cast<float>(value);
        std::memcpy(out_value, &single, sizeof(float));
    }
}

void StringTypesConversion::ConvertWCharToApproxNum(
    const void* in_text,
    std::int32_t in_byteLength,
    void* out_value,
    std::int32_t& io_length,
    EncodingType in_encoding,
    IConversionListener& in_listener,
    bool in_isDouble)
{
    const AutoArrayPtr<char> narrow = UnicodeStringTypesConversion::ConvertToChar(in_text, in_byteLength, in_encoding);
    if (narrow.IsNull())
    {
        PostInvalidChar(in_listener);
        return;
    }
    ConvertCharToApproxNum(narrow.Get(), static_cast<std::int32_t>(narrow.GetLength() - 1), out_value, io_length,
        in_listener, in_isDouble);
}

// Blank text and keywords are posted as out of range, unparsable text as an invalid character.
// out_bit is written when 0 or 1 results, with or without a truncation, and is otherwise
// untouched.
void StringTypesConversion::ConvertCharToBit(
    const char* in_text,
    std::int32_t in_length,
    std::uint8_t& out_bit,
    IConversionListener& in_listener)
{
    const char* text = in_text;
    std::uint32_t length = (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0;
    if ((nullptr == text) || !Trim(text, length))
    {
        PostOutOfRange(in_listener, Overflow::INVALID);
        return;
    }
    if ((1 == length) && (('0' == text[0]) || ('1' == text[0])))
    {
        out_bit = static_cast<std::uint8_t>(text[0] - '0');
        return;
    }
    if (KEYWORD_NONE != MatchKeyword(text, length))
    {
        PostOutOfRange(in_listener, Overflow::INVALID);
        return;
    }
    const TDWExactNumericType number(text, length, false);
    if (!number.IsValid())
    {
        PostInvalidChar(in_listener);
        return;
    }
    // Order matters: the last two branches rely on 0, 1, negatives and values from 2 up being
    // gone, so 0.4 gives 0 and 1.5 gives 1.
    if (number == 0)
    {
        out_bit = 0;
    }
    else if (number == 1)
    {
        out_bit = 1;
    }
    else if (number < 0)
    {
        PostOutOfRange(in_listener, Overflow::TOO_SMALL);
    }
    else if (number >= 2)
    {
        PostOutOfRange(in_listener, Overflow::TOO_LARGE);
    }
    else if (number < 1)
    {
        out_bit = 0;
        in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(Truncation::ROUNDED_UP));
    }
    else
    {
        out_bit = 1;
        in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(Truncation::ROUNDED_DOWN));
    }
}

// Returns true when out_value holds the number. Then out_start and out_end (inclusive) mark the
// trimmed number inside the caller's own text, so they are valid as long as that buffer; on false
// they are not set.
bool StringTypesConversion::DoConvertCharToSqlExactNumeric(
    const char* in_text,
    std::uint32_t in_length,
    TDWExactNumericType& out_value,
    IConversionListener& in_listener,
    const char*& out_start,
    const char*& out_end)
{
    const char* text = in_text;
    std::uint32_t length = in_length;
    if ((nullptr == text) || !Trim(text, length))
    {
        PostInvalidChar(in_listener);
        return false;
    }
    const NumberKeyword keyword = MatchKeyword(text, length);
    if (KEYWORD_NONE != keyword)
    {
        PostKeywordOutOfRange(keyword, in_listener);
        return false;
    }
    try
    {
        out_value.Set(text, length, true);
    }
    catch (const ErrorException& e)
    {
        // The message key separates a number beyond the supported range from text that is no
        // number. Any other exception type passes through to the caller.
        if (e.GetMessageKeyOrText() == SupportError(OV_ERR_TDW_NUMERIC_RANGE).GetMsgKey())
        {
            PostOutOfRange(in_listener, Overflow::INVALID);
        }
        else
        {
            PostInvalidChar(in_listener);
        }
        return false;
    }
    out_start = text;
    out_end = text + length - 1;
    return true;
}

// Accepts a plain date or timestamp text, or one wrapped as {d '...'} or {ts '...'}. The whole
// value is parsed as a timestamp, and its time part must be zero to go unreported.
void StringTypesConversion::StringToDate(
    const char* in_text,
    std::int32_t in_length,
    bool in_isInput,
    std::int16_t& out_year,
    std::uint16_t& out_month,
    std::uint16_t& out_day,
    IConversionListener& in_listener)
{
    const char* text = in_text;
    std::uint32_t length = (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0;
    // Looked at before trimming, so a brace counts as an escape when it is the very first
    // character; StringToTime looks after trimming.
    const bool startsWithBrace = (length > 0) && (nullptr != text) && ('{' == text[0]);
    if ((nullptr == text) || !Trim(text, length))
    {
        PostDateTimeFormatFailure(in_isInput, in_listener);
        return;
    }
    if (startsWithBrace)
    {
        // 16 is the four-character prefix, ten for a date like 2024-01-31 and two for the closing
        // quote and brace. Skipping 4 and shortening by 6 leaves what stands between the quotes.
        if ((length >= 16) && StartsWith(text, length, "{d '") && EndsWithQuoteBrace(text, length))
        {
            text += 4;
            length -= 6;
        }
        else if ((length >= 26) && StartsWith(text, length, "{ts '") && EndsWithQuoteBrace(text, length))
        {
            // The ts prefix has five characters; with 19 for 2024-01-31 10:20:30 and two to close,
            // that makes the 26 tested above.
            text += 5;
            length -= 7;
        }
        else
        {
            PostDateTimeFormatFailure(in_isInput, in_listener);
            return;
        }
        if (!Trim(text, length))
        {
            PostDateTimeFormatFailure(in_isInput, in_listener);
            return;
        }
    }
    // The hyphen after a four-digit year is at index 4, or at 5 when the year has a minus sign.
    // This turns away a bare time such as 10:20:30 before the timestamp parser sees it.
    const std::uint32_t dash = ('-' == text[0]) ? 5 : 4;
    if ((length <= dash) || ('-' != text[dash]))
    {
        PostDateTimeFormatFailure(in_isInput, in_listener);
        return;
    }
    const TDWTimestamp value(text, length, false);
    if (!value.IsValid())
    {
        PostDateTimeFormatFailure(in_isInput, in_listener);
        return;
    }
    out_year = value.Year;
    out_month = value.Month;
    out_day = value.Day;
    // The date is already stored at this point. 2024-01-31 00:00:00 passes silently, while
    // 2024-01-31 10:20:30 gives the date plus an overflow for input or a truncation otherwise.
    if ((0 != value.Hour) || (0 != value.Minute) || (0 != value.Second) || (0 != value.Fraction))
    {
        if (in_isInput)
        {
            in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        }
        else
        {
            in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(Truncation::ROUNDED_DOWN));
        }
    }
}

// Takes a time or a timestamp, plain or wrapped as {t '...'} or {ts '...'}, and ignores the date
// part. Malformed text is posted as an invalid character, whatever in_isInput says.
void StringTypesConversion::StringToTime(
    const char* in_text,
    std::int32_t in_length,
    bool in_isInput,
    std::int16_t in_precision,
    std::uint16_t& out_hour,
    std::uint16_t& out_minute,
    std::uint16_t& out_second,
    std::uint32_t& out_fraction,
    IConversionListener& in_listener)
{
    const char* text = in_text;
    std::uint32_t length = (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0;
    if ((nullptr == text) || !Trim(text, length))
    {
        PostInvalidChar(in_listener);
        return;
    }
    if ('{' == text[0])
    {
        if ((length >= 14) && StartsWith(text, length, "{t '") && EndsWithQuoteBrace(text, length))
        {
            text += 4;
            length -= 6;
        }
        else if ((length >= 26) && StartsWith(text, length, "{ts '") && EndsWithQuoteBrace(text, length))
        {
            text += 5;
            length -= 7;
        }
        else
        {
            PostInvalidChar(in_listener);
            return;
        }
        if (!Trim(text, length))
        {
            PostInvalidChar(in_listener);
            return;
        }
    }
    const TDWTimestamp value(text, length, false);
    if (!value.IsValid())
    {
        PostInvalidChar(in_listener);
        return;
    }
    // All-zero time fields are accepted only if the text has a colon: 00:00:00 is midnight, while
    // 2024-01-31 holds no time at all.
    if ((0 == value.Hour) && (0 == value.Minute) && (0 == value.Second) && (nullptr == std::memchr(text, ':', length)))
    {
        PostInvalidChar(in_listener);
        return;
    }
    std::uint32_t fraction = value.Fraction;
    out_hour = value.Hour;
    out_minute = value.Minute;
    out_second = value.Second;
    // Set before CheckFraction as well as after it, so the parsed time is in place if that call
    // throws; the second store takes over a cut fraction.
    out_fraction = fraction;
    CheckFraction(text, length, in_isInput, in_precision, fraction, in_listener);
    out_fraction = fraction;
}

void StringTypesConversion::StringToTimestamp(
    const char* in_text,
    std::int32_t in_length,
    bool in_isInput,
    std::int16_t in_precision,
    TDWTimestamp* out_value,
    IConversionListener& in_listener)
{
    const char* text = in_text;
    std::uint32_t length = (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0;
    const bool startsWithBrace = (length > 0) && (nullptr != text) && ('{' == text[0]);
    if ((nullptr == text) || !Trim(text, length))
    {
        PostDateTimeFormatFailure(in_isInput, in_listener);
        return;
    }
    // A braced text shorter than 26 characters goes to the parser as it stands; from 26 on it has
    // to be a complete {ts '...'} escape.
    if (startsWithBrace && (length >= 26))
    {
        if (!StartsWith(text, length, "{ts '") || !EndsWithQuoteBrace(text, length))
        {
            PostDateTimeFormatFailure(in_isInput, in_listener);
            return;
        }
        text += 5;
        length -= 7;
        if (!Trim(text, length))
        {
            PostDateTimeFormatFailure(in_isInput, in_listener);
            return;
        }
    }
    TDWTimestamp value(text, length, false);
    if (!value.IsValid())
    {
        PostInvalidChar(in_listener);
        return;
    }
    // Works on value.Fraction in place, so the stored timestamp has the cut fraction. It runs for
    // a null out_value too, which then gets its outcomes alone.
    CheckFraction(text, length, in_isInput, in_precision, value.Fraction, in_listener);
    if (nullptr != out_value)
    {
        *out_value = value;
    }
}

void StringTypesConversion::ConvertCharToSqlGuid(
    const char* in_text,
    std::int32_t in_length,
    TDWGuid* out_value,
    std::int32_t& io_length,
    IConversionListener& in_listener)
{
    const char* text = in_text;
    std::uint32_t length = (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0;
    if ((nullptr == text) || !Trim(text, length))
    {
        PostOutOfRange(in_listener, Overflow::INVALID);
        return;
    }
    // 45 is the seven-character prefix, 36 for a GUID with hyphens and two to close. Shorter
    // braced text goes to TDWGuid::Set unchanged.
    if (('{' == text[0]) && (length >= 45))
    {
        if (!StartsWith(text, length, "{guid '") || !EndsWithQuoteBrace(text, length))
        {
            PostOutOfRange(in_listener, Overflow::INVALID);
            return;
        }
        text += 7;
        length -= 9;
    }
    TDWGuid value;
    value.Set(text, length, false);
    if (!value.IsValid())
    {
        PostOutOfRange(in_listener, Overflow::INVALID);
        return;
    }
    if (nullptr != out_value)
    {
        *out_value = value;
    }
    io_length = static_cast<std::int32_t>(sizeof(TDWGuid));
}

// io_length is the capacity in bytes on entry. Afterwards it is the byte count written, or on
// truncation either the full decoded length or the negated written count, as in_isFullLength says.
// Invalid text and a null out_value leave it unchanged.
void StringTypesConversion::ConvertHexaStringToBinary(
    const char* in_text,
    std::int32_t in_length,
    void* out_value,
    std::int32_t& io_length,
    bool in_isFullLength,
    IConversionListener& in_listener)
{
    const char* text = in_text;
    std::uint32_t length = ((in_length > 0) && (nullptr != in_text)) ? static_cast<std::uint32_t>(in_length) : 0;
    // At least three characters are required, so a bare 0x keeps its prefix and fails the digit
    // check below.
    if ((length >= 3) && ('0' == text[0]) && (('x' == text[1]) || ('X' == text[1])))
    {
        text += 2;
        length -= 2;
    }
    while ((length > 0) && (' ' == text[length - 1]))
    {
        --length;
    }
    // Nothing left after the prefix and trailing blanks is a valid empty value with length 0, and
    // nothing is posted.
    if (0 == length)
    {
        io_length = 0;
        return;
    }
    // Every character must be a hexadecimal digit and they must pair up: an inner blank or an
    // odd last digit would otherwise be dropped without a word.
    bool isHex = (0 == (length % 2));
    for (std::uint32_t i = 0; isHex && (i < length); ++i)
    {
        isHex = (HexValue(text[i]) >= 0);
    }
    if (!isHex)
    {
        PostInvalidChar(in_listener);
        return;
    }
    if (nullptr == out_value)
    {
        return;
    }
    const std::uint32_t decoded = length / 2;
    const std::uint32_t capacity = (io_length > 0) ? static_cast<std::uint32_t>(io_length) : 0;
    const bool isTruncated = decoded > capacity;
    const std::uint32_t count = isTruncated ? capacity : decoded;
    unsigned char* out = static_cast<unsigned char*>(out_value);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // The first digit of a pair is the high half: 4F gives 4 * 16 + 15 = 79.
        out[i] = static_cast<unsigned char>((HexValue(text[2 * i]) << 4) | HexValue(text[2 * i + 1]));
    }
    if (!isTruncated)
    {
        io_length = static_cast<std::int32_t>(count);
        return;
    }
    in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    // For 0A0B0C and capacity 2, two bytes are stored and io_length becomes 3 or -2.
    io_length = in_isFullLength ? static_cast<std::int32_t>(decoded) : -static_cast<std::int32_t>(count);
}

void StringTypesConversion::ConvertCWCharToSqlBinary(
    const void* in_text,
    std::int32_t in_byteLength,
    void* out_value,
    std::int32_t& io_length,
    EncodingType in_encoding,
    IConversionListener& in_listener)
{
    const AutoArrayPtr<char> narrow = UnicodeStringTypesConversion::ConvertToChar(in_text, in_byteLength, in_encoding);
    if (narrow.IsNull())
    {
        PostInvalidChar(in_listener);
        return;
    }
    ConvertHexaStringToBinary(narrow.Get(), static_cast<std::int32_t>(narrow.GetLength() - 1), out_value, io_length,
        false, in_listener);
}

// Converts between encodings and can also measure the full result. Output goes to the target until
// it is full, then the rest is run through a scratch buffer purely to be counted. With
// in_errorOnTruncation a result that does not fit posts an error and returns before out_total is
// set.
void StringTypesConversion::ConvertCharHelper(
    const void* in_source,
    std::int32_t in_sourceLength,
    EncodingType in_sourceEncoding,
    void* out_target,
    std::int32_t in_targetCapacity,
    EncodingType in_targetEncoding,
    std::int32_t& out_written,
    std::int64_t* out_total,
    bool in_terminate,
    bool in_errorOnTruncation,
    AutoPtr<IWStreamConverter>& io_converter,
    IConversionListener& in_listener)
{
    // The caller keeps the converter between calls, and it is reset when it suits both encodings.
    // in_terminate takes effect just when a new one is made, so a reused converter keeps the
    // setting it was created with.
    if (!io_converter.IsNull() && io_converter->CanConvert(in_sourceEncoding, in_targetEncoding))
    {
        io_converter->ReInitialize();
    }
    else
    {
        Platform* platform = Platform::GetPlatform();
        if (nullptr == platform)
        {
            ORVEX_THROW_ASSERTION("%s", "Platform::s_platform");
        }
        io_converter = platform->GetWStreamConverterFactory()->MakeNewWStreamConverter(
            in_sourceEncoding, in_targetEncoding, in_terminate);
    }
    IWStreamConverter& converter = *io_converter;
    converter.SetSource(in_source, in_sourceLength);
    out_written = 0;
    std::int64_t total = 0;
    bool count = true;
    if (nullptr != out_target)
    {
        converter.SetTarget(out_target, in_targetCapacity);
        const std::int32_t written = converter.Convert(true);
        out_written = (written > 0) ? written : 0;
        count = converter.HasTargetDataLeft();
        if (count)
        {
            if (in_errorOnTruncation)
            {
                in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
                return;
            }
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        }
        total = out_written;
    }
    if (count)
    {
        unsigned char scratch[1024];
        // Continues from where the target pass stopped, or from the start when there was none. At
        // least one pass is needed, because HasTargetDataLeft is asked after a conversion.
        do
        {
            converter.SetTarget(scratch, sizeof(scratch));
            const std::int32_t written = converter.Convert(true);
            total += (written > 0) ? written : 0;
        } while (converter.HasTargetDataLeft());
    }
    if (nullptr != out_total)
    {
        *out_total = total;
    }
}

}} // namespace Orvex::Support
