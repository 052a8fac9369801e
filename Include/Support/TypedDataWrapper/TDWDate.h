// Calendar date in the layout of the ODBC date structure.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDATE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDATE_H

#include <cstdint>
#include <string>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class TDWDate
{
public:
    static const std::uint32_t SORTKEY_LENGTH = 6;

    // 1900-01-01.
    TDWDate() : Year(1900), Month(1), Day(1) {}
    // OV_ERR_INVALID_DATETIME_VALUE for an invalid date.
    TDWDate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day);
    // From a key of GetSortKey; with in_throwOnInvalid an invalid date raises
    // OV_ERR_INVALID_DATETIME_VALUE.
    TDWDate(const unsigned char* in_sortKeyBuff, std::uint32_t in_length, bool in_throwOnInvalid);
    // Text "[-]YYYY-MM-DD"; with the flag set, bad text or an impossible date raises, otherwise a
    // bad shape leaves the invalid-form marker (32767, 65535, 65535).
    TDWDate(const char* in_text, bool in_throwOnError);
    TDWDate(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    TDWDate(const std::string& in_text, bool in_throwOnError);
    TDWDate(const orvex_wstring& in_text, bool in_throwOnError);

    // Parses the shape and the digits only, not the calendar.
    void Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const orvex_wstring& in_text, bool in_throwOnError);

    // Year -9999 to 9999 but not 0, month 1 to 12, day 1 to the month's length. The calendar is
    // the proleptic Gregorian one without a year 0: years below 1 count as the astronomical
    // year one above (-1 is a leap year).
    static bool Validate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
    {
        // Every month has 28 days: only a later day asks for the month's length.
        return (in_year >= -9999) && (in_year <= 9999) && (0 != in_year) && (in_month >= 1) && (in_month <= 12) &&
            (in_day >= 1) && ((in_day <= 28) || (in_day <= GetNumberDays(in_year, in_month)));
    }
    bool IsValid() const { return Validate(Year, Month, Day); }
    // The length of the month (1 to 12, not checked) in that year.
    static std::uint16_t GetNumberDays(std::int16_t in_year, std::uint16_t in_month);

    // "YYYY-MM-DD", the year with a "-" when negative ("-0044-03-15"). InvalidOperationException
    // for a date that is not valid.
    std::string ToString() const;

    bool operator==(const TDWDate& in_other) const;
    bool operator!=(const TDWDate& in_other) const { return !(*this == in_other); }
    bool operator<(const TDWDate& in_other) const;
    bool operator<=(const TDWDate& in_other) const { return !(in_other < *this); }
    bool operator>(const TDWDate& in_other) const { return in_other < *this; }
    bool operator>=(const TDWDate& in_other) const { return !(*this < in_other); }

    // Days from in_other to this date.
    double operator-(const TDWDate& in_other) const;

    // Day arithmetic; the result of AddDays/SubtractDays is not range checked.
    TDWDate AddDays(std::int64_t in_days) const;
    TDWDate SubtractDays(std::int64_t in_days) const;
    // Day arithmetic whose result must be valid (OV_ERR_INVALID_DATE_VALUE).
    TDWDate operator+(std::int64_t in_days) const;
    TDWDate operator-(std::int64_t in_days) const;
    // Calendar arithmetic, the day clamped to the month's end; leaving the year range raises
    // OV_ERR_DATETIME_FIELD_OVERFLOW.
    TDWDate AddMonths(std::int64_t in_months) const;
    TDWDate SubtractMonths(std::int64_t in_months) const;
    TDWDate AddYears(std::int64_t in_years) const;
    TDWDate SubtractYears(std::int64_t in_years) const;
    void ClampToLastDayOfMonth();
    // Negates the year; an invalid result raises OV_ERR_INVALID_DATE_VALUE.
    TDWDate& operator-();

    // Days since 1899-12-30 (negative before).
    std::int64_t GetDaySerial() const;

    std::uint32_t GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const;
    // MurmurHash3 x64 128 (first half) of the six bytes at in_data; a null address gives the seed.
    std::uint64_t Hash(const unsigned char* in_data, std::uint32_t in_seed) const;

    std::int16_t Year;
    std::uint16_t Month;
    std::uint16_t Day;
};

static_assert(sizeof(TDWDate) == 6, "the ODBC date structure");

}} // namespace Orvex::Support

#endif
