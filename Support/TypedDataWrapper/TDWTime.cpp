#include "Support/TypedDataWrapper/TDWTime.h"

#include "Support/IntegerSortKeyGetter.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"
#include "Support/StringHelpers.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"

#include "TDWErrors.h"
#include "Support/TypedDataWrapper/TDWHash.h"
#include "TDWValueErrors.h"

#include <cstring>

namespace Orvex { namespace Support {

namespace {

const std::uint16_t MAX_FRACTION_DIGITS = 9;
const std::uint32_t NANOS_PER_SECOND = 1000000000u;
const std::uint32_t s_fractionScale[10] = { 1000000000u, 100000000u, 10000000u, 1000000u, 100000u, 10000u, 1000u,
    100u, 10u, 1u };

bool IsDigit(char in_char)
{
    return ('0' <= in_char) && (in_char <= '9');
}

// The fields as they are, for messages about values that are not valid.
std::string FieldsText(const TDWTime& in_time)
{
    return FormatString("%.2u:%.2u:%.2u.%.9u", static_cast<unsigned>(in_time.Hour),
        static_cast<unsigned>(in_time.Minute), static_cast<unsigned>(in_time.Second),
        static_cast<unsigned>(in_time.Fraction));
}

}

TDWTime::TDWTime(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second, std::uint32_t in_fraction)
    : Hour(in_hour), Minute(in_minute), Second(in_second), Fraction(in_fraction)
{
    if (!IsValid())
    {
        TDWValueErrors::Throw(OV_ERR_INVALID_DATETIME_VALUE);
    }
}

TDWTime::TDWTime(const char* in_text, bool in_throwOnError)
    : TDWTime(in_text, (nullptr == in_text) ? 0u : static_cast<std::uint32_t>(std::strlen(in_text)), in_throwOnError)
{
}

TDWTime::TDWTime(const char* in_text, std::uint32_t in_length, bool in_throwOnError) : TDWTime()
{
    Set(in_text, in_length, in_throwOnError);
    if (in_throwOnError && !IsValid())
    {
        TDWValueErrors::Throw(OV_ERR_INVALID_TIME_VALUE, std::string(in_text, in_length));
    }
}

TDWTime::TDWTime(const std::string& in_text, bool in_throwOnError)
    : TDWTime(in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_throwOnError)
{
}

TDWTime::TDWTime(const orvex_wstring& in_text, bool in_throwOnError) : TDWTime(in_text.GetAsUTF8(), in_throwOnError) {}

TDWTime::TDWTime(const unsigned char* in_sortkeyBuffer, std::uint32_t in_length, bool in_throwOnInvalid) : TDWTime()
{
    ORVEX_ASSERT_THROW(in_sortkeyBuffer);
    ORVEX_ASSERT_THROW(in_length == TDWTime::SORTKEY_LENGTH);
    unsigned short field = 0;
    IntegerSortKeyGetter::GetOrvexUInt16FromSortKey(field, in_sortkeyBuffer, 2);
    Hour = field;
    IntegerSortKeyGetter::GetOrvexUInt16FromSortKey(field, in_sortkeyBuffer + 2, 2);
    Minute = field;
    IntegerSortKeyGetter::GetOrvexUInt16FromSortKey(field, in_sortkeyBuffer + 4, 2);
    Second = field;
    unsigned int fraction = 0;
    IntegerSortKeyGetter::GetOrvexUInt32FromSortKey(fraction, in_sortkeyBuffer + 6, 4);
    Fraction = fraction;
    if (in_throwOnInvalid && !IsValid())
    {
        TDWValueErrors::Throw(
            OV_ERR_INVALID_TIME_VALUE, std::string(reinterpret_cast<const char*>(in_sortkeyBuffer), in_length));
    }
}

void TDWTime::Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError)
{
    const auto fail = [&](SupportErrorType in_error) {
        if (in_throwOnError)
        {
            TDWValueErrors::Throw(in_error, (nullptr == in_text) ? std::string() : std::string(in_text, in_length));
        }
        Hour = 65535;
        Minute = 65535;
        Second = 65535;
        Fraction = 4294967295u;
    };
    if ((nullptr == in_text) || (in_length < 8) || (in_length > 18))
    {
        fail(OV_ERR_INVALID_TIME_FORMAT);
        return;
    }
    if ((':' != in_text[2]) || (':' != in_text[5]))
    {
        fail(OV_ERR_INVALID_TIME_FORMAT);
        return;
    }
    for (std::uint32_t i : { 0u, 1u, 3u, 4u, 6u, 7u })
    {
        if (!IsDigit(in_text[i]))
        {
            fail(OV_ERR_INVALID_TIME_VALUE);
            return;
        }
    }
    Hour = static_cast<std::uint16_t>((in_text[0] - '0') * 10 + (in_text[1] - '0'));
    Minute = static_cast<std::uint16_t>((in_text[3] - '0') * 10 + (in_text[4] - '0'));
    Second = static_cast<std::uint16_t>((in_text[6] - '0') * 10 + (in_text[7] - '0'));
    if (8 == in_length)
    {
        Fraction = 0;
        return;
    }
    if (('.' != in_text[8]) || (9 == in_length))
    {
        fail(OV_ERR_INVALID_TIME_VALUE);
        return;
    }
    std::uint32_t fraction = 0;
    for (std::uint32_t i = 9; i < in_length; ++i)
    {
        if (!IsDigit(in_text[i]))
        {
            fail(OV_ERR_INVALID_TIME_VALUE);
            return;
        }
        fraction = fraction * 10 + static_cast<std::uint32_t>(in_text[i] - '0');
    }
    Fraction = fraction * s_fractionScale[in_length - 9];
}

void TDWTime::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, (nullptr == in_text) ? 0u : static_cast<std::uint32_t>(std::strlen(in_text)), in_throwOnError);
}

void TDWTime::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_throwOnError);
}

void TDWTime::Set(const orvex_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsUTF8(), in_throwOnError);
}

std::string TDWTime::ToString(std::uint16_t in_precision, bool in_keepZeroFraction) const
{
    if (!IsValid())
    {
        ORVEX_TDW_THROW_INVALID_OPERATION("ToString");
    }
    if (in_precision > MAX_FRACTION_DIGITS)
    {
        TDWValueErrors::ThrowInvalidArgument(__FILE__, __LINE__);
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

bool TDWTime::operator==(const TDWTime& in_other) const
{
    return (Hour == in_other.Hour) && (Minute == in_other.Minute) && (Second == in_other.Second) &&
        (Fraction == in_other.Fraction);
}

bool TDWTime::operator<(const TDWTime& in_other) const
{
    if (Hour != in_other.Hour)
    {
        return Hour < in_other.Hour;
    }
    if (Minute != in_other.Minute)
    {
        return Minute < in_other.Minute;
    }
    if (Second != in_other.Second)
    {
        return Second < in_other.Second;
    }
    return Fraction < in_other.Fraction;
}

TDWHourSecondInterval TDWTime::operator-(const TDWTime& in_other) const
{
    const auto nanos = [](const TDWTime& in_time) {
        return (3600ll * in_time.Hour + 60ll * in_time.Minute + in_time.Second) * NANOS_PER_SECOND + in_time.Fraction;
    };
    std::int64_t difference = nanos(*this) - nanos(in_other);
    TDWHourSecondInterval result;
    if (difference < 0)
    {
        difference = -difference;
        result.m_isNegative = true;
    }
    const std::int64_t seconds = difference / NANOS_PER_SECOND;
    result.m_hour = static_cast<std::uint32_t>(seconds / 3600);
    result.m_minute = static_cast<std::uint32_t>((seconds % 3600) / 60);
    result.m_second = static_cast<std::uint32_t>(seconds % 60);
    result.m_fraction = static_cast<std::uint32_t>(difference % NANOS_PER_SECOND);
    return result;
}

TDWTime TDWTime::AddSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds, std::int64_t& out_dayOverflow) const
{
    if (!IsValid())
    {
        TDWValueErrors::Throw(OV_ERR_INVALID_TIMESTAMP_VALUE, FieldsText(*this));
    }
    if (in_nanoseconds >= NANOS_PER_SECOND)
    {
        TDWValueErrors::Throw(OV_ERR_FRACTIONAL_PRECISION_EXCEEDED, NumberConverter::ConvertUInt32ToString(in_nanoseconds));
    }
    std::int64_t fractionTotal = static_cast<std::int64_t>(Fraction) +
        ((in_seconds < 0) ? -static_cast<std::int64_t>(in_nanoseconds) : static_cast<std::int64_t>(in_nanoseconds)) +
        NANOS_PER_SECOND;
    const std::uint32_t fraction = static_cast<std::uint32_t>(fractionTotal % NANOS_PER_SECOND);
    const std::int64_t carry = fractionTotal / NANOS_PER_SECOND - 1;
    const std::int64_t resultSecond = 3600ll * Hour + 60ll * Minute + Second + carry + (in_seconds % SECONDS_PER_DAY);
    ORVEX_ASSERT_THROW(-SECONDS_PER_DAY <= resultSecond && SECONDS_PER_DAY + SECONDS_PER_DAY > resultSecond);
    const std::int64_t shifted = resultSecond + SECONDS_PER_DAY;
    out_dayOverflow = in_seconds / SECONDS_PER_DAY + shifted / SECONDS_PER_DAY - 1;
    const std::int64_t secondOfDay = shifted % SECONDS_PER_DAY;
    return TDWTime(static_cast<std::uint16_t>(secondOfDay / 3600), static_cast<std::uint16_t>((secondOfDay % 3600) / 60),
        static_cast<std::uint16_t>(secondOfDay % 60), fraction);
}

TDWTime TDWTime::AddSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds) const
{
    std::int64_t days = 0;
    return AddSeconds(in_seconds, in_nanoseconds, days);
}

TDWTime TDWTime::SubtractSeconds(std::int64_t in_seconds, std::uint32_t in_nanoseconds) const
{
    // The most negative count has no negation; it moves by one second less and one more below.
    if (INT64_MIN == in_seconds)
    {
        return AddSeconds(INT64_MAX, in_nanoseconds).AddSeconds(1, 0);
    }
    return AddSeconds(-in_seconds, in_nanoseconds);
}

std::uint32_t TDWTime::GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const
{
    ORVEX_ASSERT_THROW(in_length >= TDWTime::SORTKEY_LENGTH);
    ORVEX_ASSERT_THROW(io_buffer);
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt16(Hour, io_buffer, 2);
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt16(Minute, io_buffer + 2, 2);
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt16(Second, io_buffer + 4, 2);
    IntegerSortKeyGetter::GetSortKeyFromOrvexUInt32(Fraction, io_buffer + 6, 4);
    return SORTKEY_LENGTH;
}

std::uint64_t TDWTime::Hash(const unsigned char* in_data, std::uint32_t in_seed) const
{
    if (nullptr == in_data)
    {
        return in_seed;
    }
    return TDWHash::Murmur3Low64(in_data, 6, in_seed);
}

}} // namespace Orvex::Support
