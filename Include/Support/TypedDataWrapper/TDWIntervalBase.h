// The operations shared by the interval value classes, written once over the class's field list.
// Each interval class derives from one of the group bases below and keeps its own fields (32-bit
// magnitudes from the leading field down, the fraction last, then m_isNegative), so the empty
// bases add nothing to its layout.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWINTERVALBASE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWINTERVALBASE_H

#include <cstdint>
#include <string>

#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

class TDWExactNumericType;

// Fraction digits of an interval with seconds, at most.
const std::int16_t TDW_INTERVAL_MAX_FRACTION_PRECISION = 9;

// Validity, order, negation, sort key and hash.
template <class D>
class TDWIntervalCommon
{
public:
    // The range check of the class (the fraction is not read).
    bool IsValid() const;
    // Every 32-bit field all ones; the sign flag unchanged.
    void SetToInvalidValue();

    // Sign-magnitude order: negatives first, fields compared from the leading one down.
    bool operator==(const D& in_other) const;
    bool operator!=(const D& in_other) const;
    bool operator<(const D& in_other) const;
    bool operator<=(const D& in_other) const;
    bool operator>(const D& in_other) const;
    bool operator>=(const D& in_other) const;

    // Toggles the sign of a non-zero value in place (zero stays non-negative).
    D& operator-();

    // Sign byte (1 non-negative, 0 negative), then each field big-endian, complemented when
    // negative; in_length at least D::SORTKEY_LENGTH. Returns D::SORTKEY_LENGTH.
    std::uint32_t GetSortKey(unsigned char* io_buffer, std::uint32_t in_length) const;
    // MurmurHash3 x64 128 (first half) over the fields little-endian and the sign byte of the
    // value stored at in_data; a null address gives the seed.
    std::uint64_t Hash(const unsigned char* in_data, std::uint32_t in_seed) const;

    // The short text form of the class's group from a terminated text, a string or a wide text.
    void Set(const char* in_value, bool in_throwOnError);
    void Set(const std::string& in_value, bool in_throwOnError);
    void Set(const orvex_wstring& in_value, bool in_throwOnError);

protected:
    TDWIntervalCommon() = default;
};

// Text of the classes without seconds (the bare field form, e.g. "-12 05" or "5-03").
template <class D>
class TDWIntervalWholeText : public TDWIntervalCommon<D>
{
public:
    // Precision form: the leading field below 10^in_leadingFieldPrecision.
    void Set(const char* in_value, std::uint32_t in_length, std::uint32_t in_leadingFieldPrecision,
        bool in_throwOnError);
    // Short form: leading precision 9.
    void Set(const char* in_value, std::uint32_t in_length, bool in_throwOnError);
    using TDWIntervalCommon<D>::Set;
    void Set(const orvex_wstring& in_value, std::uint32_t in_leadingFieldPrecision, bool in_throwOnError);

    // InvalidOperationException for a value that is not valid.
    std::string ToString() const;

protected:
    TDWIntervalWholeText() = default;
};

// Arithmetic of the classes without seconds (day-hour, day-minute, hour-minute, year-month).
template <class D>
class TDWWholeInterval : public TDWIntervalWholeText<D>
{
public:
    // Validating: a leading field beyond range raises the class's invalid-value error.
    D operator+(const D& in_other) const;
    D operator-(const D& in_other) const;
    // Not validating.
    D& operator+=(const D& in_other);

    // Products beyond range raise OV_ERR_INTERVAL_ARITH_OVERFLOW; a zero divisor raises
    // OV_ERR_INTERVAL_ARITH_OVERFLOW too.
    D Multiply(long long in_value) const;
    D Multiply(unsigned long long in_value) const;
    D Multiply(double in_value) const;
    D Divide(long long in_value) const;
    D Divide(unsigned long long in_value) const;
    D Divide(double in_value) const;
    D operator*(const TDWExactNumericType& in_value) const;
    D operator/(const TDWExactNumericType& in_value) const;

protected:
    TDWWholeInterval() = default;
};

// Text and arithmetic of the classes with seconds; the fraction counts 10^-p seconds.
template <class D>
class TDWSecondsInterval : public TDWIntervalCommon<D>
{
public:
    // Precision form: the fraction scaled to in_fractionalPrecision (at most 9) digits.
    void Set(const char* in_value, std::uint32_t in_length, std::uint32_t in_leadingPrecision,
        std::uint32_t in_fractionalPrecision, bool in_throwOnError);
    // Short form: no precisions; the fraction digits taken as written.
    void Set(const char* in_value, std::uint32_t in_length, bool in_throwOnError);
    using TDWIntervalCommon<D>::Set;
    void Set(const orvex_wstring& in_value, std::uint32_t in_leadingPrecision, std::uint32_t in_fractionalPrecision,
        bool in_throwOnError);

    // Exactly in_precision fraction digits when the fraction is not zero or in_showZeroFraction.
    std::string ToString(std::uint16_t in_precision, bool in_showZeroFraction) const;
    // The precision taken from the fraction's own digits.
    std::string ToString() const;

    // At fraction precision in_precision (0 to 9).
    D Add(const D& in_other, std::int16_t in_precision) const;
    D Subtract(const D& in_other, std::int16_t in_precision) const;
    D DoMultiply(long long in_value, std::int16_t in_precision) const;
    D DoMultiply(unsigned long long in_value, std::int16_t in_precision) const;
    D DoMultiply(double in_value, std::int16_t in_precision) const;
    D DoDivide(long long in_value, std::int16_t in_precision) const;
    D DoDivide(unsigned long long in_value, std::int16_t in_precision) const;
    D DoDivide(double in_value, std::int16_t in_precision) const;
    D Multiply(const TDWExactNumericType& in_value, std::int16_t in_precision) const;
    D Divide(const TDWExactNumericType& in_value, std::int16_t in_precision) const;

protected:
    TDWSecondsInterval() = default;
};

}} // namespace Orvex::Support

// The text constructors every interval class has: start from zero, then the matching Set.
#define ORVEX_TDW_INTERVAL_TEXT_CONSTRUCTORS(Class)                                               \
    Class(const char* in_value, bool in_throwOnError);                                            \
    Class(const char* in_value, std::uint32_t in_length, bool in_throwOnError);                   \
    Class(const std::string& in_value, bool in_throwOnError);                                     \
    Class(const ::Orvex::Support::orvex_wstring& in_value, bool in_throwOnError);                 \
    /* From a key of GetSortKey; with the flag an invalid value raises. */                        \
    Class(const unsigned char* in_sortkeyBuffer, std::uint32_t in_length, bool in_validate)

#endif
