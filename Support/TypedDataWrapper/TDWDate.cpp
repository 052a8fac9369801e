#include "Support/TypedDataWrapper/TDWDate.h"

#include "Support/IntegerSortKeyGetter.h"
#include "Support/OrvexAbort.h"
#include "Support/StringHelpers.h"

#include "TDWErrors.h"
#include "Support/TypedDataWrapper/TDWHash.h"
#include "TDWValueErrors.h"

#include <cstdint>
#include <cstring>

namespace Orvex { namespace Support {

namespace {

const std::uint16_t s_monthDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
const std::int16_t MARKER_YEAR = 32767;
const std::uint16_t MARKER_FIELD = 65535;

// Stored years below 1 stand for the astronomical year one above: there is no year 0.
std::int64_t Astronomical(std::int64_t in_year)
{
    return (in_year < 0) ? (in_year + 1) : in_year;
}

bool IsLeapYear(std::int16_t in_year)
{
    const std::int64_t year = Astronomical(in_year);
    return (0 == year % 4) && ((0 != year % 100) || (0 == year % 400));
}

// Days from 1970-01-01 of an astronomical proleptic Gregorian date (month 1 to 12).
std::int64_t DaysFromCivil(std::int64_t in_year, std::int64_t in_month, std::int64_t in_day)
{
    const std::int64_t y = in_year - ((in_month <= 2) ? 1 : 0);
    const std::int64_t era = ((y >= 0) ? y : (y - 399)) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (in_month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + in_day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t in_days, std::int64_t& out_year, std::int64_t& out_month, std::int64_t& out_day)
{
    const std::int64_t z = in_days + 719468;
    const std::int64_t era = ((z >= 0) ? z : (z - 146096)) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    out_day = doy - (153 * mp + 2) / 5 + 1;
    out_month = (mp < 10) ? (mp + 3) : (mp - 9);
    out_year = yoe + era * 400 + ((out_month <= 2) ? 1 : 0);
}

const std::int64_t SERIAL_BASE = DaysFromCivil(1899, 12, 30);

// The negated count; the most negative one, which has no negation, saturates.
std::int64_t Negated(std::int64_t in_count)
{
    return (INT64_MIN == in_count) ? INT64_MAX : -in_count;
}

// The fields in the layout of ToString, also when they do not form a valid date.
std::string FieldsText(const TDWDate& in_date)
{
    return FormatString("%.4d-%.2u-%.2u", static_cast<int>(in_date.Year), static_cast<unsigned>(in_date.Month),
        static_cast<unsigned>(in_date.Day));
}

[[noreturn]] void ThrowInvalidDate(const TDWDate& in_date)
{
    TDWValueErrors::Throw(OV_ERR_INVALID_DATE_VALUE, FieldsText(in_date));
}

bool IsDigit(char in_char)
{
    return ('0' <= in_char) && (in_char <= '9');
}

// The new stored year for year + n, skipping year 0; out of range raises the field overflow.
std::int16_t GetAddYearResult(std::int64_t in_year, std::int64_t in_count)
{
    if ((in_year < -9999) || (in_year > 9999))
    {
        TDWValueErrors::Throw(OV_ERR_DATETIME_FIELD_OVERFLOW);
    }
    if ((in_count > 100000) || (in_count < -100000))
    {
        TDWValueErrors::Throw(OV_ERR_DATETIME_FIELD_OVERFLOW);
    }
    std::int64_t result = in_year + in_count;
    if ((in_year < 0) && (result >= 0))
    {
        ++result;
    }
    else if ((in_year > 0) && (result <= 0))
    {
        --result;
    }
    if ((result < -9999) || (result > 9999))
    {
        TDWValueErrors::Throw(OV_ERR_DATETIME_FIELD_OVERFLOW);
    }
    return static_cast<std::int16_t>(result);
}

}

TDWDate::TDWDate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
    : Year(in_year), Month(in_month), Day(in_day)
{
    if (!IsValid())
    {
        TDWValueErrors::Throw(OV_ERR_INVALID_DATETIME_VALUE);
    }
}

TDWDate::TDWDate(const unsigned char* in_sortKeyBuff, std::uint32_t in_length, bool in_throwOnInvalid) : TDWDate()
{
    ORVEX_ASSERT_THROW(in_sortKeyBuff);
    ORVEX_ASSERT_THROW(in_length == TDWDate::SORTKEY_LENGTH);
    short year = 0;
    IntegerSortKeyGetter::GetOrvexInt16FromSortKey(year, in_sortKeyBuff, 2);
    unsigned short month = 0;
    unsigned short day = 0;
    IntegerSortKeyGetter::GetOrvexUInt16FromSortKey(month, in_sortKeyBuff + 2, 2);
    IntegerSortKeyGetter::GetOrvexUInt16FromSortKey(day, in_sortKeyBuff + 4, 2);
    Year = year;
    Month = month;
    Day = day;
    if (in_throwOnInvalid && !IsValid())
    {
        TDWValueErrors::Throw(OV_ERR_INVALID_DATETIME_VALUE);
    }
}

TDWDate::TDWDate(const char* in_text, bool in_throwOnError)
    : TDWDate(in_text, (nullptr == in_text) ? 0u : static_cast<std::uint32_t>(std::strlen(in_text)), in_throwOnError)
{
}

TDWDate::TDWDate(const char* in_text, std::uint32_t in_length, bool in_throwOnError) : TDWDate()
{
    Set(in_text, in_length, in_throwOnError);
    if (in_throwOnError && !IsValid())
    {
        TDWValueErrors::Throw(OV_ERR_INVALID_DATE_VALUE, std::string(in_text, in_length));
    }
}

TDWDate::TDWDate(const std::string& in_text, bool in_throwOnError)
    : TDWDate(in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_throwOnError)
{
}

TDWDate::TDWDate(const orvex_wstring& in_text, bool in_throwOnError) : TDWDate(in_text.GetAsUTF8(), in_throwOnError) {}

void TDWDate::Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError)
{
    const auto fail = [&](SupportErrorType in_error) {
        if (in_throwOnError)
        {
            if (nullptr == in_text)
            {
                TDWValueErrors::Throw(in_error, orvex_wstring());
            }
            TDWValueErrors::Throw(in_error, std::string(in_text, in_length));
        }
        Year = MARKER_YEAR;
        Month = MARKER_FIELD;
        Day = MARKER_FIELD;
    };
    if (nullptr == in_text)
    {
        fail(OV_ERR_INVALID_DATE_FORMAT);
        return;
    }
    const std::uint32_t n = ((in_length > 0) && ('-' == in_text[0])) ? 1 : 0;
    if ((in_length != 10 + n) || ('-' != in_text[n + 4]) || ('-' != in_text[n + 7]))
    {
        fail(OV_ERR_INVALID_DATE_FORMAT);
        return;
    }
    for (std::uint32_t i : { 0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u })
    {
        if (!IsDigit(in_text[n + i]))
        {
            fail(OV_ERR_INVALID_DATE_VALUE);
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
}

void TDWDate::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, (nullptr == in_text) ? 0u : static_cast<std::uint32_t>(std::strlen(in_text)), in_throwOnError);
}

void TDWDate::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_throwOnError);
}

void TDWDate::Set(const orvex_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsUTF8(), in_throwOnError);
}

std::uint16_t TDWDate::GetNumberDays(std::int16_t in_year, std::uint16_t in_month)
{
    if ((2 == in_month) && IsLeapYear(in_year))
    {
        return 29;
    }
    return s_monthDays[in_month - 1];
}

std::string TDWDate::ToString() const
{
    if (!IsValid())
    {
        ORVEX_TDW_THROW_INVALID_OPERATION("ToString");
    }
    return FieldsText(*this);
}

bool TDWDate::operator==(const TDWDate& in_other) const
{
    return (Year == in_other.Year) && (Month == in_other.Month) && (Day == in_other.Day);
}

bool TDWDate::operator<(const TDWDate& in_other) const
{
    if (Year != in_other.Year)
    {
        return Year < in_other.Year;
    }
    if (Month != in_other.Month)
    {
        return Month < in_other.Month;
    }
    return Day < in_other.Day;
}

std::int64_t TDWDate::GetDaySerial() const
{
    return DaysFromCivil(Astronomical(Year), Month, Day) - SERIAL_BASE;
}

double TDWDate::operator-(const TDWDate& in_other) const
{
    return static_cast<double>(GetDaySerial() - in_other.GetDaySerial());
}

TDWDate TDWDate::AddDays(std::int64_t in_days) const
{
    if (!IsValid())
    {
        ThrowInvalidDate(*this);
    }
    // Counts far beyond the calendar give the invalid-form marker.
    if ((in_days > 10000000) || (in_days < -10000000))
    {
        TDWDate marker;
        marker.Year = MARKER_YEAR;
        marker.Month = MARKER_FIELD;
        marker.Day = MARKER_FIELD;
        return marker;
    }
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;
    CivilFromDays(DaysFromCivil(Astronomical(Year), Month, Day) + in_days, year, month, day);
    TDWDate result;
    result.Year = static_cast<std::int16_t>((year <= 0) ? (year - 1) : year);
    result.Month = static_cast<std::uint16_t>(month);
    result.Day = static_cast<std::uint16_t>(day);
    return result;
}

TDWDate TDWDate::SubtractDays(std::int64_t in_days) const
{
    return AddDays(Negated(in_days));
}

TDWDate TDWDate::operator+(std::int64_t in_days) const
{
    if (!IsValid())
    {
        ThrowInvalidDate(*this);
    }
    const TDWDate result = AddDays(in_days);
    if (!result.IsValid())
    {
        ThrowInvalidDate(result);
    }
    return result;
}

TDWDate TDWDate::operator-(std::int64_t in_days) const
{
    return *this + Negated(in_days);
}

TDWDate TDWDate::AddYears(std::int64_t in_years) const
{
    if (!IsValid())
    {
        ThrowInvalidDate(*this);
    }
    TDWDate result(*this);
    result.Year = GetAddYearResult(Year, in_years);
    result.ClampToLastDayOfMonth();
    return result;
}

TDWDate TDWDate::SubtractYears(std::int64_t in_years) const
{
    return AddYears(Negated(in_years));
}

TDWDate TDWDate::AddMonths(std::int64_t in_months) const
{
    if (!IsValid())
    {
        ThrowInvalidDate(*this);
    }
    if ((in_months > 1200000) || (in_months < -1200000))
    {
        TDWValueErrors::Throw(OV_ERR_DATETIME_FIELD_OVERFLOW);
    }
    const std::int64_t total = static_cast<std::int64_t>(Month) + in_months;
    std::int64_t yearChange = 0;
    std::int64_t month = 0;
    if (total <= 0)
    {
        yearChange = total / 12 - 1;
        month = total % 12 + 12;
    }
    else if (total <= 12)
    {
        month = total;
    }
    else
    {
        yearChange = (total - 1) / 12;
        month = (total - 1) % 12 + 1;
    }
    TDWDate result(*this);
    result.Year = GetAddYearResult(Year, yearChange);
    result.Month = static_cast<std::uint16_t>(month);
    result.ClampToLastDayOfMonth();
    return result;
}

TDWDate TDWDate::SubtractMonths(std::int64_t in_months) const
{
    return AddMonths(Negated(in_months));
}

void TDWDate::ClampToLastDayOfMonth()
{
    ORVEX_ASSERT_THROW(1 <= Month && 12 >= Month);
    const std::uint16_t last = GetNumberDays(Year, Month);
    if (Day > last)
    {
        Day = last;
    }
    if (!IsValid())
    {
        ThrowInvalidDate(*this);
    }
}

TDWDate& TDWDate::operator-()
{
    Year = static_cast<std::int16_t>(-Year);
    if (!IsValid())
    {
        ThrowInvalidDate(*this);
    }
    return *this;
}

std::uint32_t TDWDate::GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const
{
    ORVEX_ASSERT_THROW(in_length >= TDWDate::SORTKEY_LENGTH);
    ORVEX_ASSERT_THROW(io_buffer);
    IntegerSortKeyGetter::GetSortKeyFromOrvexInt16(Year, io_buffer, 2);
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt16(Month, io_buffer + 2, 2);
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt16(Day, io_buffer + 4, 2);
    return SORTKEY_LENGTH;
}

std::uint64_t TDWDate::Hash(const unsigned char* in_data, std::uint32_t in_seed) const
{
    if (nullptr == in_data)
    {
        return in_seed;
    }
    return TDWHash::Murmur3Low64(in_data, sizeof(TDWDate), in_seed);
}

}} // namespace Orvex::Support
