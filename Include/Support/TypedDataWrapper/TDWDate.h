// Calendar date in the layout of the ODBC date structure.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDATE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWDATE_H

#include <cstdint>
#include <string>

namespace Orvex { namespace Support {

class TDWDate
{
public:
    // 1900-01-01.
    TDWDate() : Year(1900), Month(1), Day(1) {}

    // Year -9999 to 9999 but not 0, month 1 to 12, day 1 to the month's length. The calendar is
    // the proleptic Gregorian one without a year 0: years below 1 count as the astronomical
    // year one above (-1 is a leap year).
    static bool Validate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day);
    bool IsValid() const { return Validate(Year, Month, Day); }
    // The length of the month (1 to 12, not checked) in that year.
    static std::uint16_t GetNumberDays(std::int16_t in_year, std::uint16_t in_month);

    // "YYYY-MM-DD", the year with a "-" when negative ("-0044-03-15"). InvalidOperationException
    // for a date that is not valid.
    std::string ToString() const;

    std::int16_t Year;
    std::uint16_t Month;
    std::uint16_t Day;
};

static_assert(sizeof(TDWDate) == 6, "the ODBC date structure");

}} // namespace Orvex::Support

#endif
