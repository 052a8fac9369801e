/*
 * Gives interval types their text helpers: cutting a text into numeric fields, taking off blanks
 * and a sign, writing the leading field, and sizing the character form. LTrimAndGetSign moves the
 * caller's pointer and length, while ConvertSlices reads separator positions relative to the
 * pointer it receives, so positions used after a trim must be measured from the trimmed start. No
 * state is kept between calls.
 */
#include "Support/TypedDataWrapper/TDWIntervalText.h"

#include "Support/NumberConverter.h"
#include "Support/OrvexAbort.h"

#include "TDWIntervalImpl.h"

namespace Orvex { namespace Support {

// The in_count separator positions cut the text into in_count + 1 pieces, and fields past the last
// piece are set to 0. With "12:34:56", positions 2 and 5, length 8 and N = 4, the pieces are
// [0,2), [3,5) and [6,8), and the fourth field becomes 0.
template <int N>
void ConvertSlices(const char* in_source, std::uint32_t in_length, const std::uint32_t* in_indices,
    std::uint32_t in_count, std::uint32_t* (&out_fields)[N])
{
    ORVEX_ASSERT_THROW(in_source);
    ORVEX_ASSERT_THROW(in_indices);
    ORVEX_ASSERT_THROW(N > in_count);
    for (std::uint32_t piece = 0; piece < N; ++piece)
    {
        if (piece > in_count)
        {
            *out_fields[piece] = 0;
            continue;
        }
        const std::uint32_t from = (0 == piece) ? 0 : in_indices[piece - 1] + 1;
        const std::uint32_t to = (piece == in_count) ? in_length : in_indices[piece];
        // Repeated, descending or too large positions must stop here, because to - from is
        // unsigned and would wrap to a huge length.
        ORVEX_ASSERT_THROW((from <= to) && (to <= in_length));
        std::uint32_t value = 0;
        if (!TDWIntervalDetail::ReadField(in_source + from, to - from, value))
        {
            // The strict reader raises its own conversion error for the piece.
            NumberConverter::ConvertStringToUInt32(in_source + from, to - from, true);
            // Reached only if the strict reader returns normally, so a refused piece still ends in
            // an error. Fields of earlier pieces have been written by then.
            TDWValueErrors::Throw(OV_ERR_INVALID_ARG_PARAM, std::string(in_source + from, to - from));
        }
        *out_fields[piece] = value;
    }
}

// The template body lives in this source file, so other sources can link only against the field
// counts instantiated here.
template void ConvertSlices<2>(const char*, std::uint32_t, const std::uint32_t*, std::uint32_t, std::uint32_t* (&)[2]);
template void ConvertSlices<3>(const char*, std::uint32_t, const std::uint32_t*, std::uint32_t, std::uint32_t* (&)[3]);
template void ConvertSlices<4>(const char*, std::uint32_t, const std::uint32_t*, std::uint32_t, std::uint32_t* (&)[4]);
template void ConvertSlices<5>(const char*, std::uint32_t, const std::uint32_t*, std::uint32_t, std::uint32_t* (&)[5]);

// Writes backwards from the end of the buffer, so the text starts at the returned pointer, which
// need not be io_buffer. Value 7, precision 3, negative and padded in a 6-byte buffer gives "-007"
// starting at io_buffer + 1.
char* GetLeadingIntervalField(std::uint32_t in_value, bool in_isNegative, std::int32_t in_leadingPrecision,
    char* io_buffer, std::uint16_t in_bufferLength, bool in_pad)
{
    ORVEX_ASSERT_THROW(in_leadingPrecision <= static_cast<std::int32_t>(in_bufferLength) - 2);
    ORVEX_ASSERT_THROW(io_buffer);
    // A negative precision pads nothing.
    const std::int32_t precision = (in_leadingPrecision < 0) ? 0 : in_leadingPrecision;
    char* end = io_buffer + in_bufferLength - 1;
    *end = '\0';
    char* strValuePtr = end;
    std::uint32_t value = in_value;
    // A do loop, so that the value 0 still yields one digit.
    do
    {
        // The precision check above does not bound the digits, since in_value may have more of
        // them than in_leadingPrecision.
        if (strValuePtr <= io_buffer)
        {
            // The digits do not fit.
            NumberConverter::ConvertUInt32ToString(in_value, 1, io_buffer);
            ORVEX_THROW_ASSERTION("%s", "strValuePtr > io_buffer");
        }
        *--strValuePtr = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (0 != value);
    if (in_pad)
    {
        while (end - strValuePtr < precision)
        {
            ORVEX_ASSERT_THROW(strValuePtr > io_buffer);
            *--strValuePtr = '0';
        }
    }
    if (in_isNegative)
    {
        ORVEX_ASSERT_THROW(strValuePtr > io_buffer);
        *--strValuePtr = '-';
    }
    return strValuePtr;
}

// Returns true for a non-negative text, including an empty or all-blank one, which leaves
// io_length at 0. Only one sign is consumed: "  -12" becomes "12" with result false.
bool LTrimAndGetSign(const char*& io_text, std::uint32_t& io_length)
{
    while ((io_length > 0) && (' ' == *io_text))
    {
        ++io_text;
        --io_length;
    }
    if (0 == io_length)
    {
        return true;
    }
    if ('-' == *io_text)
    {
        ++io_text;
        --io_length;
        return false;
    }
    if ('+' == *io_text)
    {
        ++io_text;
        --io_length;
    }
    return true;
}

// Negative precisions count as 0. Fractional digits add f plus one for the point, and only when f
// is not 0: day to second with l = 2 and f = 6 gives 2 + 12 + 6 = 20.
template <TDWType T>
unsigned int ComputeCIntervalToSqlCharSize(int in_leadingPrecision, short in_fractionPrecision)
{
    const unsigned int l = static_cast<unsigned int>((in_leadingPrecision < 0) ? 0 : in_leadingPrecision);
    const unsigned int f = static_cast<unsigned int>((in_fractionPrecision < 0) ? 0 : in_fractionPrecision);
    switch (T)
    {
    case TDW_C_INTERVAL_DAY_TO_HOUR:
    case TDW_C_INTERVAL_HOUR_TO_MINUTE:
        return l + 5;
    case TDW_C_INTERVAL_DAY_TO_MINUTE:
        return l + 8;
    case TDW_C_INTERVAL_DAY_TO_SECOND:
        return (0 == f) ? l + 11 : l + 12 + f;
    case TDW_C_INTERVAL_HOUR_TO_SECOND:
        return (0 == f) ? l + 8 : l + 9 + f;
    case TDW_C_INTERVAL_MINUTE_TO_SECOND:
        return (0 == f) ? l + 5 : l + 6 + f;
    case TDW_C_INTERVAL_SECOND:
        return (0 == f) ? l + 2 : l + 3 + f;
    case TDW_C_INTERVAL_YEAR_TO_MONTH:
        return l + 5;
    default:
        return l + 2;
    }
}

#define ORVEX_TDW_C_INTERVAL_SIZE(Type) template unsigned int ComputeCIntervalToSqlCharSize<Type>(int, short);
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_DAY)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_DAY_TO_HOUR)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_DAY_TO_MINUTE)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_DAY_TO_SECOND)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_HOUR)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_HOUR_TO_MINUTE)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_HOUR_TO_SECOND)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_MINUTE)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_MINUTE_TO_SECOND)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_MONTH)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_SECOND)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_YEAR)
ORVEX_TDW_C_INTERVAL_SIZE(TDW_C_INTERVAL_YEAR_TO_MONTH)
#undef ORVEX_TDW_C_INTERVAL_SIZE

}} // namespace Orvex::Support
