/*
 * Converts C interval structs to SQL intervals, narrow and wide text, exact numerics and integers.
 * Most paths first reduce the struct to the fields its C type covers, indexed by unit. The two
 * text writers share one layout routine and differ only in how they copy its result out, while the
 * numeric paths use the leading field or, for seconds, the second and its fraction. Problems are
 * posted to the listener, and a post does not always mean that nothing was written: the interval
 * path posts and still stores its result.
 */
#include "Support/TypedDataWrapper/ConversionFunctors/CIntervalTypesConversion.h"

#include <cstring>
#include <limits>
#include <string>

#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/TDWIntervalText.h"
#include "orvextools/digits.h"

namespace Orvex { namespace Support {

namespace {

void PostFieldOverflow(IConversionListener& in_listener, TypeConversionOverflowSpecifier in_specifier)
{
    in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(in_specifier));
}

// Out of range means below the minimum for a negative value and above the maximum for a positive
// one.
TypeConversionOverflowSpecifier BySign(bool in_isNegative)
{
    return in_isNegative ? TypeConversionOverflowSpecifier::TOO_SMALL : TypeConversionOverflowSpecifier::TOO_LARGE;
}

// The fraction carried from precision p to q; posts 22015 INVALID and gives 0 when it cannot.
std::uint32_t CarryFraction(std::uint32_t in_fraction, std::int16_t in_p, std::int16_t in_q,
    IConversionListener& in_listener)
{
    if ((in_p < 0) || (in_q < 0))
    {
        PostFieldOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return 0;
    }
    // With no source fraction digits, a non-zero fraction has no place value to carry, so only
    // zero passes.
    if (0 == in_p)
    {
        if (0 != in_fraction)
        {
            PostFieldOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
        }
        return 0;
    }
    if ((0 == in_q) && (0 != in_fraction))
    {
        PostFieldOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return 0;
    }
    if (in_p == in_q)
    {
        return in_fraction;
    }
    const std::int32_t difference = (in_q > in_p) ? (in_q - in_p) : (in_p - in_q);
    // The index is capped at 19 because ten to the 19th still fits in 64 bits and already exceeds
    // every 32-bit fraction, so a larger difference would give the same outcome.
    const std::uint64_t power = DECIMAL_POWERS[(difference > 19) ? 19 : difference];
    const std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    if (in_q > in_p)
    {
        // Going from precision 3 to 6 turns 5 into 5 x 1000 = 5000. The power is tested first, so
        // that the product of two values of at most 32 bits cannot overflow 64 bits.
        if ((power > largest) || (static_cast<std::uint64_t>(in_fraction) * power > largest))
        {
            PostFieldOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
            return 0;
        }
        return static_cast<std::uint32_t>(in_fraction * power);
    }
    // Only trailing zeros may go: from precision 6 to 3, 5000 becomes 5, but 5001 leaves a
    // remainder of 1 and is posted and replaced by 0.
    if (0 != (in_fraction % power))
    {
        PostFieldOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return 0;
    }
    return static_cast<std::uint32_t>(in_fraction / power);
}

} // namespace

// Copies the bytes instead of casting the pointer, so the source buffer needs no particular
// alignment.
SQL_INTERVAL_STRUCT CIntervalTypesConversion::LoadCInterval(const void* in_source)
{
    SQL_INTERVAL_STRUCT value;
    std::memcpy(&value, in_source, sizeof(value));
    return value;
}

// Copies only the fields from the kind's first to its last, so stale values in the struct's other
// members do not enter the result. Index 0 is the year or day and index 1 the month or hour, with
// minute and second at 2 and 3. An hour-to-minute type therefore fills 1 and 2.
CIntervalTypesConversion::Fields CIntervalTypesConversion::ReadCInterval(const SQL_INTERVAL_STRUCT& in_source,
    TDWType in_cType)
{
    const Kind kind = Impl::CIntervalKind(in_cType);
    Fields fields;
    // Only a sign of exactly 1 is negative; every other value counts as positive.
    fields.isNegative = (1 == in_source.interval_sign);
    if (kind.isYearMonth)
    {
        const std::uint32_t all[2] = {in_source.intval.year_month.year, in_source.intval.year_month.month};
        for (std::int32_t i = kind.first; i <= kind.last; ++i)
        {
            fields.field[i] = all[i];
        }
        return fields;
    }
    const SQL_DAY_SECOND_STRUCT& daySecond = in_source.intval.day_second;
    const std::uint32_t all[4] = {daySecond.day, daySecond.hour, daySecond.minute, daySecond.second};
    for (std::int32_t i = kind.first; i <= kind.last; ++i)
    {
        fields.field[i] = all[i];
    }
    // The fraction belongs to the seconds, so it is taken only when the last field is index 3.
    if (3 == kind.last)
    {
        fields.fraction = daySecond.fraction;
    }
    return fields;
}

// Gives the first field the type covers and ignores the rest: for an hour-to-second type this is
// the hour alone.
std::uint32_t CIntervalTypesConversion::GetLeadingFieldValue(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType)
{
    const Kind kind = Impl::CIntervalKind(in_cType);
    return ReadCInterval(in_source, in_cType).field[kind.first];
}

// Gives the value back when it fits both 32 bits and the leading precision. Otherwise it posts and
// gives 0, and the caller carries on with that 0. For example, 100 has three digits and fails a
// precision of 2.
std::uint32_t CIntervalTypesConversion::CheckIntervalLeadingPrecision(std::uint64_t in_value, bool,
    std::int32_t in_leadingPrecision, IConversionListener& in_listener)
{
    if ((in_value > std::numeric_limits<std::uint32_t>::max()) || (DecimalDigitCount(in_value) > in_leadingPrecision))
    {
        PostFieldOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return 0;
    }
    return static_cast<std::uint32_t>(in_value);
}

void CIntervalTypesConversion::CopyFieldsCIntervalToSqlInterval(const Fields& in_source, Kind in_sourceKind,
    std::int16_t in_sourceFractionPrecision, std::int32_t, Fields& out_target, Kind in_targetKind,
    std::int16_t in_targetFractionPrecision, std::int32_t in_targetLeadingPrecision,
    IConversionListener& in_listener)
{
    const Impl::IntervalCarry carry =
        Impl::CarryIntervalFields(in_source, in_sourceKind, in_targetKind, out_target.field);
    // A target that starts at a finer unit, such as day-to-hour into hour, gets its leading value
    // from the carry. That value has not been checked yet, so its digits are tested before it is
    // stored.
    if (in_targetKind.first > in_sourceKind.first)
    {
        out_target.field[in_targetKind.first] =
            CheckIntervalLeadingPrecision(carry.leading, in_source.isNegative, in_targetLeadingPrecision, in_listener);
    }
    // Losing source fields is posted but does not stop the copy.
    if (carry.dropped)
    {
        PostFieldOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
    }
    // Without seconds on both sides there is no fraction to carry, and the target's fraction keeps
    // its initial value.
    if (Impl::HasSeconds(in_sourceKind) && Impl::HasSeconds(in_targetKind))
    {
        out_target.fraction = CarryFraction(
            in_source.fraction, in_sourceFractionPrecision, in_targetFractionPrecision, in_listener);
    }
}

// Reads the source, carries its fields to the target's kind, writes the target and then checks the
// leading field. Posting does not undo the write, so target and length are set even when an
// overflow was reported.
void CIntervalTypesConversion::ConvertCIntervalToSqlInterval(const void* in_source, TDWType in_cType,
    std::int16_t in_sourceFractionPrecision, std::int32_t in_sourceLeadingPrecision, void* out_target,
    TDWType in_sqlType, std::int16_t in_targetFractionPrecision, std::int32_t in_targetLeadingPrecision,
    int& out_length, IConversionListener& in_listener)
{
    const Fields source = ReadCInterval(LoadCInterval(in_source), in_cType);
    const Kind targetKind = Impl::SqlIntervalKind(in_sqlType);
    Fields target;
    target.isNegative = source.isNegative;
    CopyFieldsCIntervalToSqlInterval(source, Impl::CIntervalKind(in_cType), in_sourceFractionPrecision,
        in_sourceLeadingPrecision, target, targetKind, in_targetFractionPrecision, in_targetLeadingPrecision, in_listener);
    out_length = Impl::WriteSqlInterval(target, targetKind, out_target);
    // The copy checks the leading precision only for a target starting at a finer unit, so this
    // test covers a leading field taken over directly. A negative 1234 at precision 3 is posted as
    // too small.
    if (DecimalDigitCount(target.field[targetKind.first]) > in_targetLeadingPrecision)
    {
        PostFieldOverflow(in_listener, BySign(source.isNegative));
    }
}

// Lays the interval out as terminated text in io_array and points out_start at its first
// character. That pointer leads into the array, so it must not be used after the array is resized
// or destroyed. On false, the reason has been posted and out_start is not set.
bool CIntervalTypesConversion::ConvertCIntervalToAnsiCharArray(const SQL_INTERVAL_STRUCT& in_source,
    TDWType in_cType, std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
    std::vector<char>& io_array, const char*& out_start, IConversionListener& in_listener, bool in_pad)
{
    const Kind kind = Impl::CIntervalKind(in_cType);
    const Fields fields = ReadCInterval(in_source, in_cType);
    const bool seconds = Impl::HasSeconds(kind);
    // The fields' own ranges.
    bool valid = fields.field[kind.first] < 1000000000u;
    // The leading field may have up to nine digits, but the later ones must stay within their
    // unit: months below 12, hours below 24, minutes and seconds below 60. A day can only lead, so
    // index 1 here is a month or an hour.
    for (std::int32_t i = kind.first + 1; i <= kind.last; ++i)
    {
        const std::uint32_t bound = kind.isYearMonth ? 12u : ((1 == i) ? 24u : 60u);
        valid = valid && (fields.field[i] < bound);
    }
    if (seconds)
    {
        // The fraction may have at most nine digits.
        valid = valid && (fields.fraction < 1000000000u);
    }
    if (!valid)
    {
        PostFieldOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return false;
    }
    // Precisions the text layout cannot hold.
    if (in_leadingPrecision > static_cast<std::int32_t>(std::numeric_limits<std::uint16_t>::max()) - 2)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_LEADING_PRECISION());
        return false;
    }
    // A negative precision would become a huge count once cast to an unsigned size.
    if (in_fractionPrecision < 0)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_FRACTIONAL_PRECISION());
        return false;
    }
    const std::uint32_t leading = fields.field[kind.first];
    // This also turns away a negative leading precision, since no digit count is below zero,
    // before it enters the size computation.
    if (DecimalDigitCount(leading) > in_leadingPrecision)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_LEADING_PRECISION());
        return false;
    }
    // One array of ComputeCIntervalToSqlCharSize characters: the leading field right-aligned in its
    // first lp + 2 (the sign and lp digits, then the place of its terminator), the other fields
    // from that place on.
    const std::size_t fieldsLength = static_cast<std::size_t>(kind.last - kind.first) * 3 +
        ((seconds && (0 != in_fractionPrecision)) ? (1 + static_cast<std::size_t>(in_fractionPrecision)) : 0);
    const std::size_t leadingLength = static_cast<std::size_t>(in_leadingPrecision) + 2;
    // For day to second with leading precision 2 and fraction precision 3, the leading part is 4
    // and the rest 3 x 3 + 4 = 13. The 17 characters hold "-12 03:04:05.678" and its terminator.
    const std::size_t size = leadingLength + fieldsLength;
    if (io_array.size() != size)
    {
        io_array.assign(size, '\0');
    }
    char* const array = io_array.data();
    const char* start = GetLeadingIntervalField(leading, fields.isNegative, in_leadingPrecision, array,
        static_cast<std::uint16_t>(leadingLength), in_pad);
    // Starts on the place of the leading field's terminator, so the first separator overwrites it.
    // With one field and no fraction nothing follows, and the terminator is written there again at
    // the end.
    char* at = array + leadingLength - 1;
    // Each later field takes three characters, a separator and two digits. Year and month are
    // joined by a dash, an hour follows the day after a space, and minutes and seconds follow a
    // colon.
    for (std::int32_t i = kind.first + 1; i <= kind.last; ++i)
    {
        *at++ = kind.isYearMonth ? '-' : ((1 == i) ? ' ' : ':');
        *at++ = static_cast<char>('0' + (fields.field[i] / 10) % 10);
        *at++ = static_cast<char>('0' + fields.field[i] % 10);
    }
    if (seconds && (0 != in_fractionPrecision))
    {
        *at++ = '.';
        char* const end = at + in_fractionPrecision;
        // Filling with zeros first supplies the leading zeros of a short fraction: 5 at precision
        // 3 comes out as ".005".
        std::memset(at, '0', static_cast<std::size_t>(in_fractionPrecision));
        // Too many digits are posted without failing the call: the method still returns true, and
        // the caller receives the text with a zero fraction.
        if (DecimalDigitCount(fields.fraction) > in_fractionPrecision)
        {
            // The positions keep their zeros.
            in_listener.Post(ConversionResult::MAKE_INVALID_FRACTIONAL_PRECISION());
        }
        else
        {
            std::uint32_t rest = fields.fraction;
            // Digits are placed from the right end, lowest first, until none are left.
            for (char* p = end; (p > at) && (0 != rest); --p)
            {
                p[-1] = static_cast<char>('0' + rest % 10);
                rest /= 10;
            }
        }
        at = end;
    }
    // The text ends one character before the array's end.
    *at = '\0';
    out_start = start;
    return true;
}

// On entry io_length is the room in characters, and on success it becomes the text's length
// without a terminator, which is not copied. When the layout fails or the room is too small,
// nothing is written and io_length stays unchanged.
void CIntervalTypesConversion::ConvertCIntervalToSqlChar(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType,
    std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, char* out_target, int& io_length,
    IConversionListener& in_listener, bool in_pad)
{
    std::vector<char> array;
    const char* start = nullptr;
    if (!ConvertCIntervalToAnsiCharArray(
            in_source, in_cType, in_leadingPrecision, in_fractionPrecision, array, start, in_listener, in_pad))
    {
        return;
    }
    // The array's last character is the terminator, so the text runs from start to one before it.
    const int length = static_cast<int>(array.data() + array.size() - 1 - start);
    // The text is never cut: either all of it fits or none is copied.
    if (io_length < length)
    {
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
        return;
    }
    // A null target still receives the length, provided the given room was large enough.
    if (nullptr != out_target)
    {
        std::memcpy(out_target, start, static_cast<std::size_t>(length));
    }
    io_length = length;
}

// Works as the narrow writer does, but io_length counts bytes: 16 characters in a two-byte
// encoding need 32.
void CIntervalTypesConversion::ConvertCIntervalToSqlWChar(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType,
    std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, void* out_target, EncodingType in_encoding,
    int& io_length, IConversionListener& in_listener, bool in_pad)
{
    std::vector<char> array;
    const char* start = nullptr;
    if (!ConvertCIntervalToAnsiCharArray(
            in_source, in_cType, in_leadingPrecision, in_fractionPrecision, array, start, in_listener, in_pad))
    {
        return;
    }
    const std::int64_t characters = array.data() + array.size() - 1 - start;
    const std::int64_t bytes = characters * CToSqlCodeUnitWidth(in_encoding);
    if (io_length < bytes)
    {
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
        return;
    }
    if (nullptr != out_target)
    {
        // io_length still holds the capacity here, so it may be replaced by the written length
        // only after this call.
        CToSqlWidenAscii(start, static_cast<std::int32_t>(characters), out_target, io_length, in_encoding);
    }
    io_length = static_cast<int>(bytes);
}

void CIntervalTypesConversion::ConvertCIntervalToSqlExactNumeric(const SQL_INTERVAL_STRUCT& in_source,
    TDWType in_cType, TDWExactNumericType* out_target, std::int32_t in_integerDigits, int& out_length,
    IConversionListener& in_listener)
{
    const std::uint32_t value = GetLeadingFieldValue(in_source, in_cType);
    // Zero skips the digit test, so it also fits a target that has no integer digits.
    if ((0 != value) && (DecimalDigitCount(value) > in_integerDigits))
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::INVALID));
        return;
    }
    const bool negative = (1 == in_source.interval_sign);
    *out_target = TDWExactNumericType(value, 0, static_cast<std::int16_t>(negative ? -1 : 1));
    out_length = static_cast<int>(sizeof(TDWExactNumericType));
}

void CIntervalTypesConversion::ConvertCIntervalSecondToSqlExactNumeric(const SQL_INTERVAL_STRUCT& in_source,
    std::int16_t in_fractionPrecision, TDWExactNumericType* out_target, std::int16_t in_precision,
    std::int16_t in_scale, int& out_length, IConversionListener& in_listener)
{
    const std::uint32_t second = in_source.intval.day_second.second;
    const std::uint32_t fraction = in_source.intval.day_second.fraction;
    // A zero fraction counts as no digits, which lets it pass at a fraction precision of 0.
    const std::int32_t fractionDigits = (0 == fraction) ? 0 : DecimalDigitCount(fraction);
    if ((in_fractionPrecision < 0) || (fractionDigits > in_fractionPrecision))
    {
        PostFieldOverflow(in_listener, TypeConversionOverflowSpecifier::INVALID);
        return;
    }
    // Precision minus scale is the room for integer digits: precision 5 and scale 2 leave three,
    // so 1000 seconds are refused.
    if (DecimalDigitCount(second) > in_precision - in_scale)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::INVALID));
        return;
    }
    // s + f x 10^-fp, exact whatever the digit counts, then at the target's scale. The place of
    // the fraction's digits decides, not their count: five at a precision of 6 is five millionths,
    // which a scale of 2 would drop, while 500000 is half a second, 0.50. A value that would lose
    // digits, or outgrow the exact type at the scale, is refused.
    TDWExactNumericType value = TDWExactNumericType(static_cast<unsigned long long>(second)) +
        TDWExactNumericType(fraction, static_cast<std::int32_t>(in_fractionPrecision), static_cast<std::int16_t>(1));
    bool outOfRange = false;
    if ((in_fractionPrecision != in_scale) && (value.SetScale(in_scale, outOfRange) || outOfRange))
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::INVALID));
        return;
    }
    if (1 == in_source.interval_sign)
    {
        -value;
    }
    *out_target = value;
    out_length = static_cast<int>(sizeof(TDWExactNumericType));
}

// Stores the leading field as an integer of type T, with the interval's sign. The length is set
// before the range check, so it is filled in even when the value is refused and the target left
// unwritten.
template <typename T>
void CIntervalTypesConversion::ConvertCIntervalToSqlInteger(const SQL_INTERVAL_STRUCT& in_source, TDWType in_cType,
    void* out_target, int& out_length, IConversionListener& in_listener)
{
    out_length = static_cast<int>(sizeof(T));
    const std::uint64_t value = GetLeadingFieldValue(in_source, in_cType);
    const bool negative = (1 == in_source.interval_sign);
    const std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    bool fits = false;
    if (negative)
    {
        // A signed type reaches one further below zero than above it: for 8 bits the largest is
        // 127, yet a magnitude of 128 is accepted as -128. An unsigned type takes no interval
        // marked negative.
        fits = std::numeric_limits<T>::is_signed && (value <= largest + 1);
    }
    else
    {
        fits = value <= largest;
    }
    if (!fits)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(BySign(negative)));
        return;
    }
    // The subtraction wraps in unsigned 64-bit arithmetic, which avoids signed overflow at the
    // minimum; narrowing then gives the negative value.
    const T result = static_cast<T>(negative ? (0 - value) : value);
    std::memcpy(out_target, &result, sizeof(result));
}

// The template's body is in this source file, so other files can link only to the types
// instantiated here. A new target type needs its own line.
template void CIntervalTypesConversion::ConvertCIntervalToSqlInteger<std::int8_t>(
    const SQL_INTERVAL_STRUCT&, TDWType, void*, int&, IConversionListener&);
template void CIntervalTypesConversion::ConvertCIntervalToSqlInteger<std::uint8_t>(
    const SQL_INTERVAL_STRUCT&, TDWType, void*, int&, IConversionListener&);
template void CIntervalTypesConversion::ConvertCIntervalToSqlInteger<std::int16_t>(
    const SQL_INTERVAL_STRUCT&, TDWType, void*, int&, IConversionListener&);
template void CIntervalTypesConversion::ConvertCIntervalToSqlInteger<std::uint16_t>(
    const SQL_INTERVAL_STRUCT&, TDWType, void*, int&, IConversionListener&);
template void CIntervalTypesConversion::ConvertCIntervalToSqlInteger<std::int32_t>(
    const SQL_INTERVAL_STRUCT&, TDWType, void*, int&, IConversionListener&);
template void CIntervalTypesConversion::ConvertCIntervalToSqlInteger<std::uint32_t>(
    const SQL_INTERVAL_STRUCT&, TDWType, void*, int&, IConversionListener&);
template void CIntervalTypesConversion::ConvertCIntervalToSqlInteger<std::int64_t>(
    const SQL_INTERVAL_STRUCT&, TDWType, void*, int&, IConversionListener&);
template void CIntervalTypesConversion::ConvertCIntervalToSqlInteger<std::uint64_t>(
    const SQL_INTERVAL_STRUCT&, TDWType, void*, int&, IConversionListener&);

}} // namespace Orvex::Support
