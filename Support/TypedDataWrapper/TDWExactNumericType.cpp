/*
 * Implements an exact decimal number as sign x magnitude x 10^exponent, so 123.45 is 12345 with
 * exponent -2; the scale that callers pass is the exponent negated. Conversions from integers,
 * binary floating point and text end in SetSigned, SetUnsigned, FromDouble, FromSingle or
 * FromString. Comparison, addition and remainder first bring both operands to one exponent by
 * scaling up the one with the larger exponent, and LargeInteger does the digit work. Depending on
 * the overload, a failure throws, sets an out flag or sets m_isInvalid.
 */
#include "Support/TypedDataWrapper/TDWExactNumericType.h"

#include "Support/IntegerSortKeyGetter.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

#include "Support/TypedDataWrapper/TDWHash.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace Orvex { namespace Support {

namespace {

// Room for the 135 digits of the largest magnitude and the terminator.
const std::size_t DIGIT_BUFFER_SIZE = 140;
// Digits of the exact binary value kept by the floating-point conversions.
const int DOUBLE_DIGITS = 17;
// Nine significant digits are enough to tell any two different floats apart, as 17 are for
// doubles, so the rounding in FromSingle and FromDouble keeps distinct inputs distinct.
const int SINGLE_DIGITS = 9;

// Throws a SupportException with one or two message parameters; a null in_second leaves the second
// one out. Callers often pass ToString(true) first, so that the message shows the value that
// failed.
[[noreturn]] void ThrowWithParameters(SupportErrorType in_error, const std::string& in_first, const char* in_second)
{
    std::vector<orvex_wstring> parameters;
    parameters.emplace_back(in_first);
    if (nullptr != in_second)
    {
        parameters.emplace_back(in_second);
    }
    ORVEX_THROW(SupportException(SupportError(in_error), parameters));
}

// Reports a failed operation by its name alone, without the operands.
[[noreturn]] void ThrowArithmetic(const char* in_operation)
{
    ThrowWithParameters(OV_ERR_TDW_NUMERIC_ARITHMETIC, in_operation, nullptr);
}

// 10^n as a large integer for n in 0..134.
LargeInteger PowerOfTen(int in_power)
{
    // The table starts at 10^1, so index n - 1 holds 10^n and 10^0 needs its own case:
    // PowerOfTen(3) reads entry 2.
    return (0 == in_power) ? LargeInteger(1u) : LargeInteger::s_powersOfTen[in_power - 1];
}

// The magnitude's decimal digits, most significant first; zero gives "0".
int Digits(const LargeInteger& in_value, char* out_digits)
{
    return in_value.ToString(out_digits, 0);
}

}

// --- construction --------------------------------------------------------------------------

template <typename T>
void TDWExactNumericType::SetSigned(T in_value, std::int32_t in_scale)
{
    // The magnitude is computed in the unsigned type of the same width because the most negative
    // value has no positive counterpart in T. For a signed char of -128, 0 - 128 wraps to 128,
    // which is the right magnitude; negating in T could overflow.
    typedef typename std::make_unsigned<T>::type U;
    const bool negative = in_value < 0;
    const U magnitude = negative ? static_cast<U>(U(0) - static_cast<U>(in_value)) : static_cast<U>(in_value);
    m_magnitude = LargeInteger(static_cast<std::uint64_t>(magnitude));
    m_sign = negative ? -1 : 1;
    // A scale counts digits after the point, the exponent powers of ten, hence the change of sign:
    // 12345 with scale 2 gets exponent -2 and means 123.45.
    m_exponent = -in_scale;
    m_isInvalid = false;
}

// An unsigned input cannot carry its own sign, so the caller passes it separately. Any negative
// in_sign becomes -1 and anything else, zero included, becomes 1, which keeps m_sign to the two
// values the arithmetic multiplies with.
template <typename T>
void TDWExactNumericType::SetUnsigned(T in_value, std::int32_t in_scale, std::int16_t in_sign)
{
    m_magnitude = LargeInteger(static_cast<std::uint64_t>(in_value));
    m_sign = (in_sign < 0) ? -1 : 1;
    m_exponent = -in_scale;
    m_isInvalid = false;
}

// Generates two constructors per signed type: a plain one with scale 0 and one that takes a scale.
// The sign comes from the value itself.
#define ORVEX_EN_SIGNED(Type)                                                                     \
    TDWExactNumericType::TDWExactNumericType(Type in_value) : TDWExactNumericType() { SetSigned(in_value, 0); } \
    TDWExactNumericType::TDWExactNumericType(Type in_value, std::int32_t in_scale) : TDWExactNumericType() \
    {                                                                                             \
        SetSigned(in_value, in_scale);                                                            \
    }
// The unsigned pair differs in its scaled form, which also takes a sign, because the value can
// only give the magnitude.
#define ORVEX_EN_UNSIGNED(Type)                                                                   \
    TDWExactNumericType::TDWExactNumericType(Type in_value) : TDWExactNumericType() { SetUnsigned(in_value, 0, 1); } \
    TDWExactNumericType::TDWExactNumericType(Type in_value, std::int32_t in_scale, std::int16_t in_sign)        \
        : TDWExactNumericType()                                                                   \
    {                                                                                             \
        SetUnsigned(in_value, in_scale, in_sign);                                                 \
    }
// Both long and long long are listed because they are distinct types even where they have the same
// width; with one left out, a call with that type would be ambiguous among the remaining
// overloads.
ORVEX_EN_SIGNED(signed char)
ORVEX_EN_SIGNED(short)
ORVEX_EN_SIGNED(int)
ORVEX_EN_SIGNED(long)
ORVEX_EN_SIGNED(long long)
ORVEX_EN_UNSIGNED(unsigned char)
ORVEX_EN_UNSIGNED(unsigned short)
ORVEX_EN_UNSIGNED(unsigned int)
ORVEX_EN_UNSIGNED(unsigned long)
ORVEX_EN_UNSIGNED(unsigned long long)
#undef ORVEX_EN_SIGNED
#undef ORVEX_EN_UNSIGNED

TDWExactNumericType::TDWExactNumericType(
    const std::uint32_t* in_words, std::uint16_t in_wordCount, std::int32_t in_scale, std::int16_t in_sign)
    : m_exponent(-in_scale), m_magnitude(in_words, in_wordCount), m_sign((in_sign < 0) ? -1 : 1), m_isInvalid(false)
{
}

// The invalid flag is not taken over, so a copy starts out valid. operator= does carry the flag
// across.
TDWExactNumericType::TDWExactNumericType(const TDWExactNumericType& in_other)
    : m_exponent(in_other.m_exponent), m_magnitude(in_other.m_magnitude), m_sign(in_other.m_sign), m_isInvalid(false)
{
}

TDWExactNumericType::TDWExactNumericType(
    const std::uint8_t* in_bytes, std::int16_t in_length, bool in_isPositive, std::int16_t in_scale)
    : TDWExactNumericType()
{
    Set(in_bytes, in_length, in_isPositive, in_scale, true);
}

TDWExactNumericType::TDWExactNumericType(const SQL_NUMERIC_STRUCT& in_numeric, std::int16_t in_scale)
    : TDWExactNumericType()
{
    Set(in_numeric, in_scale, true);
}

TDWExactNumericType::TDWExactNumericType(const SQL_NUMERIC_STRUCT& in_numeric) : TDWExactNumericType()
{
    Set(in_numeric, true);
}

TDWExactNumericType::TDWExactNumericType(double in_value) : TDWExactNumericType() { FromDouble(in_value); }
TDWExactNumericType::TDWExactNumericType(float in_value) : TDWExactNumericType() { FromSingle(in_value); }

TDWExactNumericType::TDWExactNumericType(const char* in_text, std::uint32_t in_length, bool in_throwOnError)
    : TDWExactNumericType()
{
    Set(in_text, in_length, in_throwOnError);
}

TDWExactNumericType::TDWExactNumericType(const char* in_text, bool in_throwOnError) : TDWExactNumericType()
{
    Set(in_text, in_throwOnError);
}

TDWExactNumericType::TDWExactNumericType(const std::string& in_text, bool in_throwOnError) : TDWExactNumericType()
{
    Set(in_text, in_throwOnError);
}

TDWExactNumericType::TDWExactNumericType(const orvex_wstring& in_text, bool in_throwOnError) : TDWExactNumericType()
{
    Set(in_text, in_throwOnError);
}

TDWExactNumericType& TDWExactNumericType::operator=(const TDWExactNumericType& in_other)
{
    m_exponent = in_other.m_exponent;
    m_magnitude = in_other.m_magnitude;
    m_sign = in_other.m_sign;
    m_isInvalid = in_other.m_isInvalid;
    return *this;
}

TDWExactNumericType& TDWExactNumericType::operator=(signed char in_value) { SetSigned(in_value, 0); return *this; }
TDWExactNumericType& TDWExactNumericType::operator=(short in_value) { SetSigned(in_value, 0); return *this; }
TDWExactNumericType& TDWExactNumericType::operator=(int in_value) { SetSigned(in_value, 0); return *this; }
TDWExactNumericType& TDWExactNumericType::operator=(const long& in_value) { SetSigned(in_value, 0); return *this; }
TDWExactNumericType& TDWExactNumericType::operator=(const long long& in_value) { SetSigned(in_value, 0); return *this; }
TDWExactNumericType& TDWExactNumericType::operator=(unsigned char in_value) { SetUnsigned(in_value, 0, 1); return *this; }
TDWExactNumericType& TDWExactNumericType::operator=(unsigned short in_value) { SetUnsigned(in_value, 0, 1); return *this; }
TDWExactNumericType& TDWExactNumericType::operator=(unsigned int in_value) { SetUnsigned(in_value, 0, 1); return *this; }
TDWExactNumericType& TDWExactNumericType::operator=(const unsigned long& in_value)
{
    SetUnsigned(in_value, 0, 1);
    return *this;
}
TDWExactNumericType& TDWExactNumericType::operator=(const unsigned long long& in_value)
{
    SetUnsigned(in_value, 0, 1);
    return *this;
}
TDWExactNumericType& TDWExactNumericType::operator=(const double& in_value) { FromDouble(in_value); return *this; }
TDWExactNumericType& TDWExactNumericType::operator=(const float& in_value) { FromSingle(in_value); return *this; }

void TDWExactNumericType::Validate(const void* /* in_metadata */, const void* in_data, unsigned int in_length)
{
    ORVEX_ASSERT_THROW(in_data);
    ORVEX_ASSERT_THROW(sizeof(TDWExactNumericType) == in_length);

    // A copy: the raw bytes need not be aligned for the value.
    TDWExactNumericType value;
    std::memcpy(static_cast<void*>(&value), in_data, sizeof(value));
    value.m_magnitude.Validate();
    // The sign is used as a factor in Compare, multiplication and division, so any stored value
    // other than 1 or -1 would corrupt their results.
    if ((1 != value.m_sign) && (-1 != value.m_sign))
    {
        ORVEX_THROW(SupportException(SupportError(OV_ERR_INVALID_NUMERIC)));
    }
}

// Reads the magnitude from bytes with the least significant first; in_scale places the decimal
// point. The bytes 0x39 0x30 with scale 2 give 0x3039 = 12345 and so 123.45. A length of zero
// reads no bytes and gives zero.
void TDWExactNumericType::Set(
    const std::uint8_t* in_bytes, std::int16_t in_length, bool in_isPositive, std::int16_t in_scale, bool in_throwOnError)
{
    // The length is checked before any byte is read. At the limit, the last byte has index 54 and
    // lands in word 13.
    if ((in_length < 0) || (in_length > 55))
    {
        if (!in_throwOnError)
        {
            m_isInvalid = true;
            return;
        }
        std::vector<orvex_wstring> parameters;
        parameters.emplace_back((in_length < 0) ? "Negative value length" : "Value length out-of-range");
        parameters.emplace_back("Set");
        ORVEX_THROW(SupportException(SupportError(OV_ERR_TDW_NUMERIC_RANGE), parameters));
    }
    std::uint32_t words[LargeInteger::WORD_ARRAY_SIZE] = {};
    for (int i = 0; i < in_length; ++i)
    {
        // Byte i goes into word i / 4 at bit 8 * (i % 4). Byte 5, for example, fills bits 8 to 15
        // of word 1. Building the words by shifts makes the result independent of the machine's
        // byte order.
        words[i / 4] |= static_cast<std::uint32_t>(in_bytes[i]) << (8 * (i % 4));
    }
    m_magnitude = LargeInteger(words);
    m_exponent = -in_scale;
    m_sign = in_isPositive ? 1 : -1;
}

void TDWExactNumericType::Set(const SQL_NUMERIC_STRUCT& in_numeric, std::int16_t in_scale, bool in_throwOnError)
{
    // In the ODBC structure val is a 16-byte little-endian magnitude and a sign of 1 means
    // positive, which matches the byte order the byte-wise Set expects. Any other sign value is
    // taken as negative.
    Set(in_numeric.val, 16, 1 == in_numeric.sign, in_scale, in_throwOnError);
}

void TDWExactNumericType::Set(const SQL_NUMERIC_STRUCT& in_numeric, bool in_throwOnError)
{
    // Going through SQLSCHAR first keeps a negative scale negative when it is widened to 16 bits.
    Set(in_numeric, static_cast<std::int16_t>(static_cast<SQLSCHAR>(in_numeric.scale)), in_throwOnError);
}

// --- accessors -----------------------------------------------------------------------------

bool TDWExactNumericType::IsZero() const
{
    return m_magnitude.IsZero();
}

// A zero can hold a sign of -1, for instance after parsing "-0", so zero is counted as positive
// without regard to m_sign.
bool TDWExactNumericType::IsPositive() const
{
    return (1 == m_sign) || IsZero();
}

// Counts the digits needed to write the value without an exponent, leaving out a zero before the
// point. 12 with exponent 3 is 12000 and has 5; 12345 with exponent -2 has 5; 5 with exponent -3
// is .005 and has 3, because the zeros after the point count too.
std::int16_t TDWExactNumericType::GetPrecision() const
{
    const std::int32_t digits = m_magnitude.DigitCount();
    if (m_exponent >= 0)
    {
        return static_cast<std::int16_t>(digits + m_exponent);
    }
    return static_cast<std::int16_t>(std::max<std::int64_t>(digits, -static_cast<std::int64_t>(m_exponent)));
}

std::uint32_t TDWExactNumericType::GetByteCount() const
{
    return 4u * m_magnitude.GetWordCount();
}

bool TDWExactNumericType::GetByteArray(std::uint32_t* out_words, std::uint64_t& io_size) const
{
    return m_magnitude.CopyTo(out_words, io_size);
}

bool TDWExactNumericType::HasFraction() const
{
    if ((m_exponent >= 0) || IsZero())
    {
        return false;
    }
    // With at least as many decimal places as digits, a non-zero value lies below 1 and must have
    // a fraction: 5 with exponent -1 is 0.5. This avoids the scaling below.
    if (-static_cast<std::int64_t>(m_exponent) >= m_magnitude.DigitCount())
    {
        return true;
    }
    // Shifts the decimal places out and looks at what was dropped. 1200 with exponent -2 drops 00
    // and is whole, while 1234 with the same exponent drops 34. A negative exponent alone
    // therefore does not prove a fraction.
    LargeInteger integral(m_magnitude);
    LargeInteger fraction;
    integral.ScaleByPow10(m_exponent, &fraction);
    return !fraction.IsZero();
}

// A non-zero value is below 1 exactly when all its digits stand behind the point, that is when the
// digit count does not exceed the scale. 5 with exponent -1 passes (1 <= 1), 10 with exponent -1
// does not (2 > 1).
bool TDWExactNumericType::IsMagnitudeLessthan1() const
{
    if (IsZero())
    {
        return true;
    }
    if (m_exponent >= 0)
    {
        return false;
    }
    return m_magnitude.DigitCount() <= -static_cast<std::int64_t>(m_exponent);
}

// Gives the number of bytes that 10^in_precision occupies, or -1 for a precision outside 0 to 135.
std::int32_t TDWExactNumericType::ComputeMaximumNumberBytesForPrecision(std::int16_t in_precision)
{
    if ((in_precision < 0) || (in_precision > 135))
    {
        return -1;
    }
    if (135 == in_precision)
    {
        // 10^135 has 449 bits.
        return 57;
    }
    // The bit length is 32 for each full word below the top one plus the used bits of the top
    // word, rounded up to bytes. 10^3 = 1000 needs 10 bits, so 2 bytes. A power of ten is never
    // zero, which __builtin_clz requires of the top word.
    const LargeInteger power = PowerOfTen(in_precision);
    const int top = power.GetWordCount() - 1;
    const int bits = 32 * top + (32 - __builtin_clz(power.GetWords()[top]));
    return (bits + 7) / 8;
}

// --- scale ---------------------------------------------------------------------------------

bool TDWExactNumericType::SetScale(std::int16_t in_scale, bool& out_outOfRange)
{
    // The object changes only on success; an out-of-range result leaves it as it was. The return
    // value says whether non-zero digits were dropped, and the drop truncates without rounding.
    // delta is the number of digits to append, or to drop if negative: 123.45 (exponent -2) at
    // scale 4 gives delta 2 and 1234500, at scale 1 delta -1, 1234 and true.
    out_outOfRange = false;
    const std::int64_t delta = static_cast<std::int64_t>(m_exponent) + in_scale;
    if (0 == delta)
    {
        return false;
    }
    LargeInteger magnitude(m_magnitude);
    if (delta > 0)
    {
        // ScaleByPow10 returns true when the result does not fit. A shift beyond 135 places cannot
        // fit a non-zero magnitude, so it is refused before the call. Zero fits at any scale and
        // just takes the new exponent.
        if (!magnitude.IsZero() && ((delta > 135) || magnitude.ScaleByPow10(static_cast<std::int32_t>(delta), nullptr)))
        {
            out_outOfRange = true;
            return false;
        }
        m_magnitude = magnitude;
        m_exponent = -in_scale;
        return false;
    }
    LargeInteger dropped;
    // The floor keeps the narrowing to 32 bits in range. It does not alter the result, since a
    // magnitude has far fewer digits and is reduced to zero long before that.
    const std::int32_t down = static_cast<std::int32_t>(std::max<std::int64_t>(delta, -100000));
    if (!magnitude.IsZero())
    {
        magnitude.ScaleByPow10(down, &dropped);
    }
    const bool droppedNonZero = !dropped.IsZero();
    // With a negative scale the drop can reach digits left of the point, and losing a non-zero one
    // of those counts as out of range, not as truncation. 123.45 at scale -1 drops 345, whose
    // whole part 3 is non-zero, so it fails. 120.45 drops 045, whose whole part is 0, so it
    // becomes 12 with exponent 1 and reports truncation.
    if ((in_scale < 0) && droppedNonZero)
    {
        // Dropped digits left of the point: those of weight 10^0 and more.
        LargeInteger integral(dropped);
        if (m_exponent < 0)
        {
            integral.ScaleByPow10(m_exponent, nullptr);
        }
        if (!integral.IsZero())
        {
            out_outOfRange = true;
            return true;
        }
    }
    m_magnitude = magnitude;
    m_exponent = -in_scale;
    return droppedNonZero;
}

// Throwing form: out of range becomes an exception that quotes the value, and the object is then
// still unchanged. Otherwise it returns whether non-zero digits were lost.
bool TDWExactNumericType::SetScale(std::int16_t in_scale)
{
    bool outOfRange = false;
    const bool dropped = SetScale(in_scale, outOfRange);
    if (outOfRange)
    {
        ThrowWithParameters(OV_ERR_TDW_NUMERIC_ARITHMETIC, ToString(true), "SetScale");
    }
    return dropped;
}

// --- extraction ----------------------------------------------------------------------------

bool TDWExactNumericType::IntegralMagnitude(LargeInteger& out_value) const
{
    // Leaves the whole part of the magnitude in out_value, cut towards zero, and returns true if
    // it does not fit: 12399 with exponent -2 gives 123. The sign is not looked at, so the callers
    // apply it themselves.
    out_value = m_magnitude;
    if (m_exponent > 0)
    {
        return !out_value.IsZero() && ((m_exponent > 135) || out_value.ScaleByPow10(m_exponent, nullptr));
    }
    if (m_exponent < 0)
    {
        out_value.ScaleByPow10(std::max<std::int32_t>(m_exponent, -100000), nullptr);
    }
    return false;
}

// Shared body of the signed getters. The fraction is cut off, so 1.99 reads as 1 and -1.99 as -1.
// An ordinary if on the type compiles all four branches for each T, which is why each one casts
// its result to T.
template <typename T>
T TDWExactNumericType::GetSignedImpl(bool& out_overflow) const
{
    out_overflow = false;
    if (IsZero())
    {
        return 0;
    }
    LargeInteger integral;
    if (IntegralMagnitude(integral))
    {
        out_overflow = true;
        return 0;
    }
    // The sign goes along with the magnitude because the two limits differ by one: 128 fits an
    // 8-bit signed value only as -128.
    const bool negative = (-1 == m_sign);
    if (std::is_same<T, std::int8_t>::value)
    {
        return static_cast<T>(integral.GetInt8(negative, out_overflow));
    }
    if (std::is_same<T, std::int16_t>::value)
    {
        return static_cast<T>(integral.GetInt16(negative, out_overflow));
    }
    if (std::is_same<T, std::int32_t>::value)
    {
        return static_cast<T>(integral.GetInt32(negative, out_overflow));
    }
    return static_cast<T>(integral.GetInt64(negative, out_overflow));
}

template <typename T>
T TDWExactNumericType::GetUnsignedImpl(bool& out_overflow) const
{
    out_overflow = false;
    if (IsZero())
    {
        return 0;
    }
    // A negative value is accepted only if cutting its fraction leaves zero: -0.5 reads as 0
    // without overflow, -1 overflows.
    if (-1 == m_sign)
    {
        out_overflow = !IsMagnitudeLessthan1();
        return 0;
    }
    LargeInteger integral;
    if (IntegralMagnitude(integral))
    {
        out_overflow = true;
        return 0;
    }
    if (std::is_same<T, std::uint8_t>::value)
    {
        return static_cast<T>(integral.GetUInt8(out_overflow));
    }
    if (std::is_same<T, std::uint16_t>::value)
    {
        return static_cast<T>(integral.GetUInt16(out_overflow));
    }
    if (std::is_same<T, std::uint32_t>::value)
    {
        return static_cast<T>(integral.GetUInt32(out_overflow));
    }
    return static_cast<T>(integral.GetUInt64(out_overflow));
}

void TDWExactNumericType::ThrowRange(const char* in_word) const
{
    ThrowWithParameters(OV_ERR_TDW_NUMERIC_RANGE, ToString(true), in_word);
}

// Each getter comes in two forms on one implementation: the first reports overflow through the
// flag, the second throws with the value and Word in the message. Truncation of a fraction is not
// an error in either.
#define ORVEX_EN_GETTER(Name, Type, Impl, Word)                                                   \
    Type TDWExactNumericType::Name(bool& out_overflow) const { return Impl<Type>(out_overflow); } \
    Type TDWExactNumericType::Name() const                                                        \
    {                                                                                             \
        bool overflow = false;                                                                    \
        const Type value = Impl<Type>(overflow);                                                  \
        if (overflow)                                                                             \
        {                                                                                         \
            ThrowRange(Word);                                                                     \
        }                                                                                         \
        return value;                                                                             \
    }
ORVEX_EN_GETTER(GetInt8, std::int8_t, GetSignedImpl, "int8")
ORVEX_EN_GETTER(GetInt16, std::int16_t, GetSignedImpl, "int16")
ORVEX_EN_GETTER(GetInt32, std::int32_t, GetSignedImpl, "int32")
ORVEX_EN_GETTER(GetInt64, std::int64_t, GetSignedImpl, "int64")
ORVEX_EN_GETTER(GetUInt8, std::uint8_t, GetUnsignedImpl, "uint8")
ORVEX_EN_GETTER(GetUInt16, std::uint16_t, GetUnsignedImpl, "uint16")
ORVEX_EN_GETTER(GetUInt32, std::uint32_t, GetUnsignedImpl, "uint32")
ORVEX_EN_GETTER(GetUInt64, std::uint64_t, GetUnsignedImpl, "uint64")
#undef ORVEX_EN_GETTER

std::uint32_t TDWExactNumericType::GetFraction(bool& out_truncated, bool& out_overflow, std::uint16_t in_digits) const
{
    out_truncated = false;
    out_overflow = false;
    if ((m_exponent >= 0) || IsZero())
    {
        return 0;
    }
    // Returns the digits after the point as an integer of in_digits places, without regard to the
    // sign. 12.345 asked for 2 places drops the 5, sets out_truncated, leaves 1234 and then takes
    // 1234 mod 100 = 34. Asked for 5 places it is padded to 1234500 and gives 34500.
    const std::int64_t scale = -static_cast<std::int64_t>(m_exponent);
    LargeInteger value(m_magnitude);
    if (scale > in_digits)
    {
        LargeInteger dropped;
        value.ScaleByPow10(static_cast<std::int32_t>(std::max<std::int64_t>(in_digits - scale, -100000)), &dropped);
        out_truncated = !dropped.IsZero();
    }
    else if (scale < in_digits)
    {
        if ((in_digits - scale > 135) || value.ScaleByPow10(static_cast<std::int32_t>(in_digits - scale), nullptr))
        {
            out_overflow = true;
            return 0;
        }
    }
    // Removes the digits left of the point. If the number has no more than in_digits digits there
    // are none to remove, and the limit on in_digits keeps PowerOfTen inside its table.
    if ((in_digits <= LargeInteger::POWERS_OF_TEN_COUNT) && (value.DigitCount() > in_digits))
    {
        value %= PowerOfTen(in_digits);
    }
    return value.GetUInt32(out_overflow);
}

// --- ODBC numeric structure ----------------------------------------------------------------

void TDWExactNumericType::ToSqlNumericStruct(
    SQL_NUMERIC_STRUCT& out_numeric, bool& out_outOfRange, bool& out_truncated) const
{
    // Picks the scale itself: a positive exponent is multiplied out to scale 0, and a negative one
    // is kept as far as the structure allows, with fraction digits given up first. If the
    // multiplied-out value is out of range, the method returns before it writes to out_numeric.
    out_outOfRange = false;
    out_truncated = false;
    LargeInteger copy(m_magnitude);
    std::int64_t exponent = m_exponent;
    std::int32_t scale = 0;
    if (exponent > 0)
    {
        if (!copy.IsZero() && ((exponent > 135) || copy.ScaleByPow10(static_cast<std::int32_t>(exponent), nullptr)))
        {
            out_outOfRange = true;
            return;
        }
        exponent = 0;
    }
    // The scale field is a signed byte, so at most 127 places can be stored. The places beyond
    // that are cut off, and truncation is reported if any of them was non-zero.
    if (exponent < -127)
    {
        LargeInteger dropped;
        copy.ScaleByPow10(static_cast<std::int32_t>(std::max<std::int64_t>(exponent + 127, -100000)), &dropped);
        out_truncated = out_truncated || !dropped.IsZero();
        exponent = -127;
    }
    if (exponent < 0)
    {
        const int digits = copy.DigitCount();
        if (digits > 38)
        {
            // Cuts down to 38 digits but takes them only from behind the point. 40 digits with
            // exponent -1 lose just one, because the others belong to the whole part.
            const int drop = static_cast<int>(std::min<std::int64_t>(digits - 38, -exponent));
            LargeInteger dropped;
            copy.ScaleByPow10(-drop, &dropped);
            out_truncated = out_truncated || !dropped.IsZero();
            exponent += drop;
        }
        while ((copy.GetWordCount() > 4) && (exponent < 0))
        {
            LargeInteger dropped;
            copy.ScaleByPow10(-1, &dropped);
            out_truncated = out_truncated || !dropped.IsZero();
            ++exponent;
        }
        scale = static_cast<std::int32_t>(-exponent);
    }
    bool overflow = false;
    copy.GetAsSqlStructArr(out_numeric.val, out_numeric.precision, overflow);
    out_outOfRange = overflow;
    out_numeric.sign = (1 == m_sign) ? 1 : 0;
    out_numeric.scale = static_cast<SQLSCHAR>(scale);
    // The digit count leaves out zeros directly after the point. 0.05 has one digit but scale 2,
    // so the precision is raised to 2 to keep it at or above the scale.
    if (out_numeric.precision < scale)
    {
        out_numeric.precision = static_cast<SQLCHAR>(scale);
    }
}

// The structure is allocated with new and passes to the caller, who must delete it. It is returned
// even when out_outOfRange is set, so check the flag before using its contents.
SQL_NUMERIC_STRUCT* TDWExactNumericType::ToSqlNumericStruct(bool& out_outOfRange, bool& out_truncated) const
{
    SQL_NUMERIC_STRUCT* numeric = new SQL_NUMERIC_STRUCT();
    ToSqlNumericStruct(*numeric, out_outOfRange, out_truncated);
    return numeric;
}

// Fits the value to a precision and scale chosen by the caller. The work is done on a copy, and
// out_numeric is meaningful only if out_outOfRange stays false. Lost fraction digits only set
// out_truncated.
void TDWExactNumericType::ToSqlNumericStruct(SQL_NUMERIC_STRUCT& out_numeric, std::int16_t in_precision,
    std::int16_t in_scale, bool& out_outOfRange, bool& out_truncated) const
{
    out_outOfRange = false;
    out_truncated = false;
    TDWExactNumericType copy(*this);
    // Scale and precision arrive as 16-bit numbers but are stored in single bytes, so both are
    // clamped first; otherwise the casts at the end would change them.
    const std::int16_t scale = std::max<std::int16_t>(-128, std::min<std::int16_t>(127, in_scale));
    if (scale != copy.GetScale())
    {
        out_truncated = copy.SetScale(scale, out_outOfRange);
        if (out_outOfRange)
        {
            return;
        }
    }
    const std::int16_t precision = std::max<std::int16_t>(0, std::min<std::int16_t>(127, in_precision));
    // The precision is checked after the rescaling because added places raise the digit count:
    // 123.4 has 4 digits, but at scale 2 it is 123.40 and needs 5.
    if (precision < copy.GetPrecision())
    {
        out_outOfRange = true;
        return;
    }
    bool overflow = false;
    std::uint8_t digits = 0;
    copy.m_magnitude.GetAsSqlStructArr(out_numeric.val, digits, overflow);
    if (overflow)
    {
        out_outOfRange = true;
        return;
    }
    out_numeric.sign = (1 == m_sign) ? 1 : 0;
    out_numeric.scale = static_cast<SQLSCHAR>(scale);
    out_numeric.precision = static_cast<SQLCHAR>(precision);
}

// --- comparison, key and hash --------------------------------------------------------------

int TDWExactNumericType::Compare(const TDWExactNumericType& in_other) const
{
    // Zeros are settled first because their stored sign and exponent carry no meaning: -0, 0 and
    // 0.00 all compare equal. Against zero, the sign of the other operand decides.
    if (IsZero())
    {
        return in_other.IsZero() ? 0 : -in_other.m_sign;
    }
    if (in_other.IsZero())
    {
        return m_sign;
    }
    if (m_sign != in_other.m_sign)
    {
        return m_sign;
    }
    LargeInteger left(m_magnitude);
    LargeInteger right(in_other.m_magnitude);
    // Magnitudes can be compared only at one exponent, so the side with the larger exponent is
    // scaled up. 12 with exponent 1 against 1200 with exponent -1 becomes 1200 against 1200, which
    // is equal.
    if (m_exponent != in_other.m_exponent)
    {
        const bool leftRaised = m_exponent > in_other.m_exponent;
        LargeInteger& raised = leftRaised ? left : right;
        const std::int64_t difference =
            std::abs(static_cast<std::int64_t>(m_exponent) - static_cast<std::int64_t>(in_other.m_exponent));
        // If the raised side no longer fits, it is greater in magnitude than the other, which does
        // fit. That settles the order without an error, and the common sign turns it round for
        // negatives.
        if ((difference > 135) || raised.ScaleByPow10(static_cast<std::int32_t>(difference), nullptr))
        {
            return leftRaised ? m_sign : -m_sign;
        }
    }
    // For two negatives the greater magnitude is the smaller number, hence the factor.
    return left.Compare(right) * m_sign;
}

// The integer is converted to scale 0 and compared by value, so 1.00 == 1 holds although the
// stored digits differ.
bool TDWExactNumericType::operator==(std::int32_t in_value) const { return 0 == Compare(TDWExactNumericType(in_value)); }
bool TDWExactNumericType::operator<(std::int32_t in_value) const { return Compare(TDWExactNumericType(in_value)) < 0; }
bool TDWExactNumericType::operator<=(std::int32_t in_value) const { return Compare(TDWExactNumericType(in_value)) <= 0; }
bool TDWExactNumericType::operator>(std::int32_t in_value) const { return Compare(TDWExactNumericType(in_value)) > 0; }
bool TDWExactNumericType::operator>=(std::int32_t in_value) const { return Compare(TDWExactNumericType(in_value)) >= 0; }

std::uint32_t TDWExactNumericType::ToCharKey(char* out_key) const
{
    if (IsZero())
    {
        out_key[0] = '0';
        return 1;
    }
    // Trailing zeros removed first, so that equal values of any scale give one key.
    char digits[DIGIT_BUFFER_SIZE];
    int count = Digits(m_magnitude, digits);
    std::int64_t exponent = m_exponent;
    while ((count > 1) && ('0' == digits[count - 1]))
    {
        --count;
        ++exponent;
    }
    // The 2 allows for a sign and a point, so a key that passes is at most MAX_NUMERIC_DIGITS long
    // and fits the buffer in Hash. Values that would need more share the key "X": they hash alike,
    // so an equal hash does not prove equality.
    if (std::abs(exponent) + count + 2 > MAX_NUMERIC_DIGITS)
    {
        out_key[0] = 'X';
        return 1;
    }
    char* out = out_key;
    if (-1 == m_sign)
    {
        *out++ = '-';
    }
    if (exponent >= 0)
    {
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        out += count;
        std::memset(out, '0', static_cast<std::size_t>(exponent));
        out += exponent;
    }
    else
    {
        // Places the point without leaving the buffer: 12345 with scale 2 splits into "123" and
        // "45", while 5 with scale 3 gets two filling zeros and becomes ".005".
        const int scale = static_cast<int>(-exponent);
        if (scale < count)
        {
            std::memcpy(out, digits, static_cast<std::size_t>(count - scale));
            out += count - scale;
            *out++ = '.';
            std::memcpy(out, digits + count - scale, static_cast<std::size_t>(scale));
            out += scale;
        }
        else
        {
            *out++ = '.';
            std::memset(out, '0', static_cast<std::size_t>(scale - count));
            out += scale - count;
            std::memcpy(out, digits, static_cast<std::size_t>(count));
            out += count;
        }
    }
    return static_cast<std::uint32_t>(out - out_key);
}

// Hashes the canonical key and not the stored fields, so that values which compare equal hash
// alike whatever their scale.
std::uint64_t TDWExactNumericType::Hash(unsigned int in_seed) const
{
    char key[DIGIT_BUFFER_SIZE];
    const std::uint32_t length = ToCharKey(key);
    return TDWHash::Murmur3Low64(key, length, in_seed);
}

// Writes a key for byte-wise ordering: a sign byte, four bytes for the position of the point, the
// digits two to a byte, and an end byte. 123.45 has position 3 and digits 123450 after padding, so
// the digit bytes are 0x23 0x45 0x61, followed by 0x00, nine bytes in all.
std::uint32_t TDWExactNumericType::GetSortKey(unsigned char* out_sortKeyBuffer, std::uint32_t in_lengthSorthKeyBuffer) const
{
    ORVEX_ASSERT_THROW(out_sortKeyBuffer);
    const std::uint32_t keySizeNeeded = GetSortKeyLength();
    ORVEX_ASSERT_THROW(in_lengthSorthKeyBuffer >= keySizeNeeded);
    // Zero has no leading digit and so no position. It gets a fixed six-byte key, 1 followed by
    // zeros, which the decoding constructor recognises by its length.
    if (IsZero())
    {
        std::memset(out_sortKeyBuffer, 0, 6);
        out_sortKeyBuffer[0] = 1;
        return 6;
    }
    char digits[DIGIT_BUFFER_SIZE];
    int count = Digits(m_magnitude, digits);
    ORVEX_ASSERT_THROW(count <= MAX_NUMERIC_DIGITS + 1);
    // The position is the number of digits before the point and is taken before trailing zeros are
    // trimmed, as the exponent is not adjusted there. 120 with exponent -1 and 12 with exponent 0
    // both give 2, so equal values get equal keys.
    const std::int64_t position = static_cast<std::int64_t>(count) + m_exponent;
    while ((count > 1) && ('0' == digits[count - 1]))
    {
        --count;
    }
    // Digits are packed in pairs, so an odd count is filled up with a zero on the right, which
    // does not change the value.
    if (0 != (count % 2))
    {
        digits[count++] = '0';
    }
    const bool negative = (-1 == m_sign);
    // Complementing the bytes reverses their order, which negatives need because the greater
    // magnitude is the smaller number. The sign byte itself is not complemented: 0 for negatives
    // and 1 otherwise already puts negatives first.
    const unsigned char flip = negative ? 0xFF : 0x00;
    out_sortKeyBuffer[0] = negative ? 0 : 1;
    IntegerSortKeyGetter::GetSortKeyFromOrvexInt32(static_cast<int>(position), out_sortKeyBuffer + 1, 4);
    for (int i = 1; i <= 4; ++i)
    {
        out_sortKeyBuffer[i] ^= flip;
    }
    std::uint32_t length = 5;
    for (int i = 0; i < count; i += 2)
    {
        // Each digit is stored plus one, so a digit byte is never below 0x11. That keeps it
        // distinct from the end byte.
        const unsigned char high = static_cast<unsigned char>(digits[i] - '0' + 1);
        const unsigned char low = static_cast<unsigned char>(digits[i + 1] - '0' + 1);
        out_sortKeyBuffer[length++] = static_cast<unsigned char>((high << 4) | low) ^ flip;
    }
    // The end byte makes a shorter digit string sort correctly against a longer one. For positives
    // 0x00 is below any digit byte, so 12 comes before 12.01; for negatives 0xFF is above any
    // complemented one, so -12.01 comes before -12.
    out_sortKeyBuffer[length++] = negative ? 0xFF : 0x00;
    return length;
}

// Rebuilds a value from a key written by GetSortKey. The value comes back exactly but its scale
// may not: 1.50 returns as 1.5, because the key holds no trailing zeros.
TDWExactNumericType::TDWExactNumericType(const unsigned char* in_sortKeyBuff, std::uint32_t in_sortKeyLength, bool)
    : TDWExactNumericType()
{
    ORVEX_ASSERT_THROW(in_sortKeyBuff);
    ORVEX_ASSERT_THROW(in_sortKeyLength >= (sizeof(std::uint8_t) + sizeof(std::uint32_t) + 1));
    const bool negative = (0 == in_sortKeyBuff[0]);
    const unsigned char flip = negative ? 0xFF : 0x00;
    // Six bytes can only mean zero. A non-zero key has at least seven: the sign, four position
    // bytes, one pair of digits and the end byte.
    if (6 == in_sortKeyLength)
    {
        // The key of zero: its exponent bytes are written as zeros.
        const bool rawZero =
            (0 == in_sortKeyBuff[1]) && (0 == in_sortKeyBuff[2]) && (0 == in_sortKeyBuff[3]) && (0 == in_sortKeyBuff[4]);
        ORVEX_ASSERT_THROW(rawZero);
        return;
    }
    unsigned char positionBytes[4];
    for (int i = 0; i < 4; ++i)
    {
        positionBytes[i] = in_sortKeyBuff[1 + i] ^ flip;
    }
    int position = 0;
    IntegerSortKeyGetter::GetOrvexInt32FromSortKey(position, positionBytes, 4);
    char digits[2 * DIGIT_BUFFER_SIZE];
    int count = 0;
    // The loop condition stops one byte short of the length, so the end byte is not decoded as
    // digits.
    for (std::uint32_t i = 5; i + 1 < in_sortKeyLength; ++i)
    {
        const unsigned char byte = in_sortKeyBuff[i] ^ flip;
        const char high = static_cast<char>('0' + (byte >> 4) - 1);
        const char low = static_cast<char>('0' + (byte & 0x0F) - 1);
        for (char digitVal : { high, low })
        {
            // An unfilled nibble of 0 would give a character below '0', so this also rejects
            // damaged or cut keys.
            ORVEX_ASSERT_THROW(('0' <= digitVal) && (digitVal <= '9'));
            ORVEX_ASSERT_THROW(count < static_cast<int>(sizeof(digits)));
            digits[count++] = digitVal;
        }
    }
    // Takes off the padding zero. There is at most one, since trailing zeros were trimmed before
    // the padding was added.
    if ((count > 0) && ('0' == digits[count - 1]))
    {
        --count;
    }
    m_magnitude.FromString(digits, count);
    m_sign = negative ? -1 : 1;
    // Undoes the position formula: position 3 with the five digits 12345 gives exponent -2, so
    // 123.45.
    m_exponent = position - m_magnitude.DigitCount();
}

// --- arithmetic ----------------------------------------------------------------------------

TDWExactNumericType& TDWExactNumericType::operator-()
{
    // Unlike the usual unary minus, this changes the object itself and returns a reference to it.
    // Code that still needs the original value must negate a copy, as the binary minus does.
    m_sign = static_cast<std::int8_t>(-m_sign);
    return *this;
}

// Adds two signed magnitudes that are already at one exponent; the caller sets the result's
// exponent. With different signs the smaller magnitude is subtracted from the larger, whose sign
// wins: 5 and -7 give 7 - 5 = 2 with sign -1. The order of subtraction matters because a magnitude
// cannot be negative.
void TDWExactNumericType::DoAdd(TDWExactNumericType& io_result, const LargeInteger& in_first, std::int8_t in_firstSign,
    const LargeInteger& in_second, std::int8_t in_secondSign)
{
    if (in_firstSign == in_secondSign)
    {
        io_result.m_magnitude = in_first + in_second;
        io_result.m_sign = in_firstSign;
        return;
    }
    const int order = in_first.Compare(in_second);
    if (order > 0)
    {
        io_result.m_magnitude = in_first - in_second;
        io_result.m_sign = in_firstSign;
    }
    else if (order < 0)
    {
        io_result.m_magnitude = in_second - in_first;
        io_result.m_sign = in_secondSign;
    }
    else
    {
        io_result.m_magnitude = LargeInteger();
        io_result.m_sign = in_secondSign;
    }
}

// Common path of addition and subtraction. Both operands are brought to the smaller exponent,
// which the result keeps: 1.5 + 0.25 is 15 with exponent -1 and 25 with exponent -2, so 15 is
// raised to 150 and the sum is 175 with exponent -2, or 1.75.
TDWExactNumericType TDWExactNumericType::Add(const TDWExactNumericType& in_other, const char* in_operation) const
{
    TDWExactNumericType result;
    LargeInteger left(m_magnitude);
    LargeInteger right(in_other.m_magnitude);
    if (m_exponent != in_other.m_exponent)
    {
        const bool leftRaised = m_exponent > in_other.m_exponent;
        LargeInteger& raised = leftRaised ? left : right;
        const std::int64_t difference =
            std::abs(static_cast<std::int64_t>(m_exponent) - static_cast<std::int64_t>(in_other.m_exponent));
        // A zero is the same at any scale and needs no raising, so it cannot cause an overflow
        // however far apart the exponents are.
        if (!raised.IsZero())
        {
            // The digit count after raising is known in advance. Checking it here means that the
            // scaling call below needs no overflow check of its own.
            if (raised.DigitCount() + difference > MAX_NUMERIC_DIGITS)
            {
                ThrowArithmetic(in_operation);
            }
            raised.ScaleByPow10(static_cast<std::int32_t>(difference), nullptr);
        }
    }
    DoAdd(result, left, m_sign, right, in_other.m_sign);
    result.m_exponent = std::min(m_exponent, in_other.m_exponent);
    return result;
}

TDWExactNumericType TDWExactNumericType::operator+(const TDWExactNumericType& in_other) const
{
    return Add(in_other, "+");
}

TDWExactNumericType& TDWExactNumericType::operator+=(const TDWExactNumericType& in_other)
{
    return *this = Add(in_other, "+");
}

TDWExactNumericType TDWExactNumericType::operator-(const TDWExactNumericType& in_other) const
{
    // The copy is needed because the unary minus works in place and in_other is const.
    TDWExactNumericType negated(in_other);
    -negated;
    return Add(negated, "+");
}

TDWExactNumericType& TDWExactNumericType::operator-=(const TDWExactNumericType& in_other)
{
    return *this = *this - in_other;
}

TDWExactNumericType TDWExactNumericType::operator+(int in_value) const
{
    return Add(TDWExactNumericType(in_value), "+");
}

TDWExactNumericType& TDWExactNumericType::operator+=(int in_value)
{
    return *this = *this + in_value;
}

// Needs no common exponent: magnitudes and signs multiply and exponents add. 1.5 x 0.2 is 15 x 2 =
// 30 with exponent -2, or 0.30; trailing zeros are not removed.
TDWExactNumericType TDWExactNumericType::operator*(const TDWExactNumericType& in_other) const
{
    TDWExactNumericType result;
    result.m_magnitude = m_magnitude * in_other.m_magnitude;
    result.m_sign = static_cast<std::int8_t>(m_sign * in_other.m_sign);
    result.m_exponent = m_exponent + in_other.m_exponent;
    return result;
}

TDWExactNumericType& TDWExactNumericType::operator*=(const TDWExactNumericType& in_other)
{
    return *this = *this * in_other;
}

namespace {

// Multiplies by a built-in integer without turning it into a full number first. The scale of
// in_value is kept, since an integer adds no decimal places: 2.5 x -3 is 25 x 3 = 75 with scale 1
// and a reversed sign, or -7.5.
template <typename T>
TDWExactNumericType MultiplyByInteger(const TDWExactNumericType& in_value, T in_factor)
{
    typedef typename std::make_unsigned<T>::type U;
    const bool negative = std::is_signed<T>::value && (in_factor < T(0));
    // The factor is negated in the unsigned type so that the most negative T, which has no
    // positive counterpart, gets its correct magnitude.
    const U magnitude = negative ? static_cast<U>(U(0) - static_cast<U>(in_factor)) : static_cast<U>(in_factor);
    const LargeInteger product = in_value.GetMagnitude() * LargeInteger(static_cast<std::uint64_t>(magnitude));
    const std::uint32_t* words = product.GetWords();
    const std::int16_t sign = static_cast<std::int16_t>(negative ? -in_value.GetSign() : in_value.GetSign());
    return TDWExactNumericType(words, product.GetWordCount(), in_value.GetScale(), sign);
}

}

TDWExactNumericType TDWExactNumericType::operator*(int in_value) const { return MultiplyByInteger(*this, in_value); }
TDWExactNumericType TDWExactNumericType::operator*(unsigned int in_value) const { return MultiplyByInteger(*this, in_value); }
TDWExactNumericType TDWExactNumericType::operator*(long in_value) const { return MultiplyByInteger(*this, in_value); }
TDWExactNumericType TDWExactNumericType::operator*(unsigned long in_value) const { return MultiplyByInteger(*this, in_value); }
TDWExactNumericType TDWExactNumericType::operator*(long long in_value) const { return MultiplyByInteger(*this, in_value); }
TDWExactNumericType TDWExactNumericType::operator*(unsigned long long in_value) const
{
    return MultiplyByInteger(*this, in_value);
}

TDWExactNumericType& TDWExactNumericType::operator*=(int in_value)
{
    return *this = *this * in_value;
}

// Divides the magnitudes as integers after padding the dividend with zeros, so that the quotient
// has many significant digits. Signs multiply and exponents subtract. A quotient such as 1 / 3 is
// therefore cut to a finite number of digits.
TDWExactNumericType TDWExactNumericType::operator/(const TDWExactNumericType& in_other) const
{
    TDWExactNumericType result;
    if (IsZero())
    {
        return result;
    }
    result.m_sign = static_cast<std::int8_t>(m_sign * in_other.m_sign);
    // Equal magnitudes divide to exactly a power of ten, and this gives the short result 1 in
    // place of a 1 with a long tail of zeros: 1.5 / 0.15 is 15 over 15 with exponent -1 - (-2) =
    // 1, so 10.
    if (0 == m_magnitude.Compare(in_other.m_magnitude))
    {
        result.m_magnitude = LargeInteger(1u);
        result.m_exponent = m_exponent - in_other.m_exponent;
        return result;
    }
    LargeInteger dividend(m_magnitude);
    const int digits = dividend.DigitCount();
    // Fills the dividend up to MAX_NUMERIC_DIGITS digits; the same number of places is taken off
    // the exponent below. For 1 / 4 the padded 1000... gives 25 followed by zeros, and the lowered
    // exponent makes that 0.25.
    dividend.ScaleByPow10(MAX_NUMERIC_DIGITS - digits, nullptr);
    result.m_magnitude = dividend / in_other.m_magnitude;
    result.m_exponent = m_exponent - (MAX_NUMERIC_DIGITS - digits) - in_other.m_exponent;
    return result;
}

TDWExactNumericType& TDWExactNumericType::operator/=(const TDWExactNumericType& in_other)
{
    return *this = *this / in_other;
}

TDWExactNumericType TDWExactNumericType::operator/(const unsigned long long& in_value) const
{
    return *this / TDWExactNumericType(in_value);
}

TDWExactNumericType TDWExactNumericType::operator%(const TDWExactNumericType& in_other) const
{
    TDWExactNumericType result;
    if (IsZero())
    {
        return result;
    }
    // With equal magnitudes and an exponent no smaller than the divisor's, the dividend is the
    // divisor times a power of ten, so nothing remains. This also avoids a scaling that might not
    // fit.
    if ((0 == m_magnitude.Compare(in_other.m_magnitude)) && (m_exponent >= in_other.m_exponent))
    {
        return result;
    }
    LargeInteger left(m_magnitude);
    LargeInteger right(in_other.m_magnitude);
    // Both sides need one exponent for an integer remainder. For 5.5 % 2 the divisor 2 is raised
    // to 20, 55 % 20 leaves 15, and exponent -1 makes that 1.5.
    if (m_exponent != in_other.m_exponent)
    {
        const bool leftRaised = m_exponent > in_other.m_exponent;
        LargeInteger& raised = leftRaised ? left : right;
        const std::int64_t difference =
            std::abs(static_cast<std::int64_t>(m_exponent) - static_cast<std::int64_t>(in_other.m_exponent));
        if (!raised.IsZero() && ((difference > 135) || raised.ScaleByPow10(static_cast<std::int32_t>(difference), nullptr)))
        {
            ThrowWithParameters(OV_ERR_TDW_NUMERIC_RANGE, ToString(true), "%");
        }
    }
    // A dividend smaller than the divisor is its own remainder and is returned with its original
    // scale, not the raised one.
    if (left.Compare(right) < 0)
    {
        result = *this;
        result.m_isInvalid = false;
        return result;
    }
    result.m_magnitude = left % right;
    // The remainder takes the sign of the dividend, whatever the sign of the divisor, as with the
    // built-in integer %.
    result.m_sign = m_sign;
    result.m_exponent = std::min(m_exponent, in_other.m_exponent);
    return result;
}

TDWExactNumericType& TDWExactNumericType::operator%=(const TDWExactNumericType& in_other)
{
    return *this = *this % in_other;
}

// Brings the value to exactly in_scale places, in place, and returns it. 2.347 at scale 2 drops
// one digit and becomes 235 with exponent -2. A larger scale appends zeros and throws if they do
// not fit; the object is then unchanged, because the work is done on a copy.
TDWExactNumericType& TDWExactNumericType::Round(std::int16_t in_scale)
{
    const std::int64_t delta = static_cast<std::int64_t>(in_scale) + m_exponent;
    LargeInteger magnitude(m_magnitude);
    if (delta > 0)
    {
        if (!magnitude.IsZero() && ((delta > 135) || magnitude.ScaleByPow10(static_cast<std::int32_t>(delta), nullptr)))
        {
            ThrowArithmetic("Round");
        }
    }
    else if ((delta < 0) && !magnitude.IsZero())
    {
        // If more places are dropped than there are digits, the value is below a tenth of the last
        // kept unit and can only round to zero. When the two are equal it must still be rounded:
        // 0.7 at scale 0 can become 1, while 0.07 cannot.
        if (delta < -static_cast<std::int64_t>(magnitude.DigitCount()))
        {
            magnitude = LargeInteger();
        }
        else
        {
            magnitude.ScaleByPow10AndRound(static_cast<std::int32_t>(delta));
        }
    }
    m_magnitude = magnitude;
    m_exponent = -in_scale;
    return *this;
}

// Like Round, but cuts the surplus digits: 2.347 at scale 2 becomes 2.34. Unlike SetScale it does
// not report lost digits, and a negative scale may drop digits left of the point without failing.
TDWExactNumericType& TDWExactNumericType::Truncate(std::int16_t in_scale)
{
    const std::int64_t delta = static_cast<std::int64_t>(in_scale) + m_exponent;
    LargeInteger magnitude(m_magnitude);
    if (delta > 0)
    {
        if (!magnitude.IsZero() && ((delta > 135) || magnitude.ScaleByPow10(static_cast<std::int32_t>(delta), nullptr)))
        {
            ThrowArithmetic("Truncate");
        }
    }
    else if (delta < 0)
    {
        magnitude.ScaleByPow10(static_cast<std::int32_t>(std::max<std::int64_t>(delta, -100000)), nullptr);
    }
    m_magnitude = magnitude;
    m_exponent = -in_scale;
    return *this;
}

// Fits the value to a precision and scale, or throws. 123.456 with precision 5 and scale 2 becomes
// 123.45 and reports truncation; with precision 4 it throws, as 123.45 needs five digits. The work
// is done on a copy, so a throw leaves the object unchanged.
TDWExactNumericType& TDWExactNumericType::Adjust(std::uint16_t in_precision, std::int16_t in_scale, bool* out_truncated)
{
    if (static_cast<std::int32_t>(in_precision) < in_scale)
    {
        ThrowWithParameters(OV_ERR_TDW_NUMERIC_RANGE, ToString(true), "Adjust");
    }
    TDWExactNumericType copy(*this);
    const bool dropped = copy.SetScale(in_scale);
    if (static_cast<std::int32_t>(in_precision) < copy.GetPrecision())
    {
        ThrowWithParameters(OV_ERR_TDW_NUMERIC_RANGE, copy.ToString(true), "Adjust");
    }
    // The caller may pass null if the loss of digits is of no interest.
    if (nullptr != out_truncated)
    {
        *out_truncated = dropped;
    }
    m_magnitude = copy.m_magnitude;
    m_exponent = copy.m_exponent;
    return *this;
}

// Moves the decimal point by changing only the exponent, so no digit is lost.
void TDWExactNumericType::MultiplyByTenToThePowerOf(std::int16_t in_power)
{
    // The position of the point after the move, counted from the first digit: 5 times 10^3 gives 0
    // + 1 + 3 = 4, the digits of 5000. The limit applies in both directions and is checked before
    // the exponent changes.
    const std::int64_t position = static_cast<std::int64_t>(m_exponent) + m_magnitude.DigitCount() + in_power;
    if ((position < -MAX_NUMERIC_DIGITS) || (position > MAX_NUMERIC_DIGITS))
    {
        ThrowArithmetic("MultiplyByTenToThePowerOf");
    }
    m_exponent += in_power;
}

// --- binary floating point -----------------------------------------------------------------

namespace {

[[noreturn]] void ThrowNotFinite(bool in_isNan, const char* in_word)
{
    ThrowWithParameters(OV_ERR_TDW_NUMERIC_RANGE, in_isNan ? "NaN" : "Infinity", in_word);
}

}

// Takes the double apart into sign, significand and binary exponent, turns that into decimal and
// rounds to DOUBLE_DIGITS digits. The fields are reset first, so a value that is not finite leaves
// the number at zero when the exception is thrown.
void TDWExactNumericType::FromDouble(double in_value)
{
    m_magnitude = LargeInteger();
    m_exponent = 0;
    m_sign = 1;
    m_isInvalid = false;
    if (!std::isfinite(in_value))
    {
        // An infinity or NaN has no decimal value.
        ThrowNotFinite(std::isnan(in_value), "double");
    }
    // Negative zero also compares equal to 0.0, so it leaves here with a positive sign.
    if (0.0 == in_value)
    {
        return;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    m_sign = (0 != (bits >> 63)) ? -1 : 1;
    const std::uint64_t fraction = bits & ((1ull << 52) - 1);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    // A normal double has an implied leading 1 bit that is not stored, so it is added back; a
    // biased exponent of 0 marks a subnormal, which has none. The exponent also counts the 52
    // fraction bits: 0.5 is biased 1022, so 2^52 x 2^(1022 - 1075) = 2^-1.
    const std::uint64_t significand = (0 == biased) ? fraction : (fraction | (1ull << 52));
    const int binaryExponent = (0 == biased) ? -1074 : biased - 1075;
    m_exponent = m_magnitude.SetValueScaleByPow2(significand, static_cast<std::int16_t>(binaryExponent));
    const int digits = m_magnitude.DigitCount();
    if (digits > DOUBLE_DIGITS)
    {
        // Each digit dropped from the magnitude raises the exponent by one, which keeps the value
        // the same apart from the rounding.
        m_magnitude.ScaleByPow10AndRound(DOUBLE_DIGITS - digits);
        m_exponent += digits - DOUBLE_DIGITS;
    }
}

// Follows the same steps as FromDouble with the layout of a float: 23 fraction bits and 8 exponent
// bits. 0.5f has the biased exponent 126, so 2^23 x 2^(126 - 150) = 2^-1.
void TDWExactNumericType::FromSingle(float in_value)
{
    m_magnitude = LargeInteger();
    m_exponent = 0;
    m_sign = 1;
    m_isInvalid = false;
    if (!std::isfinite(in_value))
    {
        ThrowNotFinite(std::isnan(in_value), "single");
    }
    if (0.0f == in_value)
    {
        return;
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    m_sign = (0 != (bits >> 31)) ? -1 : 1;
    const std::uint32_t fraction = bits & ((1u << 23) - 1);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint64_t significand = (0 == biased) ? fraction : (fraction | (1u << 23));
    const int binaryExponent = (0 == biased) ? -149 : biased - 150;
    m_exponent = m_magnitude.SetValueScaleByPow2(significand, static_cast<std::int16_t>(binaryExponent));
    const int digits = m_magnitude.DigitCount();
    if (digits > SINGLE_DIGITS)
    {
        m_magnitude.ScaleByPow10AndRound(SINGLE_DIGITS - digits);
        m_exponent += digits - SINGLE_DIGITS;
    }
}

// Goes through text and lets strtod do the conversion. A value too large for a double sets the
// flag and returns 0.0. One too small is not reported, which differs from ToSingle.
double TDWExactNumericType::ToDouble(bool& out_overflow) const
{
    out_overflow = false;
    char text[SCIENTIFIC_BUFFER_SIZE];
    ToCharArrayInScientific(text, sizeof(text));
    // The scientific form has no decimal point, so the locale does not matter.
    const double value = std::strtod(text, nullptr);
    if (std::isinf(value))
    {
        out_overflow = true;
        return 0.0;
    }
    return value;
}

// Assembles the float from its bits: biased exponent in bits 23 to 30, the low 23 bits of the
// significand below and the sign on top. The leading 1 of a normal value is masked off because the
// format implies it. With exponent 0 and bits 0x800000 the pattern is 0x3F800000, which is 1.0f.
float TDWExactNumericType::ToSingle(bool& out_overflow) const
{
    out_overflow = false;
    std::int16_t exponent = 0;
    const std::uint32_t bits = m_magnitude.GetTop24Bits(m_exponent, exponent);
    const int biased = exponent + 127;
    if ((biased < 0) || (biased > 254))
    {
        out_overflow = true;
        return 0.0f;
    }
    std::uint32_t pattern = (static_cast<std::uint32_t>(biased) << 23) | (bits & 0x7FFFFFu);
    if (biased == 0)
    {
        // Subnormal, or a rounding that reached the smallest normal.
        pattern = bits;
    }
    // A non-zero value that would come out as zero sets the overflow flag, so too small is
    // reported in the same way as too large.
    if (0 == pattern)
    {
        if (!IsZero())
        {
            out_overflow = true;
            return 0.0f;
        }
    }
    if (-1 == m_sign)
    {
        pattern |= 0x80000000u;
    }
    float result = 0.0f;
    std::memcpy(&result, &pattern, sizeof(result));
    return result;
}

double TDWExactNumericType::GetDouble() const
{
    bool overflow = false;
    const double value = ToDouble(overflow);
    if (overflow)
    {
        ThrowRange("double");
    }
    return value;
}

float TDWExactNumericType::GetSingle() const
{
    bool overflow = false;
    const float value = ToSingle(overflow);
    if (overflow)
    {
        ThrowRange("single");
    }
    return value;
}

// --- text ----------------------------------------------------------------------------------

void TDWExactNumericType::Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError)
{
    if (in_throwOnError)
    {
        FromString(in_text, in_length);
        return;
    }
    // With throwing switched off, any exception from the parser ends here and is recorded only in
    // m_isInvalid, so the caller has to check that flag before using the number.
    try
    {
        FromString(in_text, in_length);
    }
    catch (...)
    {
        m_isInvalid = true;
    }
}

// The text must end in a null character because its length is taken from there; use the overload
// with a length for other buffers.
void TDWExactNumericType::Set(const char* in_text, bool in_throwOnError)
{
    const std::string text(in_text);
    Set(text.data(), static_cast<std::uint32_t>(text.size()), in_throwOnError);
}

void TDWExactNumericType::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<std::uint32_t>(in_text.size()), in_throwOnError);
}

void TDWExactNumericType::Set(const orvex_wstring& in_text, bool in_throwOnError)
{
    if (in_throwOnError)
    {
        Set(in_text.GetAsUTF8(), true);
        return;
    }
    // The conversion to UTF-8 is inside the try as well, so an exception from it also becomes the
    // invalid flag and does not reach the caller.
    try
    {
        Set(in_text.GetAsUTF8(), false);
    }
    catch (...)
    {
        m_isInvalid = true;
    }
}

void TDWExactNumericType::FromString(const std::string& in_text)
{
    FromString(in_text.data(), static_cast<std::uint32_t>(in_text.size()));
}

// Parses an optional sign, digits with at most one point, and an optional exponent; spaces or
// other trailing characters are errors. "12.50" gives 1250 with exponent -2, and "1.5e3" gives 15
// with exponent -1 + 3 = 2. Leading zeros are skipped, so they do not count towards the digit
// limit.
void TDWExactNumericType::FromString(const char* in_text, std::uint32_t in_length)
{
    // Does not return: it throws with the whole input text as a parameter, so the code after a
    // call to it can rely on the check.
    const auto fail = [&](SupportErrorType in_error) {
        ThrowWithParameters(in_error, std::string(in_text, in_length), "ToString");
    };
    m_sign = 1;
    m_exponent = 0;
    if (0 == in_length)
    {
        fail(OV_ERR_TDW_NUMERIC_STRING);
    }
    std::uint32_t position = 0;
    std::int8_t sign = 1;
    if (('-' == in_text[0]) || ('+' == in_text[0]))
    {
        sign = ('-' == in_text[0]) ? -1 : 1;
        ++position;
    }
    // Significant digits (from the first non-zero digit), the fraction length and the point.
    char significant[MAX_NUMERIC_DIGITS + 2];
    std::int64_t significantCount = 0;
    std::int64_t digitCount = 0;
    std::int64_t fractionLength = 0;
    bool point = false;
    for (; position < in_length; ++position)
    {
        const char c = in_text[position];
        if (('0' <= c) && (c <= '9'))
        {
            ++digitCount;
            if (point)
            {
                ++fractionLength;
            }
            if ((0 != significantCount) || ('0' != c))
            {
                // Digits past the end of the buffer are counted but not stored. They may still
                // turn out to be trailing zeros, which are removed further down.
                if (significantCount <= MAX_NUMERIC_DIGITS)
                {
                    significant[significantCount] = c;
                }
                ++significantCount;
            }
        }
        else if (('.' == c) && !point)
        {
            point = true;
        }
        else
        {
            break;
        }
    }
    // Remembers where the digits end, because position moves on over the exponent and trailing
    // zeros may have to be counted back from here.
    const std::uint32_t mantissaEnd = position;
    if (0 == digitCount)
    {
        // A sign alone, a point alone or an exponent without digits before it.
        fail(OV_ERR_TDW_NUMERIC_STRING);
    }
    bool hasExponent = false;
    std::int64_t exponentPart = 0;
    if (position < in_length)
    {
        if (('e' != in_text[position]) && ('E' != in_text[position]))
        {
            fail(OV_ERR_TDW_NUMERIC_STRING);
        }
        hasExponent = true;
        ++position;
        bool negativeExponent = false;
        if ((position < in_length) && (('-' == in_text[position]) || ('+' == in_text[position])))
        {
            negativeExponent = ('-' == in_text[position]);
            ++position;
        }
        if (position >= in_length)
        {
            fail(OV_ERR_TDW_NUMERIC_STRING);
        }
        for (; position < in_length; ++position)
        {
            const char c = in_text[position];
            if ((c < '0') || (c > '9'))
            {
                fail(OV_ERR_TDW_NUMERIC_STRING);
            }
            exponentPart = exponentPart * 10 + (c - '0');
            // Checked for each digit so that a long exponent cannot overflow the sum. 32768 is let
            // through because -32768 is allowed; a positive 32768 is refused once the sign is
            // known.
            if (exponentPart > 32768)
            {
                fail(OV_ERR_TDW_NUMERIC_STRING);
            }
        }
        if (negativeExponent)
        {
            exponentPart = -exponentPart;
        }
        if (exponentPart > 32767)
        {
            fail(OV_ERR_TDW_NUMERIC_STRING);
        }
    }
    if (fractionLength > 32767)
    {
        fail(OV_ERR_TDW_NUMERIC_STRING);
    }

    std::int64_t exponent = -fractionLength;
    if (0 == significantCount)
    {
        // Zero: the fraction's scale, or the exponent part for a zero without a point.
        m_magnitude = LargeInteger();
        m_sign = sign;
        // A zero keeps its written scale: "0.00" gets exponent -2 and prints as 0.00 again. "0e5"
        // keeps exponent 5, but with both a point and an exponent part, as in "0.0e5", the
        // exponent becomes 0.
        m_exponent = hasExponent ? (point ? 0 : static_cast<std::int32_t>(exponentPart))
                                 : static_cast<std::int32_t>(exponent);
        return;
    }
    // Without a point, trailing zeros go into the exponent: "1200" becomes 12 with exponent 2, so
    // a long run of zeros does not use up the digit limit. With a point they are kept, because
    // "12.00" has a scale of 2.
    if (!point && (significantCount >= 2))
    {
        while ((significantCount > 1) && (significantCount <= MAX_NUMERIC_DIGITS + 1) &&
            ('0' == significant[significantCount - 1]))
        {
            --significantCount;
            ++exponent;
        }
        // Zeros beyond the buffer: counted off the text, back from the mantissa's last digit.
        if (significantCount > MAX_NUMERIC_DIGITS + 1)
        {
            std::int64_t zeros = 0;
            // The digits of a mantissa without a point stand side by side, so the zeros can be
            // counted backwards in the text itself. Stopping at significantCount - 1 keeps the
            // first non-zero digit.
            while ((zeros < significantCount - 1) && ('0' == in_text[mantissaEnd - 1 - zeros]))
            {
                ++zeros;
            }
            significantCount -= zeros;
            exponent += zeros;
            while ((significantCount > 1) && (significantCount <= MAX_NUMERIC_DIGITS + 1) &&
                ('0' == significant[significantCount - 1]))
            {
                --significantCount;
                ++exponent;
            }
        }
    }
    // Too many significant digits is a range error, not a syntax error: the text is well formed
    // but cannot be held exactly, and it is not rounded to fit.
    if (significantCount > MAX_NUMERIC_DIGITS)
    {
        m_isInvalid = true;
        fail(OV_ERR_TDW_NUMERIC_RANGE);
    }
    // The written exponent and the one from the fraction are joined before the range check, so the
    // limits apply to the sum: "1.25e2" gives -2 + 2 = 0 and the plain 125.
    exponent += exponentPart;
    if ((exponent < -32768) || (exponent > 32767))
    {
        fail(OV_ERR_TDW_NUMERIC_STRING);
    }
    m_magnitude.FromString(significant, static_cast<std::int32_t>(significantCount));
    m_sign = sign;
    m_exponent = static_cast<std::int32_t>(exponent);
}

// Allocates the upper bound from GetCharArraySize, lets ToCharArray write into it and then cuts
// the string to the length really used, which also drops the terminator.
std::string TDWExactNumericType::ToString(bool in_keepLeadingZero) const
{
    std::string text(GetCharArraySize(in_keepLeadingZero), '\0');
    const std::uint32_t length = ToCharArray(orvex_thirdparty_tcb::span<char>(&text[0], text.size()), in_keepLeadingZero);
    text.resize(length);
    return text;
}

// An upper bound for ToCharArray, terminator included. Zero with exponent -2 needs 5: "0.00" and
// the terminator. For other values the 4 covers a sign, a leading zero, the point and the
// terminator, so -0.05 gets 1 + 2 + 4 = 7 and uses 6.
std::uint32_t TDWExactNumericType::GetCharArraySize(bool /* in_keepLeadingZero */) const
{
    const std::int64_t exponent = m_exponent;
    if (IsZero())
    {
        return (exponent < 0) ? static_cast<std::uint32_t>(3 - exponent) : 2u;
    }
    return static_cast<std::uint32_t>(m_magnitude.DigitCount() + std::abs(exponent) + 4);
}

std::uint32_t TDWExactNumericType::ToCharArray(orvex_thirdparty_tcb::span<char> out_buffer, bool in_keepLeadingZero) const
{
    // Writes plain decimal text without an exponent and returns the length without the terminator.
    // The buffer must have at least GetCharArraySize bytes, even if the text turns out shorter.
    ORVEX_ASSERT_THROW(out_buffer.data());
    ORVEX_ASSERT_THROW(out_buffer.size() >= GetCharArraySize(in_keepLeadingZero));
    char* out = out_buffer.data();
    const std::int64_t exponent = m_exponent;
    if (IsZero())
    {
        *out++ = '0';
        // Zero keeps its scale in the text but never shows a sign, and a positive exponent adds no
        // zeros.
        if (exponent < 0)
        {
            *out++ = '.';
            std::memset(out, '0', static_cast<std::size_t>(-exponent));
            out += -exponent;
        }
        *out = '\0';
        return static_cast<std::uint32_t>(out - out_buffer.data());
    }
    char digits[DIGIT_BUFFER_SIZE];
    const std::int64_t count = Digits(m_magnitude, digits);
    if (-1 == m_sign)
    {
        *out++ = '-';
    }
    if (exponent >= 0)
    {
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        out += count;
        std::memset(out, '0', static_cast<std::size_t>(exponent));
        out += exponent;
    }
    else
    {
        const std::int64_t scale = -exponent;
        // With fewer places than digits the point falls inside them: 12345 with scale 2 is 123.45.
        // Otherwise zeros fill the gap after the point, so 5 with scale 2 is 0.05, or .05 if
        // in_keepLeadingZero is false.
        if (scale < count)
        {
            std::memcpy(out, digits, static_cast<std::size_t>(count - scale));
            out += count - scale;
            *out++ = '.';
            std::memcpy(out, digits + (count - scale), static_cast<std::size_t>(scale));
            out += scale;
        }
        else
        {
            if (in_keepLeadingZero)
            {
                *out++ = '0';
            }
            *out++ = '.';
            std::memset(out, '0', static_cast<std::size_t>(scale - count));
            out += scale - count;
            std::memcpy(out, digits, static_cast<std::size_t>(count));
            out += count;
        }
    }
    ORVEX_ASSERT_THROW(out < out_buffer.data() + out_buffer.size());
    *out = '\0';
    return static_cast<std::uint32_t>(out - out_buffer.data());
}

// The text is allocated with new[] and belongs to the caller, who must release it with delete[].
// out_length leaves out the terminator, so the block is larger than that.
char* TDWExactNumericType::ToCharArray(std::uint32_t& out_length, bool in_keepLeadingZero) const
{
    const std::uint32_t size = GetCharArraySize(in_keepLeadingZero);
    char* text = new char[size];
    out_length = ToCharArray(orvex_thirdparty_tcb::span<char>(text, size), in_keepLeadingZero);
    return text;
}

std::uint32_t TDWExactNumericType::ToCharArrayInScientific(char* out_buffer, std::uint32_t in_length) const
{
    ORVEX_ASSERT_THROW(out_buffer);
    ORVEX_ASSERT_THROW(in_length >= SCIENTIFIC_BUFFER_SIZE);
    if (IsZero())
    {
        out_buffer[0] = '0';
        out_buffer[1] = '\0';
        return 1;
    }
    char* out = out_buffer;
    if (-1 == m_sign)
    {
        *out++ = '-';
    }
    out += Digits(m_magnitude, out);
    if (0 != m_exponent)
    {
        *out++ = 'e';
        const std::string exponent = std::to_string(m_exponent);
        std::memcpy(out, exponent.data(), exponent.size());
        out += exponent.size();
    }
    *out = '\0';
    return static_cast<std::uint32_t>(out - out_buffer);
}

}} // namespace Orvex::Support
