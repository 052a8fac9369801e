/*
 * Converts between text and timestamps through ICU, with one pattern for both directions. Text is
 * parsed to an instant, which a cached GMT calendar then splits into fields. A timestamp takes the
 * reverse path: its fields are read as GMT, and the resulting instant is printed in the requested
 * zone. Formatters are created on demand and kept per zone, so the const conversion methods still
 * modify state held in Impl.
 */
#include "Support/TypedDataWrapper/TimestampTzConverter.h"

#include "Support/AutoValueMap.h"
#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace Orvex { namespace Support {

namespace {

// Indexed by the numeric value of Timezone, so the order must follow that enum; index 24, for
// example, gives GMT+5:45. A null slot is rejected by TzEnumToTimeZone just like an index out of
// range.
const char* const s_zones[40] = { "GMT-12:00", "GMT-11:00", "GMT-10:00", "GMT-9:30", "GMT-9:00", "GMT-8:00",
    "GMT-7:00", "GMT-6:00", "GMT-5:00", "GMT-4:30", nullptr, "GMT-3:30", "GMT-3:00", "GMT-2:00", "GMT-1:00", "GMT",
    "GMT+1:00", "GMT+2:00", "GMT+3:00", "GMT+3:30", "GMT+4:00", "GMT+4:30", "GMT+5:00", "GMT+5:30", "GMT+5:45",
    "GMT+6:00", "GMT+6:30", "GMT+7:00", "GMT+8:00", "GMT+8:30", "GMT+8:45", "GMT+9:00", "GMT+9:30", "GMT+10:00",
    "GMT+10:30", "GMT+11:00", "GMT+12:00", "GMT+12:45", "GMT+13:00", "GMT+14:00" };

icu::UnicodeString ToUnicode(const orvex_wstring& in_text)
{
    return icu::UnicodeString::fromUTF8(in_text.GetAsUTF8());
}

// ICU reports warnings as negative codes and errors as positive ones. A warning is at most logged
// and then reset, so the caller can pass the same status to its next ICU call; an error is logged
// if there is a logger and then thrown.
void CheckAndThrow(UErrorCode& io_status, ILogger* in_logger, const char* in_function, const std::string& in_call)
{
    if (U_ZERO_ERROR == io_status)
    {
        return;
    }
    if (!U_FAILURE(io_status))
    {
        if ((nullptr != in_logger) && (in_logger->GetLogLevel() >= LOG_WARNING))
        {
            in_logger->LogWarning("Orvex::Support", "TimestampTzConverter", in_function,
                "ICU Function %s returned an warning: %s", in_call.c_str(), u_errorName(io_status));
        }
        io_status = U_ZERO_ERROR;
        return;
    }
    if (nullptr != in_logger)
    {
        in_logger->LogError("Orvex::Support", "TimestampTzConverter", in_function,
            "ICU Function %s returned an error: %s", in_call.c_str(), u_errorName(io_status));
    }
    ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("DataConvAlgorithmError")));
}

std::unique_ptr<icu::GregorianCalendar> CreateEmptyCalendar(ILogger* in_logger)
{
    UErrorCode status = U_ZERO_ERROR;
    // The calendar clones the GMT zone it is given, so ICU's shared instance is not taken over.
    std::unique_ptr<icu::GregorianCalendar> calendar(
        new icu::GregorianCalendar(*icu::TimeZone::getGMT(), status));
    CheckAndThrow(status, in_logger, "CreateEmptyCalendar", "GregorianCalendar::GregorianCalendar");
    // Moving the Julian cutover to the earliest possible date applies Gregorian rules to all
    // dates. With ICU's default cutover in October 1582, older dates would follow the Julian
    // calendar.
    calendar->setGregorianChange(-DBL_MAX, status);
    CheckAndThrow(status, in_logger, "CreateEmptyCalendar", "GregorianCalendar::setGregorianChange");
    // A new calendar starts at the current time; clearing it keeps today's date and clock out of
    // fields that are not set later.
    calendar->clear();
    for (UCalendarDateFields field : { UCAL_YEAR, UCAL_MONTH, UCAL_DATE, UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND,
             UCAL_MILLISECOND })
    {
        calendar->set(field, 0);
    }
    return calendar;
}

icu::TimeZone* TzEnumToTimeZone(Timezone in_zone)
{
    const int index = static_cast<int>(in_zone);
    if ((index < 0) || (index >= 40) || (nullptr == s_zones[index]))
    {
        ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, orvex_wstring("InvalidTimezone")));
    }
    // ICU hands back a new object that the caller must delete or pass on.
    return icu::TimeZone::createTimeZone(icu::UnicodeString(s_zones[index]));
}

}

struct TimestampTzConverter::Impl
{
    // Keyed by zone alone, which is enough because the converter passes the same m_pattern on each
    // call.
    std::map<Timezone, std::unique_ptr<icu::SimpleDateFormat>> m_formatters;
    std::unique_ptr<icu::GregorianCalendar> m_calendar;

    icu::SimpleDateFormat& GetOrCreate(Timezone in_zone, const orvex_wstring& in_pattern, ILogger* in_logger)
    {
        auto found = m_formatters.find(in_zone);
        if (m_formatters.end() != found)
        {
            return *found->second;
        }
        // The zone is resolved before the map is touched, so an invalid one throws and leaves the
        // cache as it was.
        std::unique_ptr<icu::TimeZone> zone(TzEnumToTimeZone(in_zone));
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::SimpleDateFormat> format(new icu::SimpleDateFormat(ToUnicode(in_pattern), status));
        CheckAndThrow(status, in_logger, "GetOrCreate",
            "SimpleDateFormat::SimpleDateFormat(" + in_pattern.GetAsUTF8() + ")");
        // The formatter takes ownership of the zone, hence the release.
        format->adoptTimeZone(zone.release());
        // This reference survives the move below, since only the owning pointer changes hands and
        // the formatter stays where it is on the heap.
        icu::SimpleDateFormat& result = *format;
        m_formatters[in_zone] = std::move(format);
        return result;
    }
};

TimestampTzConverter::TimestampTzConverter(const orvex_wstring& in_pattern, ILogger* in_logger)
    : m_pattern(in_pattern), m_logger(in_logger), m_impl(new Impl())
{
    // Creating the GMT formatter now makes an ICU failure on the pattern surface at construction,
    // not at the first conversion.
    m_impl->GetOrCreate(TZ_GMT, m_pattern, m_logger);
    m_impl->m_calendar = CreateEmptyCalendar(m_logger);
}

TimestampTzConverter::~TimestampTzConverter() = default;

TDWTimestamp TimestampTzConverter::ConvertStringToUTCTimestamp(const orvex_wstring& in_text) const
{
    // A fresh calendar takes the parsed fields, so nothing from an earlier text can carry over.
    std::unique_ptr<icu::GregorianCalendar> parsed = CreateEmptyCalendar(m_logger);
    icu::SimpleDateFormat& format = m_impl->GetOrCreate(TZ_GMT, m_pattern, m_logger);
    icu::ParsePosition position(0);
    format.parse(ToUnicode(in_text), *parsed, position);
    const char* function = "ConvertStringToUTCTimestamp";
    UErrorCode status = U_ZERO_ERROR;
    const UDate instant = parsed->getTime(status);
    CheckAndThrow(status, m_logger, function, "Calendar::getTime");
    icu::GregorianCalendar& calendar = *m_impl->m_calendar;
    // Parsing can change the zone of the calendar it fills when the pattern reads one. This second
    // calendar stays in GMT, so 01:00 at offset +01:00 comes out as 00:00.
    calendar.setTime(instant, status);
    CheckAndThrow(status, m_logger, function, "Calendar::setTime");
    const auto get = [&](UCalendarDateFields in_field, const char* in_call) {
        const std::int32_t value = calendar.get(in_field, status);
        CheckAndThrow(status, m_logger, function, in_call);
        return value;
    };
    const std::int32_t millisecond = get(UCAL_MILLISECOND, "Calendar::get(UCAL_MILLISECOND)");
    const std::int32_t second = get(UCAL_SECOND, "Calendar::get(UCAL_SECOND)");
    const std::int32_t minute = get(UCAL_MINUTE, "Calendar::get(UCAL_MINUTE)");
    const std::int32_t hour = get(UCAL_HOUR_OF_DAY, "Calendar::get(UCAL_HOUR_OF_DAY)");
    const std::int32_t day = get(UCAL_DAY_OF_MONTH, "Calendar::get(UCAL_DAY_OF_MONTH)");
    // ICU counts months from 0, so January is read as 0 and stored as 1.
    const std::int32_t month = get(UCAL_MONTH, "Calendar::get(UCAL_MONTH)") + 1;
    std::int32_t year = get(UCAL_YEAR, "Calendar::get(UCAL_YEAR)");
    const std::int32_t era = get(UCAL_ERA, "Calendar::get(UCAL_ERA)");
    // Era 0 is BC, where ICU counts years upwards from 1, so 44 BC becomes -44.
    if (0 == era)
    {
        year = -year;
    }
    // Checked before the narrowing cast, which would turn year 40000 into -25536.
    ORVEX_ASSERT_THROW((year >= std::numeric_limits<std::int16_t>::min()) &&
        (year <= std::numeric_limits<std::int16_t>::max()));
    ORVEX_ASSERT_THROW(millisecond >= 0);
    // The fraction is in nanoseconds, so 250 milliseconds become 250000000.
    return TDWTimestamp(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
        static_cast<std::uint16_t>(day), static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(minute),
        static_cast<std::uint16_t>(second), static_cast<std::uint32_t>(millisecond) * 1000000u);
}

orvex_wstring TimestampTzConverter::ConvertTimestampToString(const TDWTimestamp& in_timestamp, Timezone in_zone) const
{
    ORVEX_ASSERT_THROW(in_timestamp.Fraction <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()));
    std::unique_ptr<icu::GregorianCalendar> calendar = CreateEmptyCalendar(m_logger);
    // Years before 1 count from the era before the common era.
    if (in_timestamp.Year < 0)
    {
        calendar->set(UCAL_ERA, 0);
        calendar->set(UCAL_YEAR, -in_timestamp.Year);
    }
    else
    {
        calendar->set(UCAL_YEAR, in_timestamp.Year);
    }
    calendar->set(UCAL_MONTH, in_timestamp.Month - 1);
    calendar->set(UCAL_DATE, in_timestamp.Day);
    calendar->set(UCAL_HOUR_OF_DAY, in_timestamp.Hour);
    calendar->set(UCAL_MINUTE, in_timestamp.Minute);
    calendar->set(UCAL_SECOND, in_timestamp.Second);
    // The division truncates: 1999999 nanoseconds give 1 millisecond, and anything finer does not
    // reach the text.
    calendar->set(UCAL_MILLISECOND, static_cast<std::int32_t>(in_timestamp.Fraction / 1000000u));
    icu::SimpleDateFormat& format = m_impl->GetOrCreate(in_zone, m_pattern, m_logger);
    UErrorCode status = U_ZERO_ERROR;
    const UDate instant = calendar->getTime(status);
    CheckAndThrow(status, m_logger, "ConvertTimestampToString", "Calendar::getTime");
    icu::UnicodeString text;
    // The instant is independent of any zone, and the formatter applies its own: 12:00 in the
    // timestamp prints as 17:45 for GMT+5:45.
    format.format(instant, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return orvex_wstring(utf8.data(), static_cast<int>(utf8.size()), ENC_UTF8);
}

}} // namespace Orvex::Support
