/*
 * Turns character text into date, time and timestamp structures. The three conversions trim
 * blanks, take off an escape such as {ts '...'} with Unwrap, and let Parse build a TDWTimestamp,
 * from which the date and time versions copy their fields. Non-zero parts that are cut off are
 * posted as fractional truncation and the conversion still returns true; rejected text is posted
 * as an error and returns false.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharTextToDateTimeFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

#include <cstring>

namespace Orvex { namespace Support { namespace Impl { namespace StringTypesConversion {

namespace {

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

// The text between in_open and "'}" when the text has that form and more than in_minimum characters.
bool Unwrap(const char*& io_text, std::int32_t& io_length, const char* in_open, std::int32_t in_minimum)
{
    // The pointer and length change only on success, so a caller can try one opening after another
    // on the same text. The minimum is one less than the shortest full form: "{d '" with 10 date
    // characters and "'}" has 16, hence 15.
    const std::int32_t open = static_cast<std::int32_t>(std::strlen(in_open));
    if ((io_length > in_minimum) && (0 == std::strncmp(io_text, in_open, static_cast<std::size_t>(open))) &&
        ('\'' == io_text[io_length - 2]) && ('}' == io_text[io_length - 1]))
    {
        io_text += open;
        io_length -= open + 2;
        return true;
    }
    return false;
}

// The structures hold nanoseconds: fraction digits past the ninth are cut before the parse, and
// out_cutNonZero says whether one of them was not 0. A text whose last point is followed by
// anything but digits is parsed as it is.
bool Parse(const char* in_text, std::int32_t in_length, TDWTimestamp& out_value, bool& out_cutNonZero)
{
    out_cutNonZero = false;
    std::int32_t length = in_length;
    std::int32_t point = in_length - 1;
    // Walks back over the trailing digits and stops at the first other character, which is a point
    // only if the text ends in a fraction.
    while ((point >= 0) && ('.' != in_text[point]) && (in_text[point] >= '0') && (in_text[point] <= '9'))
    {
        --point;
    }
    if ((point >= 0) && ('.' == in_text[point]) && (in_length - point - 1 > 9))
    {
        // Keeps the point and nine digits. For "12:00:00.1234567891" the point is at 8 and the
        // length becomes 18; the cut '1' sets out_cutNonZero.
        length = point + 10;
        for (std::int32_t i = length; i < in_length; ++i)
        {
            out_cutNonZero = out_cutNonZero || ('0' != in_text[i]);
        }
    }
    out_value = TDWTimestamp(in_text, static_cast<std::uint32_t>(length), false);
    return out_value.IsValid();
}

// Cuts the fraction to the precision when the text has more digits after its last point.
bool CutFraction(const char* in_text, std::int32_t in_length, std::int32_t in_precision, std::uint32_t& io_fraction)
{
    const std::int32_t precision = (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
    std::int32_t point = in_length - 1;
    while ((point >= 0) && ('.' != in_text[point]))
    {
        --point;
    }
    if (point < 0)
    {
        return false;
    }
    std::int32_t digits = 0;
    for (std::int32_t i = point + 1; (i < in_length) && (in_text[i] >= '0') && (in_text[i] <= '9'); ++i)
    {
        ++digits;
    }
    if (digits <= precision)
    {
        return false;
    }
    // At precision 3 the fraction 123456000 is divided by 10^6: the remainder 456000 is removed
    // and 123000000 stays. Cut digits that are all zero give false, so no warning follows.
    const std::uint32_t remainder = io_fraction % static_cast<std::uint32_t>(orvex_pow10(9 - precision));
    io_fraction -= remainder;
    return 0 != remainder;
}

} // namespace

bool StringToDate(const char* in_text, std::int32_t in_length, DATE_STRUCT& out_date, IConversionListener& in_listener)
{
    Trim(in_text, in_length);
    if ((0 == in_length) ||
        (('{' == in_text[0]) && !Unwrap(in_text, in_length, "{d '", 15) && !Unwrap(in_text, in_length, "{ts '", 25)))
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return false;
    }
    TDWTimestamp value;
    bool cutNonZero = false;
    // A date must have a dash right after a four-digit year, one place later with a leading minus.
    // This refuses a text that parses as a time alone, such as "12:34:56". The length is tested
    // before the character is read.
    const std::int32_t dash = ((in_length > 0) && ('-' == in_text[0])) ? 5 : 4;
    if (!Parse(in_text, in_length, value, cutNonZero) || (in_length <= dash) || ('-' != in_text[dash]))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return false;
    }
    out_date.year = value.Year;
    out_date.month = value.Month;
    out_date.day = value.Day;
    if ((0 != value.Hour) || (0 != value.Minute) || (0 != value.Second) || (0 != value.Fraction) || cutNonZero)
    {
        PostFractionalTruncation(in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
    return true;
}

bool StringToTime(const char* in_text, std::int32_t in_length, std::int32_t in_precision, TIME_STRUCT& out_time,
    IConversionListener& in_listener)
{
    Trim(in_text, in_length);
    TDWTimestamp value;
    bool cutNonZero = false;
    // The order matters: Unwrap changes the text that Parse and the search for a colon then see.
    // An all-zero time is accepted only with a colon, which tells "00:00:00" from a date without a
    // time.
    if ((0 == in_length) ||
        (('{' == in_text[0]) && !Unwrap(in_text, in_length, "{t '", 13) && !Unwrap(in_text, in_length, "{ts '", 25)) ||
        !Parse(in_text, in_length, value, cutNonZero) ||
        ((0 == value.Hour) && (0 == value.Minute) && (0 == value.Second) && (0 == value.Fraction) &&
            (nullptr == std::memchr(in_text, ':', static_cast<std::size_t>(in_length)))))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return false;
    }
    std::uint32_t fraction = value.Fraction;
    if (CutFraction(in_text, in_length, in_precision, fraction) || cutNonZero)
    {
        PostFractionalTruncation(in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
    out_time.hour = value.Hour;
    out_time.minute = value.Minute;
    out_time.second = value.Second;
    return true;
}

bool StringToTimestamp(const char* in_text, std::int32_t in_length, std::int32_t in_precision,
    TDWTimestamp& out_timestamp, IConversionListener& in_listener)
{
    Trim(in_text, in_length);
    // Only a braced text longer than 25 characters must be a {ts '...'} escape; a shorter one goes
    // to Parse unchanged.
    if ((0 == in_length) || (('{' == in_text[0]) && (in_length > 25) && !Unwrap(in_text, in_length, "{ts '", 25)))
    {
        PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return false;
    }
    bool cutNonZero = false;
    if (!Parse(in_text, in_length, out_timestamp, cutNonZero))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return false;
    }
    // CutFraction must stay on the left of the ||, as it also shortens the stored fraction and
    // would be skipped whenever cutNonZero is true.
    if (CutFraction(in_text, in_length, in_precision, out_timestamp.Fraction) || cutNonZero)
    {
        PostFractionalTruncation(in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
    }
    return true;
}

} // namespace StringTypesConversion

void FillSqlToCCharDateTimeCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::CHAR_TO_DATETIME>(io_table);
}

}}} // namespace Orvex::Support::Impl
