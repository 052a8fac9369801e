// Dates, times and timestamps from text, as text and into one another, and the cells of their
// converters.
#include "Support/TypedDataWrapper/Conversions/DateCvt.h"

#include <cstring>
#include <ctime>
#include <type_traits>

#include "Support/TypedDataWrapper/Conversions/SqlToSqlFamily.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"

namespace Orvex { namespace Support {

namespace {

const std::uint32_t TDW_TS_MAX_FRACTION = 999999999;
const std::int16_t TDW_TS_MAX_FRACTION_PRECISION = 9;

template <typename T>
constexpr bool IsTextKind()
{
    return std::is_same<T, char*>::value || std::is_same<T, wchar_t*>::value;
}

template <typename T>
void AssertTextSource(SqlData& in_source)
{
    if constexpr (std::is_same<T, char*>::value)
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsCharacterType());
    }
    else
    {
        ORVEX_ASSERT_THROW(in_source.GetMetadata()->IsWideCharacterType());
    }
}

AutoPtr<ConversionResult> FractionCut()
{
    return SqlToSqlImpl::Truncated(TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
}

// Cuts the fraction to in_precision digits (toward zero); 01S07 when a non-zero digit went.
AutoPtr<ConversionResult> AdjustPrecision(std::uint32_t& io_fraction, std::int16_t in_precision)
{
    ORVEX_ASSERT_THROW(io_fraction <= TDW_TS_MAX_FRACTION);
    const std::int32_t in_exponent = TDW_TS_MAX_FRACTION_PRECISION - in_precision;
    ORVEX_ASSERT_THROW(0 <= in_exponent);
    const std::uint32_t cut = io_fraction % static_cast<std::uint32_t>(Impl::orvex_pow10(in_exponent));
    if (0 == cut)
    {
        return AutoPtr<ConversionResult>();
    }
    io_fraction -= cut;
    return FractionCut();
}

bool HasFractionPart(std::int16_t in_precision, std::uint32_t in_fraction, bool in_keepZeroFraction)
{
    return (in_precision > 0) && ((0 != in_fraction) || in_keepZeroFraction);
}

std::uint32_t CharsNeededForDate(std::int16_t in_year)
{
    return (in_year < 0) ? 11 : 10;
}

std::uint32_t CharsNeededForTime(std::int16_t in_precision, std::uint32_t in_fraction, bool in_keepZeroFraction)
{
    return HasFractionPart(in_precision, in_fraction, in_keepZeroFraction) ? (in_precision + 9) : 8;
}

std::uint32_t CharsNeededForTimestamp(std::int16_t in_year, std::int16_t in_precision, std::uint32_t in_fraction,
    bool in_keepZeroFraction)
{
    return CharsNeededForDate(in_year) + 1 + CharsNeededForTime(in_precision, in_fraction, in_keepZeroFraction);
}

// in_value right-aligned in in_width digits, zeros in front.
char* PutDigits(char* out, std::uint32_t in_value, std::uint32_t in_width)
{
    for (std::uint32_t i = in_width; i-- > 0;)
    {
        out[i] = static_cast<char>('0' + in_value % 10);
        in_value /= 10;
    }
    return out + in_width;
}

char* ConvertToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day, char* out)
{
    if (in_year < 0)
    {
        *out++ = '-';
    }
    out = PutDigits(out, static_cast<std::uint32_t>((in_year < 0) ? -in_year : in_year), 4);
    *out++ = '-';
    out = PutDigits(out, in_month, 2);
    *out++ = '-';
    return PutDigits(out, in_day, 2);
}

// The time, and "." with the first in_precision of the nine fraction digits when a fraction part
// is written; the fraction is cut first.
AutoPtr<ConversionResult> ConvertToChar(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
    std::uint32_t in_fraction, std::int16_t in_precision, bool in_isKeepTimeZeroFraction, char*& io_out)
{
    ORVEX_ASSERT_THROW(in_precision <= TDW_TS_MAX_FRACTION_PRECISION);
    char* out = PutDigits(io_out, in_hour, 2);
    *out++ = ':';
    out = PutDigits(out, in_minute, 2);
    *out++ = ':';
    out = PutDigits(out, in_second, 2);
    AutoPtr<ConversionResult> result;
    if (HasFractionPart(in_precision, in_fraction, in_isKeepTimeZeroFraction))
    {
        result = AdjustPrecision(in_fraction, in_precision);
        char digits[9];
        PutDigits(digits, in_fraction, 9);
        *out++ = '.';
        std::memcpy(out, digits, static_cast<std::size_t>(in_precision));
        out += in_precision;
    }
    io_out = out;
    return result;
}

// Writes the text into the target; a target that cannot take it is 22003 INVALID.
template <typename T>
AutoPtr<ConversionResult> WriteDatetimeText(const char* in_text, std::uint32_t in_length, AutoPtr<ConversionResult> in_result,
    SqlData& io_target)
{
    if (!SqlToSqlImpl::WriteText<T>(in_text, in_length, io_target))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    return in_result;
}

// The target a date-time writer or cast takes: text (either kind for in_anyText) or a value type.
template <typename T>
void AssertTarget(SqlData& in_target, bool in_anyText)
{
    if constexpr (IsTextKind<T>())
    {
        if (in_anyText)
        {
            ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsAnyCharacterType());
        }
        else if (std::is_same<T, char*>::value)
        {
            ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsCharacterType());
        }
        else
        {
            ORVEX_ASSERT_THROW(in_target.GetMetadata()->IsWideCharacterType());
        }
    }
    else if constexpr (std::is_same<T, TDWDate>::value)
    {
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_DATE);
    }
    else if constexpr (std::is_same<T, TDWTime>::value)
    {
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIME);
    }
    else
    {
        ORVEX_ASSERT_THROW(in_target.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIMESTAMP);
    }
}

bool Escaped(const char* in_text, std::uint32_t in_length, const char* in_prefix, std::uint32_t in_minimumLength,
    const char*& out_inner, std::uint32_t& out_innerLength)
{
    const std::uint32_t prefixLength = static_cast<std::uint32_t>(std::strlen(in_prefix));
    if ((in_length <= in_minimumLength) || (0 != std::memcmp(in_text, in_prefix, prefixLength)) ||
        ('\'' != in_text[in_length - 2]) || ('}' != in_text[in_length - 1]))
    {
        return false;
    }
    out_inner = in_text + prefixLength;
    out_innerLength = in_length - prefixLength - 2;
    return true;
}

// The cut of a text fraction to the target's precision: digits after the last "." beyond it.
AutoPtr<ConversionResult> CutTextFraction(const char* in_text, std::uint32_t in_length, std::int16_t in_precision,
    std::uint32_t& io_fraction)
{
    std::uint32_t digits = 0;
    for (std::uint32_t i = in_length; i-- > 0;)
    {
        if ('.' == in_text[i])
        {
            digits = in_length - 1 - i;
            break;
        }
    }
    if (in_precision >= static_cast<std::int32_t>(digits))
    {
        return AutoPtr<ConversionResult>();
    }
    return AdjustPrecision(io_fraction, in_precision);
}

TDWDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    TDWDate date;
    date.Year = static_cast<std::int16_t>(local.tm_year + 1900);
    date.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
    date.Day = static_cast<std::uint16_t>(local.tm_mday);
    return date;
}

// The readers' first steps: the preconditions, the NULL step, the converted length, the target's
// value and the source's text. False when the conversion ends there: a NULL source, or wide text
// that does not narrow (out_result 22018).
template <typename T, typename Value>
bool StartReader(SqlData& in_source, SqlData& in_target, TDWType in_targetType, Value*& out_value,
    SqlToSqlImpl::SourceText& out_text, AutoPtr<ConversionResult>& out_result)
{
    AssertTextSource<T>(in_source);
    ORVEX_ASSERT_THROW(in_targetType == in_target.GetMetadata()->GetTDWType());
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return false;
    }
    in_target.SetConvertedLength(sizeof(Value));
    out_value = reinterpret_cast<Value*>(in_target.GetBuffer());
    ORVEX_ASSERT_THROW(out_value);
    if (!out_text.Read<T>(in_source))
    {
        out_result = ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        return false;
    }
    return true;
}

}

template <typename T>
AutoPtr<ConversionResult> CharToDateCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    TDWDate* date = nullptr;
    SqlToSqlImpl::SourceText source;
    AutoPtr<ConversionResult> result;
    if (!StartReader<T>(in_source, in_target, TDW_SQL_TYPE_DATE, date, source, result))
    {
        return result;
    }
    const char* text = source.text;
    std::uint32_t length = source.length;
    if (!SqlToSqlImpl::TrimBlanks(text, length))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    if ('{' == source.text[0])
    {
        if (!Escaped(text, length, "{d '", 15, text, length) && !Escaped(text, length, "{ts '", 25, text, length))
        {
            return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
        }
    }
    const TDWTimestamp value(text, length, false);
    // A time alone, which the reader completes with today's date, is no date.
    if (!value.IsValid() || ('-' != text[(value.Year < 0) ? 5 : 4]))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    date->Year = value.Year;
    date->Month = value.Month;
    date->Day = value.Day;
    if ((0 == value.Hour) && (0 == value.Minute) && (0 == value.Second) && (0 == value.Fraction))
    {
        return AutoPtr<ConversionResult>();
    }
    return FractionCut();
}

template <typename T>
AutoPtr<ConversionResult> CharToTimeCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    TDWTime* time = nullptr;
    SqlToSqlImpl::SourceText source;
    AutoPtr<ConversionResult> result;
    if (!StartReader<T>(in_source, in_target, TDW_SQL_TYPE_TIME, time, source, result))
    {
        return result;
    }
    const char* text = source.text;
    std::uint32_t length = source.length;
    if (!SqlToSqlImpl::TrimBlanks(text, length))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    if (('{' == text[0]) &&
        !Escaped(text, length, "{t '", 13, text, length) && !Escaped(text, length, "{ts '", 25, text, length))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    const TDWTimestamp value(text, length, false);
    if (!value.IsValid() || ((0 == value.Hour) && (0 == value.Minute) && (0 == value.Second) &&
                                (nullptr == std::memchr(text, ':', length))))
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    time->Hour = value.Hour;
    time->Minute = value.Minute;
    time->Second = value.Second;
    time->Fraction = value.Fraction;
    return CutTextFraction(text, length, in_target.GetMetadata()->GetPrecision(), time->Fraction);
}

template <typename T>
AutoPtr<ConversionResult> CharToTimestampCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    TDWTimestamp* timestamp = nullptr;
    SqlToSqlImpl::SourceText source;
    AutoPtr<ConversionResult> result;
    if (!StartReader<T>(in_source, in_target, TDW_SQL_TYPE_TIMESTAMP, timestamp, source, result))
    {
        return result;
    }
    const char* text = source.text;
    std::uint32_t length = source.length;
    if (!SqlToSqlImpl::TrimBlanks(text, length))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    if (('{' == source.text[0]) && (length > 25) && !Escaped(text, length, "{ts '", 25, text, length))
    {
        return SqlToSqlImpl::OutOfRange(TypeConversionOverflowSpecifier::INVALID);
    }
    *timestamp = TDWTimestamp(text, length, false);
    if (!timestamp->IsValid())
    {
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    if (0 == timestamp->Fraction)
    {
        return AutoPtr<ConversionResult>();
    }
    return CutTextFraction(text, length, in_target.GetMetadata()->GetPrecision(), timestamp->Fraction);
}

template <typename T>
AutoPtr<ConversionResult> DateCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_DATE);
    AssertTarget<T>(in_target, false);
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    const TDWDate* sourceDate = reinterpret_cast<const TDWDate*>(in_source.GetBuffer());
    ORVEX_ASSERT_THROW(sourceDate);
    if (!sourceDate->IsValid())
    {
        return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    }
    if constexpr (IsTextKind<T>())
    {
        char text[11];
        const char* end = ConvertToChar(sourceDate->Year, sourceDate->Month, sourceDate->Day, text);
        ORVEX_ASSERT_THROW(static_cast<std::uint32_t>(end - text) == CharsNeededForDate(sourceDate->Year));
        return WriteDatetimeText<T>(text, static_cast<std::uint32_t>(end - text), AutoPtr<ConversionResult>(), in_target);
    }
    else
    {
        in_target.SetConvertedLength(sizeof(TDWTimestamp));
        TDWTimestamp* targetTimestamp = reinterpret_cast<TDWTimestamp*>(in_target.GetBuffer());
        ORVEX_ASSERT_THROW(targetTimestamp);
        *targetTimestamp = TDWTimestamp();
        targetTimestamp->Year = sourceDate->Year;
        targetTimestamp->Month = sourceDate->Month;
        targetTimestamp->Day = sourceDate->Day;
        return AutoPtr<ConversionResult>();
    }
}

template <typename T>
AutoPtr<ConversionResult> TimeCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIME);
    AssertTarget<T>(in_target, false);
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    ORVEX_ASSERT_THROW(in_source.GetLength() == sizeof(TDWTime));
    const TDWTime* sourceTime = reinterpret_cast<const TDWTime*>(in_source.GetBuffer());
    ORVEX_ASSERT_THROW(sourceTime);
    if (!sourceTime->IsValid())
    {
        return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    }
    if constexpr (IsTextKind<T>())
    {
        const std::int16_t precision = in_source.GetMetadata()->GetPrecision();
        char text[18];
        char* end = text;
        AutoPtr<ConversionResult> result = ConvertToChar(sourceTime->Hour, sourceTime->Minute, sourceTime->Second,
            sourceTime->Fraction, precision, m_keepZeroFraction, end);
        ORVEX_ASSERT_THROW(static_cast<std::uint32_t>(end - text) ==
            CharsNeededForTime(precision, sourceTime->Fraction, m_keepZeroFraction));
        return WriteDatetimeText<T>(text, static_cast<std::uint32_t>(end - text), std::move(result), in_target);
    }
    else
    {
        const std::int16_t targetPrecision = in_target.GetMetadata()->GetPrecision();
        ORVEX_ASSERT_THROW(targetPrecision <= TDW_TS_MAX_FRACTION_PRECISION);
        std::uint32_t* fraction = nullptr;
        if constexpr (std::is_same<T, TDWTime>::value)
        {
            ORVEX_ASSERT_THROW(in_target.GetLength() == sizeof(TDWTime));
            in_target.SetConvertedLength(sizeof(TDWTime));
            TDWTime* targetTime = reinterpret_cast<TDWTime*>(in_target.GetBuffer());
            ORVEX_ASSERT_THROW(targetTime);
            *targetTime = *sourceTime;
            fraction = &targetTime->Fraction;
        }
        else
        {
            ORVEX_ASSERT_THROW(in_target.GetLength() == sizeof(TDWTimestamp));
            in_target.SetConvertedLength(sizeof(TDWTimestamp));
            TDWTimestamp* targetTimestamp = reinterpret_cast<TDWTimestamp*>(in_target.GetBuffer());
            ORVEX_ASSERT_THROW(targetTimestamp);
            const TDWDate today = Today();
            targetTimestamp->Year = today.Year;
            targetTimestamp->Month = today.Month;
            targetTimestamp->Day = today.Day;
            targetTimestamp->Hour = sourceTime->Hour;
            targetTimestamp->Minute = sourceTime->Minute;
            targetTimestamp->Second = sourceTime->Second;
            targetTimestamp->Fraction = sourceTime->Fraction;
            fraction = &targetTimestamp->Fraction;
        }
        return AdjustPrecision(*fraction, targetPrecision);
    }
}

template <typename T>
AutoPtr<ConversionResult> TimestampCvt<T>::Convert(SqlData& in_source, SqlData& in_target)
{
    ORVEX_ASSERT_THROW(in_source.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIMESTAMP);
    AssertTarget<T>(in_target, true);
    if (SqlToSqlImpl::IsNullSource(in_source, in_target))
    {
        return AutoPtr<ConversionResult>();
    }
    ORVEX_ASSERT_THROW(in_source.GetLength() == sizeof(TDWTimestamp));
    const TDWTimestamp* sourceTs = reinterpret_cast<const TDWTimestamp*>(in_source.GetBuffer());
    ORVEX_ASSERT_THROW(sourceTs);
    if (!sourceTs->IsValid())
    {
        return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    }
    if constexpr (IsTextKind<T>())
    {
        const std::int16_t precision = in_source.GetMetadata()->GetPrecision();
        char text[30];
        char* end = ConvertToChar(sourceTs->Year, sourceTs->Month, sourceTs->Day, text);
        *end++ = ' ';
        AutoPtr<ConversionResult> result = ConvertToChar(sourceTs->Hour, sourceTs->Minute, sourceTs->Second,
            sourceTs->Fraction, precision, m_keepZeroFraction, end);
        ORVEX_ASSERT_THROW(static_cast<std::uint32_t>(end - text) ==
            CharsNeededForTimestamp(sourceTs->Year, precision, sourceTs->Fraction, m_keepZeroFraction));
        return WriteDatetimeText<T>(text, static_cast<std::uint32_t>(end - text), std::move(result), in_target);
    }
    else if constexpr (std::is_same<T, TDWDate>::value)
    {
        ORVEX_ASSERT_THROW(in_target.GetLength() == sizeof(TDWDate));
        in_target.SetConvertedLength(sizeof(TDWDate));
        TDWDate* targetDate = reinterpret_cast<TDWDate*>(in_target.GetBuffer());
        ORVEX_ASSERT_THROW(targetDate);
        targetDate->Year = sourceTs->Year;
        targetDate->Month = sourceTs->Month;
        targetDate->Day = sourceTs->Day;
        const bool hasTime =
            (0 != sourceTs->Hour) || (0 != sourceTs->Minute) || (0 != sourceTs->Second) || (0 != sourceTs->Fraction);
        return hasTime ? FractionCut() : AutoPtr<ConversionResult>();
    }
    else
    {
        const std::int16_t targetPrecision = in_target.GetMetadata()->GetPrecision();
        ORVEX_ASSERT_THROW(targetPrecision <= TDW_TS_MAX_FRACTION_PRECISION);
        ORVEX_ASSERT_THROW(in_target.GetLength() == sizeof(T));
        in_target.SetConvertedLength(sizeof(T));
        T* targetTs = reinterpret_cast<T*>(in_target.GetBuffer());
        ORVEX_ASSERT_THROW(targetTs);
        if constexpr (std::is_same<T, TDWTime>::value)
        {
            targetTs->Hour = sourceTs->Hour;
            targetTs->Minute = sourceTs->Minute;
            targetTs->Second = sourceTs->Second;
            targetTs->Fraction = sourceTs->Fraction;
        }
        else
        {
            *targetTs = *sourceTs;
        }
        return AdjustPrecision(targetTs->Fraction, targetPrecision);
    }
}

template class CharToDateCvt<char*>;
template class CharToDateCvt<wchar_t*>;
template class CharToTimeCvt<char*>;
template class CharToTimeCvt<wchar_t*>;
template class CharToTimestampCvt<char*>;
template class CharToTimestampCvt<wchar_t*>;
template class DateCvt<char*>;
template class DateCvt<wchar_t*>;
template class DateCvt<TDWTimestamp>;
template class TimeCvt<char*>;
template class TimeCvt<wchar_t*>;
template class TimeCvt<TDWTime>;
template class TimeCvt<TDWTimestamp>;
template class TimestampCvt<char*>;
template class TimestampCvt<wchar_t*>;
template class TimestampCvt<TDWDate>;
template class TimestampCvt<TDWTime>;
template class TimestampCvt<TDWTimestamp>;

namespace {

template <TDWType S, TDWType T>
struct DatetimeCellBuilder
{
    static constexpr SqlToSqlBuilderFunc Choose()
    {
        using namespace SqlToSqlTypes;
        if constexpr (IsText(S))
        {
            typedef SqlReprOf<S> Text;
            if constexpr (TDW_SQL_TYPE_DATE == T) return &SqlToSqlBuilder<CharToDateCvt<Text>>;
            else if constexpr (TDW_SQL_TYPE_TIME == T) return &SqlToSqlBuilder<CharToTimeCvt<Text>>;
            else return &SqlToSqlBuilder<CharToTimestampCvt<Text>>;
        }
        else if constexpr (TDW_SQL_TYPE_DATE == S)
        {
            return &SqlToSqlBuilder<DateCvt<SqlReprOf<T>>>;
        }
        else if constexpr (TDW_SQL_TYPE_TIME == S)
        {
            return &SqlToSqlBuilder<TimeCvt<SqlReprOf<T>>>;
        }
        else
        {
            return &SqlToSqlBuilder<TimestampCvt<SqlReprOf<T>>>;
        }
    }

    static constexpr SqlToSqlBuilderFunc Builder = Choose();
};

}

namespace Impl {

void FillSqlToSqlDatetimeCells(SqlToSqlConverterTable& io_table)
{
    FillConverterTable<SqlToSqlFamilyCellSet<SqlToSqlFamily::DATETIME>, DatetimeCellBuilder>(io_table);
}

}

}} // namespace Orvex::Support
