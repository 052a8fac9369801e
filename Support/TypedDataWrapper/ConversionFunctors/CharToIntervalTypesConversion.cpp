/*
 * Reads text such as "3 04:05:06.7", or a quoted interval literal, into a SQL interval value or
 * the 28-byte ODBC interval structure. Wide text is narrowed first; the text is then parsed into a
 * plain value, whose fields are converted to those of the target kind, checked against precisions
 * and ranges, and stored. The INTERVAL_KINDS table, indexed by IntervalType, drives these steps
 * for both outputs. Parsing problems travel up as a ConversionStatus and are posted to the
 * listener near the entry points. Lost digits are an overflow error for SQL targets but a
 * truncation for C targets.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/CharToIntervalTypesConversion.h"

#include <cstring>

#include "Support/ErrorException.h"
#include "Support/IntervalParser/IntervalParserFacade.h"
#include "Support/TypedDataWrapper/ConversionFunctors/UnicodeStringTypesConversion.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/TDWIntervalTraits.h"
#include "orvextools/digits.h"

#include <utility>

namespace Orvex { namespace Support {

namespace {

typedef TypeConversionOverflowSpecifier Overflow;

// An exclusive limit: a leading field has at most nine digits, so 999999999 is the largest that
// passes. It is tested again after folding, which can push a nine-digit field past it.
const std::uint64_t LEADING_LIMIT = 1000000000u;

bool IsDigit(char in_c)
{
    return ('0' <= in_c) && (in_c <= '9');
}

// 10^0 to 10^9.
std::uint32_t PowerOfTen(std::int32_t in_exponent)
{
    // The index is not checked. Callers pass the difference of two digit counts that both lie
    // within 0 to 9.
    return static_cast<std::uint32_t>(DECIMAL_POWERS[in_exponent]);
}

// The sign is put into the status, so the code that posts it later needs nothing but the status.
ConversionStatus LeadingTooLarge(bool in_isNegative)
{
    return in_isNegative ? CONV_STATUS_NEGATIVE_LEADING_TOO_LARGE : CONV_STATUS_POSITIVE_LEADING_TOO_LARGE;
}

// Which diagnostic this becomes depends on the poster: ConvertWarningToErrorPosting makes it an
// interval field overflow, ConvertErrorPosting a fractional truncation.
ConversionStatus FractionTruncated(bool in_isNegative)
{
    return in_isNegative ? CONV_STATUS_NEGATIVE_FRACTION_TRUNCATED : CONV_STATUS_POSITIVE_FRACTION_TRUNCATED;
}

void PostBySign(bool in_isNegative, IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(
        in_isNegative ? Overflow::TOO_SMALL : Overflow::TOO_LARGE));
}

void PostInvalidChar(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
}

// 22015 by sign for a value that is valid but cannot be kept, 22018 for one that is no value.
void PostBySignIfValid(bool in_isValid, bool in_isNegative, IConversionListener& in_listener)
{
    if (in_isValid)
    {
        PostBySign(in_isNegative, in_listener);
    }
    else
    {
        PostInvalidChar(in_listener);
    }
}

// The last checks of a value without seconds: its leading field within the literal's precision
// and the target's, and a valid value. False, with the diagnostic posted, when it cannot be kept.
bool PassesLeadingChecks(std::uint64_t in_leading, bool in_isValid, bool in_isLeadingPrecisionSet,
    std::int32_t in_literalPrecision, std::int32_t in_leadingPrecision, bool in_isNegative,
    IConversionListener& in_listener)
{
    // The literal's own precision is tested ahead of the target's, and the two report differently.
    // Past the literal's precision, the value's validity picks the diagnostic; past the target's,
    // the overflow is posted even for an invalid value. For example, 12345 in a literal of leading
    // precision 3 stops at the first test, and in bare text for a target of precision 4 at the
    // second.
    const std::int32_t digits = DecimalDigitCount(in_leading);
    if (in_isLeadingPrecisionSet && (digits > in_literalPrecision))
    {
        PostBySignIfValid(in_isValid, in_isNegative, in_listener);
        return false;
    }
    if (digits > in_leadingPrecision)
    {
        PostBySign(in_isNegative, in_listener);
        return false;
    }
    if (!in_isValid)
    {
        PostInvalidChar(in_listener);
        return false;
    }
    return true;
}

// Leading blanks and one sign skipped, trailing blanks cut.
void TrimAndSign(const char*& io_cursor, const char*& io_end, bool& out_isNegative)
{
    // Blanks after the sign are not skipped: " -5 " leaves "5" with the sign noted, but "- 5"
    // fails later for want of a digit. out_isNegative is not written when there is no sign, so the
    // caller has to set it beforehand.
    while ((io_cursor < io_end) && (' ' == *io_cursor))
    {
        ++io_cursor;
    }
    if ((io_cursor < io_end) && (('+' == *io_cursor) || ('-' == *io_cursor)))
    {
        out_isNegative = ('-' == *io_cursor);
        ++io_cursor;
    }
    while ((io_end > io_cursor) && (' ' == io_end[-1]))
    {
        --io_end;
    }
}

// The slots of a day-time value, from the largest unit down.
enum Slot
{
    // The order is relied on. The first four values index SLOT_SECONDS and Folded::m_fields and
    // give the bit positions in a field mask, and all five are the word positions in the C
    // structure.
    SLOT_DAY,
    SLOT_HOUR,
    SLOT_MINUTE,
    SLOT_SECOND,
    SLOT_FRACTION
};

// The fraction is not counted, as it is kept outside the folded fields and has no whole number of
// seconds.
const int DAY_TIME_SLOTS = 4;
// Seconds in one unit of each whole slot.
const std::uint64_t SLOT_SECONDS[DAY_TIME_SLOTS] = { 86400, 3600, 60, 1 };

// Whatever is not a day, hour or minute gives the second, so SLOT_FRACTION must not be passed; the
// parser sends the fraction to ReadFraction instead.
std::uint32_t& SlotOf(DaySecondValueStruct& io_value, Slot in_slot)
{
    switch (in_slot)
    {
        case SLOT_DAY: return io_value.day;
        case SLOT_HOUR: return io_value.hour;
        case SLOT_MINUTE: return io_value.minute;
        default: return io_value.second;
    }
}

// Slot positions have to agree with the INTERVAL_FIELD_DAY to INTERVAL_FIELD_SECOND bits, because
// the result is tested against the masks in the table: the hour gives 2, the second 8. The
// fraction has no bit, so its presence does not alter a mask.
std::int32_t MaskOf(Slot in_slot)
{
    return (in_slot < SLOT_FRACTION) ? (1 << in_slot) : 0;
}

// The fields of an interval class in order into a value of it, and the class's range check of
// them (the fraction below 10^9).
template <class D>
void StoreIntervalFields(const std::uint32_t* in_fields, bool in_isNegative, void* out_target)
{
    // in_fields must follow the order of the traits' MEMBERS and hold at least FIELDS entries, and
    // out_target must point to a D, since the values are assigned through its member pointers.
    D* value = static_cast<D*>(out_target);
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        value->*(TDWIntervalTraits<D>::MEMBERS[i]) = in_fields[i];
    }
    value->m_isNegative = in_isNegative;
}

// The index sequence spreads the array over the parameters of Validate: with three fields the call
// is D::Validate(in_fields[0], in_fields[1], in_fields[2]).
template <class D, std::size_t... I>
bool ValidateIntervalFields(const std::uint32_t* in_fields, std::index_sequence<I...>)
{
    return D::Validate(in_fields[I]...);
}

template <class D>
bool ValidateIntervalFields(const std::uint32_t* in_fields)
{
    return ValidateIntervalFields<D>(in_fields, std::make_index_sequence<TDWIntervalTraits<D>::FIELDS>());
}

// The thirteen interval kinds, in the order of IntervalType: the SQL and C types, the ODBC
// interval code of the C structure, the fields (INTERVAL_FIELD_* masks of the kind's group), and
// the interval class that holds a value.
struct IntervalKindRow
{
    TDWType m_sql;
    TDWType m_c;
    std::int32_t m_code;
    std::int32_t m_fields;
    // Tells which group the bits in m_fields belong to. Tests against the day-time slots are
    // meaningful only when it is false.
    bool m_isYearMonth;
    // The class is erased from the signature, so out_target has to point to the class named in the
    // same row.
    void (*m_store)(const std::uint32_t* in_fields, bool in_isNegative, void* out_target);
    bool (*m_validate)(const std::uint32_t* in_fields);
};

// Name is pasted into both type constants, which keeps the SQL and C types of a row together.
// Class picks the store and validate functions, so its fields must match the Fields mask in number
// and order.
#define ORVEX_INTERVAL_KIND(Name, Code, Fields, YearMonth, Class)                                 \
    { TDW_SQL_INTERVAL_##Name, TDW_C_INTERVAL_##Name, Code, Fields, YearMonth, &StoreIntervalFields<Class>, \
        &ValidateIntervalFields<Class> }

// Rows are found by position, so each must stand at the value of its IntervalType. The assertion
// after the table catches a missing row but not two swapped ones. Month comes before year here
// although their ODBC codes are 2 and 1.
const IntervalKindRow INTERVAL_KINDS[] = {
    ORVEX_INTERVAL_KIND(MONTH, 2, INTERVAL_FIELD_MONTH, true, TDWSingleFieldInterval),
    ORVEX_INTERVAL_KIND(YEAR, 1, INTERVAL_FIELD_YEAR, true, TDWSingleFieldInterval),
    ORVEX_INTERVAL_KIND(YEAR_TO_MONTH, 7, INTERVAL_FIELD_YEAR | INTERVAL_FIELD_MONTH, true, TDWYearMonthInterval),
    ORVEX_INTERVAL_KIND(DAY, 3, INTERVAL_FIELD_DAY, false, TDWSingleFieldInterval),
    ORVEX_INTERVAL_KIND(HOUR, 4, INTERVAL_FIELD_HOUR, false, TDWSingleFieldInterval),
    ORVEX_INTERVAL_KIND(MINUTE, 5, INTERVAL_FIELD_MINUTE, false, TDWSingleFieldInterval),
    ORVEX_INTERVAL_KIND(SECOND, 6, INTERVAL_FIELD_SECOND, false, TDWSecondInterval),
    ORVEX_INTERVAL_KIND(DAY_TO_HOUR, 8, INTERVAL_FIELD_DAY | INTERVAL_FIELD_HOUR, false, TDWDayHourInterval),
    ORVEX_INTERVAL_KIND(DAY_TO_MINUTE, 9, INTERVAL_FIELD_DAY | INTERVAL_FIELD_HOUR | INTERVAL_FIELD_MINUTE, false,
        TDWDayMinuteInterval),
    ORVEX_INTERVAL_KIND(DAY_TO_SECOND, 10,
        INTERVAL_FIELD_DAY | INTERVAL_FIELD_HOUR | INTERVAL_FIELD_MINUTE | INTERVAL_FIELD_SECOND, false,
        TDWDaySecondInterval),
    ORVEX_INTERVAL_KIND(HOUR_TO_MINUTE, 11, INTERVAL_FIELD_HOUR | INTERVAL_FIELD_MINUTE, false, TDWHourMinuteInterval),
    ORVEX_INTERVAL_KIND(HOUR_TO_SECOND, 12, INTERVAL_FIELD_HOUR | INTERVAL_FIELD_MINUTE | INTERVAL_FIELD_SECOND, false,
        TDWHourSecondInterval),
    ORVEX_INTERVAL_KIND(MINUTE_TO_SECOND, 13, INTERVAL_FIELD_MINUTE | INTERVAL_FIELD_SECOND, false,
        TDWMinuteSecondInterval),
};

#undef ORVEX_INTERVAL_KIND

static_assert(sizeof(INTERVAL_KINDS) / sizeof(INTERVAL_KINDS[0]) == INTERVAL_MINUTE_TO_SECOND + 1,
    "one row per interval kind");

// A kind outside the table gives null, and both predicates below then answer false: such a kind is
// neither year-month nor day-time. Code that indexes the table directly has to settle this first.
const IntervalKindRow* IntervalKindRowOf(IntervalType in_kind)
{
    const bool known = (in_kind >= INTERVAL_MONTH) && (in_kind <= INTERVAL_MINUTE_TO_SECOND);
    return known ? &INTERVAL_KINDS[in_kind] : nullptr;
}

bool IsYearMonthKind(IntervalType in_kind)
{
    const IntervalKindRow* row = IntervalKindRowOf(in_kind);
    return (nullptr != row) && row->m_isYearMonth;
}

bool IsDayTimeKind(IntervalType in_kind)
{
    const IntervalKindRow* row = IntervalKindRowOf(in_kind);
    return (nullptr != row) && !row->m_isYearMonth;
}

bool HasSeconds(IntervalType in_kind)
{
    // The group test comes first because it also guards the direct table access after it.
    return IsDayTimeKind(in_kind) && (0 != (INTERVAL_KINDS[in_kind].m_fields & INTERVAL_FIELD_SECOND));
}

// The largest field of a day-time kind (the day for any other kind), and its smallest.
Slot LeadingSlot(IntervalType in_kind)
{
    // Other kinds must leave before the loop, which has no upper bound: it ends because every
    // day-time row has at least one of the four slot bits set.
    if (!IsDayTimeKind(in_kind))
    {
        return SLOT_DAY;
    }
    int slot = SLOT_DAY;
    while (0 == (INTERVAL_KINDS[in_kind].m_fields & MaskOf(static_cast<Slot>(slot))))
    {
        ++slot;
    }
    return static_cast<Slot>(slot);
}

// Unlike LeadingSlot this reads the table unchecked, so the kind must already be known to be a
// day-time one. Day to minute gives the minute.
Slot LastSlot(IntervalType in_kind)
{
    int slot = SLOT_SECOND;
    while ((slot > SLOT_DAY) && (0 == (INTERVAL_KINDS[in_kind].m_fields & MaskOf(static_cast<Slot>(slot)))))
    {
        --slot;
    }
    return static_cast<Slot>(slot);
}

// Reads the fraction digits after a ".".
ConversionStatus ReadFraction(
    const char*& io_cursor,
    const char* in_end,
    std::int16_t in_precision,
    DaySecondValueStruct& io_value)
{
    const char* start = io_cursor;
    while ((io_cursor < in_end) && IsDigit(*io_cursor))
    {
        ++io_cursor;
    }
    const std::int32_t digits = static_cast<std::int32_t>(io_cursor - start);
    // Reached when something other than a digit follows the "."; a "." that ends the text does not
    // get this far, as the caller stops there.
    if (0 == digits)
    {
        return CONV_STATUS_INVALID;
    }
    // Ten or more digits are a limit error when they end the text, later posted as an overflow
    // without a direction. When something else follows them, the text is simply invalid. Nine
    // digits at most also keep the sum below within 32 bits.
    if (digits > 9)
    {
        return (io_cursor == in_end) ? CONV_STATUS_FIELD_LIMIT : CONV_STATUS_INVALID;
    }
    std::uint32_t fraction = 0;
    for (const char* c = start; c < io_cursor; ++c)
    {
        fraction = fraction * 10 + static_cast<std::uint32_t>(*c - '0');
    }
    const std::int32_t precision = (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
    // A short fraction is padded to the precision: ".5" at precision 6 becomes 500000 with six
    // digits. A longer one is kept whole, so ".1234567" stays 1234567 with seven digits; the
    // caller cuts it, because the caller reports the loss.
    if (digits < precision)
    {
        fraction *= PowerOfTen(precision - digits);
        io_value.fractionDigits = static_cast<std::uint8_t>(precision);
    }
    else
    {
        io_value.fractionDigits = static_cast<std::uint8_t>(digits);
    }
    io_value.fraction = fraction;
    return CONV_STATUS_SUCCESS;
}

// The folded fields of a day-time target by slot, computed without wrap-around.
struct Folded
{
    // 64 bits are needed because a nine-digit field grows when it is folded into a smaller unit:
    // 999999999 days are 86,399,999,913,600 seconds.
    std::uint64_t m_fields[DAY_TIME_SLOTS] = {};
    // Set when a unit smaller than the kind's last field left a remainder.
    bool isLost = false;
};

// The leading field of a folded value of the kind.
std::uint64_t LeadingOf(const Folded& in_folded, IntervalType in_kind)
{
    return in_folded.m_fields[LeadingSlot(in_kind)];
}

// The fields of a year-month target read from a value: a month target takes the years as twelve
// months each, a single field stands for the target's leading field; valid within the bounds.
struct YearMonthFields
{
    std::uint64_t m_leading = 0;
    std::uint64_t m_month = 0;

    YearMonthFields(const YearMonthValueStruct& in_value, IntervalType in_kind) : m_leading(in_value.year)
    {
        if (INTERVAL_MONTH == in_kind)
        {
            // A lone number is stored in year whatever its unit, so it must not be multiplied: "5"
            // for a month target is 5 months, while "2-3" is 2 * 12 + 3 = 27.
            m_leading = in_value.isSingleField ? in_value.year
                                               : static_cast<std::uint64_t>(in_value.year) * 12 + in_value.month;
        }
        else if (INTERVAL_YEAR_TO_MONTH == in_kind)
        {
            // A year target does not get here and leaves m_month at 0, so callers have to look at
            // isSingleField to notice months that were given.
            m_month = in_value.isSingleField ? 0 : in_value.month;
        }
    }

    bool IsValid() const
    {
        // Tested on the 64-bit values, before callers narrow them to 32 bits.
        return (m_leading < LEADING_LIMIT) && (m_month < 12);
    }
};

// The value's fields folded into those of the kind: larger units into the leading field, smaller
// ones into the last field (their remainders lost), and each field between carried upward.
Folded Fold(const DaySecondValueStruct& in_value, IntervalType in_kind)
{
    Folded out;
    // Leaves all fields at zero. IsValidFolded refuses such a kind, so the zeros are not taken for
    // a value.
    if (!IsDayTimeKind(in_kind))
    {
        return out;
    }
    const std::uint64_t value[DAY_TIME_SLOTS] = { in_value.day, in_value.hour, in_value.minute, in_value.second };
    const int leading = LeadingSlot(in_kind);
    const int last = LastSlot(in_kind);
    // For an hour to second target, "1 02:03:04" adds 1 * (86400 / 3600) = 24 to the 2 hours,
    // giving 26 in the leading field.
    for (int i = 0; i < leading; ++i)
    {
        out.m_fields[leading] += value[i] * (SLOT_SECONDS[i] / SLOT_SECONDS[leading]);
    }
    for (int i = leading; i <= last; ++i)
    {
        out.m_fields[i] += value[i];
    }
    // Smaller units are divided one at a time. For a day to hour target, 30 minutes give 30 / 60 =
    // 0 hours and a remainder of 30, which sets isLost; 60 minutes add an hour and lose nothing.
    for (int i = last + 1; i < DAY_TIME_SLOTS; ++i)
    {
        const std::uint64_t ratio = SLOT_SECONDS[last] / SLOT_SECONDS[i];
        out.m_fields[last] += value[i] / ratio;
        out.isLost = out.isLost || (0 != value[i] % ratio);
    }
    // Going from the last field upwards lets a carry travel on: 1:59:75 as hour to second becomes
    // 1:60:15 and then 2:00:15. The leading field has nothing above it and may grow without limit,
    // so its size is checked separately.
    for (int i = last; i > leading; --i)
    {
        const std::uint64_t radix = SLOT_SECONDS[i - 1] / SLOT_SECONDS[i];
        out.m_fields[i - 1] += out.m_fields[i] / radix;
        out.m_fields[i] %= radix;
    }
    return out;
}

// The fields of the kind in order, the fraction after the seconds.
void IntervalKindFields(
    const Folded& in_folded, std::uint32_t in_fraction, IntervalType in_kind, std::uint32_t (&out_fields)[5])
{
    // Day to second is the largest case and fills all five entries: four whole fields and the
    // fraction. The leading field must be below LEADING_LIMIT for the narrowing to keep it; the
    // others are already reduced below their radix by Fold.
    int count = 0;
    for (int slot = LeadingSlot(in_kind); slot <= LastSlot(in_kind); ++slot)
    {
        out_fields[count++] = static_cast<std::uint32_t>(in_folded.m_fields[slot]);
    }
    if (HasSeconds(in_kind))
    {
        out_fields[count++] = in_fraction;
    }
}

// Whether the folded fields and the fraction make a valid value of the kind.
bool IsValidFolded(const Folded& in_folded, std::uint64_t in_fraction, IntervalType in_kind)
{
    // The limit has to be tested ahead of the narrowing in IntervalKindFields, otherwise a leading
    // field of 4294967301 would wrap to 5 and pass as valid.
    if (!IsDayTimeKind(in_kind) || (LeadingOf(in_folded, in_kind) >= LEADING_LIMIT))
    {
        return false;
    }
    std::uint32_t fields[5];
    IntervalKindFields(in_folded, static_cast<std::uint32_t>(in_fraction), in_kind, fields);
    return INTERVAL_KINDS[in_kind].m_validate(fields);
}

// Writes a valid folded value into the target's interval value.
void Store(const Folded& in_folded, std::uint32_t in_fraction, bool in_isNegative, IntervalType in_kind, void* out_target)
{
    // A null target is allowed: the checks and their diagnostics have run by now, and just the
    // writing is left out.
    if ((nullptr == out_target) || !IsDayTimeKind(in_kind))
    {
        return;
    }
    std::uint32_t fields[5];
    IntervalKindFields(in_folded, in_fraction, in_kind, fields);
    INTERVAL_KINDS[in_kind].m_store(fields, in_isNegative, out_target);
}

// Whether the text may be a literal (holds a single quote).
bool HasQuote(const char* in_text, std::uint32_t in_length)
{
    return (0 < in_length) && (nullptr != std::memchr(in_text, '\'', in_length));
}

// Reads the text as an interval literal when it holds a quote. A text that the literal parser
// refuses, also by raising (a number it cannot hold), is no literal.
bool ParseLiteral(const char* in_text, std::uint32_t in_length, IntervalParserFacade& io_parser,
    IntervalData& out_literal)
{
    // Bare text skips the literal parser altogether.
    if (!HasQuote(in_text, in_length))
    {
        return false;
    }
    try
    {
        return io_parser.Parse(orvex_thirdparty_tcb::span<const char>(in_text, in_length), out_literal);
    }
    catch (const ErrorException&)
    {
        return false;
    }
}

} // namespace

template <typename T, int Digits>
ConversionStatus CharToIntervalTypesConversion::ConvertDigitStringToNum(
    const char*& io_cursor,
    const char* in_end,
    T& io_value)
{
    // Reads at most Digits digits and does not judge what follows: "123" read with two gives 12
    // and leaves the cursor on the 3. io_value is not touched on failure. With nine digits the
    // result fits 32 bits.
    if ((io_cursor >= in_end) || !IsDigit(*io_cursor))
    {
        return CONV_STATUS_INVALID;
    }
    T value = 0;
    for (int i = 0; (i < Digits) && (io_cursor < in_end) && IsDigit(*io_cursor); ++i, ++io_cursor)
    {
        value = static_cast<T>(value * 10 + static_cast<T>(*io_cursor - '0'));
    }
    io_value = value;
    return CONV_STATUS_SUCCESS;
}

template ConversionStatus CharToIntervalTypesConversion::ConvertDigitStringToNum<std::uint32_t, 9>(
    const char*&, const char*, std::uint32_t&);
template ConversionStatus CharToIntervalTypesConversion::ConvertDigitStringToNum<std::uint32_t, 2>(
    const char*&, const char*, std::uint32_t&);

ConversionStatus CharToIntervalTypesConversion::ParseIntervalField(
    const char*& io_cursor,
    const char* in_end,
    bool in_isLeading,
    bool in_isNegative,
    std::uint32_t& out_value)
{
    const ConversionStatus status = in_isLeading
        ? ConvertDigitStringToNum<std::uint32_t, 9>(io_cursor, in_end, out_value)
        : ConvertDigitStringToNum<std::uint32_t, 2>(io_cursor, in_end, out_value);
    if (CONV_STATUS_SUCCESS != status)
    {
        return status;
    }
    // A digit left over means that the field is too long. For the leading field this is an
    // overflow by sign, for a later one the text is invalid. Leading zeros count as digits, so
    // "0000000005" is too large as a leading field.
    if ((io_cursor < in_end) && IsDigit(*io_cursor))
    {
        return in_isLeading ? LeadingTooLarge(in_isNegative) : CONV_STATUS_INVALID;
    }
    return CONV_STATUS_SUCCESS;
}

// Works in two steps: the first character that is not a digit picks the form of the text, then the
// fields of that form are read in turn. io_value must come in zeroed, because fieldCount is added
// to and fields absent from the text are not written.
ConversionStatus CharToIntervalTypesConversion::CharToDaySecondInterval(
    const char* in_text,
    std::uint32_t in_length,
    DaySecondValueStruct& io_value,
    const IntervalType& in_kind,
    std::int16_t in_fractionalPrecision)
{
    const char* cursor = in_text;
    // No offset is added to a null text. The cursor then equals the end and the text counts as
    // empty, which is invalid.
    const char* end = (nullptr == in_text) ? in_text : in_text + in_length;
    bool isNegative = false;
    TrimAndSign(cursor, end, isNegative);
    io_value.isNegative = isNegative;
    if (cursor >= end)
    {
        return CONV_STATUS_INVALID;
    }
    // The digits at the front are scanned without moving the cursor. "5" is a lone number, "3
    // 04:05:06" starts with days, "4:05:06" with hours or minutes, and "6.7" with seconds.
    const char* firstNonDigit = cursor;
    while ((firstNonDigit < end) && IsDigit(*firstNonDigit))
    {
        ++firstNonDigit;
    }
    // The fields of the form, each after its separator (the first has none).
    Slot slots[5];
    char separators[5] = {};
    int count = 0;
    const auto add = [&](Slot in_slot, char in_separator) {
        slots[count] = in_slot;
        separators[count] = in_separator;
        ++count;
    };
    if (firstNonDigit == end)
    {
        // Booked as days for now; it is moved to the kind's leading field once the text has been
        // read.
        add(SLOT_DAY, 0);
    }
    else if (' ' == *firstNonDigit)
    {
        add(SLOT_DAY, 0);
        add(SLOT_HOUR, ' ');
        add(SLOT_MINUTE, ':');
        add(SLOT_SECOND, ':');
        add(SLOT_FRACTION, '.');
    }
    else if (':' == *firstNonDigit)
    {
        const char* next = firstNonDigit + 1;
        const char* afterDigits = next;
        while ((afterDigits < end) && IsDigit(*afterDigits))
        {
            ++afterDigits;
        }
        // A "." straight after the second number shows that it counts seconds: "5:06.7" is minutes
        // and seconds. "5:06" and "5:06:07" are read as starting with hours.
        if ((afterDigits > next) && (afterDigits < end) && ('.' == *afterDigits))
        {
            add(SLOT_MINUTE, 0);
            add(SLOT_SECOND, ':');
            add(SLOT_FRACTION, '.');
        }
        else
        {
            add(SLOT_HOUR, 0);
            add(SLOT_MINUTE, ':');
            add(SLOT_SECOND, ':');
            add(SLOT_FRACTION, '.');
        }
    }
    else if ('.' == *firstNonDigit)
    {
        add(SLOT_SECOND, 0);
        add(SLOT_FRACTION, '.');
    }
    else
    {
        return CONV_STATUS_INVALID;
    }
    std::int32_t mask = 0;
    for (int i = 0; i < count; ++i)
    {
        if (0 != i)
        {
            // Text may stop after any field, and a separator at the very end is accepted: "3 04"
            // and "3 04:" both give day 3 and hour 4. The mask records what was really read.
            if (cursor >= end)
            {
                break;
            }
            if (*cursor != separators[i])
            {
                return CONV_STATUS_INVALID;
            }
            ++cursor;
            if (cursor >= end)
            {
                break;
            }
        }
        ConversionStatus status = CONV_STATUS_SUCCESS;
        if (SLOT_FRACTION == slots[i])
        {
            status = ReadFraction(cursor, end, in_fractionalPrecision, io_value);
        }
        else
        {
            // Only the first field may have nine digits; those after it have two at most, which
            // still allows 60 to 99. Fold carries these upward.
            status = ParseIntervalField(cursor, end, 0 == i, isNegative, SlotOf(io_value, slots[i]));
            mask |= MaskOf(slots[i]);
            ++io_value.fieldCount;
        }
        if (CONV_STATUS_SUCCESS != status)
        {
            return status;
        }
    }
    // Something is left after the last field of the form, such as the x in "6.7x".
    if (cursor < end)
    {
        return CONV_STATUS_INVALID;
    }
    if (INTERVAL_FIELD_DAY == mask)
    {
        // A lone number is the kind's leading field.
        const Slot home = LeadingSlot(in_kind);
        if (SLOT_DAY != home)
        {
            // The day has to be cleared after the move, or Fold would count the number twice: "30"
            // for an hour target would become 30 * 24 + 30 = 750.
            SlotOf(io_value, home) = io_value.day;
            io_value.day = 0;
            mask = MaskOf(home);
        }
    }
    else if (((INTERVAL_FIELD_HOUR | INTERVAL_FIELD_MINUTE) == mask) && (0 == io_value.fractionDigits)
        && ((INTERVAL_SECOND == in_kind) || (INTERVAL_MINUTE_TO_SECOND == in_kind)))
    {
        // For these two kinds "10:20" means minutes and seconds, though it was read as hours and
        // minutes. The fields move down from the smallest, since the other order would overwrite
        // the minute before it is copied. For a second target Fold then makes 10 * 60 + 20 = 620
        // of it.
        io_value.second = io_value.minute;
        io_value.minute = io_value.hour;
        io_value.hour = 0;
        mask = INTERVAL_FIELD_MINUTE | INTERVAL_FIELD_SECOND;
    }
    io_value.fieldMask = mask;
    return CONV_STATUS_SUCCESS;
}

ConversionStatus CharToIntervalTypesConversion::CharIntervalLiteralToDaySecondInterval(
    const char* in_text,
    std::uint32_t in_length,
    DaySecondValueStruct& io_value,
    IntervalType in_kind,
    IntervalParserFacade& io_parser,
    std::int16_t in_fractionalPrecision)
{
    IntervalData literal;
    // Text with a quote that the literal parser refused also takes this path, but it cannot
    // succeed there, as none of the forms accepts a quote.
    if (!ParseLiteral(in_text, in_length, io_parser, literal))
    {
        return CharToDaySecondInterval(in_text, in_length, io_value, in_kind, in_fractionalPrecision);
    }
    // A literal has to name exactly the target's kind and is not converted to another one; only
    // bare text gets that freedom.
    if ((literal.m_intervalType != in_kind) || IsYearMonthKind(literal.m_intervalType))
    {
        return CONV_STATUS_INVALID;
    }
    // A precision written in the literal governs how its fraction is padded, so callers must scale
    // the fraction from that precision to the target's afterwards.
    const std::int16_t precision =
        literal.m_isFractionalPrecisionSet ? literal.m_fractionalPrecision : in_fractionalPrecision;
    const IntervalType kind = literal.m_intervalType;
    const ConversionStatus status = CharToDaySecondInterval(
        literal.m_valueString.data(), static_cast<std::uint32_t>(literal.m_valueString.size()), io_value, kind,
        precision);
    // Signs outside and inside the quotes cancel each other: INTERVAL -'-5' DAY is positive.
    io_value.isNegative = (io_value.isNegative != literal.m_isNegative);
    io_value.leadingPrecision = literal.m_leadingPrecision;
    io_value.isLeadingPrecisionSet = literal.m_isLeadingPrecisionSet;
    io_value.fractionalPrecision = literal.m_fractionalPrecision;
    io_value.isFractionalPrecisionSet = literal.m_isFractionalPrecisionSet;
    if (CONV_STATUS_SUCCESS != status)
    {
        return status;
    }
    // A literal must supply exactly the fields that its kind names, so INTERVAL '3 04' DAY TO
    // MINUTE is refused, whereas bare "3 04" is accepted for the same target with zero minutes.
    if (!HasValuesForFields(kind, io_value.fieldMask))
    {
        return CONV_STATUS_INVALID;
    }
    // A literal's fields after the leading one keep to their units.
    const Slot leading = LeadingSlot(kind);
    const std::int32_t fields = INTERVAL_KINDS[kind].m_fields;
    // INTERVAL '1 25' DAY TO HOUR is refused here, while bare "1 25" is later folded into 2 days
    // and 1 hour. The leading field is exempt, so INTERVAL '90' MINUTE passes.
    const auto beyond = [&](Slot in_slot, std::uint32_t in_value, std::uint32_t in_limit) {
        return (leading != in_slot) && (0 != (fields & MaskOf(in_slot))) && (in_value > in_limit);
    };
    if (beyond(SLOT_HOUR, io_value.hour, 23) || beyond(SLOT_MINUTE, io_value.minute, 59)
        || beyond(SLOT_SECOND, io_value.second, 59))
    {
        return CONV_STATUS_INVALID;
    }
    return CONV_STATUS_SUCCESS;
}

ConversionStatus CharToIntervalTypesConversion::CharToYearMonthInterval(
    const char* in_text,
    std::uint32_t in_length,
    YearMonthValueStruct& io_value,
    const IntervalType& in_kind)
{
    const char* cursor = in_text;
    const char* end = (nullptr == in_text) ? in_text : in_text + in_length;
    bool isNegative = false;
    TrimAndSign(cursor, end, isNegative);
    io_value.isNegative = isNegative;
    // Empty or null text needs no test of its own: ParseIntervalField finds no digit and returns
    // invalid.
    ConversionStatus status = ParseIntervalField(cursor, end, true, isNegative, io_value.year);
    if (CONV_STATUS_SUCCESS != status)
    {
        return status;
    }
    if (cursor == end)
    {
        // The number stays in year even for a month target, and isSingleField tells
        // YearMonthFields how to read it. For a year to month target the mask holds just the year,
        // so a literal with a lone number fails the field check.
        io_value.isSingleField = true;
        io_value.month = 0;
        io_value.fieldMask = (INTERVAL_MONTH == in_kind) ? INTERVAL_FIELD_MONTH : INTERVAL_FIELD_YEAR;
        return CONV_STATUS_SUCCESS;
    }
    if ('-' != *cursor)
    {
        return CONV_STATUS_INVALID;
    }
    ++cursor;
    status = ParseIntervalField(cursor, end, false, isNegative, io_value.month);
    // Months are not carried into years as day-time fields are: "1-12" is invalid rather than two
    // years. Any failure here, and any text after the month, gives the same status.
    if ((CONV_STATUS_SUCCESS != status) || (cursor != end) || (io_value.month > 11))
    {
        return CONV_STATUS_INVALID;
    }
    io_value.isSingleField = false;
    io_value.fieldMask = INTERVAL_FIELD_YEAR | INTERVAL_FIELD_MONTH;
    return CONV_STATUS_SUCCESS;
}

ConversionStatus CharToIntervalTypesConversion::CharIntervalLiteralToYearMonthInterval(
    const char* in_text,
    std::uint32_t in_length,
    YearMonthValueStruct& io_value,
    IntervalType in_kind,
    IntervalParserFacade& io_parser)
{
    IntervalData literal;
    if (!ParseLiteral(in_text, in_length, io_parser, literal))
    {
        return CharToYearMonthInterval(in_text, in_length, io_value, in_kind);
    }
    if (literal.m_intervalType != in_kind)
    {
        return CONV_STATUS_INVALID;
    }
    const IntervalType kind = literal.m_intervalType;
    const ConversionStatus status = CharToYearMonthInterval(
        literal.m_valueString.data(), static_cast<std::uint32_t>(literal.m_valueString.size()), io_value, kind);
    io_value.isNegative = (io_value.isNegative != literal.m_isNegative);
    io_value.leadingPrecision = literal.m_leadingPrecision;
    io_value.isLeadingPrecisionSet = literal.m_isLeadingPrecisionSet;
    if (CONV_STATUS_SUCCESS != status)
    {
        return status;
    }
    return HasValuesForFields(kind, io_value.fieldMask) ? CONV_STATUS_SUCCESS : CONV_STATUS_INVALID;
}

// The masks must be equal; a missing field and an extra one both fail.
bool CharToIntervalTypesConversion::HasValuesForFields(const IntervalType& in_kind, std::int32_t in_mask)
{
    const IntervalKindRow* row = IntervalKindRowOf(in_kind);
    return (nullptr != row) && (row->m_fields == in_mask);
}

// The strict mapping, in which lost fraction digits count as an interval field overflow. SQL
// targets use it for each failed status. An unlisted status is posted as an invalid character
// value.
void CharToIntervalTypesConversion::ConvertWarningToErrorPosting(
    ConversionStatus in_status,
    IConversionListener& in_listener)
{
    switch (in_status)
    {
        case CONV_STATUS_SUCCESS: return;
        // This status carries no sign, so the overflow has no direction.
        case CONV_STATUS_FIELD_LIMIT:
            in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(Overflow::INVALID));
            return;
        case CONV_STATUS_NEGATIVE_LEADING_TOO_LARGE:
        case CONV_STATUS_NEGATIVE_FRACTION_TRUNCATED:
            in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(Overflow::TOO_SMALL));
            return;
        case CONV_STATUS_POSITIVE_LEADING_TOO_LARGE:
        case CONV_STATUS_POSITIVE_FRACTION_TRUNCATED:
            in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(Overflow::TOO_LARGE));
            return;
        default:
            PostInvalidChar(in_listener);
            return;
    }
}

IntervalType CharToIntervalTypesConversion::KindOf(TDWType in_sqlType)
{
    for (int kind = INTERVAL_MONTH; kind <= INTERVAL_MINUTE_TO_SECOND; ++kind)
    {
        if (INTERVAL_KINDS[kind].m_sql == in_sqlType)
        {
            return static_cast<IntervalType>(kind);
        }
    }
    return INTERVAL_TYPE_NONE;
}

// The fraction passes through up to two cuts: to the literal's own precision if it has one, then
// to the target's. The leading precisions are checked before validity, so a value that fails both
// is reported as an overflow.
template <TDWType SQL>
void CharToIntervalTypesConversion::ConvertToSqlIntervalSeconds(
    const char* in_text,
    std::int32_t in_length,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int16_t in_fractionalPrecision,
    std::int32_t in_leadingPrecision,
    IConversionListener& in_listener,
    IntervalParserFacade& io_parser)
{
    const IntervalType kind = KindOf(SQL);
    const std::int16_t target = (in_fractionalPrecision < 0) ? 0 : ((in_fractionalPrecision > 9) ? 9 : in_fractionalPrecision);
    DaySecondValueStruct value = {};
    const ConversionStatus status = CharIntervalLiteralToDaySecondInterval(in_text,
        (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0, value, kind, io_parser, target);
    if (CONV_STATUS_SUCCESS != status)
    {
        ConvertWarningToErrorPosting(status, in_listener);
        return;
    }
    std::int32_t precision = value.isFractionalPrecisionSet ? value.fractionalPrecision : target;
    precision = (precision < 0) ? 0 : ((precision > 9) ? 9 : precision);
    std::uint32_t fraction = value.fraction;
    bool isTruncated = false;
    // After this step the fraction counts units of the chosen precision: ".1234567" at precision 3
    // is divided by 10^4 to give 123, and the cut is remembered for the end.
    if ((value.fractionDigits > precision) && (0 != fraction))
    {
        fraction /= PowerOfTen(value.fractionDigits - precision);
        isTruncated = true;
    }
    const Folded folded = Fold(value, kind);
    const std::uint64_t leading = LeadingOf(folded, kind);
    // Applied to the folded value: INTERVAL '100' SECOND(2) has three digits against its own
    // precision of 2 and is refused whatever the target allows.
    if (value.isLeadingPrecisionSet && (DecimalDigitCount(leading) > value.leadingPrecision))
    {
        ConvertWarningToErrorPosting(LeadingTooLarge(value.isNegative), in_listener);
        return;
    }
    // Needed just for a literal with its own precision, as its fraction is in other units than the
    // target's: 12 at precision 2 becomes 120000 at target precision 6.
    if (value.isFractionalPrecisionSet && (precision != target))
    {
        if (target > precision)
        {
            fraction *= PowerOfTen(target - precision);
        }
        else
        {
            if (0 != fraction)
            {
                isTruncated = true;
            }
            fraction /= PowerOfTen(precision - target);
        }
    }
    if (DecimalDigitCount(leading) > in_leadingPrecision)
    {
        ConvertWarningToErrorPosting(LeadingTooLarge(value.isNegative), in_listener);
        return;
    }
    if (!IsValidFolded(folded, fraction, kind))
    {
        PostInvalidChar(in_listener);
        return;
    }
    // The shortened value is stored before the lost digits are posted, so the target is filled in
    // that case, unlike on the earlier returns.
    Store(folded, fraction, value.isNegative, kind, out_target);
    if (isTruncated)
    {
        ConvertWarningToErrorPosting(FractionTruncated(value.isNegative), in_listener);
    }
    (void)io_targetLength;
}

template <TDWType SQL>
void CharToIntervalTypesConversion::ConvertToSqlInterval(
    const char* in_text,
    std::int32_t in_length,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int32_t in_leadingPrecision,
    IConversionListener& in_listener,
    IntervalParserFacade& io_parser)
{
    const IntervalType kind = KindOf(SQL);
    DaySecondValueStruct value = {};
    const ConversionStatus status = CharIntervalLiteralToDaySecondInterval(in_text,
        (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0, value, kind, io_parser, 0);
    if (CONV_STATUS_SUCCESS != status)
    {
        ConvertWarningToErrorPosting(status, in_listener);
        return;
    }
    const Folded folded = Fold(value, kind);
    const bool isValid = IsValidFolded(folded, 0, kind);
    // A kind without seconds cannot hold a remainder, so the value is refused instead of cut: "1
    // 12" for a day target loses 12 hours and stores nothing. "1 00" passes, as nothing is lost.
    if (folded.isLost || (0 != value.fraction))
    {
        PostBySignIfValid(isValid, value.isNegative, in_listener);
        return;
    }
    if (!PassesLeadingChecks(LeadingOf(folded, kind), isValid, value.isLeadingPrecisionSet, value.leadingPrecision,
            in_leadingPrecision, value.isNegative, in_listener))
    {
        return;
    }
    Store(folded, 0, value.isNegative, kind, out_target);
    (void)io_targetLength;
}

namespace {

template <TDWType SQL>
void ConvertYearMonth(
    const char* in_text,
    std::int32_t in_length,
    void* out_target,
    std::int32_t in_leadingPrecision,
    IConversionListener& in_listener,
    IntervalParserFacade& io_parser)
{
    const IntervalType kind = CharToIntervalTypesConversion::KindOf(SQL);
    YearMonthValueStruct value;
    ConversionStatus status = CharToIntervalTypesConversion::CharIntervalLiteralToYearMonthInterval(in_text,
        (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0, value, kind, io_parser);
    // Built before the status is examined, because the failure branch below also asks whether the
    // fields form a valid value.
    const YearMonthFields read(value, kind);
    // Two fields do not fit a year target: "2-3" would lose its months. The status is changed here
    // so that it goes through the same failure branch as a parsing error.
    if ((INTERVAL_YEAR == kind) && (CONV_STATUS_SUCCESS == status) && !value.isSingleField)
    {
        status = FractionTruncated(value.isNegative);
    }
    const bool isValid = read.IsValid();
    if (CONV_STATUS_SUCCESS != status)
    {
        // Statuses other than invalid keep their own diagnostic only when the fields read are
        // within bounds; otherwise the text is reported as an invalid character value.
        if ((CONV_STATUS_INVALID == status) || isValid)
        {
            CharToIntervalTypesConversion::ConvertWarningToErrorPosting(status, in_listener);
        }
        else
        {
            PostInvalidChar(in_listener);
        }
        return;
    }
    // The null test stands last, so a call without a target still gets its diagnostics.
    if (!PassesLeadingChecks(read.m_leading, isValid, value.isLeadingPrecisionSet, value.leadingPrecision,
            in_leadingPrecision, value.isNegative, in_listener)
        || (nullptr == out_target))
    {
        return;
    }
    // The store function reads as many entries as its class has fields, from the front, so the
    // leading field has to come first.
    const std::uint32_t fields[] = { static_cast<std::uint32_t>(read.m_leading),
        static_cast<std::uint32_t>(read.m_month) };
    INTERVAL_KINDS[kind].m_store(fields, value.isNegative, out_target);
}

} // namespace

template <TDWType SQL>
void CharToIntervalTypesConversion::ConvertCharToSqlInterval(
    const char* in_text,
    std::int32_t in_length,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int16_t in_fractionalPrecision,
    std::int32_t in_leadingPrecision,
    IConversionListener& in_listener,
    IntervalParserFacade* io_parser)
{
    // Without a parser from the caller, a local one serves this single call. The recursion goes
    // one level deep, since the inner call passes a parser.
    if (nullptr == io_parser)
    {
        IntervalParserFacade parser;
        ConvertCharToSqlInterval<SQL>(in_text, in_length, out_target, io_targetLength, in_fractionalPrecision,
            in_leadingPrecision, in_listener, &parser);
        return;
    }
    // Decided at compile time, so each SQL type instantiates just the path it needs. Types with
    // seconds take the path that can shorten a fraction; the remaining day-time types refuse one
    // that is not zero.
    if constexpr ((TDW_SQL_INTERVAL_YEAR == SQL) || (TDW_SQL_INTERVAL_MONTH == SQL)
        || (TDW_SQL_INTERVAL_YEAR_TO_MONTH == SQL))
    {
        ConvertYearMonth<SQL>(in_text, in_length, out_target, in_leadingPrecision, in_listener, *io_parser);
    }
    else if constexpr ((TDW_SQL_INTERVAL_SECOND == SQL) || (TDW_SQL_INTERVAL_DAY_TO_SECOND == SQL)
        || (TDW_SQL_INTERVAL_HOUR_TO_SECOND == SQL) || (TDW_SQL_INTERVAL_MINUTE_TO_SECOND == SQL))
    {
        ConvertToSqlIntervalSeconds<SQL>(in_text, in_length, out_target, io_targetLength, in_fractionalPrecision,
            in_leadingPrecision, in_listener, *io_parser);
    }
    else
    {
        ConvertToSqlInterval<SQL>(in_text, in_length, out_target, io_targetLength, in_leadingPrecision, in_listener,
            *io_parser);
    }
}

template <TDWType SQL>
void CharToIntervalTypesConversion::ConvertWCharToSqlInterval(
    const void* in_text,
    std::int32_t in_byteLength,
    EncodingType in_encoding,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int16_t in_fractionalPrecision,
    std::int32_t in_leadingPrecision,
    IConversionListener& in_listener,
    IntervalParserFacade* io_parser)
{
    const AutoArrayPtr<char> narrow = UnicodeStringTypesConversion::ConvertToChar(in_text, in_byteLength, in_encoding);
    // Text that could not be narrowed is reported as an invalid character value, and the target is
    // left alone.
    if (narrow.IsNull())
    {
        PostInvalidChar(in_listener);
        return;
    }
    // The last element of the narrowed array is not part of the text, hence the length less one.
    ConvertCharToSqlInterval<SQL>(narrow.Get(), static_cast<std::int32_t>(narrow.GetLength() - 1), out_target,
        io_targetLength, in_fractionalPrecision, in_leadingPrecision, in_listener, io_parser);
}

// The lenient mapping for C targets: lost digits are a truncation here. Cutting moves a value
// towards zero, so a negative one is rounded up and a positive one down.
void CharToIntervalTypesConversion::ConvertErrorPosting(ConversionStatus in_status, IConversionListener& in_listener)
{
    switch (in_status)
    {
        case CONV_STATUS_NEGATIVE_FRACTION_TRUNCATED:
            in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(
                TypeConversionFractionalTruncationSpecifier::ROUNDED_UP));
            return;
        case CONV_STATUS_POSITIVE_FRACTION_TRUNCATED:
            in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(
                TypeConversionFractionalTruncationSpecifier::ROUNDED_DOWN));
            return;
        // Success also ends here and posts nothing, which lets the C conversions pass their status
        // on without testing it.
        default:
            ConvertWarningToErrorPosting(in_status, in_listener);
            return;
    }
}

namespace {

// The interval kind of a C interval type.
IntervalType KindOfC(TDWType in_c)
{
    for (int kind = INTERVAL_MONTH; kind <= INTERVAL_MINUTE_TO_SECOND; ++kind)
    {
        if (INTERVAL_KINDS[kind].m_c == in_c)
        {
            return static_cast<IntervalType>(kind);
        }
    }
    return INTERVAL_TYPE_NONE;
}

ConversionStatus OverflowStatus(bool in_isNegative)
{
    return LeadingTooLarge(in_isNegative);
}

// The ODBC interval structure: code, sign, then the year-month or the day-time words.
void WriteCInterval(unsigned char* out_target, IntervalType in_kind, bool in_isNegative, const std::uint32_t (&in_words)[5])
{
    // The code takes bytes 0 to 3, the sign 4 and 5, and the five words 8 to 27. Clearing all 28
    // bytes first leaves the gap at bytes 6 and 7 zero. Copying by bytes puts no alignment demand
    // on out_target.
    const IntervalKindRow* row = IntervalKindRowOf(in_kind);
    const std::int32_t code = (nullptr == row) ? 0 : row->m_code;
    const std::int16_t sign = in_isNegative ? 1 : 0;
    std::memset(out_target, 0, 28);
    std::memcpy(out_target, &code, sizeof(code));
    std::memcpy(out_target + 4, &sign, sizeof(sign));
    std::memcpy(out_target + 8, in_words, sizeof(in_words));
}

// The day, hour, minute, second and fraction words of the structure.
void DayTimeWords(const Folded& in_folded, std::uint32_t in_fraction, std::uint32_t (&out_words)[5])
{
    // Slot numbers serve as word positions, with the fraction in word 4. Fields outside the kind
    // are zero after Fold, so their words are zero too.
    for (int slot = SLOT_DAY; slot < DAY_TIME_SLOTS; ++slot)
    {
        out_words[slot] = static_cast<std::uint32_t>(in_folded.m_fields[slot]);
    }
    out_words[SLOT_FRACTION] = in_fraction;
}

// Follows the same course as the SQL conversion with seconds, but lost digits end as a truncation
// and the structure is still written. Each early return leaves the structure as the caller cleared
// it.
void ToCIntervalSeconds(IntervalType in_kind, const char* in_text, std::uint32_t in_length, unsigned char* out_target,
    std::int16_t in_secondsPrecision, std::int32_t in_leadingPrecision, IConversionListener& in_listener,
    IntervalParserFacade& io_parser)
{
    const std::int32_t target = (in_secondsPrecision < 0) ? 0 : ((in_secondsPrecision > 9) ? 9 : in_secondsPrecision);
    DaySecondValueStruct value = {};
    const ConversionStatus status = CharToIntervalTypesConversion::CharIntervalLiteralToDaySecondInterval(
        in_text, in_length, value, in_kind, io_parser, static_cast<std::int16_t>(target));
    if (CONV_STATUS_SUCCESS != status)
    {
        CharToIntervalTypesConversion::ConvertErrorPosting(status, in_listener);
        return;
    }
    const Folded folded = Fold(value, in_kind);
    const std::uint64_t leading = LeadingOf(folded, in_kind);
    if (value.isLeadingPrecisionSet && (DecimalDigitCount(leading) > value.leadingPrecision))
    {
        CharToIntervalTypesConversion::ConvertErrorPosting(OverflowStatus(value.isNegative), in_listener);
        return;
    }
    std::uint32_t fraction = value.fraction;
    std::int32_t digits = value.fractionDigits;
    bool isCut = false;
    // With literal precision 2 and target precision 6, ".1234" is cut to 12 and then scaled to
    // 120000. digits follows each step, because the cut to the target further down depends on it.
    if (value.isFractionalPrecisionSet)
    {
        const std::int32_t own = (value.fractionalPrecision < 0) ? 0
            : ((value.fractionalPrecision > 9) ? 9 : value.fractionalPrecision);
        if ((0 != fraction) && (digits > own))
        {
            fraction /= PowerOfTen(digits - own);
            isCut = true;
        }
        digits = own;
        if (target > own)
        {
            fraction *= PowerOfTen(target - own);
            digits = target;
        }
    }
    if (DecimalDigitCount(leading) > in_leadingPrecision)
    {
        CharToIntervalTypesConversion::ConvertWarningToErrorPosting(OverflowStatus(value.isNegative), in_listener);
        return;
    }
    if ((leading >= LEADING_LIMIT) || !IsValidFolded(folded, 0, in_kind))
    {
        PostInvalidChar(in_listener);
        return;
    }
    // Deals with bare text and with literals finer than the target: ".1234567" at target precision
    // 3 becomes 123. A fraction already scaled to the target has digits equal to target and is
    // left alone.
    if ((0 != fraction) && (digits > target))
    {
        fraction /= PowerOfTen(digits - target);
        isCut = true;
    }
    if (isCut)
    {
        CharToIntervalTypesConversion::ConvertErrorPosting(FractionTruncated(value.isNegative), in_listener);
    }
    std::uint32_t words[5];
    DayTimeWords(folded, fraction, words);
    WriteCInterval(out_target, in_kind, value.isNegative, words);
}

void ToCIntervalDayTime(IntervalType in_kind, const char* in_text, std::uint32_t in_length, unsigned char* out_target,
    std::int32_t in_leadingPrecision, IConversionListener& in_listener, IntervalParserFacade& io_parser)
{
    DaySecondValueStruct value = {};
    ConversionStatus status = CharToIntervalTypesConversion::CharIntervalLiteralToDaySecondInterval(
        in_text, in_length, value, in_kind, io_parser, 0);
    // Stays all zero when parsing fails. Zero passes the validity check, so the parsing status is
    // posted and a zero interval of the kind is written.
    Folded folded;
    bool isNegative = false;
    if (CONV_STATUS_SUCCESS == status)
    {
        folded = Fold(value, in_kind);
        isNegative = value.isNegative;
        if (folded.isLost || (0 != value.fraction))
        {
            // Unlike the SQL path this does not end the conversion: "1 12" for a day target posts
            // a truncation and still writes 1 day.
            status = FractionTruncated(isNegative);
        }
        else if (value.isLeadingPrecisionSet && (DecimalDigitCount(LeadingOf(folded, in_kind)) > value.leadingPrecision))
        {
            status = OverflowStatus(isNegative);
        }
        else
        {
            // Exceeding the target's precision returns without writing, whereas exceeding the
            // literal's own precision above just sets the status and goes on to the write.
            if (DecimalDigitCount(LeadingOf(folded, in_kind)) > in_leadingPrecision)
            {
                CharToIntervalTypesConversion::ConvertWarningToErrorPosting(OverflowStatus(isNegative), in_listener);
                return;
            }
        }
    }
    // Checked ahead of posting the status, so an invalid value yields one diagnostic rather than
    // two.
    if (!IsValidFolded(folded, 0, in_kind))
    {
        PostInvalidChar(in_listener);
        return;
    }
    CharToIntervalTypesConversion::ConvertErrorPosting(status, in_listener);
    std::uint32_t words[5];
    DayTimeWords(folded, 0, words);
    WriteCInterval(out_target, in_kind, isNegative, words);
}

void ToCIntervalYearMonth(IntervalType in_kind, const char* in_text, std::uint32_t in_length, unsigned char* out_target,
    std::int32_t in_leadingPrecision, IConversionListener& in_listener, IntervalParserFacade& io_parser)
{
    YearMonthValueStruct value;
    ConversionStatus status = CharToIntervalTypesConversion::CharIntervalLiteralToYearMonthInterval(
        in_text, in_length, value, in_kind, io_parser);
    const YearMonthFields read(value, in_kind);
    const std::uint64_t leading = read.m_leading;
    if ((CONV_STATUS_SUCCESS == status) && (INTERVAL_YEAR == in_kind) && !value.isSingleField)
    {
        // The months of "2-3" are dropped for a year target; the 2 years are still written, along
        // with the truncation.
        status = FractionTruncated(value.isNegative);
    }
    else if ((CONV_STATUS_SUCCESS == status) && value.isLeadingPrecisionSet
        && (DecimalDigitCount(leading) > value.leadingPrecision))
    {
        status = OverflowStatus(value.isNegative);
    }
    else if ((CONV_STATUS_SUCCESS == status) && (DecimalDigitCount(leading) > in_leadingPrecision))
    {
        CharToIntervalTypesConversion::ConvertWarningToErrorPosting(OverflowStatus(value.isNegative), in_listener);
        return;
    }
    if (!read.IsValid())
    {
        PostInvalidChar(in_listener);
        return;
    }
    CharToIntervalTypesConversion::ConvertErrorPosting(status, in_listener);
    std::uint32_t words[5] = {};
    if (INTERVAL_MONTH == in_kind)
    {
        // The structure has the year in word 0 and the month in word 1, so a month target puts its
        // leading field in the second word and leaves the year at zero.
        words[1] = static_cast<std::uint32_t>(leading);
    }
    else
    {
        words[0] = static_cast<std::uint32_t>(leading);
        words[1] = static_cast<std::uint32_t>(read.m_month);
    }
    WriteCInterval(out_target, in_kind, value.isNegative, words);
}

} // namespace

void CharToIntervalTypesConversion::ConvertCharToCInterval(
    TDWType in_c,
    const char* in_text,
    std::int32_t in_length,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int16_t in_secondsPrecision,
    std::int32_t in_leadingPrecision,
    IConversionListener& in_listener,
    IntervalParserFacade* io_parser)
{
    if (nullptr == io_parser)
    {
        IntervalParserFacade parser;
        ConvertCharToCInterval(in_c, in_text, in_length, out_target, io_targetLength, in_secondsPrecision,
            in_leadingPrecision, in_listener, &parser);
        return;
    }
    // Without a target the conversion runs against this buffer, so the diagnostics and the length
    // come out the same. A target that is given must have room for 28 bytes.
    unsigned char scratch[28];
    unsigned char* target = (nullptr != out_target) ? static_cast<unsigned char*>(out_target) : scratch;
    // Cleared before any parsing, so a conversion that returns early leaves zeros behind. The
    // length is likewise 28 whether or not the conversion succeeds.
    std::memset(target, 0, 28);
    io_targetLength = 28;
    const IntervalType kind = KindOfC(in_c);
    const std::uint32_t length = (in_length > 0) ? static_cast<std::uint32_t>(in_length) : 0;
    if (IsYearMonthKind(kind))
    {
        ToCIntervalYearMonth(kind, in_text, length, target, in_leadingPrecision, in_listener, *io_parser);
    }
    else if (HasSeconds(kind))
    {
        ToCIntervalSeconds(kind, in_text, length, target, in_secondsPrecision, in_leadingPrecision, in_listener,
            *io_parser);
    }
    else
    {
        // A type that is no interval kind lands here too and ends as an invalid character value,
        // because IsValidFolded refuses it.
        ToCIntervalDayTime(kind, in_text, length, target, in_leadingPrecision, in_listener, *io_parser);
    }
}

void CharToIntervalTypesConversion::ConvertWCharToCInterval(
    TDWType in_c,
    const void* in_text,
    std::int32_t in_byteLength,
    EncodingType in_encoding,
    void* out_target,
    std::int32_t& io_targetLength,
    std::int16_t in_secondsPrecision,
    std::int32_t in_leadingPrecision,
    IConversionListener& in_listener,
    IntervalParserFacade* io_parser)
{
    // Length and target are also set here because text that cannot be narrowed returns before
    // ConvertCharToCInterval would do it.
    io_targetLength = 28;
    const AutoArrayPtr<char> narrow = UnicodeStringTypesConversion::ConvertToChar(in_text, in_byteLength, in_encoding);
    if (narrow.IsNull())
    {
        if (nullptr != out_target)
        {
            std::memset(out_target, 0, 28);
        }
        PostInvalidChar(in_listener);
        return;
    }
    ConvertCharToCInterval(in_c, narrow.Get(), static_cast<std::int32_t>(narrow.GetLength() - 1), out_target,
        io_targetLength, in_secondsPrecision, in_leadingPrecision, in_listener, io_parser);
}

// The template bodies are in this source, so other sources can link only against the types
// instantiated below. A new SQL interval type needs a line in this list as well as a row in
// INTERVAL_KINDS.
#define ORVEX_CHAR_TO_INTERVAL_INSTANCES(sql)                                                                   \
    template void CharToIntervalTypesConversion::ConvertCharToSqlInterval<sql>(const char*, std::int32_t, void*, \
        std::int32_t&, std::int16_t, std::int32_t, IConversionListener&, IntervalParserFacade*);                  \
    template void CharToIntervalTypesConversion::ConvertWCharToSqlInterval<sql>(const void*, std::int32_t,       \
        EncodingType, void*, std::int32_t&, std::int16_t, std::int32_t, IConversionListener&,                    \
        IntervalParserFacade*);

ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_YEAR)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_MONTH)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_YEAR_TO_MONTH)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_DAY)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_HOUR)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_MINUTE)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_SECOND)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_DAY_TO_HOUR)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_DAY_TO_MINUTE)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_DAY_TO_SECOND)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_HOUR_TO_MINUTE)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_HOUR_TO_SECOND)
ORVEX_CHAR_TO_INTERVAL_INSTANCES(TDW_SQL_INTERVAL_MINUTE_TO_SECOND)

#undef ORVEX_CHAR_TO_INTERVAL_INSTANCES

}} // namespace Orvex::Support
