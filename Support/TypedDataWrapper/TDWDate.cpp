#include "Support/TypedDataWrapper/TDWDate.h"

#include "Support/StringHelpers.h"

#include "TDWErrors.h"

namespace Orvex { namespace Support {

namespace {

const std::uint16_t s_monthDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

// Stored years below 1 stand for the astronomical year one above: there is no year 0.
bool IsLeapYear(std::int16_t in_year)
{
    const int year = (in_year < 0) ? (in_year + 1) : in_year;
    return (0 == year % 4) && ((0 != year % 100) || (0 == year % 400));
}

}

std::uint16_t TDWDate::GetNumberDays(std::int16_t in_year, std::uint16_t in_month)
{
    if ((2 == in_month) && IsLeapYear(in_year))
    {
        return 29;
    }
    return s_monthDays[in_month - 1];
}

bool TDWDate::Validate(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    return (in_year >= -9999) && (in_year <= 9999) && (0 != in_year) && (in_month >= 1) && (in_month <= 12) &&
        (in_day >= 1) && (in_day <= GetNumberDays(in_year, in_month));
}

std::string TDWDate::ToString() const
{
    if (!IsValid())
    {
        ORVEX_TDW_THROW_INVALID_OPERATION("ToString");
    }
    return FormatString("%.4d-%.2u-%.2u", static_cast<int>(Year), static_cast<unsigned>(Month),
        static_cast<unsigned>(Day));
}

}} // namespace Orvex::Support
