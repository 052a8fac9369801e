// Narrow (char*) or wide (wchar_t*) text into one of the thirteen interval types T: the bare value
// of an interval literal ("-3 04:05:06.5", "5:30", "2-11"), read into the day, hour, minute,
// second and fraction slots or the year and month slots, folded into the target's fields, then
// held to the target's leading precision and, with seconds, its fraction precision.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOINTERVALCVT_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOINTERVALCVT_H

#include <cstdint>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlConverterSupport.h"

namespace Orvex { namespace Support {

namespace SqlToSqlImpl {

// What the day-time reader found: the slots, the fields read, the sign, the slot the text began
// in (0 day to 3 second), whether it was digits alone and how many fraction digits it had.
struct DaySecondValueStruct
{
    std::uint32_t day = 0;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    std::uint32_t fraction = 0;
    std::uint8_t fieldCount = 0;
    bool isNegative = false;
    std::uint8_t entry = 0;
    bool isDigitsOnly = false;
    std::uint8_t fractionDigits = 0;
};

struct YearMonthValueStruct
{
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    bool isSingleField = true;
    bool isNegative = false;
};

// The readers: null, or the error of the text. The fraction is scaled up to in_precision digits.
AutoPtr<ConversionResult> CharToDaySecondInterval(const char* in_text, std::uint32_t in_length,
    DaySecondValueStruct& out_value, std::int16_t in_precision);
AutoPtr<ConversionResult> CharToYearMonthInterval(const char* in_text, std::uint32_t in_length,
    YearMonthValueStruct& out_value);

} // namespace SqlToSqlImpl

template <typename Text, TDWType T>
class CharToIntervalCvt final : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& in_target) override;
};

}} // namespace Orvex::Support

#endif
