/*
 * Implements parsing, printing, comparison, sort keys, hashing and arithmetic once for a whole
 * family of interval classes, driven by the members, separators and counts in TDWIntervalTraits.
 * Arithmetic turns the whole fields into one total in the smallest whole unit, works on magnitude
 * and sign separately, and splits the result back into fields. Classes with seconds carry a
 * separate fraction field, whose unit depends on the precision the caller passes. Values are kept
 * as unsigned fields plus m_isNegative, and zero results are given no sign. An invalid value is
 * marked by fields out of range rather than by a flag of its own.
 */
#pragma once

// The bodies of the interval group templates, over each class's field table. Included by the
// interval classes' units only, each of which instantiates its own class.

#include "Support/TypedDataWrapper/TDWDayHourInterval.h"
#include "Support/UInt128.h"
#include "Support/TypedDataWrapper/TDWDayMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWDaySecondInterval.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWHourMinuteInterval.h"
#include "Support/TypedDataWrapper/TDWHourSecondInterval.h"
#include "Support/TypedDataWrapper/TDWIntervalText.h"
#include "Support/TypedDataWrapper/TDWIntervalTraits.h"
#include "Support/TypedDataWrapper/TDWMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSecondInterval.h"
#include "Support/TypedDataWrapper/TDWSingleFieldInterval.h"
#include "Support/TypedDataWrapper/TDWYearMonthInterval.h"

#include "Support/ErrorException.h"
#include "Support/IntegerSortKeyGetter.h"
#include "Support/OrvexAbort.h"
#include "Support/SupportErrorType.h"

#include "TDWErrors.h"
#include "Support/TypedDataWrapper/TDWHash.h"
#include "TDWValueErrors.h"

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace Orvex { namespace Support {

namespace TDWIntervalDetail {

// The leading field holds at most nine digits, whatever the class.
const std::uint32_t LEADING_LIMIT = 999999999u;
// Serves both as the largest value a field can store and as the mark of an invalid field; it lies
// above LEADING_LIMIT, so FieldsValid rejects it.
const std::uint32_t ALL_ONES = 4294967295u;
// The index is the exponent. The last entry, 10 to the 19th, is the largest power of ten that fits
// in 64 bits.
const std::uint64_t s_powersOfTen[20] = { 1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
    10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull,
    10000000000000ull, 100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
    1000000000000000000ull, 10000000000000000000ull };

// The bound of a field below the leading one, by the separator before it.
inline std::uint32_t LowerLimit(char in_separator, bool in_afterDay)
{
    if ('-' == in_separator)
    {
        return 11u;
    }
    // A space means hours only directly after a day field; with separators ' ', ':' and ':' the
    // limits are 23, 59 and 59.
    return (in_afterDay && (' ' == in_separator)) ? 23u : 59u;
}

// The unit of the smallest whole field: hours after days are 24, the rest 60 (months 12).
inline std::uint64_t Radix(char in_separator)
{
    return (' ' == in_separator) ? 24u : (('-' == in_separator) ? 12u : 60u);
}

// Fraction units per second for multiplication and division.
inline std::uint64_t Scale(std::int16_t in_precision)
{
    if (in_precision < 0)
    {
        return 1;
    }
    // Precision 3 gives 1000. Values above 9 are clamped, so the index stays in range and the
    // result is never zero, which lets callers divide by it.
    return s_powersOfTen[(in_precision > 9) ? 9 : in_precision];
}

// Strict unsigned 32-bit reader: one leading "+" tolerated, then at least one digit.
inline bool ReadField(const char* in_text, std::uint32_t in_length, std::uint32_t& out_value)
{
    std::uint32_t i = 0;
    if ((in_length > 0) && ('+' == in_text[0]))
    {
        ++i;
    }
    if (i == in_length)
    {
        return false;
    }
    // The sum is kept in 64 bits and tested after each digit, so it cannot wrap: "4294967295" is
    // accepted and "4294967296" refused. Leading zeros do no harm however many there are, and
    // out_value is left alone on failure.
    std::uint64_t value = 0;
    for (; i < in_length; ++i)
    {
        if ((in_text[i] < '0') || (in_text[i] > '9'))
        {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(in_text[i] - '0');
        if (value > ALL_ONES)
        {
            return false;
        }
    }
    out_value = static_cast<std::uint32_t>(value);
    return true;
}

// MEMBERS holds pointers to members, leading field first. Where there is a fraction it follows the
// whole fields, so the code reaches it both as index WHOLE and as index FIELDS - 1; the two must
// stay equal.
template <class D>
std::uint32_t& Field(D& io_value, int in_index)
{
    return io_value.*(TDWIntervalTraits<D>::MEMBERS[in_index]);
}

template <class D>
std::uint32_t Field(const D& in_value, int in_index)
{
    return in_value.*(TDWIntervalTraits<D>::MEMBERS[in_index]);
}

// Includes the fraction, so a value of zero whole seconds with a fraction still keeps its sign.
template <class D>
bool AllZero(const D& in_value)
{
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        if (0 != Field(in_value, i))
        {
            return false;
        }
    }
    return true;
}

// Checks the whole fields only. The range of the fraction is not looked at here; ValidateFields
// adds that test.
template <class D>
bool FieldsValid(const D& in_value)
{
    typedef TDWIntervalTraits<D> T;
    if (Field(in_value, 0) > LEADING_LIMIT)
    {
        return false;
    }
    // Just the second field can be the hours of a day, hence the test for index 1 below.
    const bool afterDay = (T::WHOLE >= 2) && (' ' == T::SEPARATORS[0]);
    for (int i = 1; i < T::WHOLE; ++i)
    {
        if (Field(in_value, i) > LowerLimit(T::SEPARATORS[i - 1], afterDay && (1 == i)))
        {
            return false;
        }
    }
    return true;
}

// Units of each whole field in the smallest whole unit.
template <class D>
void Units(std::uint64_t (&out_units)[4])
{
    typedef TDWIntervalTraits<D> T;
    // Built from the smallest field upwards. With separators ' ', ':' and ':' and four whole
    // fields the units become 86400, 3600, 60 and 1. Entries from WHOLE on are left unset.
    out_units[T::WHOLE - 1] = 1;
    for (int i = T::WHOLE - 2; i >= 0; --i)
    {
        out_units[i] = out_units[i + 1] * Radix(T::SEPARATORS[i]);
    }
}

// The fraction is not part of the total. 1 day 02:03:04 gives 86400 + 7200 + 180 + 4 = 93784. Even
// fields holding ALL_ONES stay far below the 64-bit limit.
template <class D>
std::uint64_t Total(const D& in_value)
{
    std::uint64_t units[4];
    Units<D>(units);
    std::uint64_t total = 0;
    for (int i = 0; i < TDWIntervalTraits<D>::WHOLE; ++i)
    {
        total += units[i] * Field(in_value, i);
    }
    return total;
}

// Splits a total into the whole fields; false when the leading field would pass its bound.
template <class D>
bool Split(UInt128 in_total, D& out_value)
{
    std::uint64_t units[4];
    Units<D>(units);
    typedef TDWIntervalTraits<D> T;
    // The quotient is compared in 128 bits before it is narrowed, so a huge product cannot wrap
    // into a valid-looking field. On failure out_value is untouched.
    const UInt128 leading = in_total / units[0];
    if (leading > LEADING_LIMIT)
    {
        return false;
    }
    // The rest is smaller than units[0] and so fits in 64 bits. For 93784 the leading field takes
    // 1 and 7384 is left, which splits into 2, 3 and 4. A fraction field is not written;
    // SplitSeconds does that.
    std::uint64_t rest = static_cast<std::uint64_t>(in_total - leading * units[0]);
    Field(out_value, 0) = static_cast<std::uint32_t>(leading);
    for (int i = 1; i < T::WHOLE; ++i)
    {
        Field(out_value, i) = static_cast<std::uint32_t>(rest / units[i]);
        rest %= units[i];
    }
    return true;
}

// The text of the fields, without any validity check.
template <class D>
std::string FieldsText(const D& in_value, int in_precision)
{
    typedef TDWIntervalTraits<D> T;
    std::string text = in_value.m_isNegative ? "-" : "";
    text += std::to_string(Field(in_value, 0));
    for (int i = 1; i < T::WHOLE; ++i)
    {
        text += T::SEPARATORS[i - 1];
        const std::uint32_t value = Field(in_value, i);
        // Lower fields are padded to two digits, the leading one is not: 5 hours 7 minutes gives
        // "5:07" with a ':' separator.
        if (value < 10)
        {
            text += '0';
        }
        text += std::to_string(value);
    }
    if (T::HAS_FRACTION && (in_precision > 0))
    {
        std::string fraction = std::to_string(Field(in_value, T::WHOLE));
        // The fraction counts units of the given precision, so it needs zeros in front: 5 at
        // precision 3 prints as ".005". A fraction with more digits than the precision is not cut.
        if (static_cast<int>(fraction.size()) < in_precision)
        {
            fraction.insert(0, static_cast<std::size_t>(in_precision) - fraction.size(), '0');
        }
        text += '.';
        text += fraction;
    }
    return text;
}

// Zero counts as one digit.
inline int DigitsOf(std::uint32_t in_value)
{
    int digits = 1;
    while (in_value >= 10)
    {
        in_value /= 10;
        ++digits;
    }
    return digits;
}

// Text for error messages. It has to work on invalid values, which is why it goes to FieldsText
// and not to ToString, which throws on them.
template <class D>
std::string ValueText(const D& in_value)
{
    typedef TDWIntervalTraits<D> T;
    const std::uint32_t fraction = T::HAS_FRACTION ? Field(in_value, T::FIELDS - 1) : 0;
    return FieldsText(in_value, (T::HAS_FRACTION && (0 != fraction)) ? DigitsOf(fraction) : 0);
}

template <class D>
[[noreturn]] void ThrowInvalidValue(const D& in_value)
{
    TDWValueErrors::Throw(TDWIntervalTraits<D>::ERROR, ValueText(in_value));
}

[[noreturn]] inline void ThrowArithmeticOverflow(const char* in_operation)
{
    TDWValueErrors::Throw(OV_ERR_INTERVAL_ARITH_OVERFLOW, std::string(in_operation));
}

// A new value from fields: validating (the class's invalid-value error) or not; zero is never
// negative.
template <class D>
D Make(const D& in_fields, bool in_negative, bool in_validate)
{
    D result(in_fields);
    // The sign comes from the argument, not from in_fields, and is set before the check so that
    // the error text shows it.
    result.m_isNegative = in_negative && !AllZero(result);
    if (in_validate && !FieldsValid(result))
    {
        ThrowInvalidValue(result);
    }
    return result;
}

// The fields of a value given as arguments (the constructors from fields).
template <class D>
void InitFromFields(D& io_value, const std::uint32_t* in_fields, bool in_negative)
{
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        Field(io_value, i) = in_fields[i];
    }
    // The sign is stored before the check for the sake of the error text; a zero loses it only
    // afterwards.
    io_value.m_isNegative = in_negative;
    if (!FieldsValid(io_value))
    {
        ThrowInvalidValue(io_value);
    }
    if (AllZero(io_value))
    {
        io_value.m_isNegative = false;
    }
}

// Answers without throwing, by filling a temporary value. in_fields must hold FIELDS entries. The
// fraction is limited to nine digits here, on top of the checks FieldsValid makes.
template <class D>
bool ValidateFields(const std::uint32_t* in_fields)
{
    D value;
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        Field(value, i) = in_fields[i];
    }
    return FieldsValid(value) &&
        (!TDWIntervalTraits<D>::HAS_FRACTION || (in_fields[TDWIntervalTraits<D>::FIELDS - 1] <= LEADING_LIMIT));
}

// Reverses GetSortKey: byte 0 is 0 for a negative value, then each field takes four bytes,
// complemented if the value is negative. The length must be exactly SORTKEY_LENGTH.
template <class D>
void DecodeSortKey(D& io_value, const unsigned char* in_sortkeyBuffer, std::uint32_t in_length, bool in_validate)
{
    ORVEX_ASSERT_THROW(in_sortkeyBuffer);
    ORVEX_ASSERT_THROW(in_length == D::SORTKEY_LENGTH);
    const bool negative = (0 == in_sortkeyBuffer[0]);
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        unsigned int field = 0;
        IntegerSortKeyGetter::GetOrvexUInt32FromSortKey(field, in_sortkeyBuffer + 1 + 4 * i, 4);
        Field(io_value, i) = negative ? ~field : field;
    }
    io_value.m_isNegative = negative;
    // The year-month class is checked even when the caller asks for no validation, and it reports
    // an error code different from the one in its traits.
    const bool alwaysValidated = std::is_same<D, TDWYearMonthInterval>::value;
    if ((in_validate || alwaysValidated) && !FieldsValid(io_value))
    {
        TDWValueErrors::Throw(alwaysValidated ? OV_ERR_INVALID_SINGLE_FIELD_INTERVAL_VALUE : TDWIntervalTraits<D>::ERROR,
            ValueText(io_value));
    }
}

// Parses the bare field form. in_leadingPrecision < 0 means the short form of the classes with
// seconds (fraction digits as written, no precision checks).
template <class D>
void Parse(D& io_value, const char* in_value, std::uint32_t in_length, std::int64_t in_leadingPrecision,
    std::int64_t in_fractionalPrecision, bool in_throwOnError)
{
    typedef TDWIntervalTraits<D> T;
    ORVEX_ASSERT_THROW(in_value);
    // The target may hold an earlier value, so its sign is cleared before the text is read.
    io_value.m_isNegative = false;
    std::uint32_t start = 0;
    if ((in_length > 0) && (('+' == in_value[0]) || ('-' == in_value[0])))
    {
        io_value.m_isNegative = ('-' == in_value[0]);
        start = 1;
    }
    const char* text = in_value + start;
    const std::uint32_t length = in_length - start;
    const bool shortForm = in_leadingPrecision < 0;

    enum Failure
    {
        NONE,
        BAD_TEXT,
        LEADING,
        FRACTION
    };
    // Without exceptions this marks the value invalid but keeps the parsed sign, then returns, so
    // each call has to be followed by a return. With exceptions it does not return.
    const auto fail = [&](Failure in_failure) {
        if (!in_throwOnError)
        {
            const bool negative = io_value.m_isNegative;
            io_value.SetToInvalidValue();
            io_value.m_isNegative = negative;
            return;
        }
        // The cases need no break, because Throw does not return. The text reported for BAD_TEXT
        // starts after the sign.
        switch (in_failure)
        {
        case LEADING:
            TDWValueErrors::Throw(OV_ERR_LEADING_PRECISION_EXCEEDED, std::to_string(in_leadingPrecision));
        case FRACTION:
            TDWValueErrors::Throw(OV_ERR_FRACTIONAL_PRECISION_EXCEEDED, std::to_string(in_fractionalPrecision));
        default:
            TDWValueErrors::Throw(T::ERROR, std::string(text, length));
        }
    };

    if ((0 == length) || ((1 < T::FIELDS) && ('\0' == text[0])))
    {
        fail(BAD_TEXT);
        return;
    }
    // Fractional precisions beyond nine digits cannot be held.
    if (T::HAS_FRACTION && !shortForm && (in_fractionalPrecision > TDW_INTERVAL_MAX_FRACTION_PRECISION))
    {
        fail(FRACTION);
        return;
    }
    const int separatorCount = static_cast<int>(std::strlen(T::SEPARATORS));
    std::uint32_t offsets[4] = {};
    int found = 0;
    if (1 < T::FIELDS)
    {
        // Separators are looked for strictly in the order of the traits. Once all are found the
        // scan ends, and a surplus separator stays in the last piece, where ReadField refuses it.
        for (std::uint32_t i = 0; (i < length) && (found < separatorCount) && ('\0' != text[i]); ++i)
        {
            if (text[i] == T::SEPARATORS[found])
            {
                offsets[found++] = i;
            }
        }
    }
    // Trailing fields may be left out as long as this many separators are present; the two text
    // forms have their own minimum.
    const int minimum = shortForm ? T::MIN_SEPARATORS_SHORT : T::MIN_SEPARATORS_PRECISION;
    if (found < minimum)
    {
        fail(BAD_TEXT);
        return;
    }
    // Starts at zero, so fields missing from the text become zero.
    std::uint32_t values[5] = {};
    for (int piece = 0; piece <= found; ++piece)
    {
        // The pieces lie between the separators. For "12:34" with ':' the one offset is 2, so the
        // pieces cover characters 0 to 1 and 3 to 4. An empty piece fails in ReadField.
        const std::uint32_t from = (0 == piece) ? 0 : offsets[piece - 1] + 1;
        const std::uint32_t to = (piece == found) ? length : offsets[piece];
        if (!ReadField(text + from, to - from, values[piece]))
        {
            fail(BAD_TEXT);
            return;
        }
    }
    for (int i = 0; i < T::FIELDS; ++i)
    {
        Field(io_value, i) = values[i];
    }
    // Precision 2 allows 99 and refuses 100. From precision 10 on no check is needed, since a
    // 32-bit field has no more than ten digits; the comparison with 10 also guards the table
    // index.
    if (!shortForm && (in_leadingPrecision < 10) && (values[0] >= s_powersOfTen[in_leadingPrecision]))
    {
        fail(LEADING);
        return;
    }
    // Runs only if the last separator was found, that is, if a fraction was actually written.
    if (T::HAS_FRACTION && !shortForm && (found == separatorCount))
    {
        // Counts the characters after the last separator, including leading zeros. ".05" at
        // precision 3 has two digits and value 5, so it is multiplied by 10 and stored as 50
        // thousandths.
        const std::int64_t digits = static_cast<std::int64_t>(length) - offsets[found - 1] - 1;
        if (digits > in_fractionalPrecision)
        {
            fail(FRACTION);
            return;
        }
        Field(io_value, T::FIELDS - 1) =
            static_cast<std::uint32_t>(values[T::FIELDS - 1] * s_powersOfTen[in_fractionalPrecision - digits]);
    }
    // Field ranges are checked here only when throwing. In quiet mode out-of-range fields are
    // stored as read, and IsValid reports them.
    if (in_throwOnError && !FieldsValid(io_value))
    {
        // A single-field class reports the value it parsed, the others the text they were given.
        if (1 == T::FIELDS)
        {
            ThrowInvalidValue(io_value);
        }
        fail(BAD_TEXT);
        return;
    }
    // Text such as "-0" ends up as plain zero, which keeps it equal to "0".
    if (AllZero(io_value))
    {
        io_value.m_isNegative = false;
    }
}

// The magnitude of the sum of two signed totals, in T, and its sign (the return value).
template <class T>
bool SumBySign(std::uint64_t in_left, bool in_leftNegative, std::uint64_t in_right, bool in_rightNegative,
    T& out_total)
{
    if (in_leftNegative == in_rightNegative)
    {
        // Widening to T before the addition gives the sum the full range of T. Mixed signs
        // subtract the smaller from the larger, so nothing goes below zero: 5 and -8 give 3 with
        // the sign negative.
        out_total = static_cast<T>(in_left) + in_right;
        return in_leftNegative;
    }
    if (in_right < in_left)
    {
        out_total = in_left - in_right;
        return in_leftNegative;
    }
    // Equal totals of opposite sign also arrive here and return zero with the right operand's
    // sign; callers drop the sign of zero.
    out_total = in_right - in_left;
    return in_rightNegative;
}

// A sum whose leading field passes its bound, reported as the constructor reports it.
template <class D, class T>
[[noreturn]] void ThrowLeadingPastBound(T in_total, bool in_negative)
{
    std::uint64_t units[4];
    Units<D>(units);
    // Sets just the leading field and the sign, which is enough to show the value that passed the
    // bound, for example 1000000000 after adding 1 to 999999999.
    D shown;
    Field(shown, 0) = static_cast<std::uint32_t>(in_total / units[0]);
    shown.m_isNegative = in_negative;
    ThrowInvalidValue(shown);
}

} // namespace TDWIntervalDetail

// --- common --------------------------------------------------------------------------------

template <class D>
bool TDWIntervalCommon<D>::IsValid() const
{
    // The cast relies on D deriving from this template with itself as the argument, as do the
    // casts in the other group templates.
    return TDWIntervalDetail::FieldsValid(static_cast<const D&>(*this));
}

// Puts every field above its limit, so IsValid turns false. The sign is left as it was.
template <class D>
void TDWIntervalCommon<D>::SetToInvalidValue()
{
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        TDWIntervalDetail::Field(static_cast<D&>(*this), i) = TDWIntervalDetail::ALL_ONES;
    }
}

template <class D>
bool TDWIntervalCommon<D>::operator==(const D& in_other) const
{
    const D& self = static_cast<const D&>(*this);
    // Comparing signs directly is enough only because zero is kept unsigned.
    if (self.m_isNegative != in_other.m_isNegative)
    {
        return false;
    }
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        if (TDWIntervalDetail::Field(self, i) != TDWIntervalDetail::Field(in_other, i))
        {
            return false;
        }
    }
    return true;
}

template <class D>
bool TDWIntervalCommon<D>::operator!=(const D& in_other) const
{
    return !(*this == in_other);
}

template <class D>
bool TDWIntervalCommon<D>::operator<(const D& in_other) const
{
    const D& self = static_cast<const D&>(*this);
    if (self.m_isNegative != in_other.m_isNegative)
    {
        // With different signs the negative value is the smaller one.
        return self.m_isNegative;
    }
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        const std::uint32_t left = TDWIntervalDetail::Field(self, i);
        const std::uint32_t right = TDWIntervalDetail::Field(in_other, i);
        if (left != right)
        {
            // Fields are compared from the leading one down, and for two negative values the order
            // is reversed: for -2 and -1 the magnitudes compare as 2 > 1, so -2 is the smaller.
            return self.m_isNegative ? (left > right) : (left < right);
        }
    }
    return false;
}

template <class D>
bool TDWIntervalCommon<D>::operator<=(const D& in_other) const
{
    return (*this == in_other) || (*this < in_other);
}

template <class D>
bool TDWIntervalCommon<D>::operator>(const D& in_other) const
{
    return in_other < static_cast<const D&>(*this);
}

template <class D>
bool TDWIntervalCommon<D>::operator>=(const D& in_other) const
{
    return (*this == in_other) || (*this > in_other);
}

// Negates the object itself and returns a reference to it, unlike the usual unary minus. Code that
// must keep its operand has to copy it first.
template <class D>
D& TDWIntervalCommon<D>::operator-()
{
    D& self = static_cast<D&>(*this);
    // Zero has no sign.
    self.m_isNegative = !self.m_isNegative && !TDWIntervalDetail::AllZero(self);
    return self;
}

template <class D>
void TDWIntervalCommon<D>::Set(const char* in_value, bool in_throwOnError)
{
    ORVEX_ASSERT_THROW(in_value);
    // Goes through D because the Set that takes a length belongs to another of the templates the
    // class is built from.
    static_cast<D&>(*this).Set(in_value, static_cast<std::uint32_t>(std::strlen(in_value)), in_throwOnError);
}

template <class D>
void TDWIntervalCommon<D>::Set(const std::string& in_value, bool in_throwOnError)
{
    static_cast<D&>(*this).Set(in_value.data(), static_cast<std::uint32_t>(in_value.size()), in_throwOnError);
}

template <class D>
void TDWIntervalCommon<D>::Set(const orvex_wstring& in_value, bool in_throwOnError)
{
    Set(in_value.GetAsUTF8(), in_throwOnError);
}

// Writes the sign byte, then the fields, leading one first. The buffer may be longer than
// SORTKEY_LENGTH; the return value is the part used.
template <class D>
std::uint32_t TDWIntervalCommon<D>::GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const
{
    ORVEX_ASSERT_THROW(in_length >= D::SORTKEY_LENGTH);
    ORVEX_ASSERT_THROW(io_buffer);
    const D& self = static_cast<const D&>(*this);
    io_buffer[0] = self.m_isNegative ? 0 : 1;
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        const std::uint32_t field = TDWIntervalDetail::Field(self, i);
        // Complementing reverses the order of magnitudes for negative values: field 2 becomes
        // 0xFFFFFFFD and field 1 becomes 0xFFFFFFFE, so -2 comes before -1.
        IntegerSortKeyGetter::GetSortKeyFromOrvexUInt32(self.m_isNegative ? ~field : field, io_buffer + 1 + 4 * i, 4);
    }
    return D::SORTKEY_LENGTH;
}

// in_data points to a stored D, not to a sort key, and this object's own fields are not used. Null
// yields the seed.
template <class D>
std::uint64_t TDWIntervalCommon<D>::Hash(const unsigned char* in_data, std::uint32_t in_seed) const
{
    if (nullptr == in_data)
    {
        return in_seed;
    }
    D value;
    // Copying avoids reading a D through a pointer that may not be aligned for it.
    std::memcpy(static_cast<void*>(&value), in_data, sizeof(D));
    // The fields are laid out afresh, low byte first with the sign at the end, so padding inside D
    // and the machine's byte order do not reach the hash. SORTKEY_LENGTH has to be 4 * FIELDS + 1
    // for this to fill the array.
    unsigned char bytes[D::SORTKEY_LENGTH];
    for (int i = 0; i < TDWIntervalTraits<D>::FIELDS; ++i)
    {
        const std::uint32_t field = TDWIntervalDetail::Field(value, i);
        for (int b = 0; b < 4; ++b)
        {
            bytes[4 * i + b] = static_cast<unsigned char>(field >> (8 * b));
        }
    }
    bytes[D::SORTKEY_LENGTH - 1] = value.m_isNegative ? 1 : 0;
    return TDWHash::Murmur3Low64(bytes, sizeof(bytes), in_seed);
}

// --- text without seconds ------------------------------------------------------------------

template <class D>
void TDWIntervalWholeText<D>::Set(
    const char* in_value, std::uint32_t in_length, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError)
{
    // The precision is unsigned and gets widened, so it can never be taken for the negative value
    // that selects the short form.
    TDWIntervalDetail::Parse(static_cast<D&>(*this), in_value, in_length, in_leadingFieldPrecision, 0, in_throwOnError);
}

template <class D>
void TDWIntervalWholeText<D>::Set(const char* in_value, std::uint32_t in_length, bool in_throwOnError)
{
    // Nine digits is the most LEADING_LIMIT allows.
    Set(in_value, in_length, 9u, in_throwOnError);
}

template <class D>
void TDWIntervalWholeText<D>::Set(
    const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError)
{
    // The local string keeps the converted bytes alive while Set reads them.
    const std::string text = in_value.GetAsUTF8();
    Set(text.data(), static_cast<std::uint32_t>(text.size()), in_leadingFieldPrecision, in_throwOnError);
}

template <class D>
std::string TDWIntervalWholeText<D>::ToString() const
{
    const D& self = static_cast<const D&>(*this);
    // Throws for an invalid value instead of printing its fields.
    if (!this->IsValid())
    {
        ORVEX_TDW_THROW_INVALID_OPERATION("ToString");
    }
    if ((1 == TDWIntervalTraits<D>::FIELDS) && TDWIntervalDetail::AllZero(self))
    {
        return "0";
    }
    return TDWIntervalDetail::FieldsText(self, 0);
}

// --- arithmetic without seconds ------------------------------------------------------------

template <class D>
D TDWWholeInterval<D>::operator+(const D& in_other) const
{
    const D& self = static_cast<const D&>(*this);
    // Adding totals takes care of carries between fields: 1 day 23 hours plus 2 hours is 47 + 2 =
    // 49 hours, split into 2 days 1 hour.
    const std::uint64_t left = TDWIntervalDetail::Total(self);
    const std::uint64_t right = TDWIntervalDetail::Total(in_other);
    UInt128 total = 0;
    const bool negative =
        TDWIntervalDetail::SumBySign(left, self.m_isNegative, right, in_other.m_isNegative, total);
    D result;
    if (!TDWIntervalDetail::Split(total, result))
    {
        // A sum past the bound is reported as an invalid value of the class, not as the arithmetic
        // overflow that products and quotients raise.
        TDWIntervalDetail::ThrowLeadingPastBound<D>(total, negative);
    }
    return TDWIntervalDetail::Make(result, negative, true);
}

template <class D>
D TDWWholeInterval<D>::operator-(const D& in_other) const
{
    // The copy is needed because in_other must not change. Flipping the flag may give a negative
    // zero for a moment, but it adds nothing and Make clears the sign of a zero result.
    D negated(in_other);
    negated.m_isNegative = !negated.m_isNegative;
    return *this + negated;
}

template <class D>
D& TDWWholeInterval<D>::operator+=(const D& in_other)
{
    D& self = static_cast<D&>(*this);
    // Both totals are taken before any field is written, so adding a value to itself works.
    const std::uint64_t left = TDWIntervalDetail::Total(self);
    const std::uint64_t right = TDWIntervalDetail::Total(in_other);
    std::uint64_t total = 0;
    const bool negative =
        TDWIntervalDetail::SumBySign(left, self.m_isNegative, right, in_other.m_isNegative, total);
    std::uint64_t units[4];
    TDWIntervalDetail::Units<D>(units);
    // No exception is thrown for the bound here. For two valid operands the sum still fits in 32
    // bits, and a leading field above LEADING_LIMIT is left for IsValid to report.
    TDWIntervalDetail::Field(self, 0) = static_cast<std::uint32_t>(total / units[0]);
    std::uint64_t rest = total % units[0];
    for (int i = 1; i < TDWIntervalTraits<D>::WHOLE; ++i)
    {
        TDWIntervalDetail::Field(self, i) = static_cast<std::uint32_t>(rest / units[i]);
        rest %= units[i];
    }
    self.m_isNegative = negative && !TDWIntervalDetail::AllZero(self);
    return self;
}

namespace TDWIntervalDetail {

// The fields of a whole-unit class from a total; the range check of products.
template <class D>
D WholeResult(UInt128 in_total, bool in_negative, const char* in_operation)
{
    D result;
    if (!Split(in_total, result))
    {
        ThrowArithmeticOverflow(in_operation);
    }
    // No validation is needed, since Split has already bounded the leading field and produced the
    // lower ones as remainders.
    return Make(result, in_negative, false);
}

template <class D>
D WholeFromDouble(double in_total, bool in_negative, const char* in_operation)
{
    std::uint64_t units[4];
    Units<D>(units);
    // Must come before the conversions below, because casting NaN or a double too large for the
    // integer type is undefined.
    if (!std::isfinite(in_total) || (in_total / static_cast<double>(units[0]) >= 1000000000.0))
    {
        ThrowArithmeticOverflow(in_operation);
    }
    D result;
    double rest = in_total;
    for (int i = 0; i < TDWIntervalTraits<D>::WHOLE; ++i)
    {
        const double field = std::trunc(rest / static_cast<double>(units[i]));
        Field(result, i) = static_cast<std::uint32_t>(field);
        rest -= field * static_cast<double>(units[i]);
    }
    return Make(result, in_negative, false);
}

inline std::uint64_t Magnitude(long long in_value)
{
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude of 2
    // to the 63rd has no signed counterpart.
    return (in_value < 0) ? (0ull - static_cast<unsigned long long>(in_value)) : static_cast<std::uint64_t>(in_value);
}

} // namespace TDWIntervalDetail

template <class D>
D TDWWholeInterval<D>::Multiply(long long in_value) const
{
    D result = Multiply(static_cast<unsigned long long>(TDWIntervalDetail::Magnitude(in_value)));
    // The unary minus changes the local result in place and leaves a zero unsigned.
    return (in_value < 0) ? -result : result;
}

template <class D>
D TDWWholeInterval<D>::Multiply(unsigned long long in_value) const
{
    const D& self = static_cast<const D&>(*this);
    // An invalid operand is reported as arithmetic overflow, the same error as a result out of
    // range.
    if (!this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    // Multiplying in 128 bits cannot overflow with two 64-bit factors, so the range test in Split
    // sees the true product.
    const UInt128 total = static_cast<UInt128>(TDWIntervalDetail::Total(self)) * in_value;
    return TDWIntervalDetail::WholeResult<D>(total, self.m_isNegative, "*");
}

template <class D>
D TDWWholeInterval<D>::Multiply(double in_value) const
{
    const D& self = static_cast<const D&>(*this);
    if (!this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    const bool flip = in_value < 0;
    const double total = static_cast<double>(TDWIntervalDetail::Total(self)) * std::fabs(in_value);
    // The sign is negative when exactly one of the two factors is negative. A NaN factor passes
    // through to WholeFromDouble, which rejects it.
    return TDWIntervalDetail::WholeFromDouble<D>(total, self.m_isNegative != flip, "*");
}

template <class D>
D TDWWholeInterval<D>::Divide(long long in_value) const
{
    D result = Divide(static_cast<unsigned long long>(TDWIntervalDetail::Magnitude(in_value)));
    return (in_value < 0) ? -result : result;
}

template <class D>
D TDWWholeInterval<D>::Divide(unsigned long long in_value) const
{
    const D& self = static_cast<const D&>(*this);
    if ((0 == in_value) || !this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    // The division drops the remainder: 7 months divided by 2 is 3 months.
    return TDWIntervalDetail::WholeResult<D>(TDWIntervalDetail::Total(self) / in_value, self.m_isNegative, "/");
}

template <class D>
D TDWWholeInterval<D>::Divide(double in_value) const
{
    const D& self = static_cast<const D&>(*this);
    // An infinite divisor is allowed and leads to a zero interval; a zero divisor is reported as
    // overflow.
    if ((0.0 == in_value) || std::isnan(in_value) || !this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    const bool flip = in_value < 0;
    const double total = static_cast<double>(TDWIntervalDetail::Total(self)) / std::fabs(in_value);
    return TDWIntervalDetail::WholeFromDouble<D>(total, self.m_isNegative != flip, "/");
}

template <class D>
D TDWWholeInterval<D>::operator*(const TDWExactNumericType& in_value) const
{
    const D& self = static_cast<const D&>(*this);
    if (!this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    TDWExactNumericType product = TDWExactNumericType(TDWIntervalDetail::Total(self)) * in_value;
    bool negative = self.m_isNegative;
    // The total is never negative, so a product that is not positive reflects the sign of
    // in_value, or zero. For zero the flip does no harm, because Make clears the sign.
    if (!product.IsPositive())
    {
        negative = !negative;
        -product;
    }
    return TDWIntervalDetail::WholeResult<D>(product.GetUInt64(), negative, "*");
}

template <class D>
D TDWWholeInterval<D>::operator/(const TDWExactNumericType& in_value) const
{
    const D& self = static_cast<const D&>(*this);
    if (!this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    TDWExactNumericType quotient = TDWExactNumericType(TDWIntervalDetail::Total(self)) / in_value;
    bool negative = self.m_isNegative;
    // As in operator*, a zero quotient may flip the sign here without effect on the result.
    if (!quotient.IsPositive())
    {
        negative = !negative;
        -quotient;
    }
    return TDWIntervalDetail::WholeResult<D>(quotient.GetUInt64(), negative, "/");
}

// --- text and arithmetic with seconds ------------------------------------------------------

template <class D>
void TDWSecondsInterval<D>::Set(const char* in_value, std::uint32_t in_length, std::uint32_t in_leadingPrecision,
    std::uint32_t in_fractionalPrecision, bool in_throwOnError)
{
    TDWIntervalDetail::Parse(
        static_cast<D&>(*this), in_value, in_length, in_leadingPrecision, in_fractionalPrecision, in_throwOnError);
}

template <class D>
void TDWSecondsInterval<D>::Set(const char* in_value, std::uint32_t in_length, bool in_throwOnError)
{
    // The negative precisions select the short form of Parse.
    TDWIntervalDetail::Parse(static_cast<D&>(*this), in_value, in_length, -1, -1, in_throwOnError);
}

template <class D>
void TDWSecondsInterval<D>::Set(const orvex_wstring& in_value, std::uint32_t in_leadingPrecision,
    std::uint32_t in_fractionalPrecision, bool in_throwOnError)
{
    const std::string text = in_value.GetAsUTF8();
    Set(text.data(), static_cast<std::uint32_t>(text.size()), in_leadingPrecision, in_fractionalPrecision,
        in_throwOnError);
}

template <class D>
std::string TDWSecondsInterval<D>::ToString(std::uint16_t in_precision, bool in_showZeroFraction) const
{
    const D& self = static_cast<const D&>(*this);
    if (!this->IsValid())
    {
        ORVEX_TDW_THROW_INVALID_OPERATION("ToString");
    }
    const std::uint32_t fraction = TDWIntervalDetail::Field(self, TDWIntervalTraits<D>::FIELDS - 1);
    // A fraction that needs more digits than the caller allows is refused rather than cut, so
    // printing never loses digits silently.
    if ((0 != fraction) && (TDWIntervalDetail::DigitsOf(fraction) > in_precision))
    {
        TDWValueErrors::ThrowInvalidArgument(__FILE__, __LINE__);
    }
    // Precision 0 never prints a fraction, and a zero fraction is printed on request only.
    // Fraction 50 at precision 3 prints as ".050".
    const bool withFraction = (0 != in_precision) && ((0 != fraction) || in_showZeroFraction);
    if (!withFraction && (1 == TDWIntervalTraits<D>::WHOLE) && (0 == TDWIntervalDetail::Field(self, 0)))
    {
        return "0";
    }
    return TDWIntervalDetail::FieldsText(self, withFraction ? in_precision : 0);
}

template <class D>
std::string TDWSecondsInterval<D>::ToString() const
{
    const std::uint32_t fraction =
        TDWIntervalDetail::Field(static_cast<const D&>(*this), TDWIntervalTraits<D>::FIELDS - 1);
    // Uses just as many digits as the fraction has: 250 prints as ".250", and a zero fraction is
    // left out.
    return ToString(static_cast<std::uint16_t>(TDWIntervalDetail::DigitsOf(fraction)), false);
}

namespace TDWIntervalDetail {

// The fields of a class with seconds from whole seconds and a fraction; false past the bound.
template <class D>
bool SplitSeconds(UInt128 in_seconds, std::uint32_t in_fraction, D& out_value)
{
    // Split writes the whole fields only, so the fraction is added after it succeeds.
    if (!Split(in_seconds, out_value))
    {
        return false;
    }
    Field(out_value, TDWIntervalTraits<D>::FIELDS - 1) = in_fraction;
    return true;
}

// Common end of the products and quotients with seconds. in_fraction may be far larger than a
// second: with scale 1000, 4 seconds and a fraction of 2500 become 6 seconds and 500.
template <class D>
D SecondsResult(UInt128 in_seconds, UInt128 in_fraction, std::uint64_t in_scale, bool in_negative,
    const char* in_operation)
{
    // A fraction that reached a whole second is carried.
    in_seconds += in_fraction / in_scale;
    in_fraction %= in_scale;
    D result;
    // After the remainder above, the fraction is below the scale, at most a billion, so narrowing
    // it to 32 bits loses nothing.
    if (!SplitSeconds(in_seconds, static_cast<std::uint32_t>(in_fraction), result))
    {
        ThrowArithmeticOverflow(in_operation);
    }
    return Make(result, in_negative, false);
}

// Add indexes s_powersOfTen directly and needs this range check; the products and quotients use
// Scale, which clamps instead.
inline void CheckPrecision(std::int16_t in_precision)
{
    ORVEX_ASSERT_THROW((0 <= in_precision) && (TDW_INTERVAL_MAX_FRACTION_PRECISION >= in_precision));
}

} // namespace TDWIntervalDetail

// Adds with separate seconds and fractions. Both fractions must count units of in_precision and be
// smaller than one second, since a single carry or borrow is all that is made.
template <class D>
D TDWSecondsInterval<D>::Add(const D& in_other, std::int16_t in_precision) const
{
    TDWIntervalDetail::CheckPrecision(in_precision);
    const D& self = static_cast<const D&>(*this);
    const std::uint64_t unit = TDWIntervalDetail::s_powersOfTen[in_precision];
    const int last = TDWIntervalTraits<D>::FIELDS - 1;
    std::uint64_t t1 = TDWIntervalDetail::Total(self);
    std::uint64_t t2 = TDWIntervalDetail::Total(in_other);
    std::uint64_t f1 = TDWIntervalDetail::Field(self, last);
    std::uint64_t f2 = TDWIntervalDetail::Field(in_other, last);
    std::uint64_t seconds = 0;
    std::uint64_t fraction = 0;
    bool negative = false;
    if (self.m_isNegative == in_other.m_isNegative)
    {
        fraction = f1 + f2;
        seconds = t1 + t2;
        // At precision 3, 1.700 + 2.600 gives 3 seconds and 1300, which the carry turns into
        // 4.300.
        if (fraction >= unit)
        {
            fraction -= unit;
            ++seconds;
        }
        negative = self.m_isNegative;
    }
    else if (t1 == t2)
    {
        // With equal seconds the fractions alone decide magnitude and sign. If they are equal too
        // the result is zero and Make drops the sign.
        negative = (f1 >= f2) ? self.m_isNegative : in_other.m_isNegative;
        fraction = (f1 >= f2) ? f1 - f2 : f2 - f1;
    }
    else if (t1 > t2)
    {
        seconds = t1 - t2;
        // Borrows a second when the fraction to subtract is larger: 5.200 - 2.700 starts with 3
        // seconds, then 2 seconds and 1200 - 700 = 500, so 2.500. seconds is at least 1 here, so
        // the decrement cannot wrap.
        if (f2 > f1)
        {
            --seconds;
            f1 += unit;
        }
        fraction = f1 - f2;
        negative = self.m_isNegative;
    }
    else
    {
        // The mirror image of the case above: the right operand is larger and supplies the sign.
        seconds = t2 - t1;
        if (f1 > f2)
        {
            --seconds;
            f2 += unit;
        }
        fraction = f2 - f1;
        negative = in_other.m_isNegative;
    }
    D result;
    if (!TDWIntervalDetail::SplitSeconds(seconds, static_cast<std::uint32_t>(fraction), result))
    {
        TDWIntervalDetail::ThrowLeadingPastBound<D>(seconds, negative);
    }
    return TDWIntervalDetail::Make(result, negative, true);
}

template <class D>
D TDWSecondsInterval<D>::Subtract(const D& in_other, std::int16_t in_precision) const
{
    D negated(in_other);
    // Works on a copy, and leaves the sign of a zero to Make inside Add.
    negated.m_isNegative = !negated.m_isNegative;
    return Add(negated, in_precision);
}

template <class D>
D TDWSecondsInterval<D>::DoMultiply(long long in_value, std::int16_t in_precision) const
{
    D result = DoMultiply(static_cast<unsigned long long>(TDWIntervalDetail::Magnitude(in_value)), in_precision);
    return (in_value < 0) ? -result : result;
}

template <class D>
D TDWSecondsInterval<D>::DoMultiply(unsigned long long in_value, std::int16_t in_precision) const
{
    const D& self = static_cast<const D&>(*this);
    if (!this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    const std::uint64_t scale = TDWIntervalDetail::Scale(in_precision);
    const UInt128 seconds = static_cast<UInt128>(TDWIntervalDetail::Total(self)) * in_value;
    // Seconds and fraction are multiplied separately and SecondsResult joins them: 1.500 times 3
    // at precision 3 is 3 seconds and 1500, so 4.500.
    const UInt128 fraction =
        static_cast<UInt128>(TDWIntervalDetail::Field(self, TDWIntervalTraits<D>::FIELDS - 1)) * in_value;
    return TDWIntervalDetail::SecondsResult<D>(seconds, fraction, scale, self.m_isNegative, "*");
}

template <class D>
D TDWSecondsInterval<D>::DoMultiply(double in_value, std::int16_t in_precision) const
{
    const D& self = static_cast<const D&>(*this);
    if (!this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    const bool flip = in_value < 0;
    const double x = std::fabs(in_value);
    const std::uint64_t scale = TDWIntervalDetail::Scale(in_precision);
    const double q = static_cast<double>(TDWIntervalDetail::Total(self)) * x;
    std::uint64_t units[4];
    TDWIntervalDetail::Units<D>(units);
    // Keeps q within the range of the later cast to 64 bits.
    if (!std::isfinite(q) || (q / static_cast<double>(units[0]) >= 1000000000.0))
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    const double whole = std::trunc(q);
    // The part of the product below a whole second is moved into fraction units. For 3.500 times
    // 0.5 at precision 3, q is 1.5, so whole is 1 and rest is 500; adding 500 * 0.5 gives a
    // fraction of 750, which is 1.750.
    const double rest = std::trunc((q - whole) * static_cast<double>(scale));
    const double fraction =
        std::trunc(static_cast<double>(TDWIntervalDetail::Field(self, TDWIntervalTraits<D>::FIELDS - 1)) * x + rest);
    // The limit lies below what 128 bits can hold, so the cast is defined. A fraction that carries
    // too many seconds is still caught by SecondsResult.
    if (!std::isfinite(fraction) || (fraction >= 1e30))
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("*");
    }
    return TDWIntervalDetail::SecondsResult<D>(static_cast<std::uint64_t>(whole),
        static_cast<UInt128>(fraction), scale, self.m_isNegative != flip, "*");
}

template <class D>
D TDWSecondsInterval<D>::DoDivide(long long in_value, std::int16_t in_precision) const
{
    D result = DoDivide(static_cast<unsigned long long>(TDWIntervalDetail::Magnitude(in_value)), in_precision);
    return (in_value < 0) ? -result : result;
}

template <class D>
D TDWSecondsInterval<D>::DoDivide(unsigned long long in_value, std::int16_t in_precision) const
{
    const D& self = static_cast<const D&>(*this);
    if ((0 == in_value) || !this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    const std::uint64_t scale = TDWIntervalDetail::Scale(in_precision);
    const std::uint64_t total = TDWIntervalDetail::Total(self);
    // The seconds left over by the division are converted to fraction units before dividing: 7.500
    // by 2 at precision 3 leaves 1 second, and (1000 + 500) / 2 = 750, so the result is 3.750.
    const UInt128 fraction =
        (static_cast<UInt128>(total % in_value) * scale +
            TDWIntervalDetail::Field(self, TDWIntervalTraits<D>::FIELDS - 1)) /
        in_value;
    return TDWIntervalDetail::SecondsResult<D>(total / in_value, fraction, scale, self.m_isNegative, "/");
}

template <class D>
D TDWSecondsInterval<D>::DoDivide(double in_value, std::int16_t in_precision) const
{
    const D& self = static_cast<const D&>(*this);
    if ((0.0 == in_value) || std::isnan(in_value) || !this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    const bool flip = in_value < 0;
    const double x = std::fabs(in_value);
    const std::uint64_t scale = TDWIntervalDetail::Scale(in_precision);
    const double total = static_cast<double>(TDWIntervalDetail::Total(self));
    const double q = total / x;
    std::uint64_t units[4];
    TDWIntervalDetail::Units<D>(units);
    if (!std::isfinite(q) || (q / static_cast<double>(units[0]) >= 1000000000.0))
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    // Same scheme as the integer division, with fmod giving the seconds that are left over. It
    // needs a non-zero x, which the test at the top ensures.
    const double fraction = std::trunc(
        (static_cast<double>(TDWIntervalDetail::Field(self, TDWIntervalTraits<D>::FIELDS - 1)) +
            static_cast<double>(scale) * std::fmod(total, x)) /
        x);
    if (!std::isfinite(fraction) || (fraction >= 1e30))
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    return TDWIntervalDetail::SecondsResult<D>(static_cast<std::uint64_t>(std::trunc(q)),
        static_cast<UInt128>(fraction), scale, self.m_isNegative != flip, "/");
}

template <class D>
D TDWSecondsInterval<D>::Multiply(const TDWExactNumericType& in_value, std::int16_t in_precision) const
{
    const D& self = static_cast<const D&>(*this);
    const std::uint64_t scale = TDWIntervalDetail::Scale(in_precision);
    // Clamped exactly as Scale does it, so digits and scale describe the same fraction unit.
    const int digits = (in_precision < 0) ? 0 : ((in_precision > 9) ? 9 : in_precision);
    const TDWExactNumericType fraction(static_cast<unsigned long long>(
        TDWIntervalDetail::Field(self, TDWIntervalTraits<D>::FIELDS - 1)), digits, 1);
    TDWExactNumericType product = (TDWExactNumericType(TDWIntervalDetail::Total(self)) + fraction) * in_value;
    bool negative = self.m_isNegative;
    if (!product.IsPositive())
    {
        negative = !negative;
        -product;
    }
    // The whole seconds are taken off first and the remainder is scaled to fraction units: a
    // product of 1.750 at precision 3 gives 1 and 750.
    const std::uint64_t whole = product.GetUInt64();
    TDWExactNumericType rest = (product - TDWExactNumericType(whole)) * static_cast<unsigned long long>(scale);
    return TDWIntervalDetail::SecondsResult<D>(whole, rest.GetUInt32(), scale, negative, "*");
}

template <class D>
D TDWSecondsInterval<D>::Divide(const TDWExactNumericType& in_value, std::int16_t in_precision) const
{
    const D& self = static_cast<const D&>(*this);
    if (!this->IsValid())
    {
        TDWIntervalDetail::ThrowArithmeticOverflow("/");
    }
    const std::uint64_t scale = TDWIntervalDetail::Scale(in_precision);
    // Copied because in_value is const and the sign has to be taken off before dividing; quotient
    // and remainder below are then formed from non-negative values.
    TDWExactNumericType divisor(in_value);
    bool negative = self.m_isNegative;
    if (!divisor.IsPositive())
    {
        negative = !negative;
        -divisor;
    }
    const TDWExactNumericType total(TDWIntervalDetail::Total(self));
    const std::uint64_t whole = (total / divisor).GetUInt64();
    // The remainder of the seconds is scaled and joined by the fraction field before the division,
    // as in DoDivide.
    const TDWExactNumericType fraction =
        ((total % divisor) * static_cast<unsigned long long>(scale) +
            TDWExactNumericType(static_cast<unsigned long long>(
                TDWIntervalDetail::Field(self, TDWIntervalTraits<D>::FIELDS - 1)))) /
        divisor;
    return TDWIntervalDetail::SecondsResult<D>(whole, fraction.GetUInt64(), scale, negative, "/");
}

}} // namespace Orvex::Support

// The members each interval class defines itself: its constructors and Validate.
#define ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS_DEFINE(Class)                                        \
    Class::Class(const char* in_value, bool in_throwOnError) : Class() { Set(in_value, in_throwOnError); } \
    Class::Class(const char* in_value, std::uint32_t in_length, bool in_throwOnError) : Class()    \
    {                                                                                             \
        Set(in_value, in_length, in_throwOnError);                                                \
    }                                                                                             \
    Class::Class(const std::string& in_value, bool in_throwOnError) : Class() { Set(in_value, in_throwOnError); } \
    Class::Class(const ::Orvex::Support::orvex_wstring& in_value, bool in_throwOnError) : Class()  \
    {                                                                                             \
        Set(in_value, in_throwOnError);                                                           \
    }                                                                                             \
    Class::Class(const unsigned char* in_sortkeyBuffer, std::uint32_t in_length, bool in_validate) : Class() \
    {                                                                                             \
        TDWIntervalDetail::DecodeSortKey(*this, in_sortkeyBuffer, in_length, in_validate);        \
    }
