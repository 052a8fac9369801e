// SQL dates, times and timestamps to C text and the ODBC date, time and timestamp structures.
// Text shows the column's fraction digits; a non-zero fraction digit left out posts 01004, an
// invalid value 22008, a buffer below the text's fixed part 22003.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLDATETIMETOCFUNCTOR_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_SQLDATETIMETOCFUNCTOR_H

#include <sqltypes.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "orvextools/shortcopy.h"

namespace Orvex { namespace Support { namespace Impl {

// Ten to a power of 0 to 19; a negative power fails the assertion "0 <= in_exponent".
std::uint64_t orvex_pow10(std::int32_t in_exponent);

// A date-time value as text: the fixed part (date, time or both), then a point and all nine
// fraction digits.
struct DateTimeText
{
    char text[40];
    // Characters of the date and time fields, without a fraction.
    std::int32_t fixedLength;
};

void FormatDateTimeText(const TDWDate* in_date, const TDWTime* in_time, DateTimeText& out_text);

// Writes the text with in_digits fraction digits (none: no point) as code units of the encoding
// and a terminator; answers the characters written.
std::int32_t WriteDateTimeText(const DateTimeText& in_text, std::int32_t in_digits, unsigned char* out_target,
    EncodingType in_encoding);

// The ten characters "YYYY-MM-DD" of a valid date of a year from 1 to 9999 and a terminator
// at out_target, as FormatDateTimeText and WriteDateTimeText write them.
void WriteDateText(const TDWDate& in_date, unsigned char* out_target);

// "YYYY-MM-DD hh:mm:ss" of a valid timestamp of a year from 1 to 9999, then for in_digits of 1
// to 9 a point and the fraction's first digits, and a terminator at out_target, as
// FormatDateTimeText and WriteDateTimeText write them; answers the characters written.
std::int32_t WriteTimestampText(const TDWTimestamp& in_stamp, std::int32_t in_digits, unsigned char* out_target);

// Today's date in the process's local time zone.
TDWDate TodayLocalDate();

// The text conversion shared by the date, time and timestamp sources.
void ConvertDateTimeToText(const TDWDate* in_date, const TDWTime* in_time, std::int32_t in_precision,
    bool in_keepZeroFraction, std::int32_t in_capacity, EncodingType in_encoding, bool in_isWide,
    unsigned char* in_target, std::int32_t& io_targetLength, IConversionListener& in_listener);

static_assert((sizeof(TIMESTAMP_STRUCT) == sizeof(TDWTimestamp)) && (offsetof(TIMESTAMP_STRUCT, hour) == 6) &&
        (offsetof(TIMESTAMP_STRUCT, fraction) == offsetof(TDWTimestamp, Fraction)),
    "the timestamp and its structure are laid out alike");

template <TDWType SQL, TDWType C>
class SqlToCFamilyFunctor<SqlToCFamily::DATETIME_TO_C, SQL, C>
{
public:
    SqlToCFamilyFunctor(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata,
        IConversionFlagsSource* in_flagsSource)
        : m_targetLength(GetTargetCapacity(in_cMetadata)),
          m_targetEncoding((TDW_C_WCHAR == C) ? in_cMetadata.GetEncoding() : ENC_US_ASCII),
          m_sqlSecondsPrecision(in_sqlMetadata.GetPrecision()),
          m_cSecondsPrecision(in_cMetadata.GetPrecision()),
          m_keepZeroFraction(SqlToCTypes::IsCText(C) && (TDW_SQL_TYPE_DATE != SQL) &&
              ReadConversionFlag(in_sqlMetadata, in_flagsSource,
                  (TDW_SQL_TYPE_TIME == SQL) ? &IConversionFlagsSource::IsKeepTimeZeroFraction
                                             : &IConversionFlagsSource::IsKeepTimestampZeroFraction))
    {
        const std::int32_t precision = (TDW_SQL_TYPE_TIME == SQL) ? m_cSecondsPrecision : m_sqlSecondsPrecision;
        if ((0 <= precision) && (precision <= 9))
        {
            m_fractionStep = FractionStep();
            // 2^64 / step, rounded up (0 for a step of 1): a 32-bit x is a multiple of the step
            // exactly when x times this, modulo 2^64, is below this.
            m_fractionTest = ~std::uint64_t(0) / m_fractionStep + 1;
        }
    }

    // A date's character target takes a cell's text in place of its value where the text is the
    // value's "YYYY-MM-DD" form (a year from 1 to 9999, a date the calendar has): the bytes the
    // value would be written as. A timestamp's takes the decimal text of epoch seconds its value
    // was set out from: the value is then valid, of a year from 1 to 9999 and of whole
    // microseconds, and is written from its fields without their checks.
    static constexpr bool TAKES_CELL_TEXT =
        ((TDW_SQL_TYPE_DATE == SQL) || (TDW_SQL_TYPE_TIMESTAMP == SQL)) && (TDW_C_CHAR == C);

    void ConvertText(const char* in_text, std::int32_t, const void* in_value, void* in_target,
        std::int32_t& io_targetLength, IConversionListener& in_listener)
    {
        static_assert(TAKES_CELL_TEXT, "only a date's or a timestamp's text");
        unsigned char* const target = static_cast<unsigned char*>(in_target);
        if constexpr (TDW_SQL_TYPE_TIMESTAMP == SQL)
        {
            TDWTimestamp stamp;
            std::memcpy(&stamp, in_value, sizeof(stamp));
            const std::int32_t digits = ((0 != stamp.Fraction) || m_keepZeroFraction) ? m_sqlSecondsPrecision : 0;
            if (HasWholeSteps(stamp.Fraction) && (nullptr != target) && (m_targetLength > 20 + digits))
            {
                io_targetLength = WriteTimestampText(stamp, digits, target);
                return;
            }
            // A fraction cut, a buffer that cuts the text, or none: the value's road.
            (*this)(in_value, static_cast<std::int32_t>(sizeof(stamp)), in_target, io_targetLength, in_listener);
        }
        else
        {
            if ((nullptr != target) && (m_targetLength > 10))
            {
                CopyShort(target, in_text, 10);
                target[10] = 0;
                io_targetLength = 10;
                return;
            }
            // A buffer that cuts it, or none: the value's road.
            const auto digits = [in_text](int in_at, int in_count) {
                std::uint16_t value = 0;
                for (int i = 0; i < in_count; ++i)
                {
                    value = static_cast<std::uint16_t>(value * 10 + (in_text[in_at + i] - '0'));
                }
                return value;
            };
            TDWDate date;
            date.Year = static_cast<std::int16_t>(digits(0, 4));
            date.Month = digits(5, 2);
            date.Day = digits(8, 2);
            (*this)(&date, static_cast<std::int32_t>(sizeof(date)), in_target, io_targetLength, in_listener);
        }
    }

    void operator()(const void* in_source, std::int32_t, void* in_target, std::int32_t& io_targetLength,
        IConversionListener& in_listener)
    {
        unsigned char* target = static_cast<unsigned char*>(in_target);
        if constexpr ((TDW_SQL_TYPE_TIMESTAMP == SQL) && (TDW_C_TYPE_TIMESTAMP == C))
        {
            // The usual value (a year from 1 to 9999, a day every month has, a valid time, a
            // fraction of whole steps) is the structure as it lies: checked at once, copied whole.
            TDWTimestamp stamp;
            std::memcpy(&stamp, in_source, sizeof(stamp));
            if (IsUsualStamp(in_source, stamp) && (stamp.Fraction < 1000000000u) && HasWholeSteps(stamp.Fraction))
            {
                io_targetLength = sizeof(TIMESTAMP_STRUCT);
                if (nullptr != target)
                {
                    std::memcpy(target, &stamp, sizeof(stamp));
                }
                return;
            }
        }
        TDWDate date;
        TDWTime time;
        bool hasDate = false;
        bool hasTime = false;
        if constexpr (TDW_SQL_TYPE_DATE == SQL)
        {
            std::memcpy(&date, in_source, sizeof(date));
            hasDate = true;
        }
        else if constexpr (TDW_SQL_TYPE_TIME == SQL)
        {
            std::memcpy(&time, in_source, sizeof(time));
            hasTime = true;
        }
        else
        {
            TDWTimestamp stamp;
            std::memcpy(&stamp, in_source, sizeof(stamp));
            date.Year = stamp.Year;
            date.Month = stamp.Month;
            date.Day = stamp.Day;
            time.Hour = stamp.Hour;
            time.Minute = stamp.Minute;
            time.Second = stamp.Second;
            time.Fraction = stamp.Fraction;
            hasDate = true;
            hasTime = true;
        }
        if ((hasDate && !TDWDate::Validate(date.Year, date.Month, date.Day)) ||
            (hasTime && !TDWTime::Validate(time.Hour, time.Minute, time.Second,
                            (TDW_C_TYPE_TIME == C) ? 0 : time.Fraction)))
        {
            in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
            return;
        }
        if constexpr ((TDW_SQL_TYPE_DATE == SQL) && (TDW_C_CHAR == C))
        {
            // A date of a four-digit year in a buffer that holds it whole: nothing to cut or post.
            if ((date.Year > 0) && (date.Year <= 9999) && (nullptr != target) && (m_targetLength > 10))
            {
                WriteDateText(date, target);
                io_targetLength = 10;
                return;
            }
        }
        if constexpr ((TDW_SQL_TYPE_TIMESTAMP == SQL) && (TDW_C_CHAR == C))
        {
            // A fraction of whole steps of the column's precision (none cut), a four-digit year, in a
            // buffer that holds the text whole: nothing to post.
            const std::int32_t digits = ((0 != time.Fraction) || m_keepZeroFraction) ? m_sqlSecondsPrecision : 0;
            if (HasWholeSteps(time.Fraction) && (date.Year > 0) && (date.Year <= 9999) && (nullptr != target) &&
                (m_targetLength > 20 + digits))
            {
                TDWTimestamp stamp;
                std::memcpy(&stamp, in_source, sizeof(stamp));
                io_targetLength = WriteTimestampText(stamp, digits, target);
                return;
            }
        }
        if constexpr (SqlToCTypes::IsCText(C))
        {
            const std::int32_t precision = (TDW_SQL_TYPE_DATE == SQL) ? 0 : m_sqlSecondsPrecision;
            ConvertDateTimeToText(hasDate ? &date : nullptr, hasTime ? &time : nullptr, precision, m_keepZeroFraction,
                m_targetLength, m_targetEncoding, TDW_C_WCHAR == C, target, io_targetLength, in_listener);
        }
        else if constexpr (TDW_C_TYPE_DATE == C)
        {
            io_targetLength = sizeof(DATE_STRUCT);
            if ((0 != time.Hour) || (0 != time.Minute) || (0 != time.Second) || (0 != time.Fraction))
            {
                PostFractionalTruncation(in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
            }
            if (nullptr != target)
            {
                const DATE_STRUCT value = {date.Year, date.Month, date.Day};
                std::memcpy(target, &value, sizeof(value));
            }
        }
        else if constexpr (TDW_C_TYPE_TIME == C)
        {
            io_targetLength = sizeof(TIME_STRUCT);
            if (0 != time.Fraction)
            {
                PostFractionalTruncation(in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
            }
            if (nullptr != target)
            {
                const TIME_STRUCT value = {time.Hour, time.Minute, time.Second};
                std::memcpy(target, &value, sizeof(value));
            }
        }
        else
        {
            io_targetLength = sizeof(TIMESTAMP_STRUCT);
            if constexpr (TDW_SQL_TYPE_TIME == SQL)
            {
                date = TodayLocalDate();
            }
            std::uint32_t fraction = time.Fraction;
            // A fraction of whole steps passes the multiplication test and needs no division.
            if constexpr (TDW_SQL_TYPE_DATE != SQL)
            {
                if ((0 == m_fractionStep) ||
                    (static_cast<std::uint64_t>(fraction) * m_fractionTest > m_fractionTest - 1))
                {
                    const std::uint32_t step = (0 != m_fractionStep) ? m_fractionStep : FractionStep();
                    const std::uint32_t cut = fraction % step;
                    if (0 != cut)
                    {
                        fraction -= cut;
                        PostFractionalTruncation(
                            in_listener, TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN);
                    }
                }
            }
            if (nullptr != target)
            {
                TIMESTAMP_STRUCT value;
                if constexpr (TDW_SQL_TYPE_TIMESTAMP == SQL)
                {
                    // The value's fields as they lie, in the structure's order.
                    std::memcpy(&value, in_source, sizeof(value));
                }
                else
                {
                    value.year = date.Year;
                    value.month = date.Month;
                    value.day = date.Day;
                    value.hour = hasTime ? time.Hour : 0;
                    value.minute = hasTime ? time.Minute : 0;
                    value.second = hasTime ? time.Second : 0;
                }
                value.fraction = hasTime ? fraction : 0;
                std::memcpy(target, &value, sizeof(value));
            }
        }
    }

private:
    // Ten to the fraction digits the precision cuts; orvex_pow10 answers (or refuses) a precision
    // outside 0 to 9 at each conversion.
    std::uint32_t FractionStep() const
    {
        const std::int32_t precision = (TDW_SQL_TYPE_TIME == SQL) ? m_cSecondsPrecision : m_sqlSecondsPrecision;
        return static_cast<std::uint32_t>(orvex_pow10(9 - precision));
    }

    // Whether the timestamp's fields but its fraction are of the usual value: a year from 1 to
    // 9999, a month, a day every month has, a valid time. With SSE2 the six 16-bit fields are
    // checked at once: each less its lowest value, saturated down by its highest, is 0.
    static bool IsUsualStamp(const void* in_source, const TDWTimestamp& in_stamp)
    {
#if defined(__SSE2__)
        (void)in_stamp;
        const __m128i fields = _mm_loadu_si128(static_cast<const __m128i*>(in_source));
        const __m128i above = _mm_subs_epu16(_mm_sub_epi16(fields, _mm_setr_epi16(1, 1, 1, 0, 0, 0, 0, 0)),
            _mm_setr_epi16(9998, 11, 27, 23, 59, 61, 0, 0));
        return 0x0FFF == (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) & 0x0FFF);
#else
        (void)in_source;
        return (static_cast<std::uint16_t>(in_stamp.Year - 1) < 9999u) &&
            (static_cast<unsigned>(in_stamp.Month) - 1u < 12u) && (static_cast<unsigned>(in_stamp.Day) - 1u < 28u) &&
            (in_stamp.Hour < 24u) && (in_stamp.Minute < 60u) && (in_stamp.Second < 62u);
#endif
    }

    // Whether the fraction is of whole steps of a precision of 0 to 9: none of its digits cut.
    bool HasWholeSteps(std::uint32_t in_fraction) const
    {
        return (0 != m_fractionStep) && (static_cast<std::uint64_t>(in_fraction) * m_fractionTest <= m_fractionTest - 1);
    }

    std::int32_t m_targetLength;
    EncodingType m_targetEncoding;
    std::int16_t m_sqlSecondsPrecision;
    std::int16_t m_cSecondsPrecision;
    bool m_keepZeroFraction;
    // FractionStep for a precision of 0 to 9, else 0.
    std::uint32_t m_fractionStep = 0;
    // The multiplier of the test for whole steps.
    std::uint64_t m_fractionTest = 0;
};

}}} // namespace Orvex::Support::Impl

#endif
