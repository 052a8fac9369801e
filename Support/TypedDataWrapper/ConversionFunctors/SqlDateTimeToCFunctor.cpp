/*
 * Turns date and time structs into text. ConvertDateTimeToText checks the capacity, reports the
 * length and posts diagnostics, while WriteDateText and WriteTimestampText write single-byte text
 * directly and leave range and room to the caller. The checked path has two steps:
 * FormatDateTimeText lays out the fields with nine fraction digits, then WriteDateTimeText copies
 * as much as the digit count asks for, in the target's encoding. Fraction digits left out are cut,
 * not rounded. Beside these stand a power-of-ten look-up, today's local date and the filling of
 * the date-time converter cells.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"

#include "orvextools/digits.h"
#include "orvextools/shortcopy.h"

#include <ctime>

namespace Orvex { namespace Support { namespace Impl {

std::uint64_t orvex_pow10(std::int32_t in_exponent)
{
    if (!(0 <= in_exponent))
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= in_exponent");
    }
    // Powers above 10^19 would not fit: they stay at it.
    static const std::uint64_t POWERS[20] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
        10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL,
        10000000000000ULL, 100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
        1000000000000000000ULL, 10000000000000000000ULL};
    return POWERS[(in_exponent < 19) ? in_exponent : 19];
}

// Nine fraction digits follow the point, zeros without a time, so a caller picks its precision by
// length alone. fixedLength stops before the point, and no NUL is written. The longest text, a
// negative year with date and time, takes 1 + 10 + 1 + 8 + 1 + 9 = 30 characters.
void FormatDateTimeText(const TDWDate* in_date, const TDWTime* in_time, DateTimeText& out_text)
{
    // Each field's last digits, two a table look-up.
    char* at = out_text.text;
    if (nullptr != in_date)
    {
        std::int32_t year = in_date->Year;
        if (year < 0)
        {
            *at++ = '-';
            year = -year;
        }
        // The remainders here and below keep each look-up within two digits whatever the structs
        // hold. Year -44 gives -0044.
        const std::uint32_t digits = static_cast<std::uint32_t>(year) % 10000u;
        WriteDigitPair(digits / 100u, at);
        WriteDigitPair(digits % 100u, at + 2);
        at[4] = '-';
        WriteDigitPair(in_date->Month % 100u, at + 5);
        at[7] = '-';
        WriteDigitPair(in_date->Day % 100u, at + 8);
        at += 10;
        if (nullptr != in_time)
        {
            *at++ = ' ';
        }
    }
    char* const point = at + ((nullptr != in_time) ? 8 : 0);
    if (nullptr != in_time)
    {
        WriteDigitPair(in_time->Hour % 100u, at);
        at[2] = ':';
        WriteDigitPair(in_time->Minute % 100u, at + 3);
        at[5] = ':';
        WriteDigitPair(in_time->Second % 100u, at + 6);
        const std::uint32_t fraction = in_time->Fraction % 1000000000u;
        // For 123456789, high is 1234 and low 56789, which become 12, 34, 56, 78 and a single 9.
        const std::uint32_t high = fraction / 100000u;
        const std::uint32_t low = fraction % 100000u;
        WriteDigitPair(high / 100u, point + 1);
        WriteDigitPair(high % 100u, point + 3);
        WriteDigitPair(low / 1000u, point + 5);
        WriteDigitPair(low / 10u % 100u, point + 7);
        point[9] = static_cast<char>('0' + low % 10u);
    }
    else
    {
        std::memset(point + 1, '0', 9);
    }
    *point = '.';
    out_text.fixedLength = static_cast<std::int32_t>(point - out_text.text);
}

std::int32_t WriteDateTimeText(const DateTimeText& in_text, std::int32_t in_digits, unsigned char* out_target,
    EncodingType in_encoding)
{
    // Without digits the point is left out too. The result counts characters, not bytes, and the
    // target needs room for one unit more, which is not checked here.
    const std::int32_t length = in_text.fixedLength + ((in_digits > 0) ? (1 + in_digits) : 0);
    const std::int32_t unit = CodeUnitSize(in_encoding);
    if (1 == unit)
    {
        // At most 30 characters: copied inline.
        CopyShort(out_target, in_text.text, static_cast<std::size_t>(length));
        out_target[length] = 0;
        return length;
    }
    WriteAsciiAsCodeUnits(in_text.text, length, out_target, (length + 1) * unit, in_encoding, true);
    return length;
}

namespace {

// "YYYY-MM-DD" of a year from 1 to 9999, nothing after it.
inline void WriteYearMonthDay(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, char* out_text)
{
    // Unlike in FormatDateTimeText nothing is reduced first, so month and day must be below 100.
    const std::uint32_t year = static_cast<std::uint32_t>(in_year);
    WriteDigitPair(year / 100u, out_text);
    WriteDigitPair(year % 100u, out_text + 2);
    out_text[4] = '-';
    WriteDigitPair(in_month, out_text + 5);
    out_text[7] = '-';
    WriteDigitPair(in_day, out_text + 8);
}

} // namespace

// The target needs 11 bytes: ten characters and the NUL.
void WriteDateText(const TDWDate& in_date, unsigned char* out_target)
{
    char* const at = reinterpret_cast<char*>(out_target);
    WriteYearMonthDay(in_date.Year, in_date.Month, in_date.Day, at);
    at[10] = 0;
}

// The target needs 21 + in_digits bytes, or 20 without digits. in_digits may be at most 9, the
// number of digits prepared, and Fraction must stay below 1000000000 to keep the look-ups within
// two digits.
std::int32_t WriteTimestampText(const TDWTimestamp& in_stamp, std::int32_t in_digits, unsigned char* out_target)
{
    // The fields in place, then the fraction's digits shown: microseconds' in place, others'
    // copied from all nine.
    char* const at = reinterpret_cast<char*>(out_target);
    WriteYearMonthDay(in_stamp.Year, in_stamp.Month, in_stamp.Day, at);
    at[10] = ' ';
    WriteDigitPair(in_stamp.Hour, at + 11);
    at[13] = ':';
    WriteDigitPair(in_stamp.Minute, at + 14);
    at[16] = ':';
    WriteDigitPair(in_stamp.Second, at + 17);
    if (in_digits <= 0)
    {
        at[19] = 0;
        return 19;
    }
    at[19] = '.';
    if (6 == in_digits)
    {
        // Fraction 123456789 gives micros 123456, split into 12 and 3456 and written as 12, 34,
        // 56.
        const std::uint32_t micros = in_stamp.Fraction / 1000u;
        const std::uint32_t high = micros / 10000u;
        const std::uint32_t low = micros % 10000u;
        WriteDigitPair(high, at + 20);
        WriteDigitPair(low / 100u, at + 22);
        WriteDigitPair(low % 100u, at + 24);
        at[26] = 0;
        return 26;
    }
    char fraction[16];
    const std::uint32_t high = in_stamp.Fraction / 100000u;
    const std::uint32_t low = in_stamp.Fraction % 100000u;
    WriteDigitPair(high / 100u, fraction);
    WriteDigitPair(high % 100u, fraction + 2);
    WriteDigitPair(low / 1000u, fraction + 4);
    WriteDigitPair(low / 10u % 100u, fraction + 6);
    fraction[8] = static_cast<char>('0' + low % 10u);
    CopyShort(out_target + 20, fraction, static_cast<std::size_t>(in_digits));
    out_target[20 + in_digits] = 0;
    return 20 + in_digits;
}

TDWDate TodayLocalDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    TDWDate date;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024.
    date.Year = static_cast<std::int16_t>(local.tm_year + 1900);
    date.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
    date.Day = static_cast<std::uint16_t>(local.tm_mday);
    return date;
}

void ConvertDateTimeToText(const TDWDate* in_date, const TDWTime* in_time, std::int32_t in_precision,
    bool in_keepZeroFraction, std::int32_t in_capacity, EncodingType in_encoding, bool in_isWide,
    unsigned char* in_target, std::int32_t& io_targetLength, IConversionListener& in_listener)
{
    const std::int32_t precision = (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
    DateTimeText text;
    FormatDateTimeText(in_date, in_time, text);
    const bool showFraction = (nullptr != in_time) && (precision > 0) && ((0 != in_time->Fraction) || in_keepZeroFraction);
    const std::int32_t shown = showFraction ? precision : 0;
    const std::int32_t length = text.fixedLength + (showFraction ? (1 + precision) : 0);
    const std::int32_t unit = CodeUnitSize(in_encoding);
    // Set before the capacity checks, so a null target, a cut and a rejected target all report the
    // full length in bytes, without the terminator.
    io_targetLength = length * unit;
    if (nullptr == in_target)
    {
        return;
    }
    std::int32_t digits = shown;
    if (in_isWide)
    {
        // Wide text is not shortened: it fits whole with its terminator, or the target is zeroed
        // and out of range is posted.
        if (in_capacity < (length + 1) * unit)
        {
            if (in_capacity > 0)
            {
                std::memset(in_target, 0, static_cast<std::size_t>(in_capacity));
            }
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
        }
    }
    else
    {
        // The date and time fields (and the point when a fraction is shown) must fit with the NUL.
        const std::int32_t minimum = text.fixedLength + 1 + (showFraction ? 1 : 0);
        if (in_capacity < minimum)
        {
            PostOutOfRange(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return;
        }
        if (in_capacity < length + 1)
        {
            // Room is kept for the point and the NUL. With 19 fixed characters, precision 6 and a
            // capacity of 24, digits is 24 - 19 - 2 = 3. At 21 it is 0 and the point goes too.
            digits = in_capacity - text.fixedLength - 2;
            if (digits < 0)
            {
                digits = 0;
            }
        }
    }
    WriteDateTimeText(text, digits, in_target, in_encoding);
    // A non-zero fraction digit left out, by the column's precision or by the buffer.
    const std::uint32_t cut = static_cast<std::uint32_t>(DECIMAL_POWERS[9 - digits]);
    // Fraction 123456000 shown with three digits leaves 123456000 % 1000000 = 456000, so a
    // truncation is posted. With no digits shown, any non-zero fraction counts.
    if ((nullptr != in_time) && (0 != in_time->Fraction % 1000000000u % cut))
    {
        PostStringTruncation(in_listener);
    }
}

void FillSqlToCDateTimeCells(SqlToCConverterTable& io_table)
{
    FillSqlToCFamily<SqlToCFamily::DATETIME_TO_C>(io_table);
}

}}} // namespace Orvex::Support::Impl
