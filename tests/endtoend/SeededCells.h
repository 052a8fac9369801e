// The canonical texts of the cells of the stand-in's seeded results, from which its checksum is
// made: the sum, mod 2^64, of (8 * row + column + 1) * CRC-32 of each cell's canonical text.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace SeededCells {

// A numeric's text without trailing fraction zeros or point; "-0" and an empty integer part
// mended: as up to three pieces (views of the text and constants), whose number is returned.
inline int NumericPieces(std::string_view in_text, std::string_view (&out_pieces)[3])
{
    if (std::string_view::npos != in_text.find('.'))
    {
        in_text = in_text.substr(0, in_text.find_last_not_of('0') + 1);
        if ('.' == in_text.back())
        {
            in_text.remove_suffix(1);
        }
    }
    const std::size_t digits = ((!in_text.empty()) && ('-' == in_text[0])) ? 1 : 0;
    if (("-" == in_text) || ("-0" == in_text))
    {
        out_pieces[0] = "0";
        return 1;
    }
    if ((in_text.size() == digits) || ('.' == in_text[digits]))
    {
        out_pieces[0] = in_text.substr(0, digits);
        out_pieces[1] = "0";
        out_pieces[2] = in_text.substr(digits);
        return 3;
    }
    out_pieces[0] = in_text;
    return 1;
}

inline std::string Numeric(const std::string& in_text)
{
    std::string_view pieces[3];
    const int count = NumericPieces(in_text, pieces);
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        text.append(pieces[i]);
    }
    return text;
}

// "00" to "99".
inline const char* DigitPairs()
{
    static const char pairs[] = "00010203040506070809101112131415161718192021222324"
                                "25262728293031323334353637383940414243444546474849"
                                "50515253545556575859606162636465666768697071727374"
                                "75767778798081828384858687888990919293949596979899";
    return pairs;
}

// Writes in_value as in_width decimal digits at in_out, two a step; the end.
inline char* Digits(char* in_out, std::uint32_t in_value, int in_width)
{
    int i = in_width;
    for (; i >= 2; i -= 2, in_value /= 100)
    {
        std::memcpy(in_out + i - 2, DigitPairs() + 2 * (in_value % 100), 2);
    }
    if (1 == i)
    {
        in_out[0] = static_cast<char>('0' + in_value % 10);
    }
    return in_out + in_width;
}

// The eight nibbles of in_half as lowercase hex digits, the highest first in memory order.
inline std::uint64_t HexDigits8(std::uint32_t in_half)
{
    // Each nibble spread to a byte of its own, the lowest in the lowest byte.
    std::uint64_t x = in_half;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
    // '0' + n, and 'a' - '0' - 10 more where n > 9.
    x += 0x3030303030303030ull + (((x + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull) * 39;
    return (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) ? __builtin_bswap64(x) : x;
}

// A double as the hex of its IEEE bits, in the 16 chars at out_text.
inline void FloatBits(double in_value, char* out_text)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    const std::uint64_t digits[2] = {HexDigits8(static_cast<std::uint32_t>(bits >> 32)),
        HexDigits8(static_cast<std::uint32_t>(bits))};
    std::memcpy(out_text, digits, sizeof(digits));
}

inline std::string FloatBits(double in_value)
{
    std::string text(16, '0');
    FloatBits(in_value, &text[0]);
    return text;
}

// "YYYY-MM-DD" at out_text (room for 32 chars), by hand for the usual fields (the checksum is
// taken of millions of cells); the end.
inline char* DateText(const SQL_DATE_STRUCT& in_date, char* out_text)
{
    if ((in_date.year < 0) || (in_date.year > 9999) || (in_date.month > 99) || (in_date.day > 99))
    {
        const int length = std::snprintf(out_text, 32, "%04d-%02u-%02u", static_cast<int>(in_date.year),
            static_cast<unsigned>(in_date.month), static_cast<unsigned>(in_date.day));
        return out_text + ((length < 32) ? length : 31);
    }
    char* at = Digits(out_text, static_cast<std::uint32_t>(in_date.year), 4);
    *at++ = '-';
    at = Digits(at, in_date.month, 2);
    *at++ = '-';
    return Digits(at, in_date.day, 2);
}

inline std::string Date(const SQL_DATE_STRUCT& in_date)
{
    char text[32];
    return std::string(text, DateText(in_date, text));
}

// "YYYY-MM-DD HH:MM:SS.ffffff" at out_text (room for 80 chars), with "+<n>ns" for digits below the
// microsecond, which make the cell differ from the canonical text; the end.
inline char* StampText(const SQL_TIMESTAMP_STRUCT& in_stamp, char* out_text)
{
    char* at = out_text;
    if ((in_stamp.hour > 99) || (in_stamp.minute > 99) || (in_stamp.second > 99) || (in_stamp.fraction > 999999999))
    {
        const int length = std::snprintf(at, 64, "%04d-%02u-%02u %02u:%02u:%02u.%06lu", static_cast<int>(in_stamp.year),
            static_cast<unsigned>(in_stamp.month), static_cast<unsigned>(in_stamp.day),
            static_cast<unsigned>(in_stamp.hour), static_cast<unsigned>(in_stamp.minute),
            static_cast<unsigned>(in_stamp.second), static_cast<unsigned long>(in_stamp.fraction / 1000));
        at += (length < 64) ? length : 63;
    }
    else
    {
        at = DateText(SQL_DATE_STRUCT{in_stamp.year, in_stamp.month, in_stamp.day}, at);
        *at++ = ' ';
        at = Digits(at, in_stamp.hour, 2);
        *at++ = ':';
        at = Digits(at, in_stamp.minute, 2);
        *at++ = ':';
        at = Digits(at, in_stamp.second, 2);
        *at++ = '.';
        at = Digits(at, static_cast<std::uint32_t>(in_stamp.fraction / 1000), 6);
    }
    if (0 != in_stamp.fraction % 1000)
    {
        at += std::snprintf(at, 16, "+%luns", static_cast<unsigned long>(in_stamp.fraction % 1000));
    }
    return at;
}

inline std::string Stamp(const SQL_TIMESTAMP_STRUCT& in_stamp)
{
    char text[80];
    return std::string(text, StampText(in_stamp, text));
}
// The buffers of a row array of the seeded result's eight columns, as their bound C types hold
// them (texts of TEXT_WIDTH bytes), and the canonical text of each cell.
template <SQLULEN ROWS>
struct RowArray
{
    static constexpr SQLUSMALLINT COLUMNS = 8;
    static constexpr SQLLEN TEXT_WIDTH = 256;

    std::vector<SQLBIGINT> m_id = std::vector<SQLBIGINT>(ROWS);
    std::vector<SQLBIGINT> m_big = std::vector<SQLBIGINT>(ROWS);
    std::vector<double> m_float = std::vector<double>(ROWS);
    std::vector<char> m_text = std::vector<char>(ROWS * TEXT_WIDTH);
    std::vector<unsigned char> m_flag = std::vector<unsigned char>(ROWS);
    std::vector<char> m_numeric = std::vector<char>(ROWS * TEXT_WIDTH);
    std::vector<SQL_TIMESTAMP_STRUCT> m_stamp = std::vector<SQL_TIMESTAMP_STRUCT>(ROWS);
    std::vector<SQL_DATE_STRUCT> m_date = std::vector<SQL_DATE_STRUCT>(ROWS);
    std::vector<SQLLEN> m_indicators = std::vector<SQLLEN>(COLUMNS * ROWS);
    std::vector<SQLUSMALLINT> m_status = std::vector<SQLUSMALLINT>(ROWS);

    SQLLEN* Indicators(SQLUSMALLINT in_column) { return &m_indicators[(in_column - 1) * ROWS]; }

    // The canonical text of cell (in_row, in_column) of the array.
    std::string Cell(SQLULEN in_row, SQLUSMALLINT in_column)
    {
        if (SQL_NULL_DATA == Indicators(in_column)[in_row])
        {
            return std::string(1, '\0');
        }
        switch (in_column)
        {
        case 1:
            return std::to_string(static_cast<long long>(m_id[in_row]));
        case 2:
            return std::to_string(static_cast<long long>(m_big[in_row]));
        case 3:
            return FloatBits(m_float[in_row]);
        case 4:
            return std::string(&m_text[in_row * TEXT_WIDTH]);
        case 5:
            return (0 != m_flag[in_row]) ? "1" : "0";
        case 6:
            return Numeric(std::string(&m_numeric[in_row * TEXT_WIDTH]));
        case 7:
            return Stamp(m_stamp[in_row]);
        default:
            return Date(m_date[in_row]);
        }
    }
};
} // namespace SeededCells
