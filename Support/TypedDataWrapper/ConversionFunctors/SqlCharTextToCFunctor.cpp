/*
 * Turns character text into numeric structures, floating-point values, bits and GUIDs.
 * NarrowToAscii reduces text of a given encoding to one byte per character. The numeric,
 * floating-point and bit conversions start with ParseNumberText, which sorts the text into a
 * status and reduces a number to its significant digits and a power of ten; each conversion then
 * decides what a status means for its target. GUID text has a parser of its own. Problems are
 * posted to the listener: a rejected text leaves the target unwritten, and a null target still
 * gets all checks and posts.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharTextToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlNumericStructWriter.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "Support/orvex_strtod.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace Orvex { namespace Support { namespace Impl { namespace StringTypesConversion {

namespace {

// Compared after the zeros at both ends are removed, so a 1 followed by 200 zeros counts as one
// digit.
constexpr std::int32_t MAX_DIGITS = 134;

// Only blanks are removed, not tabs or line ends. A text of blanks alone ends with length 0, which
// callers test before reading a character.
void Trim(const char*& io_text, std::int32_t& io_length)
{
    while ((io_length > 0) && (' ' == *io_text))
    {
        ++io_text;
        --io_length;
    }
    while ((io_length > 0) && (' ' == io_text[io_length - 1]))
    {
        --io_length;
    }
}

// True when the text is a beginning of the keyword, ignoring the case of ASCII letters. An empty
// text would match as well, so callers check the length first.
bool StartsKeyword(const char* in_text, std::int32_t in_length, const std::string& in_keyword)
{
    if (static_cast<std::size_t>(in_length) > in_keyword.size())
    {
        return false;
    }
    for (std::int32_t i = 0; i < in_length; ++i)
    {
        const char a = ((in_text[i] >= 'a') && (in_text[i] <= 'z')) ? static_cast<char>(in_text[i] - 32) : in_text[i];
        const char b = ((in_keyword[static_cast<std::size_t>(i)] >= 'a') && (in_keyword[static_cast<std::size_t>(i)] <= 'z'))
            ? static_cast<char>(in_keyword[static_cast<std::size_t>(i)] - 32)
            : in_keyword[static_cast<std::size_t>(i)];
        if (a != b)
        {
            return false;
        }
    }
    return true;
}

bool IsDigit(char in_c) { return (in_c >= '0') && (in_c <= '9'); }

} // namespace

// Builds each code unit from its bytes in the encoding's order and accepts it only below 0x80: the
// two-byte big-endian unit 00 31 gives '1'. A length that is not a whole number of units fails.
// After a failure out_text may hold only part of the text and must not be used.
bool NarrowToAscii(const void* in_source, std::int32_t in_length, EncodingType in_encoding, std::string& out_text)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(in_source);
    const std::int32_t unit = CodeUnitSize(in_encoding);
    const bool big = IsBigEndian(in_encoding);
    const std::int32_t count = in_length / unit;
    if (0 != (in_length % unit))
    {
        return false;
    }
    out_text.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::uint32_t value = 0;
        for (std::int32_t b = 0; b < unit; ++b)
        {
            const std::uint32_t byte = bytes[i * unit + b];
            value |= big ? (byte << (8 * (unit - 1 - b))) : (byte << (8 * b));
        }
        if (value >= 0x80)
        {
            return false;
        }
        out_text[static_cast<std::size_t>(i)] = static_cast<char>(value);
    }
    return true;
}

// The value of a NUMBER is digits * 10^exponent, with no zero at either end of digits. "-12.500e3"
// collects "12500" with three fraction digits, so the power starts at 3 - 3 = 0; dropping two
// zeros leaves "125" and exponent 2, which is 12500 with isNegative set.
ParsedNumber ParseNumberText(const char* in_text, std::int32_t in_length, bool in_keywords)
{
    ParsedNumber number;
    Trim(in_text, in_length);
    if (0 == in_length)
    {
        return number;
    }
    if (in_keywords)
    {
        // A beginning of at least three characters is enough for this keyword, and of at least
        // four for the negative one; NaN must have exactly three. Anything shorter goes on to the
        // digit parser.
        if ((in_length > 2) && StartsKeyword(in_text, in_length, POS_INF_STR))
        {
            number.status = ParsedNumber::POS_INFINITY;
            return number;
        }
        if ((3 == in_length) && StartsKeyword(in_text, in_length, NAN_STR))
        {
            number.status = ParsedNumber::NOT_A_NUMBER;
            return number;
        }
        if ((in_length > 3) && StartsKeyword(in_text, in_length, NEG_INF_STR))
        {
            number.status = ParsedNumber::NEG_INFINITY;
            return number;
        }
    }
    // From here an early return reports INVALID; the status changes only after the whole text has
    // been read.
    number.status = ParsedNumber::INVALID;
    std::int32_t at = 0;
    if (('+' == in_text[0]) || ('-' == in_text[0]))
    {
        number.isNegative = '-' == in_text[0];
        ++at;
    }
    bool anyDigit = false;
    std::int32_t fractionDigits = 0;
    bool point = false;
    for (; at < in_length; ++at)
    {
        const char c = in_text[at];
        if (IsDigit(c))
        {
            anyDigit = true;
            // Leading zeros are not stored but still count as fraction digits below: "0.05" stores
            // "5" with fractionDigits 2, which gives 5 * 10^-2.
            if (!number.digits.empty() || ('0' != c))
            {
                number.digits += c;
            }
            if (point)
            {
                ++fractionDigits;
            }
        }
        else if (('.' == c) && !point)
        {
            point = true;
        }
        else
        {
            break;
        }
    }
    if (!anyDigit)
    {
        return number;
    }
    std::int64_t exponent = 0;
    if ((at < in_length) && (('e' == in_text[at]) || ('E' == in_text[at])))
    {
        ++at;
        bool negativeExponent = false;
        if ((at < in_length) && (('+' == in_text[at]) || ('-' == in_text[at])))
        {
            negativeExponent = '-' == in_text[at];
            ++at;
        }
        if ((at >= in_length) || !IsDigit(in_text[at]))
        {
            return number;
        }
        for (; (at < in_length) && IsDigit(in_text[at]); ++at)
        {
            // Further exponent digits are read but no longer added, so the value stays below 10^10
            // and cannot overflow however long the exponent is.
            if (exponent < 1000000000)
            {
                exponent = exponent * 10 + (in_text[at] - '0');
            }
        }
        if (negativeExponent)
        {
            exponent = -exponent;
        }
    }
    // Leftover characters, such as a second point or a blank inside the text, make it invalid.
    if (at != in_length)
    {
        return number;
    }
    // Trailing zeros of the digits go into the exponent.
    std::int64_t total = exponent - fractionDigits;
    // A zero has stored no digits at all, so the emptiness test must come before back(). Callers
    // recognise zero by empty digits.
    while (!number.digits.empty() && ('0' == number.digits.back()))
    {
        number.digits.pop_back();
        ++total;
    }
    // The syntax is already known to be good here, but exponent has not been set; a caller that
    // accepts this status must go back to the text.
    if (static_cast<std::int32_t>(number.digits.size()) > MAX_DIGITS)
    {
        number.status = ParsedNumber::TOO_MANY_DIGITS;
        return number;
    }
    if ((total > 1000000000) || (total < -1000000000))
    {
        // Beyond any target: keep the sign of the power.
        total = (total > 0) ? 1000000000 : -1000000000;
    }
    number.exponent = static_cast<std::int32_t>(total);
    number.status = ParsedNumber::NUMBER;
    return number;
}

// Returns the part before the decimal point, without the sign. Digits "125" with exponent -1 give
// 12 and set out_hasFraction. When out_overflow is set the result is the largest 64-bit value, not
// a usable number.
std::uint64_t IntegralMagnitude(const ParsedNumber& in_number, bool& out_overflow, bool& out_hasFraction)
{
    out_overflow = false;
    out_hasFraction = false;
    const std::int64_t count = static_cast<std::int64_t>(in_number.digits.size());
    const std::int64_t integral = count + in_number.exponent;
    if (in_number.exponent < 0)
    {
        // Digits past the point: any is non-zero, as trailing zeros were folded.
        out_hasFraction = count > 0;
    }
    if (integral <= 0)
    {
        return 0;
    }
    if (integral > 20)
    {
        out_overflow = true;
        return std::numeric_limits<std::uint64_t>::max();
    }
    std::uint64_t value = 0;
    for (std::int64_t i = 0; i < integral; ++i)
    {
        // Positions past the stored digits are the zeros that were folded into the exponent: "12"
        // with exponent 2 is read as 1200.
        const unsigned digit = (i < count) ? static_cast<unsigned>(in_number.digits[static_cast<std::size_t>(i)] - '0') : 0u;
        // Tested before the multiplication, because unsigned arithmetic would wrap silently: value
        // * 10 + digit fits exactly when value is not above this quotient.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
        {
            out_overflow = true;
            return std::numeric_limits<std::uint64_t>::max();
        }
        value = value * 10 + digit;
    }
    return value;
}

// Infinities are reported as out of range, since the structure can only hold finite decimals. NaN
// and numbers with too many digits are posted as INVALID overflow, while malformed text gets the
// cast error.
void ConvertToNumeric(const char* in_text, std::int32_t in_length, std::int16_t in_precision, std::int16_t in_scale,
    unsigned char* in_target, IConversionListener& in_listener)
{
    const ParsedNumber number = ParseNumberText(in_text, in_length, true);
    switch (number.status)
    {
        case ParsedNumber::POS_INFINITY:
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
            return;
        case ParsedNumber::NEG_INFINITY:
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
            return;
        case ParsedNumber::NOT_A_NUMBER:
        case ParsedNumber::TOO_MANY_DIGITS:
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
        case ParsedNumber::NUMBER:
            break;
        default:
            in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
            return;
    }
    // "-0" counts as not negative, so the structure gets no negative zero.
    const bool negative = number.isNegative && !number.digits.empty();
    SQL_NUMERIC_STRUCT numeric;
    const NumericWriteOutcome outcome = WriteDecimalToNumericStruct(number.digits.data(),
        static_cast<std::int32_t>(number.digits.size()), number.exponent, negative, in_precision, in_scale, numeric);
    if (NumericWriteOutcome::OVERFLOW == outcome)
    {
        PostOutOfRange(in_listener,
            negative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE);
        return;
    }
    // Reached only when the value fits, possibly with its fraction cut. The copy by bytes asks no
    // alignment of the target.
    if (nullptr != in_target)
    {
        std::memcpy(in_target, &numeric, sizeof(numeric));
    }
    if (NumericWriteOutcome::TRUNCATED == outcome)
    {
        // Cutting the fraction moves the value towards zero, which is up for a negative number and
        // down for a positive one.
        PostFractionalTruncation(in_listener, negative ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                                                       : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
}

// ParseNumberText serves here to check the syntax and find the keywords; the value of a number
// comes from orvex_strtod on the text itself. Infinity and NaN keywords are valid results and skip
// the range checks.
void ConvertCharToApproxNum(const char* in_text, std::int32_t in_length, unsigned char* in_target, bool in_isDouble,
    IConversionListener& in_listener)
{
    const ParsedNumber number = ParseNumberText(in_text, in_length, true);
    double value = 0.0;
    switch (number.status)
    {
        case ParsedNumber::POS_INFINITY:
            value = std::numeric_limits<double>::infinity();
            break;
        case ParsedNumber::NEG_INFINITY:
            value = -std::numeric_limits<double>::infinity();
            break;
        case ParsedNumber::NOT_A_NUMBER:
            value = std::numeric_limits<double>::quiet_NaN();
            break;
        case ParsedNumber::NUMBER:
        // Too many digits is no error here, because the stored digits are not used and the full
        // text is converted.
        case ParsedNumber::TOO_MANY_DIGITS:
        {
            const char* text = in_text;
            std::int32_t length = in_length;
            // ParseNumberText trimmed only its own copies of the pointer and length, so the blanks
            // must be removed again.
            Trim(text, length);
            const char* end = nullptr;
            errno = 0;
            value = orvex_strtod(text, text + length, &end);
            const double largest = in_isDouble ? std::numeric_limits<double>::max()
                                               : static_cast<double>(std::numeric_limits<float>::max());
            const double smallest = in_isDouble ? std::numeric_limits<double>::min()
                                                : static_cast<double>(std::numeric_limits<float>::min());
            // The limits are those of the target type: "3.5e38" is too large for a float but fits
            // a double. Checking before the cast keeps a finite text from turning into a float
            // infinity.
            if (std::isinf(value) || (std::fabs(value) > largest))
            {
                PostOutOfRange(in_listener, ('-' == text[0]) ? TypeConversionOverflowSpecifier::TOO_SMALL
                                                             : TypeConversionOverflowSpecifier::TOO_LARGE);
                return;
            }
            // Values below the smallest normal number become a positive 0 with nothing posted:
            // "1e-40" gives 0 for a float target but is kept for a double.
            if (std::fabs(value) < smallest)
            {
                value = 0.0;
            }
            break;
        }
        default:
            in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
            return;
    }
    if (nullptr == in_target)
    {
        return;
    }
    if (in_isDouble)
    {
        std::memcpy(in_target, &value, sizeof(value));
    }
    else
    {
        const float single = static_cast<float>(value);
        std::memcpy(in_target, &single, sizeof(single));
    }
}

// Accepts numbers whose integer part is 0 or 1 and drops the fraction with a warning: "1.5" writes
// 1, "2" is too large.
void ConvertCharToBit(const char* in_text, std::int32_t in_length, unsigned char* in_target,
    IConversionListener& in_listener)
{
    const ParsedNumber number = ParseNumberText(in_text, in_length, true);
    switch (number.status)
    {
        case ParsedNumber::NUMBER:
            break;
        case ParsedNumber::INVALID:
            in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
            return;
        // Infinities, NaN and numbers with too many digits end here.
        default:
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
    }
    bool overflow = false;
    bool hasFraction = false;
    const std::uint64_t magnitude = IntegralMagnitude(number, overflow, hasFraction);
    const bool isZero = number.digits.empty();
    // The sign is tested apart from the magnitude, so "-0.5" is too small although its integer
    // part is 0, while "-0" is accepted as 0.
    if (number.isNegative && !isZero)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_SMALL);
        return;
    }
    if (overflow || (magnitude >= 2))
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::TOO_LARGE);
        return;
    }
    if (nullptr != in_target)
    {
        *in_target = static_cast<unsigned char>(magnitude);
    }
    if (hasFraction)
    {
        PostFractionalTruncation(in_listener, (0 == magnitude) ? TypeConversionFractionalTruncationSpecifier::ROUNDED_UP
                                                               : TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
}

namespace {

// Returns false for a character that is not a hexadecimal digit and leaves out_value as it was.
bool HexValue(char in_c, unsigned& out_value)
{
    if ((in_c >= '0') && (in_c <= '9'))
        out_value = static_cast<unsigned>(in_c - '0');
    else if ((in_c >= 'a') && (in_c <= 'f'))
        out_value = static_cast<unsigned>(in_c - 'a' + 10);
    else if ((in_c >= 'A') && (in_c <= 'F'))
        out_value = static_cast<unsigned>(in_c - 'A' + 10);
    else
        return false;
    return true;
}

// 8-4-4-4-12 hexadecimal digits, optionally in one pair of braces, blanks around.
bool ParseGuid(const char* in_text, std::int32_t in_length, SQLGUID& out_guid)
{
    Trim(in_text, in_length);
    if ((in_length > 0) && ('{' == in_text[0]))
    {
        if ((in_length < 2) || ('}' != in_text[in_length - 1]))
        {
            return false;
        }
        ++in_text;
        in_length -= 2;
    }
    // 32 digits and 4 dashes. This check comes before the loop because the loop reads positions up
    // to 35 without testing the length.
    if (36 != in_length)
    {
        return false;
    }
    unsigned char bytes[16];
    std::int32_t at = 0;
    for (int i = 0; i < 16; ++i)
    {
        // The dashes stand before the 5th, 7th, 9th and 11th byte, and stepping over one leaves at
        // on the next digit pair.
        if ((8 == at) || (13 == at) || (18 == at) || (23 == at))
        {
            if ('-' != in_text[at])
            {
                return false;
            }
            ++at;
        }
        unsigned high = 0;
        unsigned low = 0;
        if (!HexValue(in_text[at], high) || !HexValue(in_text[at + 1], low))
        {
            return false;
        }
        bytes[i] = static_cast<unsigned char>((high << 4) | low);
        at += 2;
    }
    // The first three fields are written in the text with their highest byte first, so shifts
    // build them independently of the machine's byte order: "00112233" gives Data1 0x00112233. The
    // last eight bytes keep the text's order.
    out_guid.Data1 = (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
        (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
    out_guid.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    out_guid.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(out_guid.Data4, bytes + 8, 8);
    return true;
}

} // namespace

void ConvertCharToGuid(const char* in_text, std::int32_t in_length, unsigned char* in_target,
    IConversionListener& in_listener)
{
    Trim(in_text, in_length);
    if (0 == in_length)
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return;
    }
    // The escape form {guid '...'} has at least 7 + 36 + 2 = 45 characters. A shorter text in
    // braces is taken as a plain braced GUID and left to ParseGuid.
    if (('{' == in_text[0]) && (in_length > 44))
    {
        if ((0 != std::strncmp(in_text, "{guid '", 7)) || ('\'' != in_text[in_length - 2]) ||
            ('}' != in_text[in_length - 1]))
        {
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
        }
        // Removes the 7 opening characters and the closing quote and brace, 9 in all; ParseGuid
        // then trims the rest and accepts braces inside the quotes.
        in_text += 7;
        in_length -= 9;
    }
    SQLGUID guid;
    if (!ParseGuid(in_text, in_length, guid))
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return;
    }
    if (nullptr != in_target)
    {
        std::memcpy(in_target, &guid, sizeof(guid));
    }
}

} // namespace StringTypesConversion

void FillSqlToCCharTextCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::CHAR_TO_NUMBER>(io_table);
}

}}} // namespace Orvex::Support::Impl
