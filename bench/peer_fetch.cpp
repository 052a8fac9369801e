// One fetch of a result of eight columns (two integers, float, string, boolean, numeric,
// timestamp, date) through unixODBC, in a process of its own: bound SQL_C_CHAR row arrays of
// 1000 ("char"), bound row arrays of native C types ("native") or SQLFetch of one row and
// SQLGetData per cell ("getdata"). Every cell's bytes go into the stand-in's checksum: the sum,
// mod 2^64, of (8 * row + column + 1) * CRC-32 of each cell's canonical text. Prints the rows,
// the checksum, the wall time of SQLExecDirect and the fetch together, the process CPU and the
// peak RSS. The checksum's own CPU (the application's share) is printed apart: it is taken a block
// of rows at a time, column by column, so SQLGetData fills a block of 1000 rows before the block
// is summed. So is the CPU of the application's thread over the same span: its calls into the
// driver and the checksum, the part of the fetch that the driver's workers cannot take over. The CRC goes by carry-less multiplication where the processor has it, else by tables;
// both are checked against zlib's at the start.
// bench/peer_fetch.py runs it against this driver and a peer driver.
//   bench_peer_fetch <connection string> <statement> <char|native|getdata>
//   ORVEX_BENCH_DUMP=<rows>: the canonical cells of the first rows to stderr.
//   ORVEX_BENCH_CRC=table: the CRC by tables also where carry-less multiplication is at hand.
#include <sql.h>
#include <sqlext.h>
#include <zlib.h>

#include <fast_float/fast_float.h>

#include "BenchClock.h"
#include "Crc32Clmul.h"
#include "Crc32Table.h"
// The canonical cell texts of the stand-in's checksum.
#include "../tests/endtoend/SeededCells.h"
#include "../qel-tools/include/orvextools/digits.h"

#include <time.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#define ORVEX_BENCH_INLINE inline __attribute__((always_inline))
#define ORVEX_BENCH_INLINE_LAMBDA __attribute__((always_inline))

namespace {

const SQLUSMALLINT COLUMNS = 8;
// The room of a text cell: the string column's may be some 2 KB long.
SQLLEN Width(SQLUSMALLINT in_column) { return (4 == in_column) ? 4096 : 64; }

enum class Road
{
    CHAR,
    NATIVE,
    GETDATA
};

std::string Diagnostic(SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    SQLCHAR state[6] = {};
    SQLCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(in_kind, in_handle, 1, state, &native, text, sizeof(text), &length)))
    {
        return "(no diagnostic)";
    }
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
}

// The eight decimal digits of in_value (below 10^8) as a word whose bytes in memory are their
// characters: split in lanes of four, two, one digit by multiplications in place of divisions.
ORVEX_BENCH_INLINE std::uint64_t EightDigits(std::uint32_t in_value)
{
    const std::uint32_t high = in_value / 10000;
    std::uint64_t x = high | (std::uint64_t(in_value - 10000 * high) << 32);
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Full;
    x = ((x - 100 * hundreds) << 16) | hundreds;
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
    x = (((x - 10 * tens) << 8) | tens) + 0x3030303030303030ull;
    return (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) ? x : __builtin_bswap64(x);
}

// An integer in decimal, in out_room (at least 25 chars): its 20 digits with leading zeros, of
// which the view takes those of the value and the sign before them.
ORVEX_BENCH_INLINE std::string_view IntegerText(std::int64_t in_value, char* out_room)
{
    static const std::uint64_t powers[20] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
        10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull,
        10000000000000ull, 100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
        1000000000000000000ull, 10000000000000000000ull};
    const std::uint64_t magnitude =
        (in_value < 0) ? 0 - static_cast<std::uint64_t>(in_value) : static_cast<std::uint64_t>(in_value);
    if (magnitude < powers[8])
    {
        // Eight digits hold it: the others are not read.
        const std::uint64_t word = EightDigits(static_cast<std::uint32_t>(magnitude));
        std::memcpy(out_room + 16, &word, sizeof(word));
    }
    else
    {
        const std::uint64_t rest = magnitude % powers[16];
#if defined(__SSE2__)
        const __m128i lanes = _mm_packus_epi16(Orvex::EightDigitLanes(static_cast<std::uint32_t>(rest / powers[8])),
            Orvex::EightDigitLanes(static_cast<std::uint32_t>(rest % powers[8])));
        const __m128i digits = _mm_add_epi8(lanes, _mm_set1_epi8('0'));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out_room + 8), digits);
#else
        const std::uint64_t words[2] = {EightDigits(static_cast<std::uint32_t>(rest / powers[8])),
            EightDigits(static_cast<std::uint32_t>(rest % powers[8]))};
        std::memcpy(out_room + 8, words, sizeof(words));
#endif
        SeededCells::Digits(out_room + 4, static_cast<std::uint32_t>(magnitude / powers[16]), 4);
    }
    // The digits: floor(log10) from the bits' count (1233 / 4096 ~ log10(2)), mended by one compare.
    const unsigned bits = 64 - static_cast<unsigned>(__builtin_clzll(magnitude | 1));
    const unsigned guess = (bits * 1233) >> 12;
    const std::size_t digits = guess + (((magnitude | 1) >= powers[guess]) ? 1 : 0);
    char* first = out_room + 24 - digits;
    if (in_value < 0)
    {
        *--first = '-';
    }
    return std::string_view(first, static_cast<std::size_t>(out_room + 24 - first));
}

// The two digits of in_value (below 100) as a word whose bytes in memory are their characters.
ORVEX_BENCH_INLINE std::uint64_t TwoDigits(unsigned in_value)
{
    std::uint16_t pair = 0;
    std::memcpy(&pair, SeededCells::DigitPairs() + 2 * in_value, sizeof(pair));
    return pair;
}

// Whether a date's fields have four, two and two digits (and words are written low byte first).
ORVEX_BENCH_INLINE bool PlainDate(SQLSMALLINT in_year, SQLUSMALLINT in_month, SQLUSMALLINT in_day)
{
    return (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) && (in_year >= 0) && (in_year <= 9999) && (in_month <= 99) &&
        (in_day <= 99);
}

// "YYYY-MM-" of a plain date.
ORVEX_BENCH_INLINE std::uint64_t DateHead(unsigned in_year, unsigned in_month)
{
    const unsigned century = in_year / 100;
    return TwoDigits(century) | (TwoDigits(in_year - 100 * century) << 16) | (std::uint64_t('-') << 32) |
        (TwoDigits(in_month) << 40) | (std::uint64_t('-') << 56);
}

// A date as SeededCells::DateText writes it, its usual fields by words; the end.
ORVEX_BENCH_INLINE char* DateFieldsText(const SQL_DATE_STRUCT& in_date, char* out_room)
{
    if (!PlainDate(in_date.year, in_date.month, in_date.day))
    {
        return SeededCells::DateText(in_date, out_room);
    }
    const std::uint64_t head = DateHead(static_cast<unsigned>(in_date.year), in_date.month);
    const std::uint16_t day = static_cast<std::uint16_t>(TwoDigits(in_date.day));
    std::memcpy(out_room, &head, sizeof(head));
    std::memcpy(out_room + 8, &day, sizeof(day));
    return out_room + 10;
}

// A timestamp as SeededCells::StampText writes it, "YYYY-MM-DD HH:MM:SS.ffffff" by words where
// the fields have their usual digits and nothing is below the microsecond; the end.
ORVEX_BENCH_INLINE char* StampFieldsText(const SQL_TIMESTAMP_STRUCT& in_stamp, char* out_room)
{
    if (!PlainDate(in_stamp.year, in_stamp.month, in_stamp.day) || (in_stamp.hour > 99) || (in_stamp.minute > 99) ||
        (in_stamp.second > 99) || (in_stamp.fraction > 999999999) || (0 != in_stamp.fraction % 1000))
    {
        return SeededCells::StampText(in_stamp, out_room);
    }
    const unsigned micro = in_stamp.fraction / 1000;
    const unsigned high = micro / 10000;
    const unsigned low = micro - 10000 * high;
    const unsigned middle = low / 100;
    const std::uint64_t words[3] = {DateHead(static_cast<unsigned>(in_stamp.year), in_stamp.month),
        // "DD HH:MM", ":SS.ffff".
        TwoDigits(in_stamp.day) | (std::uint64_t(' ') << 16) | (TwoDigits(in_stamp.hour) << 24) |
            (std::uint64_t(':') << 40) | (TwoDigits(in_stamp.minute) << 48),
        std::uint64_t(':') | (TwoDigits(in_stamp.second) << 8) | (std::uint64_t('.') << 24) | (TwoDigits(high) << 32) |
            (TwoDigits(middle) << 48)};
    const std::uint16_t last = static_cast<std::uint16_t>(TwoDigits(low - 100 * middle));
    std::memcpy(out_room, words, sizeof(words));
    std::memcpy(out_room + 24, &last, sizeof(last));
    return out_room + 26;
}

// A double in the plain forms drivers write, [-]digits[.digits][(e|E)[+|-]digits] with at most 19
// significant digits and nothing after it, read exactly: the digits as a 64-bit mantissa and a
// decimal exponent, made binary by fast_float's Eisel-Lemire step. False where that cannot
// tell: the caller then reads the text by fast_float's whole reader.
ORVEX_BENCH_INLINE bool ReadPlainDouble(const char* in_text, const char* in_end, double& out_value)
{
    const auto digit = [](char in_char) { return static_cast<unsigned>(static_cast<unsigned char>(in_char) - '0'); };
    const char* at = in_text;
    const bool negative = (at != in_end) && ('-' == *at);
    at += negative ? 1 : 0;
    std::uint64_t mantissa = 0;
    std::size_t count = 0;
    bool digits = false;
    std::int64_t exponent = 0;
    // Digits into the mantissa (mod 2^64), eight a step while they last.
    const auto read = [&]() ORVEX_BENCH_INLINE_LAMBDA {
        for (; (in_end - at >= 8) && fast_float::is_made_of_eight_digits_fast(at); at += 8)
        {
            mantissa = 100000000 * mantissa + fast_float::parse_eight_digits_unrolled(at);
        }
        for (; (at != in_end) && (digit(*at) <= 9); ++at)
        {
            mantissa = 10 * mantissa + digit(*at);
        }
    };
    if ((in_end - at >= 18) && (digit(at[0]) <= 9) && ('.' == at[1]) &&
        fast_float::is_made_of_eight_digits_fast(at + 2) && fast_float::is_made_of_eight_digits_fast(at + 10) &&
        ((in_end - at == 18) || (digit(at[18]) > 9)))
    {
        // The form most written, a digit, the point and sixteen digits: two words of them.
        mantissa = 10000000000000000ull * digit(at[0]) +
            100000000ull * fast_float::parse_eight_digits_unrolled(at + 2) +
            fast_float::parse_eight_digits_unrolled(at + 10);
        count = 17;
        digits = true;
        exponent = -16;
        at += 18;
    }
    else
    {
        const char* const first = at;
        while ((at != in_end) && ('0' == *at))
        {
            ++at;
        }
        const char* significant = at;
        read();
        count = static_cast<std::size_t>(at - significant);
        digits = (at != first);
        if ((at != in_end) && ('.' == *at))
        {
            const char* const fraction = ++at;
            if (0 == count)
            {
                // Zeros after the point before the first significant digit.
                while ((at != in_end) && ('0' == *at))
                {
                    ++at;
                }
            }
            significant = at;
            read();
            count += static_cast<std::size_t>(at - significant);
            exponent = -(at - fraction);
            digits = digits || (at != fraction);
        }
    }
    if ((at != in_end) && ('e' == (*at | 0x20)))
    {
        ++at;
        const bool below = (at != in_end) && ('-' == *at);
        at += ((at != in_end) && (below || ('+' == *at))) ? 1 : 0;
        const char* const power = at;
        std::int64_t value = 0;
        if ((in_end - at >= 2) && (in_end - at <= 3) && (digit(at[0]) <= 9) && (digit(at[1]) <= 9) &&
            ((in_end - at == 2) || (digit(at[2]) <= 9)))
        {
            // Two or three digits to the end, as drivers write most.
            value = 10 * digit(at[0]) + digit(at[1]);
            value = (in_end - at == 2) ? value : 10 * value + digit(at[2]);
            at = in_end;
        }
        for (; (at != in_end) && (digit(*at) <= 9) && (at - power < 6); ++at)
        {
            value = 10 * value + digit(*at);
        }
        exponent += below ? -value : value;
        digits = digits && (at != power);
    }
    if (!digits || (at != in_end) || (count > 19))
    {
        return false;
    }
    const fast_float::adjusted_mantissa binary =
        fast_float::compute_float<fast_float::binary_format<double>>(exponent, mantissa);
    if (binary.power2 < 0)
    {
        return false;
    }
    fast_float::to_float(negative, binary, out_value);
    return true;
}

// The canonical text of a cell given as text (any driver's SQL_C_CHAR form of its type), of
// in_length bytes: a view of the text itself or of out_room (80 chars), where a text the cell's
// value gives is written. Nothing is allocated per cell.

// A double's bits as 16 hex digits at out_text: by words (SeededCells), or by one byte shuffle
// where the processor has it (the carry-less road's processors do).
struct BitsByWords
{
    static void Write(double in_value, char* out_text) { SeededCells::FloatBits(in_value, out_text); }
};

#if ORVEX_CRC32_HAS_CLMUL
struct BitsByShuffle
{
    ORVEX_CRC32_CLMUL static void Write(double in_value, char* out_text)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &in_value, sizeof(bits));
        // The bytes highest first, each as its high nibble and then its low one, as table indexes.
        const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(bits)));
        const __m128i low = _mm_set1_epi8(0x0F);
        const __m128i nibbles =
            _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), low), _mm_and_si128(bytes, low));
        const __m128i digits =
            _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f');
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out_text), _mm_shuffle_epi8(digits, nibbles));
    }
};
#else
using BitsByShuffle = BitsByWords;
#endif

// A double: the hex of its bits.
template <typename Bits>
ORVEX_BENCH_INLINE std::string_view FloatText(const char* in_text, std::size_t in_length, char* out_room)
{
    double value = 0;
    if (!ReadPlainDouble(in_text, in_text + in_length, value) &&
        (std::errc() != fast_float::from_chars(in_text, in_text + in_length, value).ec))
    {
        value = std::strtod(in_text, nullptr);
    }
    Bits::Write(value, out_room);
    return std::string_view(out_room, 16);
}

ORVEX_BENCH_INLINE std::string_view BoolText(const char* in_text)
{
    return (('1' == in_text[0]) || ('t' == in_text[0]) || ('T' == in_text[0])) ? "1" : "0";
}

// A numeric: without trailing fraction zeros or point, "-0" and an empty integer part mended
// (SeededCells::NumericPieces), found from the end: the fraction's digits back to its point.
ORVEX_BENCH_INLINE std::string_view NumericText(const char* in_text, std::size_t in_length, char* out_room)
{
    std::size_t end = in_length;
    std::size_t at = in_length;
    // Eight characters a step, the last first in the word (carries go towards the earlier ones):
    // the digits up to the first other character from the end, and the '0's at the end.
    bool found = false;
    for (; (at >= 8) && !found; at -= found ? 0 : 8)
    {
        const std::uint64_t last = __builtin_bswap64(fast_float::read_u64(in_text + at - 8));
        const std::uint64_t others = ((last + 0x4646464646464646ull) | (last - 0x3030303030303030ull)) &
            0x8080808080808080ull;
        const std::uint64_t nonzero = last ^ 0x3030303030303030ull;
        if (end == at)
        {
            end -= (0 == nonzero) ? 8 : static_cast<std::size_t>(__builtin_ctzll(nonzero) / 8);
        }
        if (0 != others)
        {
            found = true;
            at -= static_cast<std::size_t>(__builtin_ctzll(others) / 8);
        }
    }
    for (; !found && (0 != at) && (static_cast<unsigned char>(in_text[at - 1] - '0') <= 9); --at)
    {
        end = ((end == at) && ('0' == in_text[at - 1])) ? at - 1 : end;
    }
    if ((0 == at) || ('.' != in_text[at - 1]))
    {
        if (nullptr != std::memchr(in_text, '.', at))
        {
            // A point among other characters: the text as the pieces give it.
            std::string_view pieces[3];
            const int count = SeededCells::NumericPieces(std::string_view(in_text, in_length), pieces);
            char* out = out_room;
            for (int i = 0; i < count; ++i)
            {
                out = std::copy(pieces[i].begin(), pieces[i].end(), out);
            }
            return std::string_view(out_room, static_cast<std::size_t>(out - out_room));
        }
        end = in_length;
    }
    else if (end == at)
    {
        // No digit left after the point: the point goes too.
        --end;
    }
    const std::size_t sign = ((0 != end) && ('-' == in_text[0])) ? 1 : 0;
    if ((end == sign) || ('.' == in_text[sign]))
    {
        // "", "-", ".5", "-.5": a zero before the point, "-" alone as "0".
        if ((1 == sign) && (1 == end))
        {
            return "0";
        }
        std::memcpy(out_room, in_text, sign);
        out_room[sign] = '0';
        std::memcpy(out_room + sign + 1, in_text + sign, end - sign);
        return std::string_view(out_room, end + 1);
    }
    if ((2 == end) && (1 == sign) && ('0' == in_text[1]))
    {
        return "0";
    }
    return std::string_view(in_text, end);
}

// A timestamp, "YYYY-MM-DD HH:MM:SS[.f...]": the fraction to six digits, and "+ns" after a
// longer one.
ORVEX_BENCH_INLINE std::string_view StampText(const char* in_text, std::size_t in_length, char* out_room)
{
    if ((in_length >= 7) && ('.' == in_text[in_length - 7]))
    {
        // Six fraction digits: the text is its canonical text.
        return std::string_view(in_text, in_length);
    }
    const std::string_view text(in_text, in_length);
    const std::size_t point = std::min(text.find('.'), text.size());
    std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    const std::size_t kept = fraction.find_last_not_of('0');
    fraction = fraction.substr(0, (std::string_view::npos == kept) ? 0 : kept + 1);
    char* out = std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(point), out_room);
    *out++ = '.';
    out = std::copy(fraction.begin(), fraction.end(), out);
    const std::string_view pad =
        (fraction.size() > 6) ? std::string_view("+ns") : std::string_view("000000", 6 - fraction.size());
    out = std::copy(pad.begin(), pad.end(), out);
    return std::string_view(out_room, static_cast<std::size_t>(out - out_room));
}

// The buffers of one row array, bound as text or in native C types (NUMERIC and STRING as text).
struct Rows
{
    explicit Rows(SQLULEN in_size) : m_size(in_size) {}

    SQLULEN m_size;
    std::vector<char> m_text = std::vector<char>((7 * Width(1) + Width(4)) * m_size);
    std::vector<SQLBIGINT> m_id = std::vector<SQLBIGINT>(m_size);
    std::vector<SQLBIGINT> m_big = std::vector<SQLBIGINT>(m_size);
    std::vector<double> m_float = std::vector<double>(m_size);
    std::vector<unsigned char> m_flag = std::vector<unsigned char>(m_size);
    std::vector<SQL_TIMESTAMP_STRUCT> m_stamp = std::vector<SQL_TIMESTAMP_STRUCT>(m_size);
    std::vector<SQL_DATE_STRUCT> m_date = std::vector<SQL_DATE_STRUCT>(m_size);
    std::vector<SQLLEN> m_indicators = std::vector<SQLLEN>(COLUMNS * m_size);

    char* Text(SQLUSMALLINT in_column, SQLULEN in_row)
    {
        const SQLLEN before = (in_column - 1) * Width(1) + ((in_column > 4) ? Width(4) - Width(1) : 0);
        return &m_text[before * m_size + in_row * Width(in_column)];
    }
    SQLLEN* Indicators(SQLUSMALLINT in_column) { return &m_indicators[(in_column - 1) * m_size]; }

    struct Target
    {
        SQLSMALLINT m_type;
        SQLPOINTER m_data;
        SQLLEN m_width;
    };

    // Where a column's cells go in the native C types.
    Target Native(SQLUSMALLINT in_column)
    {
        switch (in_column)
        {
        case 1:
            return {SQL_C_SBIGINT, m_id.data(), 0};
        case 2:
            return {SQL_C_SBIGINT, m_big.data(), 0};
        case 3:
            return {SQL_C_DOUBLE, m_float.data(), 0};
        case 5:
            return {SQL_C_BIT, m_flag.data(), 0};
        case 7:
            return {SQL_C_TYPE_TIMESTAMP, m_stamp.data(), sizeof(SQL_TIMESTAMP_STRUCT)};
        case 8:
            return {SQL_C_TYPE_DATE, m_date.data(), sizeof(SQL_DATE_STRUCT)};
        default:
            return {SQL_C_CHAR, Text(in_column, 0), Width(in_column)};
        }
    }

    // The native target of one row of the array.
    Target NativeAt(SQLUSMALLINT in_column, SQLULEN in_row)
    {
        Target target = Native(in_column);
        const std::size_t element = (SQL_C_CHAR == target.m_type) ? static_cast<std::size_t>(target.m_width)
            : (SQL_C_BIT == target.m_type) ? 1 : (0 == target.m_width) ? 8 : static_cast<std::size_t>(target.m_width);
        target.m_data = static_cast<char*>(target.m_data) + element * in_row;
        if (0 == target.m_width)
        {
            target.m_width = static_cast<SQLLEN>(element);
        }
        return target;
    }

    bool Bind(SQLHSTMT in_stmt, bool in_native)
    {
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            const Target target = in_native ? Native(c) : Target{SQL_C_CHAR, Text(c, 0), Width(c)};
            if (!SQL_SUCCEEDED(SQLBindCol(in_stmt, c, target.m_type, target.m_data, target.m_width, Indicators(c))))
            {
                return false;
            }
        }
        return true;
    }
};

// How a column's cells are read: as text (SQL_C_CHAR, the canonical text taken from it) or in a
// native C type.
enum class Kind
{
    TEXT,
    FLOAT_TEXT,
    BOOL_TEXT,
    NUMERIC_TEXT,
    STAMP_TEXT,
    BIGINT,
    DOUBLE,
    BIT,
    STAMP,
    DATE
};

Kind KindOf(SQLUSMALLINT in_column, bool in_native)
{
    static const Kind text[COLUMNS] = {Kind::TEXT, Kind::TEXT, Kind::FLOAT_TEXT, Kind::TEXT, Kind::BOOL_TEXT,
        Kind::NUMERIC_TEXT, Kind::STAMP_TEXT, Kind::TEXT};
    static const Kind native[COLUMNS] = {Kind::BIGINT, Kind::BIGINT, Kind::DOUBLE, Kind::TEXT, Kind::BIT,
        Kind::NUMERIC_TEXT, Kind::STAMP, Kind::DATE};
    return (in_native ? native : text)[in_column - 1];
}

// in_do(std::integral_constant<Kind, in_kind>()).
template <typename Do>
ORVEX_BENCH_INLINE decltype(auto) WithKind(Kind in_kind, Do&& in_do)
{
    switch (in_kind)
    {
    case Kind::FLOAT_TEXT:
        return in_do(std::integral_constant<Kind, Kind::FLOAT_TEXT>());
    case Kind::BOOL_TEXT:
        return in_do(std::integral_constant<Kind, Kind::BOOL_TEXT>());
    case Kind::NUMERIC_TEXT:
        return in_do(std::integral_constant<Kind, Kind::NUMERIC_TEXT>());
    case Kind::STAMP_TEXT:
        return in_do(std::integral_constant<Kind, Kind::STAMP_TEXT>());
    case Kind::BIGINT:
        return in_do(std::integral_constant<Kind, Kind::BIGINT>());
    case Kind::DOUBLE:
        return in_do(std::integral_constant<Kind, Kind::DOUBLE>());
    case Kind::BIT:
        return in_do(std::integral_constant<Kind, Kind::BIT>());
    case Kind::STAMP:
        return in_do(std::integral_constant<Kind, Kind::STAMP>());
    case Kind::DATE:
        return in_do(std::integral_constant<Kind, Kind::DATE>());
    default:
        return in_do(std::integral_constant<Kind, Kind::TEXT>());
    }
}

// One column of a row array.
struct Column
{
    Column(Rows& in_rows, SQLUSMALLINT in_column)
        : m_rows(in_rows),
          m_indicators(in_rows.Indicators(in_column)),
          m_text(in_rows.Text(in_column, 0)),
          m_width(Width(in_column)),
          m_big((1 == in_column) ? in_rows.m_id.data() : in_rows.m_big.data())
    {
    }

    Rows& m_rows;
    const SQLLEN* m_indicators;
    const char* m_text;
    SQLLEN m_width;
    const SQLBIGINT* m_big;
};

// The canonical text of a row's cell of the column, read as in_kind says, in out_room (80 chars)
// where it is made; a double's bits written by Bits.
template <Kind in_kind, typename Bits>
ORVEX_BENCH_INLINE std::string_view CellText(const Column& in_column, SQLULEN in_row, char* out_room)
{
    const SQLLEN indicator = in_column.m_indicators[in_row];
    if (SQL_NULL_DATA == indicator)
    {
        return std::string_view("", 1);
    }
    if constexpr (in_kind <= Kind::STAMP_TEXT)
    {
        const char* text = in_column.m_text + in_row * static_cast<SQLULEN>(in_column.m_width);
        // A text longer than its room is cut as the driver cut it.
        const SQLLEN room = in_column.m_width - 1;
        const std::size_t length = static_cast<std::size_t>(((indicator < 0) || (indicator > room)) ? room : indicator);
        if constexpr (Kind::FLOAT_TEXT == in_kind)
        {
            return FloatText<Bits>(text, length, out_room);
        }
        else if constexpr (Kind::BOOL_TEXT == in_kind)
        {
            return BoolText(text);
        }
        else if constexpr (Kind::NUMERIC_TEXT == in_kind)
        {
            return NumericText(text, length, out_room);
        }
        else if constexpr (Kind::STAMP_TEXT == in_kind)
        {
            return StampText(text, length, out_room);
        }
        else
        {
            return std::string_view(text, length);
        }
    }
    else if constexpr (Kind::BIGINT == in_kind)
    {
        return IntegerText(in_column.m_big[in_row], out_room);
    }
    else if constexpr (Kind::DOUBLE == in_kind)
    {
        Bits::Write(in_column.m_rows.m_float[in_row], out_room);
        return std::string_view(out_room, 16);
    }
    else if constexpr (Kind::BIT == in_kind)
    {
        return (0 != in_column.m_rows.m_flag[in_row]) ? "1" : "0";
    }
    else if constexpr (Kind::STAMP == in_kind)
    {
        return std::string_view(out_room,
            static_cast<std::size_t>(StampFieldsText(in_column.m_rows.m_stamp[in_row], out_room) - out_room));
    }
    else
    {
        return std::string_view(out_room,
            static_cast<std::size_t>(DateFieldsText(in_column.m_rows.m_date[in_row], out_room) - out_room));
    }
}

// The checksum's terms of the first in_count rows of the array, which are the result's rows from
// in_first: column by column, each with its own loop.
template <typename Bits, typename Crc>
ORVEX_BENCH_INLINE std::uint64_t SumRowsBy(
    const Crc& in_crc, Rows& in_rows, SQLULEN in_count, std::uint64_t in_first, bool in_native)
{
    std::uint64_t sum = 0;
    for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
    {
        const Column column(in_rows, c);
        sum += WithKind(KindOf(c, in_native), [&](auto in_kind) ORVEX_BENCH_INLINE_LAMBDA {
            char room[80];
            std::uint64_t terms = 0;
            std::uint64_t weight = 8 * in_first + c;
            for (SQLULEN r = 0; r < in_count; ++r, weight += 8)
            {
                const std::string_view text = CellText<decltype(in_kind)::value, Bits>(column, r, room);
                terms += weight * in_crc(text.data(), text.size());
            }
            return terms;
        });
    }
    return sum;
}

// The sums of each road, each with its CRC inlined into its loops.
__attribute__((flatten)) std::uint64_t SumRowsTable(
    const Crc32Table& in_crc, Rows& in_rows, SQLULEN in_count, std::uint64_t in_first, bool in_native)
{
    return SumRowsBy<BitsByWords>(in_crc, in_rows, in_count, in_first, in_native);
}

ORVEX_CRC32_CLMUL __attribute__((flatten)) std::uint64_t SumRowsClmul(
    const Crc32Clmul& in_crc, Rows& in_rows, SQLULEN in_count, std::uint64_t in_first, bool in_native)
{
    return SumRowsBy<BitsByShuffle>(in_crc, in_rows, in_count, in_first, in_native);
}

// The canonical cells of the first in_count rows of the array, a row a line.
void DumpRows(Rows& in_rows, SQLULEN in_count, bool in_native)
{
    char room[80];
    for (SQLULEN r = 0; r < in_count; ++r)
    {
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            const Column column(in_rows, c);
            const std::string_view text = WithKind(KindOf(c, in_native),
                [&](auto in_kind) { return CellText<decltype(in_kind)::value, BitsByWords>(column, r, room); });
            std::fprintf(stderr, "%.*s%s", static_cast<int>(text.size()), text.data(), (COLUMNS == c) ? "\n" : "|");
        }
    }
}

// Whether the CRCs give zlib's on every length up to 300 at every start within 16 bytes, and on
// pseudo-random lengths up to 5000 at pseudo-random starts (zlib's taken once for them all).
template <typename... Crcs>
bool AsZlib(const Crcs&... in_crcs)
{
    std::vector<char> text(5000 + 16);
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (char& c : text)
    {
        c = static_cast<char>(next());
    }
    const auto same = [&](std::size_t in_from, std::size_t in_length) {
        const uLong expected = crc32(0L, reinterpret_cast<const Bytef*>(&text[in_from]), static_cast<uInt>(in_length));
        return ((in_crcs(&text[in_from], in_length) == expected) && ...);
    };
    for (std::size_t length = 0; length <= 300; ++length)
    {
        for (std::size_t from = 0; from < 16; ++from)
        {
            if (!same(from, length))
            {
                return false;
            }
        }
    }
    for (int i = 0; i < 32; ++i)
    {
        if (!same(next() % 16, next() % 5001))
        {
            return false;
        }
    }
    return true;
}

// Whether the canonical texts made from the end of a text agree with the plain reading of them
// (SeededCells, snprintf).
bool CanonicalTextsHold()
{
    char room[80];
    const char* const numerics[] = {"0", "-0", "-", "", ".5", "-.5", "0.000000000", "-0.000000000", "12.500",
        "-12.0", "100", "100.", "-99999999999999999999999999999.999999999", "1.5e10", "1.50x0", "7.", "-.000",
        "12.500000000", "1.000000001", "-0.100000000", "100000000.000000000", "-.50000000000000000000",
        "12345678.000000000", "1234567.00000000", "-00000000.00000000", "1.0000000x", "x.00000000",
        "123456789012345678", "1234567.1234567800", "-1234567.00000001", ".00000000", "12345678.1234567",
        "-1234567.1000000", "12345678.0000000", "1234567812345678.1234567"};
    for (const char* numeric : numerics)
    {
        if (NumericText(numeric, std::strlen(numeric), room) != SeededCells::Numeric(numeric))
        {
            return false;
        }
    }
    const char* const stamps[][2] = {{"2017-08-06 00:40:12.214144", "2017-08-06 00:40:12.214144"},
        {"1970-01-01 00:00:00", "1970-01-01 00:00:00.000000"},
        {"2017-08-06 00:40:12.2141", "2017-08-06 00:40:12.214100"},
        {"2017-08-06 00:40:12.214144700", "2017-08-06 00:40:12.2141447+ns"},
        {"2017-08-06 00:40:12.214144000", "2017-08-06 00:40:12.214144"},
        {"2017-08-06 00:40:12.", "2017-08-06 00:40:12.000000"}};
    for (const auto& stamp : stamps)
    {
        if (StampText(stamp[0], std::strlen(stamp[0]), room) != stamp[1])
        {
            return false;
        }
    }
    // Integers at every length's edges and of pseudo-random bits, against snprintf.
    std::uint64_t seed = 42;
    for (int i = 0; i < 400; ++i)
    {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        std::uint64_t power = 1;
        for (int k = 0; k < (i / 4) % 20; ++k)
        {
            power *= 10;
        }
        const std::int64_t edges[4] = {static_cast<std::int64_t>(power), static_cast<std::int64_t>(power - 1),
            -static_cast<std::int64_t>(power), static_cast<std::int64_t>(seed >> (i % 64))};
        const std::int64_t value = (i >= 320) ? static_cast<std::int64_t>(seed)
            : (i < 2) ? ((0 == i) ? INT64_MIN : INT64_MAX) : edges[i % 4];
        char expected[32];
        std::snprintf(expected, sizeof(expected), "%" PRId64, value);
        if (IntegerText(value, room) != expected)
        {
            return false;
        }
    }
    // Timestamps and dates of pseudo-random fields, at and past their digits' edges, against
    // SeededCells' plain writing of them.
    for (int i = 0; i < 400; ++i)
    {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const bool wide = (0 == i % 4);
        const auto field = [&](int in_shift, unsigned in_usual, unsigned in_wide) {
            const unsigned bits = static_cast<unsigned>(seed >> in_shift) & 0xFFFF;
            return static_cast<SQLUSMALLINT>(wide ? bits % in_wide : bits % in_usual);
        };
        const SQLSMALLINT year = static_cast<SQLSMALLINT>(wide ? static_cast<int>(seed % 20020) - 10 : seed % 10000);
        const SQLUINTEGER fractions[4] = {static_cast<SQLUINTEGER>((seed >> 20) % 1000000) * 1000,
            static_cast<SQLUINTEGER>((seed >> 20) % 1000000000), 999999000,
            static_cast<SQLUINTEGER>(1000000000 + i % 7)};
        const SQL_TIMESTAMP_STRUCT stamp = {year, field(8, 13, 120), field(16, 32, 200), field(24, 24, 130),
            field(32, 60, 101), field(40, 62, 300), fractions[(i / 4) % 4]};
        const SQL_DATE_STRUCT date = {year, stamp.month, stamp.day};
        char expected[80];
        const auto text = [](const char* in_first, const char* in_end) {
            return std::string_view(in_first, static_cast<std::size_t>(in_end - in_first));
        };
        if ((text(room, StampFieldsText(stamp, room)) != text(expected, SeededCells::StampText(stamp, expected))) ||
            (text(room, DateFieldsText(date, room)) != text(expected, SeededCells::DateText(date, expected))))
        {
            return false;
        }
    }
    // Doubles in other forms, their exponents of every length among them, against strtod.
    const auto asStrtod = [&](const char* in_text) {
        const double expected = std::strtod(in_text, nullptr);
        char hex[17];
        SeededCells::FloatBits(expected, hex);
        return FloatText<BitsByWords>(in_text, std::strlen(in_text), room) == std::string_view(hex, 16);
    };
    const char* const doubles[] = {"1e5", "1E+5", "-2.5e-3", "2.5e-03", "2.5e-003", "-2.5e-0003", "9e123456",
        "1e1234567", "0.000", "-0", ".5", "5.", "-00012.5e2", "12345678901234567890", "1234567890123456789",
        "0.00000000000000000000000012345678901234567", "123456789012345678.25", "1.7976931348623157e+308",
        "4.9406564584124654e-324", "2.2250738585072011e-308", "1e-400", "1e400", "1.5e", "1.5e+", "--1", "inf", "nan",
        "1.2345678901234567", "-1.23456789012345678", "0.0000000000000001", "-9.9999999999999999e-5",
        "1.2345678901234567x", "1.2345678901234567e", "9.9999999999999999E+307", "1.234567890123456e7"};
    for (const char* text : doubles)
    {
        if (!asStrtod(text))
        {
            return false;
        }
    }
    // Doubles of pseudo-random bits and edges in the forms drivers write, against strtod.
    for (int i = 0; i < 240; ++i)
    {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const double edges[] = {0.0, -0.0, 1.0, -2.2250738585072014e-308, 5e-324, 1.7976931348623157e308, 0.1,
            -0.000040083445118732848};
        double value = edges[i % 8];
        if (i >= 8)
        {
            std::uint64_t bits = seed ^ (seed >> 29);
            std::memcpy(&value, &bits, sizeof(value));
            value = std::isfinite(value) ? value : static_cast<double>(static_cast<std::int64_t>(seed)) / 1e10;
        }
        char text[400];
        const char* const forms[] = {"%.17g", "%.17E", "%.16g", "%.15g", "%.20f", "%.3f"};
        std::snprintf(text, sizeof(text), forms[i % 6], value);
        std::uint64_t bits = 0;
        const double expected = std::strtod(text, nullptr);
        std::memcpy(&bits, &expected, sizeof(bits));
        char hex[17];
        std::snprintf(hex, sizeof(hex), "%016" PRIx64, bits);
        if (FloatText<BitsByWords>(text, std::strlen(text), room) != hex)
        {
            return false;
        }
        if (Crc32Clmul::Available())
        {
            char shuffled[16];
            BitsByShuffle::Write(expected, shuffled);
            if (std::string_view(shuffled, sizeof(shuffled)) != hex)
            {
                return false;
            }
        }
    }
    return true;
}

int Fail(const std::string& in_what, SQLSMALLINT in_kind, SQLHANDLE in_handle)
{
    std::fprintf(stderr, "%s: %s\n", in_what.c_str(), Diagnostic(in_kind, in_handle).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = (4 == argc) ? argv[3] : "";
    if ((mode != "char") && (mode != "native") && (mode != "getdata"))
    {
        std::fprintf(stderr, "usage: bench_peer_fetch <connection string> <statement> <char|native|getdata>\n");
        return 2;
    }
    const Road road = ("char" == mode) ? Road::CHAR : ("native" == mode) ? Road::NATIVE : Road::GETDATA;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(argv[1]), SQL_NTS, nullptr, 0,
            nullptr, SQL_DRIVER_NOPROMPT)))
    {
        return Fail("SQLDriverConnect", SQL_HANDLE_DBC, dbc);
    }
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    const Crc32Table crcTable;
    const Crc32Clmul crcClmul(crcTable);
    // ORVEX_BENCH_CRC=table: the portable road on any processor.
    const char* crcRoad = std::getenv("ORVEX_BENCH_CRC");
    const bool clmul = Crc32Clmul::Available() && ((nullptr == crcRoad) || (0 != std::strcmp(crcRoad, "table")));
    if (!(clmul ? AsZlib(crcTable, crcClmul) : AsZlib(crcTable)))
    {
        std::fprintf(stderr, "the CRC-32 differs from zlib's\n");
        return 1;
    }
    if (!CanonicalTextsHold())
    {
        std::fprintf(stderr, "the canonical texts differ from their plain reading\n");
        return 1;
    }
    Rows rows(1000);
    SQLULEN fetched = 0;
    if (Road::GETDATA != road)
    {
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows.m_size), 0);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    }
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadCpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double start = Seconds(CLOCK_MONOTONIC);
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(argv[2]), SQL_NTS)))
    {
        return Fail("SQLExecDirect", SQL_HANDLE_STMT, stmt);
    }
    const double executed = Seconds(CLOCK_MONOTONIC);
    if ((Road::GETDATA != road) && !rows.Bind(stmt, Road::NATIVE == road))
    {
        return Fail("SQLBindCol", SQL_HANDLE_STMT, stmt);
    }
    std::uint64_t checksum = 0;
    std::uint64_t row = 0;
    double appCpu = 0;
    // ORVEX_BENCH_DUMP: the canonical cells of that many first rows go to stderr (to find a cell
    // that differs).
    const char* dumpRows = std::getenv("ORVEX_BENCH_DUMP");
    const std::uint64_t dump = (nullptr == dumpRows) ? 0 : std::strtoull(dumpRows, nullptr, 10);
    // The checksum of the rows of the array, timed as the application's share.
    auto sum = [&](SQLULEN in_rows) {
        const double before = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const bool native = Road::CHAR != road;
        if (row < dump)
        {
            DumpRows(rows, static_cast<SQLULEN>(std::min<std::uint64_t>(in_rows, dump - row)), native);
        }
        checksum += clmul ? SumRowsClmul(crcClmul, rows, in_rows, row, native)
                          : SumRowsTable(crcTable, rows, in_rows, row, native);
        row += in_rows;
        appCpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - before;
    };
    SQLULEN held = 0;
    for (;;)
    {
        const SQLRETURN rc = SQLFetch(stmt);
        if (SQL_NO_DATA == rc)
        {
            break;
        }
        if (!SQL_SUCCEEDED(rc))
        {
            return Fail("SQLFetch after row " + std::to_string(row + held), SQL_HANDLE_STMT, stmt);
        }
        if (Road::GETDATA != road)
        {
            sum(fetched);
            continue;
        }
        for (SQLUSMALLINT c = 1; c <= COLUMNS; ++c)
        {
            const Rows::Target target = rows.NativeAt(c, held);
            if (!SQL_SUCCEEDED(SQLGetData(stmt, c, target.m_type, target.m_data, target.m_width,
                    rows.Indicators(c) + held)))
            {
                return Fail("SQLGetData of row " + std::to_string(row + held), SQL_HANDLE_STMT, stmt);
            }
        }
        if (rows.m_size == ++held)
        {
            sum(held);
            held = 0;
        }
    }
    sum(held);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    const double end = Seconds(CLOCK_MONOTONIC);
    const double cpuEnd = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadCpuEnd = Seconds(CLOCK_THREAD_CPUTIME_ID);
    // The process's own peak (ru_maxrss would keep the parent's across exec).
    long peakKb = -1;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (0 == line.compare(0, 6, "VmHWM:"))
        {
            peakKb = std::atol(line.c_str() + 6);
        }
    }
    std::printf("rows=%" PRIu64 " checksum=%" PRIu64 " seconds=%.4f execute_seconds=%.4f cpu_seconds=%.4f "
                "app_cpu_seconds=%.4f thread_cpu_seconds=%.4f peak_rss_kb=%ld\n",
        row, checksum, end - start, executed - start, cpuEnd - cpu, appCpu, threadCpuEnd - threadCpu, peakKb);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
}
