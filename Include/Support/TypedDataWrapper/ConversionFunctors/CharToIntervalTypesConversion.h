// Readers of interval text, an SQL interval literal or a bare value, into the SQL interval
// values. Every irregularity of a parameter is an error: 22018 for text that is no interval of the
// target's kind, 22015 for a leading field beyond its precision, a lost remainder or lost
// fraction digits.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CHARTOINTERVALTYPESCONVERSION_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONFUNCTORS_CHARTOINTERVALTYPESCONVERSION_H

#include <cstdint>

#include "Support/EncodingType.h"
#include "Support/IntervalParser/IntervalData.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

class IntervalParserFacade;

// The outcome of each parsing step.
enum ConversionStatus : std::int32_t
{
    CONV_STATUS_SUCCESS = 0,
    // Not a valid interval text.
    CONV_STATUS_INVALID = 1,
    // A field beyond its limits (more than nine fraction digits).
    CONV_STATUS_FIELD_LIMIT = 2,
    CONV_STATUS_NEGATIVE_LEADING_TOO_LARGE = 3,
    CONV_STATUS_POSITIVE_LEADING_TOO_LARGE = 4,
    CONV_STATUS_NEGATIVE_FRACTION_TRUNCATED = 5,
    CONV_STATUS_POSITIVE_FRACTION_TRUNCATED = 6
};

// Field masks.
const std::int32_t INTERVAL_FIELD_DAY = 1;
const std::int32_t INTERVAL_FIELD_HOUR = 2;
const std::int32_t INTERVAL_FIELD_MINUTE = 4;
const std::int32_t INTERVAL_FIELD_SECOND = 8;
const std::int32_t INTERVAL_FIELD_YEAR = 1;
const std::int32_t INTERVAL_FIELD_MONTH = 2;

// A day-time value as read; the callers zero it before parsing.
struct DaySecondValueStruct
{
    std::uint32_t day;
    std::uint32_t hour;
    std::uint32_t minute;
    std::uint32_t second;
    // Fewer digits than the precision are scaled up to it; more are kept as read.
    std::uint32_t fraction;
    std::uint8_t fieldCount;
    std::int32_t leadingPrecision;
    std::int16_t fractionalPrecision;
    bool isNegative;
    bool isLeadingPrecisionSet;
    bool isFractionalPrecisionSet;
    std::int32_t fieldMask;
    // The digits the fraction value stands for: the digits read, or the precision when fewer were
    // read (0 without a fraction).
    std::uint8_t fractionDigits;
};

struct YearMonthValueStruct
{
    std::uint32_t year = 0;
    std::uint32_t month = 0;
    std::int32_t leadingPrecision = 0;
    // True when only one number was given (it is held in year).
    bool isSingleField = true;
    bool isNegative = false;
    bool isLeadingPrecisionSet = false;
    std::int32_t fieldMask = 0;
};

class CharToIntervalTypesConversion
{
public:
    // Up to Digits digits into io_value; 1 when the cursor is at the end or not on a digit.
    template <typename T, int Digits>
    static ConversionStatus ConvertDigitStringToNum(const char*& io_cursor, const char* in_end, T& io_value);

    // A leading field (9 digits) or another field (2 digits); a further digit is status 3 or 4
    // for a leading field (by sign), 1 otherwise.
    static ConversionStatus ParseIntervalField(
        const char*& io_cursor,
        const char* in_end,
        bool in_isLeading,
        bool in_isNegative,
        std::uint32_t& out_value);

    static ConversionStatus CharToDaySecondInterval(
        const char* in_text,
        std::uint32_t in_length,
        DaySecondValueStruct& io_value,
        const IntervalType& in_kind,
        std::int16_t in_fractionalPrecision);

    static ConversionStatus CharIntervalLiteralToDaySecondInterval(
        const char* in_text,
        std::uint32_t in_length,
        DaySecondValueStruct& io_value,
        IntervalType in_kind,
        IntervalParserFacade& io_parser,
        std::int16_t in_fractionalPrecision);

    static ConversionStatus CharToYearMonthInterval(
        const char* in_text,
        std::uint32_t in_length,
        YearMonthValueStruct& io_value,
        const IntervalType& in_kind);

    static ConversionStatus CharIntervalLiteralToYearMonthInterval(
        const char* in_text,
        std::uint32_t in_length,
        YearMonthValueStruct& io_value,
        IntervalType in_kind,
        IntervalParserFacade& io_parser);

    static bool HasValuesForFields(const IntervalType& in_kind, std::int32_t in_mask);

    static void ConvertWarningToErrorPosting(ConversionStatus in_status, IConversionListener& in_listener);

    // DAY TO SECOND, HOUR TO SECOND, MINUTE TO SECOND and SECOND targets.
    template <TDWType SQL>
    static void ConvertToSqlIntervalSeconds(
        const char* in_text,
        std::int32_t in_length,
        void* out_target,
        std::int32_t& io_targetLength,
        std::int16_t in_fractionalPrecision,
        std::int32_t in_leadingPrecision,
        IConversionListener& in_listener,
        IntervalParserFacade& io_parser);

    // DAY, DAY TO HOUR, DAY TO MINUTE, HOUR, HOUR TO MINUTE and MINUTE targets.
    template <TDWType SQL>
    static void ConvertToSqlInterval(
        const char* in_text,
        std::int32_t in_length,
        void* out_target,
        std::int32_t& io_targetLength,
        std::int32_t in_leadingPrecision,
        IConversionListener& in_listener,
        IntervalParserFacade& io_parser);

    // Any of the thirteen SQL interval types; a null parser is replaced by a temporary one.
    template <TDWType SQL>
    static void ConvertCharToSqlInterval(
        const char* in_text,
        std::int32_t in_length,
        void* out_target,
        std::int32_t& io_targetLength,
        std::int16_t in_fractionalPrecision,
        std::int32_t in_leadingPrecision,
        IConversionListener& in_listener,
        IntervalParserFacade* io_parser);

    // Narrows the text first (22018 when a code unit is above 0xFF).
    template <TDWType SQL>
    static void ConvertWCharToSqlInterval(
        const void* in_text,
        std::int32_t in_byteLength,
        EncodingType in_encoding,
        void* out_target,
        std::int32_t& io_targetLength,
        std::int16_t in_fractionalPrecision,
        std::int32_t in_leadingPrecision,
        IConversionListener& in_listener,
        IntervalParserFacade* io_parser);

    // The interval kind of an SQL interval type (INTERVAL_TYPE_NONE for other types).
    static IntervalType KindOf(TDWType in_sqlType);

    // SQL data read into application buffers: 1 -> 22018; 2, 3, 4 -> 22015 INVALID, TOO_SMALL,
    // TOO_LARGE; 5, 6 -> 01S07 ROUNDED_UP, ROUNDED_DOWN.
    static void ConvertErrorPosting(ConversionStatus in_status, IConversionListener& in_listener);

    // Character SQL data into the ODBC interval structure of the C interval type in_c (28 bytes,
    // zeroed first; a null target is a scratch structure). Folded fields and dropped fraction
    // digits are 01S07; the application's leading precision exceeded is 22015. A null parser is
    // replaced by a temporary one.
    static void ConvertCharToCInterval(
        TDWType in_c,
        const char* in_text,
        std::int32_t in_length,
        void* out_target,
        std::int32_t& io_targetLength,
        std::int16_t in_secondsPrecision,
        std::int32_t in_leadingPrecision,
        IConversionListener& in_listener,
        IntervalParserFacade* io_parser);

    static void ConvertWCharToCInterval(
        TDWType in_c,
        const void* in_text,
        std::int32_t in_byteLength,
        EncodingType in_encoding,
        void* out_target,
        std::int32_t& io_targetLength,
        std::int16_t in_secondsPrecision,
        std::int32_t in_leadingPrecision,
        IConversionListener& in_listener,
        IntervalParserFacade* io_parser);
};

}} // namespace Orvex::Support

#endif
