// Interval literals, then the value text read by the class the literal names.
#include "Support/ErrorException.h"
#include "Support/IntervalParser/IntervalParserFacade.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"

#include <cstdint>
#include <string>

using namespace Orvex::Support;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size > 4096)
    {
        return 0;
    }
    // Kept between inputs, so one parser reads literal after literal.
    static IntervalParserFacade facade;
    // The input has no terminating 0 byte; the span passed to Parse carries its length.
    const char* text = reinterpret_cast<const char*>(in_data);
    IntervalData data;
    try
    {
        // A literal may be refused in two ways, by returning false or by an ErrorException, and
        // either ends the input without a failure.
        if (!facade.Parse(orvex_thirdparty_tcb::span<const char>(text, in_size), data))
        {
            return 0;
        }
    }
    catch (const ErrorException&)
    {
        return 0;
    }
    const std::string value(data.m_valueString.data(), data.m_valueString.size());
    const std::uint32_t leading = static_cast<std::uint32_t>(data.m_leadingPrecision);
    const std::uint32_t fraction = static_cast<std::uint32_t>(data.m_fractionalPrecision);
    // Each of the five classes reads the value text, whichever kind the literal named, so most of
    // them can meet a text of another form. They are called with false, and a refusal shows only
    // in IsValid().
    TDWDaySecondInterval daySecond;
    daySecond.Set(value.data(), static_cast<std::uint32_t>(value.size()), leading, fraction, false);
    TDWSecondInterval second;
    second.Set(value.data(), static_cast<std::uint32_t>(value.size()), false);
    TDWHourMinuteInterval hourMinute;
    hourMinute.Set(value.data(), static_cast<std::uint32_t>(value.size()), leading, false);
    TDWYearMonthInterval yearMonth;
    yearMonth.Set(value.data(), static_cast<std::uint32_t>(value.size()), leading, false);
    TDWSingleFieldInterval single;
    single.Set(value.data(), static_cast<std::uint32_t>(value.size()), leading, false);
    // The fraction must be at most 9 before it is narrowed to 16 bits and used for printing. A
    // negative precision would have become a huge unsigned number in the cast above, so it is kept
    // out too.
    if (daySecond.IsValid() && (fraction <= 9))
    {
        (void)daySecond.ToString(static_cast<std::uint16_t>(fraction), true);
    }
    if (second.IsValid())
    {
        (void)second.ToString();
    }
    if (yearMonth.IsValid())
    {
        (void)yearMonth.ToString();
    }
    return 0;
}
