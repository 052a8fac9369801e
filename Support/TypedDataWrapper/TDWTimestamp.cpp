#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include "Support/IntegerSortKeyGetter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/StringHelpers.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTime.h"

#include "TDWErrors.h"
#include "Support/TypedDataWrapper/TDWHash.h"
#include "TDWValueErrors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace Orvex { namespace Support {

namespace {

const std::uint16_t MAX_FRACTION_DIGITS = 9;
// The text without fraction digits and its terminator: "-9999-12-31 23:59:61." and a zero byte
// fit with room to spare.
const std::uint16_t BASE_TEXT_LENGTH = 23;
const std::uint32_t s_fractionScale[10] = { 1000000000u, 100000000u, 10000000u, 1000000u, 100000u, 10000u, 1000u,
    100u, 10u, 1u };

bool IsDigit(char in_char)
{
    return ('0' <= in_char) && (in_char <= '9');
}

// The fields as they are, for messages about values that are not valid.
std::string FieldsText(const TDWTimestamp& in_value)
{
    return FormatString("%.4d-%.2u-%.2u %.2u:%.2u:%.2u.%.9u", static_cast<int>(in_value.Year),
        static_cast<unsigned>(in_value.Month), static_cast<unsigned>(in_value.Day),
        static_cast<unsigned>(in_value.Hour), static_cast<unsigned>(in_value.Minute),
        static_cast<unsigned>(in_value.Second), static_cast<unsigned>(in_value.Fraction));
}

[[noreturn]] void ThrowInvalidValue(const TDWTimestamp& in_value)
{
    TDWValueErrors::Throw(OV_ERR_INVALID_TIMESTAMP_VALUE, FieldsText(in_value));
}

std::int64_t Negated(std::int64_t in_count)
{
    return (INT64_MIN == in_count) ? INT64_MAX : -in_count;
}

TDWTimestamp Combine(const TDWDate& in_date, const TDWTimestamp& in_time)
{
    TDWTimestamp result(in_time);
    result.Year = in_date.Year;
    result.Month = in_date.Month;
    result.Day = in_date.Day;
    return result;
}

}

TDWTimestamp::TDWTimestamp(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::uint16_t in_hour,
    std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction)
    : Year(in_year), Month(in_month), Day(in_day), Hour(in_hour), Minute(in_minute), Second(in_second),
      Fraction(in_fraction)
{
    if (!IsValid())
    {
        TDWValueErrors::Throw(OV_ERR_INVALID_DATETIME_VALUE);
    }
}

TDWTimestamp::TDWTimestamp(const char* in_text, bool in_throwOnError)
    : TDWTimestamp(in_text, (nullptr == in_text) ? 0u : static_cast<std::uint32_t>(std::strlen(in_text)),
          in_throwOnError)
{
}

TDWTimestamp::TDWTimestamp(const char* in_text, std::uint32_t in_length, bool in_throwOnError) : TDWTimestamp()
{
    Set(in_text, in_length, in_throwOnError);
    if (in_throwOnError && !IsValid())
    {
        TDWValueErrors::Throw(OV_ERR_INVALID_TIMESTAMP_VALUE, std::string(in_text, in_length));
    }
}

TDWTimestamp::TDWTimestamp(const std::string& in_text, bool in_throwOnError)
    : TDWTimestamp(in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_throwOnError)
{
}

TDWTimestamp::TDWTimestamp(const orvex_wstring& in_text, bool in_throwOnError)
    : TDWTimestamp(in_text.GetAsUTF8(), in_throwOnError)
{
}

TDWTimestamp::TDWTimestamp(const unsigned char* in_sortKeyBuff, std::uint32_t in_length, bool in_throwOnInvalid)
    : TDWTimestamp()
{
    ORVEX_ASSERT_THROW(in_length == TDWTimestamp::SORTKEY_LENGTH);
    ORVEX_ASSERT_THROW(in_sortKeyBuff);
    short year = 0;
    IntegerSortKeyGetter::GetOrvexInt16FromSortKey(year, in_sortKeyBuff, 2);
    Year = year;
    std::uint16_t* fields[5] = { &Month, &Day, &Hour, &Minute, &Second };
    for (int i = 0; i < 5; ++i)
    {
        unsigned short field = 0;
        IntegerSortKeyGetter::GetOrvexUInt16FromSortKey(field, in_sortKeyBuff + 2 + 2 * i, 2);
        *fields[i] = field;
    }
    unsigned int fraction = 0;
    IntegerSortKeyGetter::GetOrvexUInt32FromSortKey(fraction, in_sortKeyBuff + 12, 4);
    Fraction = fraction;
    if (in_throwOnInvalid && !IsValid())
    {
        TDWValueErrors::Throw(
            OV_ERR_INVALID_TIME_VALUE, std::string(reinterpret_cast<const char*>(in_sortKeyBuff), in_length));
    }
}

void TDWTimestamp::Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError)
{
    // Returns after storing the marker (or raises) with the given parameter text.
    const auto fail = [&](SupportErrorType in_error, std::uint32_t in_from) {
        if (in_throwOnError)
        {
            TDWValueErrors::Throw(in_error,
                (nullptr == in_text) ? std::string() : std::string(in_text + in_from, in_length - in_from));
        }
        Year = 32767;
        Month = 65535;
        Day = 65535;
        Hour = 65535;
        Minute = 65535;
        Second = 65535;
        Fraction = 4294967295u;
    };
    if ((nullptr == in_text) || (in_length <= 6))
    {
        fail(OV_ERR_INVALID_TIMESTAMP_FORMAT, 0);
        return;
    }
    const std::uint32_t n = ('-' == in_text[0]) ? 1 : 0;
    std::uint32_t timeStart = 0;
    if ('-' != in_text[n + 4])
    {
        // A time alone: today's local date.
        const std::time_t now = std::time(nullptr);
        std::tm local = {};
        localtime_r(&now, &local);
        Year = static_cast<std::int16_t>(local.tm_year + 1900);
        Month = static_cast<std::uint16_t>(local.tm_mon + 1);
        Day = static_cast<std::uint16_t>(local.tm_mday);
        timeStart = 0;
    }
    else
    {
        if ((in_length < n + 10) || ('-' != in_text[n + 7]))
        {
            fail(OV_ERR_INVALID_TIMESTAMP_FORMAT, 0);
            return;
        }
        if (('+' == in_text[0]) || ('+' == in_text[n + 5]) || ('+' == in_text[n + 8]))
        {
            fail(OV_ERR_INVALID_TIMESTAMP_VALUE, 0);
            return;
        }
        for (std::uint32_t i : { 0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u })
        {
            if (!IsDigit(in_text[n + i]))
            {
                fail(OV_ERR_INVALID_TIMESTAMP_VALUE, 0);
                return;
            }
        }
        const auto number = [&](std::uint32_t in_start, std::uint32_t in_count) {
            int value = 0;
            for (std::uint32_t i = 0; i < in_count; ++i)
            {
                value = value * 10 + (in_text[n + in_start + i] - '0');
            }
            return value;
        };
        const int year = number(0, 4);
        Year = static_cast<std::int16_t>((1 == n) ? -year : year);
        Month = static_cast<std::uint16_t>(number(5, 2));
        Day = static_cast<std::uint16_t>(number(8, 2));
        if (in_length == n + 10)
        {
            return;
        }
        if (' ' != in_text[n + 10])
        {
            fail(OV_ERR_INVALID_TIMESTAMP_FORMAT, n + 10);
            return;
        }
        if (in_length == n + 11)
        {
            Hour = 0;
            Minute = 0;
            Second = 0;
            Fraction = 0;
            return;
        }
        timeStart = n + 11;
    }
    const char* time = in_text + timeStart;
    const std::uint32_t length = in_length - timeStart;
    if ((length < 8) || (length > 18) || (':' != time[2]) || (':' != time[5]))
    {
        fail(OV_ERR_INVALID_TIMESTAMP_FORMAT, timeStart);
        return;
    }
    for (std::uint32_t i : { 0u, 1u, 3u, 4u, 6u, 7u })
    {
        if (!IsDigit(time[i]))
        {
            fail(OV_ERR_INVALID_TIMESTAMP_VALUE, timeStart);
            return;
        }
    }
    Hour = static_cast<std::uint16_t>((time[0] - '0') * 10 + (time[1] - '0'));
    Minute = static_cast<std::uint16_t>((time[3] - '0') * 10 + (time[4] - '0'));
    Second = static_cast<std::uint16_t>((time[6] - '0') * 10 + (time[7] - '0'));
    if (8 == length)
    {
        Fraction = 0;
        return;
    }
    if (('.' != time[8]) || (9 == length))
    {
        fail(OV_ERR_INVALID_TIMESTAMP_VALUE, timeStart);
        return;
    }
    std::uint32_t fraction = 0;
    for (std::uint32_t i = 9; i < length; ++i)
    {
        if (!IsDigit(time[i]))
        {
            fail(OV_ERR_INVALID_TIMESTAMP_VALUE, timeStart);
            return;
        }
        fraction = fraction * 10 + static_cast<std::uint32_t>(time[i] - '0');
    }
    Fraction = fraction * s_fractionScale[length - 9];
}

void TDWTimestamp::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, (nullptr == in_text) ? 0u : static_cast<std::uint32_t>(std::strlen(in_text)), in_throwOnError);
}

void TDWTimestamp::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_throwOnError);
}

void TDWTimestamp::Set(const orvex_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsUTF8(), in_throwOnError);
}

void TDWTimestamp::UncheckedSet(const char* in_text, std::uint32_t in_length)
{
    const std::uint32_t n = ((in_length > 0) && ('-' == in_text[0])) ? 1 : 0;
    ORVEX_ASSERT_THROW(in_length >= n + 19);
    ORVEX_ASSERT_THROW('-' == in_text[4 + n]);
    const auto number = [&](std::uint32_t in_start, std::uint32_t in_count) {
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < in_count; ++i)
        {
            value = value * 10 + static_cast<std::uint32_t>(in_text[n + in_start + i] - '0');
        }
        return value;
    };
    const int year = static_cast<int>(number(0, 4));
    Year = static_cast<std::int16_t>((1 == n) ? -year : year);
    Month = static_cast<std::uint16_t>(number(5, 2));
    Day = static_cast<std::uint16_t>(number(8, 2));
    Hour = static_cast<std::uint16_t>(number(11, 2));
    Minute = static_cast<std::uint16_t>(number(14, 2));
    Second = static_cast<std::uint16_t>(number(17, 2));
    const std::uint32_t timeLength = in_length - (n + 11);
    if (8 == timeLength)
    {
        Fraction = 0;
    }
    else if ((timeLength > 9) && (timeLength <= 18) && ('.' == in_text[n + 19]))
    {
        Fraction = number(20, timeLength - 9) * s_fractionScale[timeLength - 9];
    }
}

bool TDWTimestamp::Validate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, std::uint16_t in_hour,
    std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction)
{
    return TDWDate::Validate(in_year, in_month, in_day) && TDWTime::Validate(in_hour, in_minute, in_second, in_fraction);
}

bool TDWTimestamp::Validate(const TDWTimestamp& in_value)
{
    return in_value.IsValid();
}

bool TDWTimestamp::IsValid() const
{
    return TDWDate::Validate(Year, Month, Day) && TDWTime::Validate(Hour, Minute, Second, Fraction);
}

void TDWTimestamp::ToCharArray(char* out_buffer, std::uint16_t in_precision, bool in_keepZeroFraction) const
{
    if (!IsValid())
    {
        ORVEX_TDW_THROW_INVALID_OPERATION("ToCharArray");
    }
    const std::uint16_t precision = std::min(in_precision, MAX_FRACTION_DIGITS);
    const int length = precision + BASE_TEXT_LENGTH;
    const int ret = std::snprintf(out_buffer, static_cast<std::size_t>(length), "%.4d-%.2u-%.2u %.2u:%.2u:%.2u",
        static_cast<int>(Year), static_cast<unsigned>(Month), static_cast<unsigned>(Day),
        static_cast<unsigned>(Hour), static_cast<unsigned>(Minute), static_cast<unsigned>(Second));
    if (ret < 0)
    {
        ORVEX_THROW(std::runtime_error("TDWTimestamp::ToCharArray: orvex_sprintf failed."));
    }
    ORVEX_ASSERT_THROW(ret < length);
    if ((0 == precision) || ((0 == Fraction) && !in_keepZeroFraction))
    {
        return;
    }
    char fraction[MAX_FRACTION_DIGITS + 1];
    std::snprintf(fraction, sizeof(fraction), "%.9u", static_cast<unsigned>(Fraction));
    char* out = out_buffer + ret;
    *out++ = '.';
    std::memcpy(out, fraction, precision);
    out[precision] = '\0';
}

char* TDWTimestamp::ToCharArray(std::uint16_t in_precision, bool in_keepZeroFraction) const
{
    const std::size_t size = std::min(in_precision, MAX_FRACTION_DIGITS) + BASE_TEXT_LENGTH;
    char* text = new char[size];
    try
    {
        ToCharArray(text, in_precision, in_keepZeroFraction);
    }
    catch (...)
    {
        delete[] text;
        throw;
    }
    return text;
}

std::string TDWTimestamp::ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const
{
    std::string text(std::min(in_precision, MAX_FRACTION_DIGITS) + BASE_TEXT_LENGTH, '\0');
    ToCharArray(&text[0], in_precision, in_keepZeroFraction);
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool TDWTimestamp::operator==(const TDWTimestamp& in_other) const
{
    return (Year == in_other.Year) && (Month == in_other.Month) && (Day == in_other.Day) && (Hour == in_other.Hour) &&
        (Minute == in_other.Minute) && (Second == in_other.Second) && (Fraction == in_other.Fraction);
}

bool TDWTimestamp::operator<(const TDWTimestamp& in_other) const
{
    if (Year != in_other.Year)
    {
        return Year < in_other.Year;
    }
    const std::uint32_t left[6] = { Month, Day, Hour, Minute, Second, Fraction };
    const std::uint32_t right[6] = { in_other.Month, in_other.Day, in_other.Hour, in_other.Minute, in_other.Second,
        in_other.Fraction };
    return std::lexicographical_compare(left, left + 6, right, right + 6);
}

TDWDate TDWTimestamp::GetDate() const
{
    TDWDate date;
    date.Year = Year;
    date.Month = Month;
    date.Day = Day;
    return date;
}

TDWTime TDWTimestamp::GetTime() const
{
    TDWTime time;
    time.Hour = Hour;
    time.Minute = Minute;
    time.Second = Second;
    time.Fraction = Fraction;
    return time;
}

double TDWTimestamp::operator-(const TDWTimestamp& in_other) const
{
    return GetDate() - in_other.GetDate();
}

TDWTimestamp TDWTimestamp::operator+(std::int64_t in_days) const
{
    return Combine(GetDate() + in_days, *this);
}

TDWTimestamp TDWTimestamp::operator-(std::int64_t in_days) const
{
    return Combine(GetDate() - in_days, *this);
}

TDWTimestamp& TDWTimestamp::operator-()
{
    Year = static_cast<std::int16_t>(-Year);
    if (!IsValid())
    {
        ThrowInvalidValue(*this);
    }
    return *this;
}

TDWTimestamp TDWTimestamp::AddMonths(std::int64_t in_months) const
{
    if (!IsValid())
    {
        ThrowInvalidValue(*this);
    }
    return Combine(GetDate().AddMonths(in_months), *this);
}

TDWTimestamp TDWTimestamp::SubtractMonths(std::int64_t in_months) const
{
    return AddMonths(Negated(in_months));
}

TDWTimestamp TDWTimestamp::AddDays(std::int64_t in_days) const
{
    if (!IsValid())
    {
        ThrowInvalidValue(*this);
    }
    const TDWTimestamp result = Combine(GetDate() + in_days, *this);
    if (!result.IsValid())
    {
        ThrowInvalidValue(result);
    }
    return result;
}

TDWTimestamp TDWTimestamp::SubtractDays(std::int64_t in_days) const
{
    return AddDays(Negated(in_days));
}

TDWTimestamp TDWTimestamp::AddSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds) const
{
    if (!IsValid())
    {
        ThrowInvalidValue(*this);
    }
    std::int64_t days = 0;
    const TDWTime time = GetTime().AddSeconds(in_seconds, in_nanoseconds, days);
    const TDWDate date = GetDate() + days;
    return TDWTimestamp(date.Year, date.Month, date.Day, time.Hour, time.Minute, time.Second, time.Fraction);
}

TDWTimestamp TDWTimestamp::SubtractSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds) const
{
    if (INT64_MIN == in_seconds)
    {
        return AddSeconds(INT64_MAX, in_nanoseconds).AddSeconds(1, 0);
    }
    return AddSeconds(-in_seconds, in_nanoseconds);
}

std::uint32_t TDWTimestamp::GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const
{
    ORVEX_ASSERT_THROW(in_length >= TDWTimestamp::SORTKEY_LENGTH);
    ORVEX_ASSERT_THROW(io_buffer);
    IntegerSortKeyGetter::GetSortKeyFromOrvexInt16(Year, io_buffer, 2);
    const std::uint16_t fields[5] = { Month, Day, Hour, Minute, Second };
    for (int i = 0; i < 5; ++i)
    {
        IntegerSortKeyGetter::GetSortKeyFromOrvexUInt16(fields[i], io_buffer + 2 + 2 * i, 2);
    }
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt32(Fraction, io_buffer + 12, 4);
    return SORTKEY_LENGTH;
}

std::uint64_t TDWTimestamp::Hash(const unsigned char* in_data, std::uint32_t in_seed) const
{
    if (nullptr == in_data)
    {
        return in_seed;
    }
    return TDWHash::Murmur3Low64(in_data, sizeof(TDWTimestamp), in_seed);
}

}} // namespace Orvex::Support
