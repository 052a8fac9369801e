#include "Source/Utils/CellValues/VCellTextDecoder.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/orvex_strtod.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/UInt128.h"
#include "Source/Utils/VDoubleSqlData.h"
#include "Source/Utils/VNumericSqlData.h"
#include "Source/Utils/VOpenSslCodec.h"
#include "Source/Utils/VUtilities.h"

#include "orvextools/digits.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <typeinfo>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu";
const char* const LOG_CLASS = "VCellTextDecoder";

const char* const UNBOUNDED = "UNBOUNDED";
// Native error code of the precision error, whose text is not a message key.
const int INVALID_PRECISION_CODE = 1000522;
// 10000-01-01T00:00:00 in seconds since the epoch.
const std::int64_t END_OF_YEAR_9999 = 253402300800LL;
// 0001-01-01T00:00:00 in seconds since the epoch.
const std::int64_t START_OF_YEAR_1 = -62135596800LL;

// The value of eight digit bytes, the first in the low byte, in one step; false when a byte is
// not a digit. Inline where it is used: a call costs about as much as the step.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool EightDigitsOf(std::uint64_t in_word, std::uint32_t& out_value)
{
    if (0 != NonDigitBytes(in_word))
    {
        return false;
    }
    out_value = EightDigitValue(in_word);
    return true;
}

// The value of the eight digits at in_at (the bytes are there to read); false when a byte is not
// a digit.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool EightDigits(const char* in_at, std::uint32_t& out_value)
{
    return EightDigitsOf(LoadEightBytes(in_at), out_value);
}

// The in_count (1 to 8) bytes at in_at in the low bytes of a word, as LoadEightBytes places them,
// 0 above them; reads those bytes only: two loads of four (or of two) that overlap where the count
// is short of eight.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline std::uint64_t LoadFewBytes(const char* in_at, std::size_t in_count)
{
    if (8 == in_count)
    {
        return LoadEightBytes(in_at);
    }
    const unsigned char* const at = reinterpret_cast<const unsigned char*>(in_at);
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    if (in_count >= 4)
    {
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, at, sizeof(low));
        std::memcpy(&high, at + in_count - 4, sizeof(high));
        return low | (static_cast<std::uint64_t>(high) << (8 * (in_count - 4)));
    }
    if (in_count >= 2)
    {
        std::uint16_t low;
        std::uint16_t high;
        std::memcpy(&low, at, sizeof(low));
        std::memcpy(&high, at + in_count - 2, sizeof(high));
        return low | (static_cast<std::uint64_t>(high) << (8 * (in_count - 2)));
    }
    return at[0];
#else
    std::uint64_t word = 0;
    for (std::size_t i = in_count; i-- > 0;)
    {
        word = (word << 8) | at[i];
    }
    return word;
#endif
}

// The value of the in_count (1 to 8) bytes of a word as LoadFewBytes gives them, when they are all
// digits: they are moved to the top bytes behind '0's, then read in one step.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool FewDigitsOf(std::uint64_t in_word, std::size_t in_count, std::uint32_t& out_value)
{
    // (Two shifts of the zeros: neither count reaches 64 when none is needed.)
    const unsigned shift = static_cast<unsigned>(8 * (8 - in_count));
    return EightDigitsOf((in_word << shift) | ((0x3030303030303030ULL >> 1) >> (63 - shift)), out_value);
}

// The value of the sixteen bytes at in_at, when they are all digits: with SSE2 in one vector;
// else eight at a time.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool SixteenDigitsValue(const char* in_at, std::uint64_t& out_value)
{
#ifdef __SSE2__
    const __m128i values = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in_at)), _mm_set1_epi8('0'));
    if (0 != NonDigitLanes(values))
    {
        return false;
    }
    out_value = SixteenDigitValue(values);
    return true;
#else
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    if (!EightDigits(in_at, high) || !EightDigits(in_at + 8, low))
    {
        return false;
    }
    out_value = static_cast<std::uint64_t>(high) * 100000000u + low;
    return true;
#endif
}

// The value of the in_count (1 to 19) bytes at in_at, when they are all digits; reads those bytes
// only: up to eight from a short load; more as the last eight or sixteen, behind the others read
// from the first eight bytes.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool DigitsValue(const char* in_at, std::size_t in_count, std::uint64_t& out_value)
{
    std::uint32_t part = 0;
    if (in_count <= 8)
    {
        if (!FewDigitsOf(LoadFewBytes(in_at, in_count), in_count, part))
        {
            return false;
        }
        out_value = part;
        return true;
    }
    if (in_count >= 16)
    {
        // The last sixteen in one step, behind up to three.
        const std::size_t head = in_count - 16;
        std::uint64_t tail = 0;
        if (((0 != head) && !FewDigitsOf(LoadEightBytes(in_at), head, part)) ||
            !SixteenDigitsValue(in_at + head, tail))
        {
            return false;
        }
        out_value = static_cast<std::uint64_t>(part) * 10000000000000000ULL + tail;
        return true;
    }
    const std::size_t head = in_count - 8;
    std::uint32_t tail = 0;
    if (!FewDigitsOf(LoadEightBytes(in_at), head, part) || !EightDigits(in_at + head, tail))
    {
        return false;
    }
    out_value = static_cast<std::uint64_t>(part) * 100000000u + tail;
    return true;
}

// The count of digits from in_at on among the in_size bytes there (their first byte that is not a
// digit ends them); reads those bytes only.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline std::size_t DigitRunLength(const char* in_at, std::size_t in_size)
{
    std::size_t count = 0;
    for (; in_size - count >= 8; count += 8)
    {
        const std::uint64_t others = NonDigitBytes(LoadEightBytes(in_at + count));
        if (0 != others)
        {
            return count + static_cast<std::size_t>(__builtin_ctzll(others)) / 8;
        }
    }
    if (count == in_size)
    {
        return count;
    }
    // The 0 bytes above the short load are not digits.
    return count + static_cast<std::size_t>(__builtin_ctzll(NonDigitBytes(LoadFewBytes(in_at + count, in_size - count)))) / 8;
}

// The value of a plain decimal text: an optional minus and 1 to 19 digits, the first not 0
// unless it is the only one, within the 64-bit range. False for any other text, which the number
// parser then reads (and refuses with its own error when it must).
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool PlainDecimal(std::string_view in_text, std::int64_t& out_value)
{
    const bool negative = !in_text.empty() && ('-' == in_text[0]);
    const std::size_t start = negative ? 1 : 0;
    const std::size_t digits = in_text.size() - start;
    // No digit wraps to the largest count.
    if ((digits - 1 >= 19) || (('0' == in_text[start]) && (1 != digits || negative)))
    {
        return false;
    }
    std::uint64_t value = 0;
    if (!DigitsValue(in_text.data() + start, digits, value))
    {
        return false;
    }
    // Nineteen digits stay below 2^64; the magnitude must fit the sign.
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (value > limit)
    {
        return false;
    }
    out_value = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
    return true;
}

const std::uint64_t POWERS_OF_TEN[19] = {1ULL,
                                         10ULL,
                                         100ULL,
                                         1000ULL,
                                         10000ULL,
                                         100000ULL,
                                         1000000ULL,
                                         10000000ULL,
                                         100000000ULL,
                                         1000000000ULL,
                                         10000000000ULL,
                                         100000000000ULL,
                                         1000000000000ULL,
                                         10000000000000ULL,
                                         100000000000000ULL,
                                         1000000000000000ULL,
                                         10000000000000000ULL,
                                         100000000000000000ULL,
                                         1000000000000000000ULL};

// Appends the run of digits at io_position to io_value (18 at a time in a 64-bit word; the value
// wraps when the run is too long for it, which the caller refuses by the count), and gives the
// number of digits.
std::size_t AppendDigits(std::string_view in_text, std::size_t& io_position, Support::UInt128& io_value)
{
    const std::size_t begin = io_position;
    std::uint64_t block = 0;
    std::size_t inBlock = 0;
    // Eight at a time while there are; the sums wrap as the digit steps' do.
    for (std::uint32_t eight = 0;
         (in_text.size() - io_position >= 8) && EightDigits(in_text.data() + io_position, eight);
         io_position += 8)
    {
        if (inBlock > 10)
        {
            io_value = io_value * POWERS_OF_TEN[inBlock] + block;
            block = 0;
            inBlock = 0;
        }
        block = block * 100000000 + eight;
        inBlock += 8;
    }
    for (; io_position < in_text.size(); ++io_position)
    {
        const unsigned digit = static_cast<unsigned>(in_text[io_position]) - '0';
        if (digit > 9)
        {
            break;
        }
        block = block * 10 + digit;
        if (18 == ++inBlock)
        {
            io_value = io_value * POWERS_OF_TEN[18] + block;
            block = 0;
            inBlock = 0;
        }
    }
    io_value = io_value * POWERS_OF_TEN[inBlock] + block;
    return io_position - begin;
}

const std::size_t PLAIN_NUMERIC_SCALE = VNumericSqlData::PLAIN_SCALE;

// PlainNumericDigits for a text of at most 19 digits before the point, read in 64 bits; false
// for any other text, which the general reading then takes.
bool ShortNumericDigits(std::string_view in_text,
                        std::size_t in_scale,
                        Support::UInt128& out_value,
                        bool& out_negative)
{
    const char* const at = in_text.data();
    const std::size_t size = in_text.size();
    const bool negative = (0 != size) && ('-' == at[0]);
    const std::size_t start = negative ? 1 : 0;
    // Twenty digits are enough to refuse the run.
    const std::size_t whole = DigitRunLength(at + start, std::min<std::size_t>(size - start, 20));
    std::uint64_t wholeValue = 0;
    if ((whole - 1 >= 19) || !DigitsValue(at + start, whole, wholeValue))
    {
        return false;
    }
    std::size_t i = start + whole;
    std::uint64_t fraction = 0;
    std::size_t fractionDigits = 0;
    if (i < size)
    {
        fractionDigits = size - i - 1;
        if (('.' != at[i]) || (fractionDigits - 1 >= in_scale) || !DigitsValue(at + i + 1, fractionDigits, fraction))
        {
            return false;
        }
    }
    Support::UInt128 value = wholeValue;
    out_value = value * POWERS_OF_TEN[in_scale] + fraction * POWERS_OF_TEN[in_scale - fractionDigits];
    out_negative = negative;
    return true;
}

// The magnitude at the scale (at most 9) and the sign of a plain NUMERIC text (see PlainNumeric).
bool PlainNumericDigits(std::string_view in_text,
                        std::size_t in_scale,
                        Support::UInt128& out_value,
                        bool& out_negative)
{
    if (ShortNumericDigits(in_text, in_scale, out_value, out_negative))
    {
        return true;
    }
    const bool negative = !in_text.empty() && ('-' == in_text[0]);
    std::size_t position = negative ? 1 : 0;
    const std::size_t start = position;
    while ((position < in_text.size()) && ('0' == in_text[position]))
    {
        ++position;
    }
    const bool leadingZeros = (start != position);
    Support::UInt128 value = 0;
    const std::size_t digits = AppendDigits(in_text, position, value);
    if ((!leadingZeros && (0 == digits)) || (digits > 38 - PLAIN_NUMERIC_SCALE))
    {
        return false;
    }
    std::size_t fraction = 0;
    if (position < in_text.size())
    {
        if ('.' != in_text[position])
        {
            return false;
        }
        ++position;
        fraction = AppendDigits(in_text, position, value);
        if ((position < in_text.size()) || (0 == fraction) || (fraction > in_scale))
        {
            return false;
        }
    }
    out_value = value * POWERS_OF_TEN[in_scale - fraction];
    out_negative = negative;
    return true;
}

void SetPlainNumeric(const Support::UInt128& in_value,
                     bool in_negative,
                     std::size_t in_scale,
                     TDWExactNumericType& out_value)
{
    const std::uint32_t words[4] = {static_cast<std::uint32_t>(in_value), static_cast<std::uint32_t>(in_value >> 32),
                                    static_cast<std::uint32_t>(in_value >> 64),
                                    static_cast<std::uint32_t>(in_value >> 96)};
    out_value = TDWExactNumericType(words, 4, static_cast<std::int32_t>(in_scale), in_negative ? -1 : 1);
}

// A NUMERIC text of the plain form (an optional minus, digits, and a point with 1 to in_scale
// digits) set at the scale (at most 9), as the number parser and the fitting to (38, 9) and then
// to the scale leave it; false for any other text, and for more than 29 digits before the point,
// which the number parser then reads (and refuses with its own error when it must).
bool PlainNumeric(std::string_view in_text, std::size_t in_scale, TDWExactNumericType& out_value)
{
    Support::UInt128 value = 0;
    bool negative = false;
    if (!PlainNumericDigits(in_text, in_scale, value, negative))
    {
        return false;
    }
    SetPlainNumeric(value, negative, in_scale, out_value);
    return true;
}

// What ReadCellValue reads from a cell, by the column's type.
enum CellValueKind : std::uint8_t
{
    NO_VALUE,
    INT64_VALUE,
    DOUBLE_VALUE,
    NUMERIC_VALUE,
    DATE_VALUE,
    TIMESTAMP_VALUE
};

// A NUMERIC value packed in two words: its magnitude at scale 9, and the sign in the top bit.
const std::uint64_t NUMERIC_SIGN = 1ULL << 63;

std::uint64_t PackDate(const TDWDate& in_value)
{
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(in_value.Year)) |
           (static_cast<std::uint64_t>(in_value.Month) << 16) | (static_cast<std::uint64_t>(in_value.Day) << 32);
}

// A timestamp in 64 bits: year 16, month 4, day 5, hour 5, minute 6, second 6 and microseconds
// 22; false for fields beyond those widths and for a fraction that is not whole microseconds.
bool PackTimestamp(const TDWTimestamp& in_value, std::uint64_t& out_value)
{
    if ((in_value.Month > 15) || (in_value.Day > 31) || (in_value.Hour > 31) || (in_value.Minute > 63) ||
        (in_value.Second > 63) || (0 != in_value.Fraction % 1000) || (in_value.Fraction / 1000 >= (1u << 22)))
    {
        return false;
    }
    out_value = static_cast<std::uint64_t>(static_cast<std::uint16_t>(in_value.Year)) |
                (static_cast<std::uint64_t>(in_value.Month) << 16) | (static_cast<std::uint64_t>(in_value.Day) << 20) |
                (static_cast<std::uint64_t>(in_value.Hour) << 25) |
                (static_cast<std::uint64_t>(in_value.Minute) << 30) |
                (static_cast<std::uint64_t>(in_value.Second) << 36) |
                (static_cast<std::uint64_t>(in_value.Fraction / 1000) << 42);
    return true;
}

std::uint32_t Length(std::string_view in_text)
{
    return static_cast<std::uint32_t>(in_text.size());
}

// The strict double read; the service's plain numbers skip the checks that cannot apply to them.
double ReadDouble(std::string_view in_text)
{
    double number = 0;
    if (ReadPlainDouble(in_text.data(), in_text.data() + in_text.size(), number))
    {
        return number;
    }
    return NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(in_text.data(), Length(in_text), true);
}

// The value is a copy held in a register across the buffer's look-up, not read back from memory.
template <typename T>
void Store(SqlData* io_data, T in_value)
{
    void* const buffer = io_data->GetBuffer();
    std::memcpy(buffer, &in_value, sizeof(T));
}

// An error whose message key is its own text.
[[noreturn]] void ThrowText(const std::string& in_text)
{
    throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring().SetFromUTF8(in_text));
}

[[noreturn]] void ThrowTimestampFormat(const std::runtime_error& in_error)
{
    throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VInvalidTimestampFormat"),
        std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(in_error.what())});
}

bool IsDigit(char in_c)
{
    return ('0' <= in_c) && (in_c <= '9');
}

// 1 for a character of the Base64 alphabet, else 0; in byte arithmetic without branches, so that
// a scan runs on whole vectors.
unsigned char Base64Digit(unsigned char in_c)
{
    const auto below = [](unsigned char in_value, unsigned char in_limit) {
        return static_cast<unsigned char>(in_value < in_limit);
    };
    const unsigned char letters = static_cast<unsigned char>(
        below(static_cast<unsigned char>(in_c - 'A'), 26) | below(static_cast<unsigned char>(in_c - 'a'), 26));
    const unsigned char others = static_cast<unsigned char>(below(static_cast<unsigned char>(in_c - '0'), 10) |
        static_cast<unsigned char>('+' == in_c) | static_cast<unsigned char>('/' == in_c));
    return static_cast<unsigned char>(letters | others);
}

// The position of the first character that keeps the text from being standard Base64 (groups of
// four, at most two "=" and only at the end), or npos for Base64 text.
std::size_t FirstNonBase64(std::string_view in_text)
{
    const std::size_t n = in_text.size();
    std::size_t pads = 0;
    if ((n > 0) && ('=' == in_text[n - 1]))
    {
        pads = ((n > 1) && ('=' == in_text[n - 2])) ? 2 : 1;
    }
    const unsigned char* const text = reinterpret_cast<const unsigned char*>(in_text.data());
    const std::size_t digits = n - pads;
    // Blocks of a fixed length, which the compiler turns into vector code, then the rest.
    const std::size_t BLOCK = 64;
    unsigned char bad = 0;
    std::size_t at = 0;
    for (; at + BLOCK <= digits; at += BLOCK)
    {
        unsigned char block = 0;
        for (std::size_t i = 0; i < BLOCK; ++i)
        {
            block |= static_cast<unsigned char>(Base64Digit(text[at + i]) ^ 1);
        }
        bad |= block;
    }
    for (; at < digits; ++at)
    {
        bad |= static_cast<unsigned char>(Base64Digit(text[at]) ^ 1);
    }
    if (0 != bad)
    {
        for (std::size_t i = 0; i < digits; ++i)
        {
            if (0 == Base64Digit(text[i]))
            {
                return i;
            }
        }
    }
    return (0 == n % 4) ? std::string_view::npos : n;
}

// The value of a run of digits as an unsigned 16-bit number; a bad run raises the parser's error.
std::uint16_t Field(std::string_view in_text, std::size_t in_start, std::size_t in_length)
{
    return NumberConverter::ConvertStringToUInt16(in_text.data() + in_start, static_cast<std::uint32_t>(in_length), true);
}

// Nanoseconds of the fraction digits at the position: scaled by their count, cut after nine.
std::uint32_t FractionNanos(std::string_view in_text, std::size_t in_start)
{
    static const std::uint32_t SCALE[10] = {1000000000, 100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10, 1};
    std::uint32_t value = 0;
    std::size_t digits = 0;
    std::size_t i = in_start;
    if ((in_start <= in_text.size()) && (in_text.size() - in_start >= 8) && EightDigits(in_text.data() + i, value))
    {
        digits = 8;
        i += 8;
    }
    for (; (i < in_text.size()) && IsDigit(in_text[i]) && (digits < 9); ++i, ++digits)
    {
        value = value * 10 + static_cast<std::uint32_t>(in_text[i] - '0');
    }
    return value * SCALE[digits];
}

// The last representable timestamp, given for values beyond the year 9999.
void SetMaximum(TDWTimestamp& out_value)
{
    out_value.Year = 9999;
    out_value.Month = 12;
    out_value.Day = 31;
    out_value.Hour = 23;
    out_value.Minute = 59;
    out_value.Second = 59;
    out_value.Fraction = 999999000;
}

// The month (low 16 bits) and the day (high 16 bits) of each day of a year counted from March 1st
// on, the leap day last; January and February are the next year's.
struct MonthDayTable
{
    std::uint32_t m_fields[366];
};

constexpr MonthDayTable MakeMonthDayTable()
{
    MonthDayTable table{};
    const std::uint32_t lengths[12] = {31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29};
    std::uint32_t day = 0;
    for (std::uint32_t month = 0; month < 12; ++month)
    {
        for (std::uint32_t of = 1; of <= lengths[month]; ++of)
        {
            table.m_fields[day++] = ((month + 2) % 12 + 1) | (of << 16);
        }
    }
    return table;
}

constexpr MonthDayTable MONTH_DAYS = MakeMonthDayTable();

// The date of a count of days since 0001-01-01 (below 2^22), counted from a March 1st, where the
// leap day falls at the end of the year: the centuries and the years of the century each by a
// multiplication and a shift, in 32 bits but for one 32 by 32 to 64-bit product; the month and the
// day of the year's day from the table.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void DaysSinceYear1ToDate(std::uint32_t in_days, TDWTimestamp& out_value)
{
    // Days from 0000-03-01 on, four times and three more: a century of 146097 / 4 days.
    const std::uint32_t quarterDays = 4 * (in_days + 306) + 3;
    const std::uint32_t century = quarterDays / 146097;
    const std::uint32_t dayOfCentury = (quarterDays - century * 146097) / 4;
    // Years of 1461 / 4 days: 2939745 / 2^32 is 4 / 1461 closely enough for the century's days.
    const std::uint64_t product = static_cast<std::uint64_t>(2939745u) * (4 * dayOfCentury + 3);
    const std::uint32_t yearOfCentury = static_cast<std::uint32_t>(product >> 32);
    const std::uint32_t dayOfYear = static_cast<std::uint32_t>(product) / 2939745u / 4;
    const std::uint32_t monthDay = MONTH_DAYS.m_fields[dayOfYear];
    out_value.Year = static_cast<std::int16_t>(100 * century + yearOfCentury + ((dayOfYear >= 306) ? 1 : 0));
    out_value.Month = static_cast<std::uint16_t>(monthDay);
    out_value.Day = static_cast<std::uint16_t>(monthDay >> 16);
}

// The fields of whole seconds (below 2^39) since the day IN_DAY days after 0001-01-01 and
// nanoseconds (below 10^9). The division into days is done in 32 bits: the seconds' 128ths fit, and
// a day is 128 * 675 seconds. The hour and the minute are quotients by multiplications in 32 bits,
// exact for the seconds of a day and of an hour.
template <std::uint32_t IN_DAY>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void SecondsToFields(std::uint64_t in_seconds, std::uint32_t in_nanos, TDWTimestamp& out_value)
{
    const std::uint32_t days = static_cast<std::uint32_t>(in_seconds >> 7) / 675;
    // The low 32 bits are enough for the second of the day.
    const std::uint32_t secondOfDay = static_cast<std::uint32_t>(in_seconds) - days * 86400u;
    DaysSinceYear1ToDate(days + IN_DAY, out_value);
#if defined(__GNUC__)
    // The time's fields stored apart from the date's: merged into one word with them, they cost
    // more shifts than the stores they save.
    __asm__ __volatile__("" ::: "memory");
#endif
    const std::uint32_t hour = (secondOfDay * 37283u) >> 27;
    const std::uint32_t secondOfHour = secondOfDay - hour * 3600u;
    const std::uint32_t minute = (secondOfHour * 2185u) >> 17;
    out_value.Hour = static_cast<std::uint16_t>(hour);
    out_value.Minute = static_cast<std::uint16_t>(minute);
    out_value.Second = static_cast<std::uint16_t>(secondOfHour - minute * 60u);
    out_value.Fraction = in_nanos;
}

// Days from 0001-01-01 to 1970-01-01.
const std::uint32_t EPOCH_DAY = 719162;

// Whole seconds since the epoch and nanoseconds of whole microseconds (below 10^9): past the year
// 9999 the last timestamp, before the year 1 the format error.
void EpochMicrosToFields(std::int64_t in_seconds, std::uint32_t in_nanos, TDWTimestamp& out_value)
{
    if (in_seconds >= END_OF_YEAR_9999)
    {
        SetMaximum(out_value);
        return;
    }
    if (in_seconds < START_OF_YEAR_1)
    {
        ThrowTimestampFormat(std::runtime_error("Timestamp value out of range: " + std::to_string(in_seconds)));
    }
    SecondsToFields<0>(static_cast<std::uint64_t>(in_seconds - START_OF_YEAR_1), in_nanos, out_value);
}

// As EpochMicrosToFields, the nanoseconds rounded to whole microseconds first, with the carry into
// the seconds.
void EpochToTimestamp(std::int64_t in_seconds, std::uint32_t in_nanos, TDWTimestamp& out_value)
{
    std::uint32_t nanos = (in_nanos + 500) / 1000 * 1000;
    if (nanos >= 1000000000u)
    {
        nanos -= 1000000000u;
        ++in_seconds;
    }
    EpochMicrosToFields(in_seconds, nanos, out_value);
}

// A date written YYYY-MM-DD that the calendar has, from the year 1 on: its fields; false for any
// other text, which the date parser then reads. The eight digits are checked in one step and read
// in pairs. Inline in its callers, where the call costs about a third of the read.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool PlainDate(std::string_view in_text, TDWDate& out_value)
{
    if ((10 != in_text.size()) || ('-' != in_text[4]) || ('-' != in_text[7]))
    {
        return false;
    }
    // YYYY-MM- and DD into YYYYMMDD.
    const char* const at = in_text.data();
    const std::uint64_t head = LoadEightBytes(at);
    const std::uint64_t digits = (head & 0xFFFFFFFFULL) | ((head >> 8) & 0xFFFF00000000ULL) |
                                 (static_cast<std::uint64_t>(static_cast<unsigned char>(at[8])) << 48) |
                                 (static_cast<std::uint64_t>(static_cast<unsigned char>(at[9])) << 56);
    if (0 != NonDigitBytes(digits))
    {
        return false;
    }
    // Each pair's value in its first byte (at most 99: no byte carries into the next).
    const std::uint64_t values = digits - 0x3030303030303030ULL;
    const std::uint64_t pairs = (values * 10) + (values >> 8);
    const unsigned year = static_cast<unsigned>(pairs & 0xFF) * 100 + static_cast<unsigned>((pairs >> 16) & 0xFF);
    const unsigned month = static_cast<unsigned>((pairs >> 32) & 0xFF);
    const unsigned day = static_cast<unsigned>((pairs >> 48) & 0xFF);
    // Every month has its 28th.
    if ((0 == year) || (month - 1 > 11) || (0 == day) ||
        ((day > 28) &&
         (day > TDWDate::GetNumberDays(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month)))))
    {
        return false;
    }
    out_value.Year = static_cast<std::int16_t>(year);
    out_value.Month = static_cast<std::uint16_t>(month);
    out_value.Day = static_cast<std::uint16_t>(day);
    return true;
}

// A plain decimal text of seconds ("-12.345"): whole seconds (floored) and nanoseconds, cut
// after nine fraction digits. False for any other text (exponent forms among them).
bool ParseDecimalSeconds(std::string_view in_text, std::int64_t& out_seconds, std::uint32_t& out_nanos)
{
    std::size_t i = 0;
    const bool negative = !in_text.empty() && ('-' == in_text[0]);
    if (negative || (!in_text.empty() && ('+' == in_text[0])))
    {
        ++i;
    }
    const std::size_t start = i;
    std::int64_t whole = 0;
    // Eight digits a step, two steps at most: sixteen digits stay far within the range.
    std::uint32_t eight = 0;
    for (unsigned steps = 0; (steps < 2) && (in_text.size() - i >= 8) && EightDigits(in_text.data() + i, eight);
         ++steps, i += 8)
    {
        whole = whole * 100000000 + eight;
    }
    for (; (i < in_text.size()) && IsDigit(in_text[i]); ++i)
    {
        if (whole > END_OF_YEAR_9999)
        {
            return false;
        }
        whole = whole * 10 + (in_text[i] - '0');
    }
    if (i == start)
    {
        return false;
    }
    std::uint32_t nanos = 0;
    if ((i < in_text.size()) && ('.' == in_text[i]))
    {
        const std::size_t fraction = ++i;
        while ((i < in_text.size()) && IsDigit(in_text[i]))
        {
            ++i;
        }
        nanos = FractionNanos(in_text, fraction);
    }
    if ((i != in_text.size()) || (whole > END_OF_YEAR_9999))
    {
        return false;
    }
    if (negative)
    {
        whole = -whole;
        if (0 != nanos)
        {
            --whole;
            nanos = 1000000000u - nanos;
        }
    }
    out_seconds = whole;
    out_nanos = nanos;
    return true;
}

// Of sixteen bytes, nine digits, a point and six digits ("123456789.123456"): the values of the
// first eight digits and of the last six; false for any other bytes.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool NineDigitsPointSix(const char* in_at, std::uint32_t& out_eight, std::uint32_t& out_six)
{
#ifdef __SSE2__
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_at));
    // Digits to 0 to 9 and the point to 0; any other byte above its lane's bound.
    const __m128i values = _mm_xor_si128(
        bytes, _mm_setr_epi8('0', '0', '0', '0', '0', '0', '0', '0', '0', '.', '0', '0', '0', '0', '0', '0'));
    const __m128i bounds = _mm_setr_epi8(9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 9, 9, 9, 9, 9, 9);
    if (0xFFFF != _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(values, bounds), bounds)))
    {
        return false;
    }
    // Pairs in 16-bit lanes: (first + 256 * second) * 2561 is 256 * (10 * first + second) + first
    // modulo 2^16. Then fours (100 and 1 a pair; the ninth digit's pair, with the point, left out)
    // and eights (10^4 and 1 a four).
    const __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(values, _mm_set1_epi16(2561)), 8);
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 0, 1, 100, 1));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
    out_eight = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    out_six = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    return true;
#else
    const std::uint64_t head = LoadEightBytes(in_at);
    const std::uint64_t tail = LoadEightBytes(in_at + 8);
    if ((0x2E00ULL != (tail & 0xFF00ULL)) ||
        (0 != (NonDigitBytes(head) | NonDigitBytes((tail & ~0xFF00ULL) | 0x3000ULL))))
    {
        return false;
    }
    out_eight = EightDigitValue(head);
    out_six = EightDigitValue((tail & ~0xFFFFULL) | 0x3030ULL);
    return true;
#endif
}

// The fields of epoch seconds of the service's usual form, 1 to 11 whole digits and six fraction
// digits ("1700000000.123456"), as ParseDecimalSeconds and EpochMicrosToFields give them; false for
// any other text, which those then read. Eleven digits stay within the years 1970 to 9999, so no
// range is checked. With nine whole digits or more the last sixteen bytes are read in one step and
// one or two digits may lead them; with fewer, the whole digits are read from the first byte behind
// '0's and the fraction from the last eight bytes.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool PlainEpochFields(std::string_view in_text, TDWTimestamp& out_value)
{
    const std::size_t size = in_text.size();
    // 8 to 18 bytes (a shorter size wraps).
    if (size - 8 > 10)
    {
        return false;
    }
    const char* const at = in_text.data();
    std::uint64_t seconds = 0;
    std::uint32_t micros = 0;
    if (size >= 16)
    {
        std::uint32_t eight = 0;
        if (!NineDigitsPointSix(at + size - 16, eight, micros))
        {
            return false;
        }
        std::uint32_t lead = 0;
        for (std::size_t i = 0; i + 16 < size; ++i)
        {
            const unsigned digit = static_cast<unsigned char>(at[i]) - static_cast<unsigned>('0');
            if (digit > 9)
            {
                return false;
            }
            lead = lead * 10 + digit;
        }
        const std::uint32_t ninth = static_cast<unsigned char>(at[size - 8]) - static_cast<std::uint32_t>('0');
        seconds = (static_cast<std::uint64_t>(lead) * 100000000u + eight) * 10u + ninth;
    }
    else
    {
        // The six fraction digits behind two '0's; the eight bytes of whole digits end at the
        // point at the latest.
        const std::uint64_t fraction = (LoadEightBytes(at + size - 8) & ~0xFFFFULL) | 0x3030ULL;
        const std::size_t whole = size - 7;
        const std::uint64_t zeros = (8 == whole) ? 0 : (0x3030303030303030ULL >> (8 * whole));
        const std::uint64_t digits = (LoadEightBytes(at) << (8 * (8 - whole))) | zeros;
        if (('.' != at[whole]) || (0 != (NonDigitBytes(fraction) | NonDigitBytes(digits))))
        {
            return false;
        }
        seconds = EightDigitValue(digits);
        micros = EightDigitValue(fraction);
    }
    SecondsToFields<EPOCH_DAY>(seconds, micros * 1000u, out_value);
    return true;
}

// The fields of epoch seconds of 1 to 11 whole digits with no fraction or with 1 to 6 fraction
// digits (the service's form with its trailing zeros cut: "1700000000.12", "1700000000"), as
// ParseDecimalSeconds and EpochMicrosToFields give them: read as the usual form from a copy with
// the zeros (and the point) put back; false for any other text.
bool ShortEpochFields(std::string_view in_text, TDWTimestamp& out_value)
{
    const std::size_t size = in_text.size();
    if ((0 == size) || (size > 17))
    {
        return false;
    }
    char padded[32];
    std::memcpy(padded, in_text.data(), size);
    const char* const point = static_cast<const char*>(std::memchr(padded, '.', size));
    const std::size_t whole = (nullptr == point) ? size : static_cast<std::size_t>(point - padded);
    // A point with no digit after it, and more than six digits after it, are left to the general
    // reader.
    if ((size == whole + 1) || (size > whole + 7))
    {
        return false;
    }
    std::memcpy(padded + size + ((nullptr == point) ? 1 : 0), "000000", 6);
    padded[whole] = '.';
    return PlainEpochFields(std::string_view(padded, whole + 7), out_value);
}

// A timestamp set out in the room from a text that is not of the usual form of epoch seconds: of a
// short form, else of any other decimal text as RestStringToTimestamp reads it; its size, or 0
// (exponent forms and seconds before the year 1 among them). Out of line, so that the usual form's
// road saves no registers.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
std::int32_t SetOutOtherEpochText(std::string_view in_text, unsigned char* out_room, const void*& out_value)
{
    TDWTimestamp& timestamp = *reinterpret_cast<TDWTimestamp*>(out_room);
    if (!ShortEpochFields(in_text, timestamp))
    {
        std::int64_t seconds = 0;
        std::uint32_t nanos = 0;
        if (!ParseDecimalSeconds(in_text, seconds, nanos) || (seconds < START_OF_YEAR_1))
        {
            return 0;
        }
        EpochToTimestamp(seconds, nanos, timestamp);
    }
    out_value = out_room;
    return static_cast<std::int32_t>(sizeof(TDWTimestamp));
}

// What ReadCellValue reads from a cell of the column.
CellValueKind ValueKind(const _CVCellMetadata& in_cell, bool in_timestampPicos)
{
    switch (in_cell.sqlType)
    {
        case SQL_BIGINT:
            return INT64_VALUE;
        case SQL_DOUBLE:
            return DOUBLE_VALUE;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            return VCellTextDecoder::KeepsPlainNumericText(in_cell) ? NUMERIC_VALUE : NO_VALUE;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            return DATE_VALUE;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            // An ISO 8601 text that does not parse is logged where it is read.
            return in_timestampPicos ? NO_VALUE : TIMESTAMP_VALUE;
        default:
            return NO_VALUE;
    }
}
} // namespace

VCellTextDecoder::VCellTextDecoder(ILogger* in_logger,
                                   const std::vector<_CVCellMetadata>& in_columns,
                                   bool in_timestampPicos) :
    m_logger(in_logger),
    m_columns(in_columns),
    m_timestampPicos(in_timestampPicos),
    m_codec(VOpenSslCodec::Factory(static_cast<DSEncryptionType>(0)).Build()),
    m_textTargets(new std::atomic<bool>[in_columns.size()])
{
    for (std::size_t column = 0; column < in_columns.size(); ++column)
    {
        m_textTargets[column].store(false, std::memory_order_relaxed);
    }
    m_valueKinds.reserve(in_columns.size());
    for (const _CVCellMetadata& cell : in_columns)
    {
        m_valueKinds.push_back(ValueKind(cell, in_timestampPicos));
    }
}

VCellTextDecoder::~VCellTextDecoder() = default;

template <std::uint8_t KIND>
unsigned VCellTextDecoder::ReadValueOfKind(const IVCellValueReader& in_reader,
                                           std::uint16_t in_column,
                                           std::string_view in_text,
                                           std::uint64_t* out_words,
                                           bool& out_textNeeded)
{
    // The holders of doubles and numerics keep their text for the character forms.
    out_textNeeded = (DOUBLE_VALUE == KIND) || (NUMERIC_VALUE == KIND);
    // The same readers as StoreValue's: a text they refuse is refused there again, with its error.
    try
    {
        if constexpr (INT64_VALUE == KIND)
        {
            std::int64_t number = 0;
            if (!PlainDecimal(in_text, number))
            {
                return 0;
            }
            out_words[0] = static_cast<std::uint64_t>(number);
            return 1;
        }
        else if constexpr (DOUBLE_VALUE == KIND)
        {
            const double number = ReadDouble(in_text);
            std::memcpy(out_words, &number, sizeof(number));
            return 1;
        }
        else if constexpr (NUMERIC_VALUE == KIND)
        {
            // The magnitude is below 10^38, so the top bit is free for the sign.
            Support::UInt128 magnitude = 0;
            bool negative = false;
            if (!PlainNumericDigits(in_text, PLAIN_NUMERIC_SCALE, magnitude, negative))
            {
                return 0;
            }
            out_words[0] = static_cast<std::uint64_t>(magnitude);
            out_words[1] = static_cast<std::uint64_t>(magnitude >> 64) | (negative ? NUMERIC_SIGN : 0);
            return 2;
        }
        else if constexpr (DATE_VALUE == KIND)
        {
            TDWDate date;
            RestStringToDate(in_text, date);
            out_words[0] = PackDate(date);
            return 1;
        }
        else
        {
            static_assert(TIMESTAMP_VALUE == KIND, "a kind of value without its reader");
            const VCellTextDecoder& decoder = static_cast<const VCellTextDecoder&>(in_reader);
            const VCVDatatype& type = decoder.m_columns[in_column].cvType;
            TDWTimestamp timestamp;
            if ((CV_TIMESTAMP != type.GetValue()) || !PlainEpochFields(in_text, timestamp))
            {
                decoder.ReadOtherTimestamp(in_text, type, timestamp);
            }
            return PackTimestamp(timestamp, out_words[0]) ? 1 : 0;
        }
    }
    catch (...)
    {
        return 0;
    }
}

VCellTextDecoder::ColumnReader VCellTextDecoder::GetColumnReader(std::uint16_t in_column) const
{
    if (in_column >= m_valueKinds.size())
    {
        return nullptr;
    }
    switch (m_valueKinds[in_column])
    {
        case INT64_VALUE:
            // Written from a plain text as it is, from the value read at set-out from any other.
            return m_textTargets[in_column].load(std::memory_order_relaxed) ? nullptr
                                                                             : &ReadValueOfKind<INT64_VALUE>;
        case DOUBLE_VALUE:
            return &ReadValueOfKind<DOUBLE_VALUE>;
        case NUMERIC_VALUE:
            // Their character forms are written from the text, and any other form reads it.
            return m_textTargets[in_column].load(std::memory_order_relaxed) ? nullptr
                                                                             : &ReadValueOfKind<NUMERIC_VALUE>;
        case DATE_VALUE:
            // Read when they are set out, for the character forms too.
            return m_textTargets[in_column].load(std::memory_order_relaxed) ? nullptr : &ReadValueOfKind<DATE_VALUE>;
        case TIMESTAMP_VALUE:
            return m_textTargets[in_column].load(std::memory_order_relaxed) ? nullptr
                                                                             : &ReadValueOfKind<TIMESTAMP_VALUE>;
        default:
            return nullptr;
    }
}

void VCellTextDecoder::SetTextTarget(std::uint16_t in_column, bool in_textOnly)
{
    if (in_column < m_valueKinds.size())
    {
        m_textTargets[in_column].store(in_textOnly, std::memory_order_relaxed);
    }
}

unsigned VCellTextDecoder::ReadCellValue(std::uint16_t in_column,
                                         std::string_view in_text,
                                         std::uint64_t* out_words,
                                         bool& out_textNeeded) const
{
    if (in_column >= m_valueKinds.size())
    {
        return 0;
    }
    const ColumnReader read = GetColumnReader(in_column);
    if (nullptr == read)
    {
        out_textNeeded = false;
        return 0;
    }
    return read(*this, in_column, in_text, out_words, out_textNeeded);
}

void VCellTextDecoder::StoreValue(const _CVCellMetadata& in_cell,
                                  std::string_view in_text,
                                  const std::uint64_t* in_words,
                                  SqlData* io_data) const
{
    switch (in_cell.sqlType)
    {
        case SQL_BIT:
        {
            unsigned char bit = 0;
            RestStringToBit(in_text, bit);
            Store(io_data, bit);
            return;
        }
        case SQL_BIGINT:
        {
            std::int64_t number = 0;
            if (nullptr != in_words)
            {
                number = static_cast<std::int64_t>(*in_words);
            }
            else if (!PlainDecimal(in_text, number))
            {
                number = NumberConverter::ConvertStringToInt64(in_text.data(), Length(in_text), true);
            }
            Store(io_data, number);
            return;
        }
        // The type mapping gives no narrower integer column; one would get the value in its own width.
        case SQL_INTEGER:
            Store(io_data, NumberConverter::ConvertStringToInt32(in_text.data(), Length(in_text), true));
            return;
        case SQL_SMALLINT:
            Store(io_data, NumberConverter::ConvertStringToInt16(in_text.data(), Length(in_text), true));
            return;
        case SQL_TINYINT:
            Store(io_data, NumberConverter::ConvertStringToInt8(in_text.data(), Length(in_text), true));
            return;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            if (nullptr != in_words)
            {
                const Support::UInt128 magnitude =
                    (Support::UInt128(in_words[1] & ~NUMERIC_SIGN) << 64) | Support::UInt128(in_words[0]);
                SetPlainNumeric(magnitude, 0 != (in_words[1] & NUMERIC_SIGN), PLAIN_NUMERIC_SCALE,
                                *reinterpret_cast<TDWExactNumericType*>(io_data->GetBuffer()));
            }
            else
            {
                RestStringToNumeric(in_cell.cvType.GetValue(), in_text,
                                    *reinterpret_cast<TDWExactNumericType*>(io_data->GetBuffer()), in_cell.scale);
            }
            if (typeid(*io_data) == typeid(VNumericSqlData))
            {
                static_cast<VNumericSqlData*>(io_data)->SetCorvantaValue(in_text);
            }
            return;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            if (nullptr != in_words)
            {
                UnpackDate(*in_words, *reinterpret_cast<TDWDate*>(io_data->GetBuffer()));
            }
            else
            {
                RestStringToDate(in_text, *reinterpret_cast<TDWDate*>(io_data->GetBuffer()));
            }
            return;
        case SQL_TIME:
        case SQL_TYPE_TIME:
            RestStringToTime(in_text, *reinterpret_cast<TDWTime*>(io_data->GetBuffer()));
            return;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            if (nullptr != in_words)
            {
                UnpackTimestamp(*in_words, *reinterpret_cast<TDWTimestamp*>(io_data->GetBuffer()));
            }
            else
            {
                RestStringToTimestamp(in_text, in_cell.cvType, *reinterpret_cast<TDWTimestamp*>(io_data->GetBuffer()));
            }
            return;
        case SQL_DOUBLE:
        {
            double number = 0;
            if (nullptr != in_words)
            {
                std::memcpy(&number, in_words, sizeof(number));
            }
            else
            {
                number = ReadDouble(in_text);
            }
            Store(io_data, number);
            if (typeid(*io_data) == typeid(VDoubleSqlData))
            {
                // Kept as RestStringToDouble keeps it outside a nested value.
                static_cast<VDoubleSqlData*>(io_data)->SetServiceText(in_text, number);
            }
            return;
        }
        default:
        {
            const SqlTypeMetadata* type = io_data->GetMetadata();
            throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VUnknownType"),
                std::vector<orvex_wstring>{type ? type->GetLocalTypeName() : orvex_wstring()});
        }
    }
}

std::int32_t VCellTextDecoder::SetOutDateText(std::string_view in_text, unsigned char* out_room, const void*& out_value)
{
    if (!PlainDate(in_text, *reinterpret_cast<TDWDate*>(out_room)))
    {
        return 0;
    }
    out_value = out_room;
    return static_cast<std::int32_t>(sizeof(TDWDate));
}

std::int32_t VCellTextDecoder::SetOutEpochText(const _CVCellMetadata& in_cell,
                                              std::string_view in_text,
                                              unsigned char* out_room,
                                              const void*& out_value) const
{
    // As the page reads them (picosecond columns read ISO texts first).
    if (m_timestampPicos || (CV_TIMESTAMP != in_cell.cvType.GetValue()))
    {
        return 0;
    }
    if (!PlainEpochFields(in_text, *reinterpret_cast<TDWTimestamp*>(out_room)))
    {
        return SetOutOtherEpochText(in_text, out_room, out_value);
    }
    out_value = out_room;
    return static_cast<std::int32_t>(sizeof(TDWTimestamp));
}

void VCellTextDecoder::ReadOtherTimestamp(std::string_view in_text,
                                          const VCVDatatype& in_type,
                                          TDWTimestamp& out_value) const
{
    if ((CV_TIMESTAMP != in_type.GetValue()) || m_timestampPicos || !ShortEpochFields(in_text, out_value))
    {
        RestStringToTimestamp(in_text, in_type, out_value);
    }
}

std::int32_t VCellTextDecoder::SetOutOtherValue(const _CVCellMetadata& in_cell,
                                               std::string_view in_text,
                                               const std::uint64_t* in_words,
                                               unsigned char* out_room,
                                               const void*& out_value) const
{
    static_assert(sizeof(TDWTimestamp) <= 16 && sizeof(TDWDate) <= 16 && sizeof(TDWTime) <= 16,
                  "the room holds the value");
    switch (in_cell.sqlType)
    {
        case SQL_TIME:
        case SQL_TYPE_TIME:
            // A text StoreValue refuses is left to it, to raise its error.
            try
            {
                RestStringToTime(in_text, *reinterpret_cast<TDWTime*>(out_room));
            }
            catch (...)
            {
                return 0;
            }
            out_value = out_room;
            return static_cast<std::int32_t>(sizeof(TDWTime));
        default:
            return 0;
    }
}

std::string VCellTextDecoder::CharacterValue(const _CVCellMetadata& in_cell, const std::string& in_text) const
{
    if ("DATETIME" == in_cell.rangeElementType)
    {
        return RestConvertDatetimeData(in_text);
    }
    if ("TIMESTAMP" == in_cell.rangeElementType)
    {
        return RestConvertTimestampData(in_text);
    }
    if (in_cell.timestampPrecision <= MICRO_PRECISION)
    {
        return in_text;
    }
    return ExtendedPrecisionValue(in_text, in_cell.timestampPrecision);
}

void VCellTextDecoder::CheckTimestampPrecision(std::int16_t in_precision)
{
    if (in_precision > MAX_PRECISION)
    {
        // The precision is part of the text, so it goes out as written.
        throw ErrorException(true, DIAG_GENERAL_ERROR, INVALID_PRECISION_CODE,
            orvex_wstring("Invalid precision value for TIMESTAMP type: " + std::to_string(in_precision)));
    }
}

std::string VCellTextDecoder::ExtendedPrecisionValue(const std::string& in_text, std::int16_t in_precision)
{
    CheckTimestampPrecision(in_precision);
    try
    {
        return RestStringToExtendedPrecisionTimestamp(in_text, in_precision);
    }
    catch (const std::runtime_error& error)
    {
        ThrowTimestampFormat(error);
    }
}

void VCellTextDecoder::RestStringToDate(std::string_view in_text, TDWDate& out_value)
{
    if (PlainDate(in_text, out_value))
    {
        return;
    }
    try
    {
        // The shape and then the calendar: a date that does not exist is refused with its text.
        out_value = TDWDate(in_text.data(), static_cast<std::uint32_t>(in_text.size()), true);
    }
    catch (const ErrorException& error)
    {
        if ((error.GetMessageKeyOrText().GetAsUTF8() != "InvalidDateFormat") || (in_text.size() > 9))
        {
            throw;
        }
        // Short forms such as 2024-1-5: three runs of digits, each with one separator.
        std::size_t consumed = 0;
        std::uint16_t year = 0;
        std::uint16_t month = 0;
        std::uint16_t day = 0;
        VUtilities::DatetimeDataHelper(in_text, consumed, year);
        if (consumed < in_text.size())
        {
            VUtilities::DatetimeDataHelper(in_text, consumed, month);
        }
        if (consumed < in_text.size())
        {
            VUtilities::DatetimeDataHelper(in_text, consumed, day);
        }
        // Fields that make no date are refused as the text was.
        if (!TDWDate::Validate(static_cast<std::int16_t>(year), month, day))
        {
            throw;
        }
        out_value.Year = static_cast<std::int16_t>(year);
        out_value.Month = month;
        out_value.Day = day;
    }
}

void VCellTextDecoder::RestStringToTime(std::string_view in_text, TDWTime& out_value)
{
    out_value = TDWTime(in_text.data(), static_cast<std::uint32_t>(in_text.size()), true);
}

void VCellTextDecoder::RestStringToNumeric(CorvantaDatatype in_type,
                                           std::string_view in_text,
                                           TDWExactNumericType& out_value,
                                           std::int16_t in_scale)
{
    const bool big = (CV_BIGNUMERIC == in_type);
    const std::int16_t own = big ? 38 : static_cast<std::int16_t>(PLAIN_NUMERIC_SCALE);
    const std::int16_t scale = ((in_scale >= 0) && (in_scale < own)) ? in_scale : own;
    if (!big && PlainNumeric(in_text, static_cast<std::size_t>(scale), out_value))
    {
        return;
    }
    out_value.Set(in_text.data(), static_cast<std::uint32_t>(in_text.size()), true);
    out_value.Adjust(big ? 77 : 38, own, nullptr);
    if (scale < own)
    {
        VNumericSqlData::NarrowScale(out_value, scale);
    }
}

void VCellTextDecoder::RestStringToVarBinary(const std::string& in_text, AutoArrayPtr<unsigned char>& out_value) const
{
    std::string plain;
    VUtilities::UnescapeData(plain, in_text, in_text.size());
    plain.resize(std::strlen(plain.c_str()));
    const std::size_t wrong = FirstNonBase64(plain);
    if (std::string_view::npos != wrong)
    {
        throw ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VInvalidBytesText"),
            std::vector<orvex_wstring>{orvex_wstring().SetFromUTF8(std::to_string(plain.size())),
                                       orvex_wstring().SetFromUTF8(std::to_string(wrong + 1))});
    }
    out_value = m_codec->Base64Decode(plain);
}

void VCellTextDecoder::RestStringToTimestamp(std::string_view in_text,
                                             const VCVDatatype& in_type,
                                             TDWTimestamp& out_value) const
{
    if (CV_TIMESTAMP != in_type.GetValue())
    {
        out_value.Fraction = 0;
        RestStringToDatetime(in_text, out_value);
        return;
    }
    if (m_timestampPicos)
    {
        try
        {
            ParseIso8601TimestampToTDWTimestamp(in_text, out_value);
            return;
        }
        catch (const std::exception& error)
        {
            ERROR_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestStringToTimestamp",
                      "Timestamp data returned from server does not match ISO8601 format. %s", error.what());
        }
    }
    std::int64_t seconds = 0;
    std::uint32_t nanos = 0;
    if (!ParseDecimalSeconds(in_text, seconds, nanos))
    {
        // Exponent forms (1.7E9): through the double.
        const double value = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            in_text.data(), static_cast<std::uint32_t>(in_text.size()), true);
        if (std::isnan(value) || (value < static_cast<double>(START_OF_YEAR_1)))
        {
            ThrowTimestampFormat(std::runtime_error("Timestamp value out of range: " + std::string(in_text)));
        }
        if (!(value < static_cast<double>(END_OF_YEAR_9999)))
        {
            SetMaximum(out_value);
            return;
        }
        const double whole = std::floor(value);
        seconds = static_cast<std::int64_t>(whole);
        nanos = static_cast<std::uint32_t>((value - whole) * 1e9);
        if (nanos > 999999999u)
        {
            nanos = 999999999u;
        }
    }
    EpochToTimestamp(seconds, nanos, out_value);
}

void VCellTextDecoder::RestStringToDatetime(std::string_view in_text, TDWTimestamp& io_value)
{
    // The runs stay within the text: one that would start past its end is empty, and refused.
    std::size_t consumed = 0;
    std::uint16_t fields[6] = {0, 0, 0, 0, 0, 0};
    for (std::uint16_t& field : fields)
    {
        VUtilities::DatetimeDataHelper(in_text, consumed, field);
    }
    io_value.Year = static_cast<std::int16_t>(fields[0]);
    io_value.Month = fields[1];
    io_value.Day = fields[2];
    io_value.Hour = fields[3];
    io_value.Minute = fields[4];
    io_value.Second = fields[5];
    // The fraction is scaled by its number of digits ("5" is half a second).
    if (consumed < in_text.size())
    {
        io_value.Fraction = FractionNanos(in_text, consumed);
    }
    if (!io_value.IsValid())
    {
        ThrowTimestampFormat(std::runtime_error("Datetime value is no date and time: " + std::string(in_text)));
    }
}

void VCellTextDecoder::EpochMicrosToTimestamp(std::int64_t in_micros, TDWTimestamp& out_value)
{
    std::int64_t seconds = in_micros / 1000000;
    std::int64_t micros = in_micros % 1000000;
    if (micros < 0)
    {
        micros += 1000000;
        --seconds;
    }
    EpochMicrosToFields(seconds, static_cast<std::uint32_t>(micros) * 1000u, out_value);
}

void VCellTextDecoder::ParseIso8601TimestampToTDWTimestamp(std::string_view in_text, TDWTimestamp& out_value)
{
    if (in_text.size() < 19)
    {
        throw std::runtime_error("ISO8601 timestamp too short.");
    }
    if (('-' != in_text[4]) || ('-' != in_text[7]) || ('T' != in_text[10]) || (':' != in_text[13]) ||
        (':' != in_text[16]))
    {
        throw std::runtime_error("ISO8601 timestamp is improperly formatted.");
    }
    TDWTimestamp value;
    value.Year = static_cast<std::int16_t>(Field(in_text, 0, 4));
    value.Month = Field(in_text, 5, 2);
    value.Day = Field(in_text, 8, 2);
    value.Hour = Field(in_text, 11, 2);
    value.Minute = Field(in_text, 14, 2);
    value.Second = Field(in_text, 17, 2);
    value.Fraction = 0;
    const std::string_view::size_type dot = in_text.find('.', 19);
    if (std::string_view::npos != dot)
    {
        std::size_t end = dot + 1;
        while ((end < in_text.size()) && IsDigit(in_text[end]))
        {
            ++end;
        }
        const std::size_t digits = end - dot - 1;
        if (0 == digits)
        {
            throw std::runtime_error("ISO8601 timestamp has empty fractional seconds.");
        }
        if (digits > 9)
        {
            throw std::runtime_error("ISO8601 timestamp has more than nanoseconds precision.");
        }
        value.Fraction = FractionNanos(in_text, dot + 1);
    }
    if (!value.IsValid())
    {
        throw std::runtime_error("ISO8601 timestamp is no date and time.");
    }
    out_value = value;
}

std::string VCellTextDecoder::RestStringToExtendedPrecisionTimestamp(const std::string& in_text,
                                                                     std::int16_t in_precision)
{
    if (in_text.size() < 20)
    {
        throw std::runtime_error("Timestamp column does not meet minimum length requirements.");
    }
    if (('-' != in_text[4]) || ('-' != in_text[7]) || ('T' != in_text[10]) || (':' != in_text[13]) ||
        (':' != in_text[16]))
    {
        throw std::runtime_error("Timestamp column is improperly formatted.");
    }
    const std::size_t precision = (in_precision > 0) ? static_cast<std::size_t>(in_precision) : 0;
    if (precision > 0)
    {
        if ('.' != in_text[19])
        {
            throw std::runtime_error("Timestamp column is improperly formatted.");
        }
        if (in_text.size() - 20 < precision)
        {
            throw std::runtime_error("Timestamp column is missing sufficient digits for precision");
        }
    }
    std::string out = in_text.substr(0, 10) + " " + in_text.substr(11, 8) + ".";
    out += in_text.substr(20, precision);
    return out;
}

std::string VCellTextDecoder::RangeValue(const std::string& in_text,
                                         const VCVDatatype& in_type,
                                         const char* in_error) const
{
    const std::string::size_type comma = in_text.find(',');
    if ((in_text.size() < 2) || ('[' != in_text.front()) || (')' != in_text.back()) ||
        (std::string::npos == comma) || (comma + 2 > in_text.size() - 1))
    {
        throw std::runtime_error(in_error);
    }
    const std::string bounds[2] = {in_text.substr(1, comma - 1),
                                   in_text.substr(comma + 2, in_text.size() - 1 - (comma + 2))};
    std::string out = "[";
    for (int i = 0; i < 2; ++i)
    {
        if (1 == i)
        {
            out += ", ";
        }
        if (UNBOUNDED == bounds[i])
        {
            out += UNBOUNDED;
            continue;
        }
        TDWTimestamp stamp;
        RestStringToTimestamp(bounds[i], in_type, stamp);
        out += stamp.ToString(6, true);
    }
    return out + ")";
}

std::string VCellTextDecoder::RestConvertTimestampData(const std::string& in_text) const
{
    try
    {
        return RangeValue(in_text, VCVDatatype(CV_TIMESTAMP), "Range<Timestamp> column is improperly formatted.");
    }
    catch (const std::runtime_error&)
    {
        ThrowText("Range<Timestamp> data does not match expected format.");
    }
}

std::string VCellTextDecoder::RestConvertDatetimeData(const std::string& in_text) const
{
    try
    {
        return RangeValue(in_text, VCVDatatype(CV_DATETIME), "Range<Datetime> column is improperly formatted.");
    }
    catch (const std::runtime_error&)
    {
        ThrowText("Range<Datetime> data does not match expected format.");
    }
}

void VCellTextDecoder::RestStringToDouble(std::string_view in_text, std::string& out_text, bool in_complex) const
{
    out_text.assign(in_text.data(), in_text.size());
    if (out_text.empty())
    {
        return;
    }
    if (VDoubleSqlData::HasExponent(out_text))
    {
        if (!in_complex)
        {
            DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestStringToDouble", "Not complex. Delay conversion.");
            out_text.clear();
            return;
        }
        out_text = NumberConverter::ConvertDouble64ToString(NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            out_text.data(), static_cast<std::uint32_t>(out_text.size()), true));
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestStringToDouble", "Complex structure. New value: %s",
                  out_text.c_str());
    }
    if (VDoubleSqlData::EndsWithPointZero(out_text))
    {
        out_text.resize(out_text.size() - 2);
        DEBUG_LOG(m_logger, LOG_NAMESPACE, LOG_CLASS, "RestStringToDouble", "Found a '.0'. New value: %s",
                  out_text.c_str());
    }
}

} // namespace Vantu
} // namespace Orvex
