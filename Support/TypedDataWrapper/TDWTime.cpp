#include "Support/TypedDataWrapper/TDWTime.h"

#include "Support/InvalidArgumentException.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/StringHelpers.h"
#include "Support/SupportError.h"

#include "TDWErrors.h"

#include <vector>

namespace Orvex { namespace Support {

namespace {

const std::uint16_t MAX_FRACTION_DIGITS = 9;

[[noreturn]] void ThrowInvalidArgument(const char* in_file, int in_line)
{
    std::vector<orvex_wstring> parameters;
    parameters.push_back(TDWErrors::SourceName(in_file));
    parameters.push_back(NumberConverter::ConvertInt32ToWString(in_line));
    ORVEX_THROW(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG), parameters));
}

}

bool TDWTime::Validate(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
    std::uint32_t in_fraction)
{
    return (in_hour < 24) && (in_minute < 60) && (in_second < 62) && (in_fraction < 1000000000u);
}

std::string TDWTime::ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const
{
    if (!IsValid())
    {
        ORVEX_TDW_THROW_INVALID_OPERATION("ToString");
    }
    if (in_precision > MAX_FRACTION_DIGITS)
    {
        ThrowInvalidArgument(__FILE__, __LINE__);
    }
    if ((0 == in_precision) || ((0 == Fraction) && !in_keepZeroFraction))
    {
        return FormatString("%.2u:%.2u:%.2u", static_cast<unsigned>(Hour), static_cast<unsigned>(Minute),
            static_cast<unsigned>(Second));
    }
    std::string text = FormatString("%.2u:%.2u:%.2u.%.*u", static_cast<unsigned>(Hour),
        static_cast<unsigned>(Minute), static_cast<unsigned>(Second), static_cast<int>(MAX_FRACTION_DIGITS),
        static_cast<unsigned>(Fraction));
    text.resize(text.size() - (MAX_FRACTION_DIGITS - in_precision));
    return text;
}

}} // namespace Orvex::Support
