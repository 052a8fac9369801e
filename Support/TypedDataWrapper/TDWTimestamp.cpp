#include "Support/TypedDataWrapper/TDWTimestamp.h"

#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTime.h"

#include "TDWErrors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace Orvex { namespace Support {

namespace {

const std::uint16_t MAX_FRACTION_DIGITS = 9;
// The text without fraction digits and its terminator: "-9999-12-31 23:59:61." and a zero byte
// fit with room to spare.
const std::uint16_t BASE_TEXT_LENGTH = 23;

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

std::string TDWTimestamp::ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const
{
    std::string text(std::min(in_precision, MAX_FRACTION_DIGITS) + BASE_TEXT_LENGTH, '\0');
    ToCharArray(&text[0], in_precision, in_keepZeroFraction);
    text.resize(std::strlen(text.c_str()));
    return text;
}

}} // namespace Orvex::Support
