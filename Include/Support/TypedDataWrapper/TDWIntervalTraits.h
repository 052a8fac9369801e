// The field list of each interval class: its 32-bit fields from the leading one down (the
// fraction last), the separators before each later field in its text, its invalid-value error and
// the separator counts of its short text forms. The interval implementation and the text-to-interval
// readers are written over it.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWINTERVALTRAITS_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWINTERVALTRAITS_H

#include "Support/SupportErrorType.h"
#include "Support/TypedDataWrapper/TDWDayHourInterval.h"
#include "Support/TypedDataWrapper/TDWDayMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"
#include "Support/TypedDataWrapper/TDWMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"

#include <cstdint>

namespace Orvex { namespace Support {

// Ties each interval class to compile-time constants, so that one template body can serve classes
// whose fields differ in number and name. The primary template is only declared, which makes use
// with a class that has no specialization a compile error instead of a wrong default. One macro
// stamps out the specializations and is undefined after the last of them. Code written over the
// traits can step an index from 0 to FIELDS - 1 and reach the fields of an object through the
// member pointers in MEMBERS, leading field first.
template <class D>
struct TDWIntervalTraits;

// Whole counts the fields without the fraction, and FIELDS adds one when there is a fraction. The
// arguments of a row have to agree: FIELDS member pointers and FIELDS - 1 separator characters.
// The member list comes last because it varies in length and its commas are taken up by the
// variadic parameter. The sign flag can't be listed, since MEMBERS holds only pointers to 32-bit
// fields.
#define ORVEX_TDW_INTERVAL_TRAITS(Class, Whole, Fraction, Error, Separators, MinPrecision, MinShort, ...)   \
    template <>                                                                                   \
    struct TDWIntervalTraits<Class>                                                               \
    {                                                                                             \
        static constexpr int WHOLE = Whole;                                                       \
        static constexpr bool HAS_FRACTION = Fraction;                                            \
        static constexpr int FIELDS = Whole + (Fraction ? 1 : 0);                                 \
        static constexpr SupportErrorType ERROR = Error;                                          \
        static constexpr const char* SEPARATORS = Separators;                                     \
        static constexpr int MIN_SEPARATORS_PRECISION = MinPrecision;                             \
        static constexpr int MIN_SEPARATORS_SHORT = MinShort;                                     \
        static constexpr std::uint32_t Class::*MEMBERS[] = { __VA_ARGS__ };                       \
    };

// Separator i stands before member i + 1: in " ::." the blank precedes m_hour, the colons m_minute
// and m_second, and the point m_fraction. MinPrecision is Whole - 1 in each row, so it leaves out
// the point of a fraction. MinShort is the same number except for TDWDaySecondInterval, where 4
// against 3 counts the point too, so the two constants can't be merged.
ORVEX_TDW_INTERVAL_TRAITS(TDWDayHourInterval, 2, false, OV_ERR_INVALID_DAYHOUR_INTERVAL_VALUE, " ", 1, 1,
    &TDWDayHourInterval::m_day, &TDWDayHourInterval::m_hour)
ORVEX_TDW_INTERVAL_TRAITS(TDWDayMinuteInterval, 3, false, OV_ERR_INVALID_DAYMINUTE_INTERVAL_VALUE, " :", 2, 2,
    &TDWDayMinuteInterval::m_day, &TDWDayMinuteInterval::m_hour, &TDWDayMinuteInterval::m_minute)
ORVEX_TDW_INTERVAL_TRAITS(TDWHourMinuteInterval, 2, false, OV_ERR_INVALID_HOURMINUTE_INTERVAL_VALUE, ":", 1, 1,
    &TDWHourMinuteInterval::m_hour, &TDWHourMinuteInterval::m_minute)
ORVEX_TDW_INTERVAL_TRAITS(TDWYearMonthInterval, 2, false, OV_ERR_INVALID_YEARMONTH_INTERVAL_VALUE, "-", 1, 1,
    &TDWYearMonthInterval::m_year, &TDWYearMonthInterval::m_month)
ORVEX_TDW_INTERVAL_TRAITS(TDWSingleFieldInterval, 1, false, OV_ERR_INVALID_SINGLE_FIELD_INTERVAL_VALUE, "", 0, 0,
    &TDWSingleFieldInterval::m_value)
ORVEX_TDW_INTERVAL_TRAITS(TDWDaySecondInterval, 4, true, OV_ERR_INVALID_DAYSECOND_INTERVAL_VALUE, " ::.", 3, 4,
    &TDWDaySecondInterval::m_day, &TDWDaySecondInterval::m_hour, &TDWDaySecondInterval::m_minute,
    &TDWDaySecondInterval::m_second, &TDWDaySecondInterval::m_fraction)
ORVEX_TDW_INTERVAL_TRAITS(TDWHourSecondInterval, 3, true, OV_ERR_INVALID_HOURSECOND_INTERVAL_VALUE, "::.", 2, 2,
    &TDWHourSecondInterval::m_hour, &TDWHourSecondInterval::m_minute, &TDWHourSecondInterval::m_second,
    &TDWHourSecondInterval::m_fraction)
ORVEX_TDW_INTERVAL_TRAITS(TDWMinuteSecondInterval, 2, true, OV_ERR_INVALID_MINUTESECOND_INTERVAL_VALUE, ":.", 1, 1,
    &TDWMinuteSecondInterval::m_minute, &TDWMinuteSecondInterval::m_second, &TDWMinuteSecondInterval::m_fraction)
ORVEX_TDW_INTERVAL_TRAITS(TDWSecondInterval, 1, true, OV_ERR_INVALID_SECOND_INTERVAL_VALUE, ".", 0, 0,
    &TDWSecondInterval::m_second, &TDWSecondInterval::m_fraction)
#undef ORVEX_TDW_INTERVAL_TRAITS

}} // namespace Orvex::Support

#endif
