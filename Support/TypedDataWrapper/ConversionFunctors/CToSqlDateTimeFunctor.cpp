/*
 * Converts the C date, time and timestamp structs into SQL datetime objects or into text. Both
 * public converters copy the source struct and validate its fields before touching the target; bad
 * fields end in a listener post with nothing written. Text is built in a local 32-char buffer,
 * then copied or widened into the target by WriteText. On the text path io_targetLength carries
 * the capacity in and the byte length out, so the helpers save it before overwriting it.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlDateTimeFunctor.h"

#include <cstring>
#include <ctime>

#include <sqltypes.h>

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

namespace Orvex { namespace Support { namespace Impl { namespace CToSqlDateTime {

namespace {

typedef TypeConversionOverflowSpecifier Overflow;

// Writes in_value right-aligned in in_width digits, zero-filled.
void WriteDigits(char* out_text, std::uint32_t in_value, std::int32_t in_width)
{
    // Works from the last digit backwards, so 7 in width 2 gives 07. Digits beyond the width are
    // dropped from the left (123 in width 2 gives 23), so callers must pass values that fit. No
    // terminator is added.
    for (std::int32_t i = in_width - 1; i >= 0; --i)
    {
        out_text[i] = static_cast<char>('0' + (in_value % 10));
        in_value /= 10;
    }
}

// YYYY-MM-DD, with a leading "-" for a negative year; returns the length.
std::int32_t FormatDate(char* out_text, std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    std::int32_t at = 0;
    // Widened first because -32768 has no positive counterpart in 16 bits, so the sign change
    // below needs the larger type.
    std::int32_t year = in_year;
    if (year < 0)
    {
        out_text[at++] = '-';
        year = -year;
    }
    WriteDigits(out_text + at, static_cast<std::uint32_t>(year), 4);
    out_text[at + 4] = '-';
    WriteDigits(out_text + at + 5, in_month, 2);
    out_text[at + 7] = '-';
    WriteDigits(out_text + at + 8, in_day, 2);
    // The offset is 0 or 1, so the length is 10, or 11 with a sign: year -44, March 15 gives
    // -0044-03-15.
    return at + 10;
}

// Fixed layout of 8 characters without a terminator; 9, 5 and 0 give 09:05:00.
std::int32_t FormatTime(char* out_text, std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second)
{
    WriteDigits(out_text, in_hour, 2);
    out_text[2] = ':';
    WriteDigits(out_text + 3, in_minute, 2);
    out_text[5] = ':';
    WriteDigits(out_text + 6, in_second, 2);
    return 8;
}

// The result fits 32 bits for exponents up to 9. At 10 it would wrap, since 10^10 exceeds
// 4294967295, so callers check the precision first.
std::uint32_t PowerOfTen(std::int32_t in_exponent)
{
    std::uint32_t value = 1;
    for (std::int32_t i = 0; i < in_exponent; ++i)
    {
        value *= 10;
    }
    return value;
}

void CheckPrecision(std::int16_t in_precision)
{
    // An out-of-range precision is treated as a caller error and thrown, not posted to the
    // listener as bad data would be.
    if ((in_precision < 0) || (in_precision > 9))
    {
        ORVEX_THROW_ASSERTION("Invalid precision %d, must be in [0, %d]", static_cast<int>(in_precision), 9);
    }
}

// Whether the fraction is a multiple of 10^(9 - p).
bool FitsPrecision(std::uint32_t in_fraction, std::int16_t in_precision)
{
    if ((in_precision < 0) || (in_precision > 9))
    {
        ORVEX_THROW_ASSERTION("%s", "0 <= in_exponent");
    }
    // With precision 3 the divisor is 10^6: a fraction of 123000000 leaves 0 and fits, while
    // 123400000 leaves 400000 and does not. Precision 9 divides by 1, so any fraction fits.
    return 0 == (in_fraction % PowerOfTen(9 - in_precision));
}

void PostTextTooLong(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::INVALID));
}

// Timestamp text with q fraction digits into out_text (at most 31 characters); out_isCut tells
// whether non-zero fraction digits were left out.
std::int32_t FormatTimestamp(
    char* out_text,
    const SQL_TIMESTAMP_STRUCT& in_value,
    std::int16_t in_precision,
    bool in_keepZeroFraction,
    bool& out_isCut)
{
    std::int32_t length = FormatDate(out_text, in_value.year, in_value.month, in_value.day);
    out_text[length++] = ' ';
    length += FormatTime(out_text + length, in_value.hour, in_value.minute, in_value.second);
    out_isCut = false;
    // A zero fraction is left off, point included, unless in_keepZeroFraction asks for it; the
    // text then ends at the seconds.
    if ((in_precision >= 1) && ((0 != in_value.fraction) || in_keepZeroFraction))
    {
        char digits[9];
        // All nine digits are written first because leading zeros carry meaning: a fraction of
        // 5000000 is 005000000, which at precision 3 gives .005 and not .500.
        WriteDigits(digits, in_value.fraction, 9);
        out_text[length++] = '.';
        std::memcpy(out_text + length, digits, static_cast<std::size_t>(in_precision));
        length += in_precision;
        // Looks at the digits that were not copied. At precision 6, 123456789 gives .123456 and
        // the remaining 789 sets the flag, while 123456000 loses just zeros and leaves it false.
        for (std::int32_t i = in_precision; i < 9; ++i)
        {
            out_isCut = out_isCut || ('0' != digits[i]);
        }
    }
    return length;
}

// Narrow or wide output of finished text; false when it does not fit in_capacity.
bool WriteText(const char* in_text, std::int32_t in_length, void* out_target, std::int32_t in_capacity,
    EncodingType in_encoding)
{
    // The narrow copy has no terminator, so a capacity equal to the text length is enough.
    if (ENC_INVALID == in_encoding)
    {
        if (in_capacity < in_length)
        {
            return false;
        }
        std::memcpy(out_target, in_text, static_cast<std::size_t>(in_length));
        return true;
    }
    return CToSqlWidenAscii(in_text, in_length, out_target, in_capacity, in_encoding);
}

void DateToText(const SQL_DATE_STRUCT& in_date, void* out_target, std::int32_t& io_targetLength,
    EncodingType in_encoding, IConversionListener& in_listener)
{
    // Saved now because io_targetLength is overwritten with the result length before the fit is
    // tested.
    const std::int32_t capacity = io_targetLength;
    // An invalid date returns with io_targetLength still holding the incoming capacity.
    if (!TDWDate::Validate(in_date.year, in_date.month, in_date.day))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return;
    }
    char text[32];
    const std::int32_t length = FormatDate(text, in_date.year, in_date.month, in_date.day);
    const std::int32_t width = (ENC_INVALID == in_encoding) ? 1 : CToSqlCodeUnitWidth(in_encoding);
    // The full length is reported even when the target is null or too small, so the caller can
    // learn the size it needs.
    io_targetLength = length * width;
    if (nullptr == out_target)
    {
        return;
    }
    if (!WriteText(text, length, out_target, capacity, in_encoding))
    {
        PostTextTooLong(in_listener);
    }
}

void TimeToText(const SQL_TIME_STRUCT& in_time, void* out_target, std::int32_t& io_targetLength,
    EncodingType in_encoding, IConversionListener& in_listener)
{
    const std::int32_t capacity = io_targetLength;
    // SQL_TIME_STRUCT has no fraction field, hence the constant 0.
    if (!TDWTime::Validate(in_time.hour, in_time.minute, in_time.second, 0))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return;
    }
    char text[32];
    const std::int32_t length = FormatTime(text, in_time.hour, in_time.minute, in_time.second);
    if (ENC_INVALID == in_encoding)
    {
        // Narrow output reports the needed length before testing the fit, so a text that is too
        // long still leaves 8 here.
        io_targetLength = length;
        if ((nullptr != out_target) && !WriteText(text, length, out_target, capacity, in_encoding))
        {
            PostTextTooLong(in_listener);
        }
        return;
    }
    const std::int32_t width = CToSqlCodeUnitWidth(in_encoding);
    // The wide path tests capacity first, even for a null target, and leaves io_targetLength alone
    // on failure. With two-byte units the time needs 16 bytes, so a capacity of 15 is posted as
    // too long and 15 stays in place.
    if (capacity < length * width)
    {
        PostTextTooLong(in_listener);
        return;
    }
    io_targetLength = length * width;
    if ((nullptr != out_target) && !WriteText(text, length, out_target, capacity, in_encoding))
    {
        PostTextTooLong(in_listener);
    }
}

void TimestampToText(const SQL_TIMESTAMP_STRUCT& in_value, void* out_target, std::int32_t& io_targetLength,
    EncodingType in_encoding, std::int16_t in_precision, bool in_keepZeroFraction, IConversionListener& in_listener)
{
    // Must come before formatting: the precision is used as the byte count when copying from a
    // nine-digit buffer, so a value above 9 would read past its end.
    CheckPrecision(in_precision);
    const std::int32_t capacity = io_targetLength;
    if (!TDWTimestamp::Validate(in_value.year, in_value.month, in_value.day, in_value.hour, in_value.minute,
            in_value.second, in_value.fraction))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return;
    }
    char text[32];
    bool isCut = false;
    const std::int32_t length = FormatTimestamp(text, in_value, in_precision, in_keepZeroFraction, isCut);
    if (ENC_INVALID == in_encoding)
    {
        // Text that does not fit is an error with nothing written and io_targetLength unchanged,
        // also for a null target. 2024-01-02 03:04:05.678 takes 23 characters, so a capacity of 20
        // fails here.
        if (capacity < length)
        {
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
            return;
        }
        io_targetLength = length;
        if (nullptr != out_target)
        {
            WriteText(text, length, out_target, capacity, in_encoding);
        }
        // Lost fraction digits are posted with a different result from the one above, and after
        // the shortened text and its length have been delivered.
        if (isCut)
        {
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        }
        return;
    }
    // Posted before the write on the wide path, so one call can post both this and the too-long
    // result below.
    if (isCut)
    {
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    }
    // Holds the needed byte count even if the write below fails, unlike the narrow path, which
    // leaves the length unchanged on that failure.
    io_targetLength = length * CToSqlCodeUnitWidth(in_encoding);
    if ((nullptr != out_target) && !WriteText(text, length, out_target, capacity, in_encoding))
    {
        PostTextTooLong(in_listener);
    }
}

} // namespace

// Gives an upper bound in characters, not bytes, so the width of a code unit still has to be
// applied for wide text.
std::int64_t LongestText(TDWType in_c, std::int16_t in_precision)
{
    switch (in_c)
    {
        // Ten characters for the date plus one for the sign of a negative year.
        case TDW_C_TYPE_DATE: return 11;
        case TDW_C_TYPE_TIME: return 8;
        // Sums 11 for a signed date, 1 for the space, 8 for the time and 1 for the point, then
        // adds the fraction digits: precision 3 gives 24.
        default: return static_cast<std::int64_t>(in_precision) + 21;
    }
}

void Today(std::int16_t& out_year, std::uint16_t& out_month, std::uint16_t& out_day)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // Fills the caller's own struct instead of the shared one used by localtime, so concurrent
    // calls do not overwrite each other. The date follows the local time zone.
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 stand for January 2024.
    out_year = static_cast<std::int16_t>(local.tm_year + 1900);
    out_month = static_cast<std::uint16_t>(local.tm_mon + 1);
    out_day = static_cast<std::uint16_t>(local.tm_mday);
}

void ConvertToValue(TDWType in_c, TDWType in_sql, const void* in_source, void* out_target,
    std::int32_t& io_targetLength, std::int16_t in_precision, IConversionListener& in_listener)
{
    // Fields that fail validation are posted as a bad format here, while the text helpers post the
    // same condition as a field overflow. In this function the overflow result is kept for valid
    // values that lose data in the target type.
    const auto invalid = [&]() { in_listener.Post(ConversionResult::MAKE_INVALID_DATETIME_FORMAT()); };
    const auto overflow = [&]() { in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW()); };
    if (TDW_C_TYPE_DATE == in_c)
    {
        SQL_DATE_STRUCT date;
        // Copied because the source buffer may not be aligned for the struct.
        std::memcpy(&date, in_source, sizeof(date));
        // Set before validation, so the size is reported for invalid dates and null targets too.
        io_targetLength = CToSqlFixedTargetSize(in_sql);
        if (!TDWDate::Validate(date.year, date.month, date.day))
        {
            invalid();
            return;
        }
        if (nullptr == out_target)
        {
            return;
        }
        // Targets other than DATE are written as a timestamp at midnight, so a date source must
        // not be sent here with a TIME target.
        if (TDW_SQL_TYPE_DATE == in_sql)
        {
            *static_cast<TDWDate*>(out_target) = TDWDate(date.year, date.month, date.day);
        }
        else
        {
            *static_cast<TDWTimestamp*>(out_target) = TDWTimestamp(date.year, date.month, date.day, 0, 0, 0, 0);
        }
        return;
    }
    if (TDW_C_TYPE_TIME == in_c)
    {
        SQL_TIME_STRUCT time;
        std::memcpy(&time, in_source, sizeof(time));
        io_targetLength = CToSqlFixedTargetSize(in_sql);
        if (!TDWTime::Validate(time.hour, time.minute, time.second, 0))
        {
            invalid();
            return;
        }
        if (nullptr == out_target)
        {
            return;
        }
        if (TDW_SQL_TYPE_TIME == in_sql)
        {
            *static_cast<TDWTime*>(out_target) = TDWTime(time.hour, time.minute, time.second, 0);
        }
        else
        {
            std::int16_t year = 0;
            std::uint16_t month = 0;
            std::uint16_t day = 0;
            // A time has no date of its own, so the timestamp takes the current local day; the
            // same input gives different results on different days.
            Today(year, month, day);
            *static_cast<TDWTimestamp*>(out_target) =
                TDWTimestamp(year, month, day, time.hour, time.minute, time.second, 0);
        }
        return;
    }
    SQL_TIMESTAMP_STRUCT value;
    std::memcpy(&value, in_source, sizeof(value));
    // With a TIME target io_targetLength keeps the caller's value.
    if (TDW_SQL_TYPE_TIME != in_sql)
    {
        io_targetLength = CToSqlFixedTargetSize(in_sql);
    }
    if (!TDWTimestamp::Validate(value.year, value.month, value.day, value.hour, value.minute, value.second,
            value.fraction))
    {
        invalid();
        return;
    }
    switch (in_sql)
    {
        case TDW_SQL_TYPE_DATE:
            // A date cannot hold a time of day, so a non-zero part is an overflow with nothing
            // written: 2024-01-02 00:00:00 converts, 00:00:01 on that day does not. The test also
            // runs for a null target.
            if ((0 != value.hour) || (0 != value.minute) || (0 != value.second) || (0 != value.fraction))
            {
                overflow();
                return;
            }
            if (nullptr != out_target)
            {
                *static_cast<TDWDate*>(out_target) = TDWDate(value.year, value.month, value.day);
            }
            return;
        case TDW_SQL_TYPE_TIME:
            // The fraction is tested before the write, so a time with too many fraction digits
            // leaves the target untouched.
            if (!FitsPrecision(value.fraction, in_precision))
            {
                overflow();
                return;
            }
            if (nullptr != out_target)
            {
                *static_cast<TDWTime*>(out_target) = TDWTime(value.hour, value.minute, value.second, value.fraction);
            }
            return;
        default:
            if (nullptr != out_target)
            {
                *static_cast<TDWTimestamp*>(out_target) = TDWTimestamp(value.year, value.month, value.day, value.hour,
                    value.minute, value.second, value.fraction);
            }
            // Unlike the TIME case, the timestamp is already stored with its full fraction when
            // this overflow is posted, so a post here does not mean the target is unchanged.
            if (!FitsPrecision(value.fraction, in_precision))
            {
                overflow();
            }
            return;
    }
}

void ConvertToText(TDWType in_c, const void* in_source, void* out_target, std::int32_t& io_targetLength,
    EncodingType in_encoding, std::int16_t in_precision, bool in_keepZeroFraction, IConversionListener& in_listener)
{
    // Each branch copies the struct that matches in_c, so in_source must hold that very type.
    // in_precision and in_keepZeroFraction affect timestamps alone.
    switch (in_c)
    {
        case TDW_C_TYPE_DATE:
        {
            SQL_DATE_STRUCT date;
            std::memcpy(&date, in_source, sizeof(date));
            DateToText(date, out_target, io_targetLength, in_encoding, in_listener);
            return;
        }
        case TDW_C_TYPE_TIME:
        {
            SQL_TIME_STRUCT time;
            std::memcpy(&time, in_source, sizeof(time));
            TimeToText(time, out_target, io_targetLength, in_encoding, in_listener);
            return;
        }
        // Any other in_c is read as a timestamp struct, so the source must be at least that large.
        default:
        {
            SQL_TIMESTAMP_STRUCT value;
            std::memcpy(&value, in_source, sizeof(value));
            TimestampToText(value, out_target, io_targetLength, in_encoding, in_precision, in_keepZeroFraction,
                in_listener);
            return;
        }
    }
}

}}}} // namespace Orvex::Support::Impl::CToSqlDateTime
