// Exact decimal: sign x magnitude x 10^exponent, not normalised; a fixed-size value.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWEXACTNUMERICTYPE_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TDWEXACTNUMERICTYPE_H

#include <cstdint>
#include <string>

#include <sqltypes.h>

#include "Support/TypedDataWrapper/LargeInteger.h"
#include "Support/orvex_wstring.h"
#include "Support/tcb_span.h"

namespace Orvex { namespace Support {

class TDWExactNumericType
{
public:
    // Significant digits accepted from text and by the alignment checks of the arithmetic.
    static const std::int32_t MAX_NUMERIC_DIGITS = 134;
    // Buffer length GetSortKey requires.
    static const std::uint32_t SORT_KEY_LENGTH = 140;

    // Zero: magnitude 0, sign +1, exponent 0, valid.
    TDWExactNumericType() : m_exponent(0), m_magnitude(), m_sign(1), m_isInvalid(false) {}

    // Integers, scale 0 (the most negative values taken exactly).
    TDWExactNumericType(signed char in_value);
    TDWExactNumericType(unsigned char in_value);
    TDWExactNumericType(short in_value);
    TDWExactNumericType(unsigned short in_value);
    TDWExactNumericType(int in_value);
    TDWExactNumericType(unsigned int in_value);
    TDWExactNumericType(long in_value);
    TDWExactNumericType(unsigned long in_value);
    TDWExactNumericType(long long in_value);
    TDWExactNumericType(unsigned long long in_value);
    // Integers with a scale (exponent = -scale).
    TDWExactNumericType(signed char in_value, std::int32_t in_scale);
    TDWExactNumericType(short in_value, std::int32_t in_scale);
    TDWExactNumericType(int in_value, std::int32_t in_scale);
    TDWExactNumericType(long in_value, std::int32_t in_scale);
    TDWExactNumericType(long long in_value, std::int32_t in_scale);
    // Magnitude, scale and sign (negative sign argument: -1, else +1).
    TDWExactNumericType(unsigned char in_magnitude, std::int32_t in_scale, std::int16_t in_sign);
    TDWExactNumericType(unsigned short in_magnitude, std::int32_t in_scale, std::int16_t in_sign);
    TDWExactNumericType(unsigned int in_magnitude, std::int32_t in_scale, std::int16_t in_sign);
    TDWExactNumericType(unsigned long in_magnitude, std::int32_t in_scale, std::int16_t in_sign);
    TDWExactNumericType(unsigned long long in_magnitude, std::int32_t in_scale, std::int16_t in_sign);
    TDWExactNumericType(
        const std::uint32_t* in_words, std::uint16_t in_wordCount, std::int32_t in_scale, std::int16_t in_sign);
    // Copy; the invalid mark is cleared.
    TDWExactNumericType(const TDWExactNumericType& in_other);
    // Little-endian magnitude bytes (Set, throwing).
    TDWExactNumericType(const std::uint8_t* in_bytes, std::int16_t in_length, bool in_isPositive, std::int16_t in_scale);
    TDWExactNumericType(const SQL_NUMERIC_STRUCT& in_numeric, std::int16_t in_scale);
    explicit TDWExactNumericType(const SQL_NUMERIC_STRUCT& in_numeric);
    // From a key written by GetSortKey; the flag is ignored.
    TDWExactNumericType(const unsigned char* in_sortKeyBuff, std::uint32_t in_sortKeyLength, bool in_unused);
    // Binary floating point: 17 (double) or 9 (float) significant digits, rounded half up.
    explicit TDWExactNumericType(double in_value);
    explicit TDWExactNumericType(float in_value);
    // Text.
    TDWExactNumericType(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    TDWExactNumericType(const char* in_text, bool in_throwOnError);
    TDWExactNumericType(const std::string& in_text, bool in_throwOnError);
    TDWExactNumericType(const orvex_wstring& in_text, bool in_throwOnError);

    TDWExactNumericType& operator=(const TDWExactNumericType& in_other);
    TDWExactNumericType& operator=(signed char in_value);
    TDWExactNumericType& operator=(unsigned char in_value);
    TDWExactNumericType& operator=(short in_value);
    TDWExactNumericType& operator=(unsigned short in_value);
    TDWExactNumericType& operator=(int in_value);
    TDWExactNumericType& operator=(unsigned int in_value);
    TDWExactNumericType& operator=(const long& in_value);
    TDWExactNumericType& operator=(const unsigned long& in_value);
    TDWExactNumericType& operator=(const long long& in_value);
    TDWExactNumericType& operator=(const unsigned long long& in_value);
    TDWExactNumericType& operator=(const double& in_value);
    TDWExactNumericType& operator=(const float& in_value);

    // Checks a raw value of in_length bytes at in_data; the first argument is ignored. Assertion
    // errors for a null value or a length other than the value's size; SupportException
    // "InvalidNumeric" for a malformed magnitude or a sign other than +1 and -1.
    static void Validate(const void* in_metadata, const void* in_data, unsigned int in_length);

    // Setters from little-endian magnitude bytes (at most 55) or the ODBC numeric structure.
    void Set(const std::uint8_t* in_bytes, std::int16_t in_length, bool in_isPositive, std::int16_t in_scale,
        bool in_throwOnError);
    void Set(const SQL_NUMERIC_STRUCT& in_numeric, std::int16_t in_scale, bool in_throwOnError);
    void Set(const SQL_NUMERIC_STRUCT& in_numeric, bool in_throwOnError);
    // Text: [sign] digits [. digits] [e exponent]. With the flag false a failure only marks the
    // value invalid.
    void Set(const char* in_text, std::uint32_t in_length, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const orvex_wstring& in_text, bool in_throwOnError);
    // The parser; always throws on bad text.
    void FromString(const char* in_text, std::uint32_t in_length);
    void FromString(const std::string& in_text);

    // Accessors.
    bool IsZero() const;
    bool IsPositive() const;
    bool IsValid() const { return !m_isInvalid; }
    std::int32_t GetScale() const { return -m_exponent; }
    std::int32_t GetExponent() const { return m_exponent; }
    std::int8_t GetSign() const { return m_sign; }
    const LargeInteger& GetMagnitude() const { return m_magnitude; }
    std::int16_t GetPrecision() const;
    std::uint32_t GetByteCount() const;
    bool GetByteArray(std::uint32_t* out_words, std::uint64_t& io_size) const;
    bool HasFraction() const;
    bool IsMagnitudeLessthan1() const;
    static std::uint32_t GetSortKeyLength() { return SORT_KEY_LENGTH; }
    // Bytes of the magnitude of any number of in_precision digits; -1 outside 0..135.
    static std::int32_t ComputeMaximumNumberBytesForPrecision(std::int16_t in_precision);

    // Scale. Returns whether non-zero digits were dropped (truncation toward zero).
    bool SetScale(std::int16_t in_scale, bool& out_outOfRange);
    bool SetScale(std::int16_t in_scale);

    // Integral part, truncated toward zero.
    std::int8_t GetInt8(bool& out_overflow) const;
    std::int16_t GetInt16(bool& out_overflow) const;
    std::int32_t GetInt32(bool& out_overflow) const;
    std::int64_t GetInt64(bool& out_overflow) const;
    std::uint8_t GetUInt8(bool& out_overflow) const;
    std::uint16_t GetUInt16(bool& out_overflow) const;
    std::uint32_t GetUInt32(bool& out_overflow) const;
    std::uint64_t GetUInt64(bool& out_overflow) const;
    std::int8_t GetInt8() const;
    std::int16_t GetInt16() const;
    std::int32_t GetInt32() const;
    std::int64_t GetInt64() const;
    std::uint8_t GetUInt8() const;
    std::uint16_t GetUInt16() const;
    std::uint32_t GetUInt32() const;
    std::uint64_t GetUInt64() const;

    // First in_digits fraction digits as an integer, truncated; the sign is not applied.
    std::uint32_t GetFraction(bool& out_truncated, bool& out_overflow, std::uint16_t in_digits) const;

    // ODBC numeric structure at the value's own scale, or at a requested precision and scale.
    void ToSqlNumericStruct(SQL_NUMERIC_STRUCT& out_numeric, bool& out_outOfRange, bool& out_truncated) const;
    SQL_NUMERIC_STRUCT* ToSqlNumericStruct(bool& out_outOfRange, bool& out_truncated) const;
    void ToSqlNumericStruct(SQL_NUMERIC_STRUCT& out_numeric, std::int16_t in_precision, std::int16_t in_scale,
        bool& out_outOfRange, bool& out_truncated) const;

    // Numeric order across scales.
    int Compare(const TDWExactNumericType& in_other) const;
    bool operator==(const TDWExactNumericType& in_other) const { return 0 == Compare(in_other); }
    bool operator!=(const TDWExactNumericType& in_other) const { return 0 != Compare(in_other); }
    bool operator<(const TDWExactNumericType& in_other) const { return Compare(in_other) < 0; }
    bool operator<=(const TDWExactNumericType& in_other) const { return Compare(in_other) <= 0; }
    bool operator>(const TDWExactNumericType& in_other) const { return Compare(in_other) > 0; }
    bool operator>=(const TDWExactNumericType& in_other) const { return Compare(in_other) >= 0; }
    bool operator==(std::int32_t in_value) const;
    bool operator<(std::int32_t in_value) const;
    bool operator<=(std::int32_t in_value) const;
    bool operator>(std::int32_t in_value) const;
    bool operator>=(std::int32_t in_value) const;

    // Canonical key of the numeric value (no terminator) and its seeded hash; equal values of
    // different scales give equal keys. out_key holds at least 140 characters.
    std::uint32_t ToCharKey(char* out_key) const;
    std::uint64_t Hash(unsigned int in_seed) const;

    // Byte-comparable key; in_length at least GetSortKeyLength(); returns the key's length.
    std::uint32_t GetSortKey(unsigned char* out_sortKeyBuffer, std::uint32_t in_lengthSorthKeyBuffer) const;

    // Arithmetic. Division keeps 134 significant digits, truncated.
    TDWExactNumericType& operator-();
    TDWExactNumericType operator+(const TDWExactNumericType& in_other) const;
    TDWExactNumericType& operator+=(const TDWExactNumericType& in_other);
    TDWExactNumericType operator-(const TDWExactNumericType& in_other) const;
    TDWExactNumericType& operator-=(const TDWExactNumericType& in_other);
    TDWExactNumericType operator+(int in_value) const;
    TDWExactNumericType& operator+=(int in_value);
    TDWExactNumericType operator*(const TDWExactNumericType& in_other) const;
    TDWExactNumericType& operator*=(const TDWExactNumericType& in_other);
    TDWExactNumericType operator*(int in_value) const;
    TDWExactNumericType operator*(unsigned int in_value) const;
    TDWExactNumericType operator*(long in_value) const;
    TDWExactNumericType operator*(unsigned long in_value) const;
    TDWExactNumericType operator*(long long in_value) const;
    TDWExactNumericType operator*(unsigned long long in_value) const;
    TDWExactNumericType& operator*=(int in_value);
    TDWExactNumericType operator/(const TDWExactNumericType& in_other) const;
    TDWExactNumericType& operator/=(const TDWExactNumericType& in_other);
    TDWExactNumericType operator/(const unsigned long long& in_value) const;
    TDWExactNumericType operator%(const TDWExactNumericType& in_other) const;
    TDWExactNumericType& operator%=(const TDWExactNumericType& in_other);

    // Signed sum of two magnitudes into io_result's magnitude and sign.
    static void DoAdd(TDWExactNumericType& io_result, const LargeInteger& in_first, std::int8_t in_firstSign,
        const LargeInteger& in_second, std::int8_t in_secondSign);

    // Rescaling: half up (away from zero), toward zero, fit to a precision and scale, shift.
    TDWExactNumericType& Round(std::int16_t in_scale);
    TDWExactNumericType& Truncate(std::int16_t in_scale);
    TDWExactNumericType& Adjust(std::uint16_t in_precision, std::int16_t in_scale, bool* out_truncated);
    void MultiplyByTenToThePowerOf(std::int16_t in_power);

    // Binary floating point.
    void FromDouble(double in_value);
    void FromSingle(float in_value);
    double ToDouble(bool& out_overflow) const;
    double GetDouble(bool& out_overflow) const { return ToDouble(out_overflow); }
    float ToSingle(bool& out_overflow) const;
    float GetSingle(bool& out_overflow) const { return ToSingle(out_overflow); }
    double GetDouble() const;
    float GetSingle() const;

    // Plain decimal text: a "-" for a negative value, the digits with a point before the last
    // scale digits (no exponent form; trailing zeros kept), or the digits followed by the
    // exponent's zeros. Zero has no sign: "0", or "0." and scale zeros. A value below 1 starts
    // with the point, or with "0." when in_keepLeadingZero is set.
    std::string ToString(bool in_keepLeadingZero) const;
    // Characters the text needs, terminator included.
    std::uint32_t GetCharArraySize(bool in_keepLeadingZero) const;
    // Writes the text and a terminator; returns the text's length.
    std::uint32_t ToCharArray(orvex_thirdparty_tcb::span<char> out_buffer, bool in_keepLeadingZero) const;
    // A new array of GetCharArraySize characters, owned by the caller (delete[]).
    char* ToCharArray(std::uint32_t& out_length, bool in_keepLeadingZero) const;
    // Digits and "e" exponent ("123400e-4"); out_buffer holds SCIENTIFIC_BUFFER_SIZE characters.
    static const std::uint32_t SCIENTIFIC_BUFFER_SIZE = 152;
    std::uint32_t ToCharArrayInScientific(char* out_buffer, std::uint32_t in_length) const;

private:
    // The scale is the negated exponent.
    std::int32_t m_exponent;
    LargeInteger m_magnitude;
    // +1 or -1.
    std::int8_t m_sign;
    // Set by a failed non-throwing parse.
    bool m_isInvalid;

    template <typename T>
    void SetSigned(T in_value, std::int32_t in_scale);
    template <typename T>
    void SetUnsigned(T in_value, std::int32_t in_scale, std::int16_t in_sign);
    template <typename T>
    T GetSignedImpl(bool& out_overflow) const;
    template <typename T>
    T GetUnsignedImpl(bool& out_overflow) const;
    bool IntegralMagnitude(LargeInteger& out_value) const;
    [[noreturn]] void ThrowRange(const char* in_word) const;
    TDWExactNumericType Add(const TDWExactNumericType& in_other, const char* in_operation) const;
};

static_assert(sizeof(TDWExactNumericType) == 68, "exponent, magnitude, sign, flag, padding");

}} // namespace Orvex::Support

#endif
