// The canonical texts of the cells of the stand-in's seeded results, from which its checksum is
// made: the sum, mod 2^64, of (8 * row + column + 1) * CRC-32 of each cell's canonical text.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace SeededCells {

// A numeric's text without trailing fraction zeros or point; "-0" and an empty integer part mended.
inline std::string Numeric(std::string in_text)
{
    if (std::string::npos != in_text.find('.'))
    {
        in_text.erase(in_text.find_last_not_of('0') + 1);
        if ('.' == in_text.back())
        {
            in_text.pop_back();
        }
    }
    const std::size_t digits = ((!in_text.empty()) && ('-' == in_text[0])) ? 1 : 0;
    if ((in_text.size() == digits) || ('.' == in_text[digits]))
    {
        in_text.insert(digits, "0");
    }
    return ("-0" == in_text) ? "0" : in_text;
}

// A double as the hex of its IEEE bits.
inline std::string FloatBits(double in_value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof(bits));
    char text[20] = {};
    std::snprintf(text, sizeof(text), "%016" PRIx64, bits);
    return text;
}

inline std::string Stamp(const SQL_TIMESTAMP_STRUCT& in_stamp)
{
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u %02u:%02u:%02u.%06lu", static_cast<int>(in_stamp.year),
        static_cast<unsigned>(in_stamp.month), static_cast<unsigned>(in_stamp.day),
        static_cast<unsigned>(in_stamp.hour), static_cast<unsigned>(in_stamp.minute),
        static_cast<unsigned>(in_stamp.second), static_cast<unsigned long>(in_stamp.fraction / 1000));
    std::string out(text);
    if (0 != in_stamp.fraction % 1000)
    {
        // Digits below the microsecond make the cell differ from the canonical text.
        out += "+" + std::to_string(static_cast<unsigned long>(in_stamp.fraction % 1000)) + "ns";
    }
    return out;
}

inline std::string Date(const SQL_DATE_STRUCT& in_date)
{
    char text[32] = {};
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u", static_cast<int>(in_date.year),
        static_cast<unsigned>(in_date.month), static_cast<unsigned>(in_date.day));
    return text;
}

} // namespace SeededCells
