/*
 * Parses durations, sizes and lists from text, and prepares strings for catalog queries. Numbers
 * are split into digits and unit here, converted by NumberConverter and then scaled; exceptions
 * from that converter are caught and become each parser's own failure result: -1, false or the
 * caller's default. The catalog helpers build on one another, from ParseTableTypeList and
 * TrimWhite to the quoted list, and from EscapeWString to both forms of EscapeCatalogQueryParam.
 * The remaining functions scan characters directly. Nothing here keeps state between calls.
 */
#include "DriverSupport/GeneralUtils/DSStringUtils.h"

#include "Support/ILogger.h"
#include "Support/NumberConverter.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Orvex {
namespace DriverSupport {

using Support::orvex_wstring;

const std::string SUFFIX_DAY = "d";
const std::string SUFFIX_HOUR = "h";
const std::string SUFFIX_MINUTE = "min";
const std::string SUFFIX_MINUTE_SHORT = "m";
const std::string SUFFIX_SECOND = "s";
const std::string SUFFIX_MILLISECOND = "ms";
const std::string SUFFIX_MICROSECOND = "us";

namespace {

const char* const NS = "Orvex::DriverSupport";
const char* const CLS = "DSStringUtils";

// The units are powers of 1024. The 'b' entries are not redundant: they let a text ask for plain
// bytes when the caller's default multiplier is larger.
const DSStringUtils::MultiplierMap DS_DEFAULT_MULTIPLIER_MAP = {
    {'b', 1ULL},
    {'B', 1ULL},
    {'k', 1024ULL},
    {'K', 1024ULL},
    {'m', 1048576ULL},
    {'M', 1048576ULL},
    {'g', 1073741824ULL},
    {'G', 1073741824ULL}};

// Spelled out instead of calling isspace, whose answer depends on the locale and which is
// undefined for negative char values.
bool IsWhite(char in_char)
{
    return ' ' == in_char || '\t' == in_char || '\n' == in_char || '\v' == in_char || '\f' == in_char ||
           '\r' == in_char;
}

bool IsWhite16(char16_t in_char)
{
    // The range test must come before the narrowing cast: U+0120 would otherwise shrink to 0x20
    // and pass as a space.
    return in_char < 0x80 && IsWhite(static_cast<char>(in_char));
}

// Trims the six white-space characters at both ends.
orvex_wstring TrimWhite(const orvex_wstring& in_text)
{
    if (in_text.IsNull())
    {
        return orvex_wstring();
    }
    int start = 0;
    int end = in_text.GetLength();
    while (start < end && IsWhite16(in_text.CodeUnitAt(start)))
    {
        ++start;
    }
    while (end > start && IsWhite16(in_text.CodeUnitAt(end - 1)))
    {
        --end;
    }
    return in_text.Substr(start, end - start);
}

// The table-type list parser of the catalog filters: no items for a null list, "%" or a list
// that is blank; otherwise one trailing comma is dropped and the rest is cut at the commas.
void ParseTableTypeList(const orvex_wstring& in_list, std::vector<orvex_wstring>& out_items)
{
    if (in_list.IsNull() || in_list == orvex_wstring("%"))
    {
        return;
    }
    orvex_wstring list = TrimWhite(in_list);
    if (list.IsEmpty())
    {
        return;
    }
    // The comma is dropped because "TABLE," would otherwise yield an empty item after it.
    if (list.CodeUnitAt(list.GetLength() - 1) == u',')
    {
        list = list.Substr(0, list.GetLength() - 1);
    }
    int position = 0;
    const orvex_wstring comma(",");
    // Relies on Tokenize to advance position past each comma, and to make it negative or move it
    // past the end once the list is used up.
    while (position >= 0 && position <= list.GetLength())
    {
        out_items.push_back(list.Tokenize(position, comma));
    }
}

} // namespace

std::int64_t DSStringUtils::ConvertTimeStringToMilliseconds(const std::string& in_text, Support::ILogger& in_log)
{
    ENTRANCE_LOG(&in_log, NS, CLS, "ConvertTimeStringToMilliseconds");

    std::string unit;
    // The order matters: "5ms" and "5us" also end with "s", so the two-letter units must be tried
    // before it. Text without a unit counts as milliseconds.
    static const char* const s_suffixes[] = {"min", "us", "ms", "s", "m", "h", "d"};
    for (const char* suffix : s_suffixes)
    {
        if (in_text.size() > 0 && DoesStringEndsWith(in_text, suffix))
        {
            unit = suffix;
            break;
        }
    }
    const std::string number = in_text.substr(0, in_text.size() - unit.size());

    std::int64_t value = 0;
    // A unit without a number, such as "ms", and empty text both fail here.
    bool ok = !number.empty();
    if (ok)
    {
        try
        {
            value = Support::NumberConverter::ConvertStringToInt64(number, true);
        }
        catch (...)
        {
            ok = false;
        }
    }

    std::int64_t result = value;
    if (ok)
    {
        std::int64_t factor = 1;
        if (unit == SUFFIX_SECOND)
        {
            factor = 1000;
        }
        else if (unit == SUFFIX_MINUTE || unit == SUFFIX_MINUTE_SHORT)
        {
            factor = 60000;
        }
        else if (unit == SUFFIX_HOUR)
        {
            factor = 3600000;
        }
        else if (unit == SUFFIX_DAY)
        {
            factor = 86400000;
        }

        // Microseconds are the one unit smaller than the result and are divided, which drops the
        // remainder: "1500us" gives 1. The others are multiplied, so "2h" gives 7200000.
        if (unit == SUFFIX_MICROSECOND)
        {
            result = value / 1000;
        }
        else if (__builtin_mul_overflow(value, factor, &result))
        {
            // A duration outside the 64-bit range is refused like unreadable text.
            ok = false;
        }
    }

    if (!ok)
    {
        WARNING_LOG(&in_log, NS, CLS, "SessionTimeoutInMilliSeconds", "SessionTimeoutInMilliSeconds: stoi error.");
        return -1;
    }
    return result;
}

bool DSStringUtils::ParseNumericValueStrWithMiltiplier(
    const std::string& in_text,
    std::uint64_t in_defaultMultiplier,
    std::uint64_t& out_value,
    const MultiplierMap* in_multipliers,
    Support::ILogger* in_log)
{
    static const char* const FN = "ParseNumericValueStrWithMiltiplier";
    ENTRANCE_LOG(in_log, NS, CLS, FN);

    // A map passed by the caller replaces the default one entirely; its entries are not merged.
    const MultiplierMap& multipliers = in_multipliers ? *in_multipliers : DS_DEFAULT_MULTIPLIER_MAP;
    if (in_text.empty())
    {
        WARNING_LOG(in_log, NS, CLS, FN, "Empty value string.");
        return false;
    }

    std::size_t start = 0;
    while (start < in_text.size() && IsWhite(in_text[start]))
    {
        ++start;
    }
    const std::string text = in_text.substr(start);
    // The first character must be a digit, so a sign is refused as well.
    if (text.empty() || !Support::NumberConverter::IsDigit(text[0]))
    {
        WARNING_LOG(in_log, NS, CLS, FN, "Malformed value string: %s", text.c_str());
        return false;
    }

    std::size_t digits = 0;
    while (digits < text.size() && Support::NumberConverter::IsDigit(text[digits]))
    {
        ++digits;
    }
    // Just the run of digits is converted. Should it still fail, as a number beyond 64 bits does,
    // the method returns false.
    std::uint64_t number = 0;
    try
    {
        number = Support::NumberConverter::ConvertStringToUInt64(text.substr(0, digits), true);
    }
    catch (...)
    {
        WARNING_LOG(in_log, NS, CLS, FN, "Malformed value string: %s", text.c_str());
        return false;
    }

    std::uint64_t multiplier = in_defaultMultiplier;
    std::size_t next = digits;
    while (next < text.size() && IsWhite(text[next]))
    {
        ++next;
    }
    // A single character after the digits decides and the rest is ignored: "10 MB" finds 'M' and
    // gives 10 * 1048576 = 10485760. Without a suffix the default multiplier applies silently;
    // with an unknown one it applies after a warning.
    if (next < text.size())
    {
        MultiplierMap::const_iterator found = multipliers.find(text[next]);
        if (found != multipliers.end())
        {
            multiplier = found->second;
        }
        else
        {
            WARNING_LOG(
                in_log, NS, CLS, FN, "No matching multiplier found for %s, using default multiplier %llu.",
                text.c_str(), static_cast<unsigned long long>(in_defaultMultiplier));
        }
    }

    std::uint64_t product = 0;
    // Catches products beyond 64 bits, such as "17179869184G", which is 2^34 * 2^30. out_value is
    // written only after this check, so it stays as it was on failure.
    if (__builtin_mul_overflow(number, multiplier, &product))
    {
        WARNING_LOG(in_log, NS, CLS, FN, "Value too large: %s", text.c_str());
        return false;
    }
    out_value = product;
    return true;
}

// Reads the text from its end: white space, an optional B, then an optional K, M or G, which
// leaves the number in front. "1.5 GB" becomes 1.5 * 1073741824 = 1610612736. Unreadable text
// gives in_default, while a value that is too large gives the 32-bit maximum.
std::uint32_t DSStringUtils::ConvertStringToMaxFileSize(const std::string& in_text, std::uint32_t in_default)
{
    std::size_t end = in_text.size();
    while (end > 0 && IsWhite(in_text[end - 1]))
    {
        --end;
    }
    if (0 == end)
    {
        return in_default;
    }
    if ('B' == in_text[end - 1] || 'b' == in_text[end - 1])
    {
        --end;
        // Nothing is left in front of the letter, so in_text[end - 1] below would read outside the
        // text.
        if (0 == end)
        {
            return in_default;
        }
    }
    std::uint64_t multiplier = 1;
    switch (in_text[end - 1])
    {
        case 'K':
        case 'k':
            multiplier = 1024ULL;
            break;
        case 'M':
        case 'm':
            multiplier = 1048576ULL;
            break;
        case 'G':
        case 'g':
            multiplier = 1073741824ULL;
            break;
        default:
            break;
    }
    if (1 != multiplier)
    {
        --end;
        if (0 == end)
        {
            return in_default;
        }
        // White space between number and unit, as in "1.5 G", is not passed to the converter.
        while (end > 0 && IsWhite(in_text[end - 1]))
        {
            --end;
        }
    }

    double value = 0;
    try
    {
        value = Support::NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType(
            in_text.data(), static_cast<std::uint32_t>(end), true);
    }
    catch (...)
    {
        return in_default;
    }
    // NaN needs its own test: it compares false with everything and would otherwise slip past both
    // range checks into the cast.
    if (std::isnan(value) || value < 0)
    {
        return in_default;
    }
    // Compared before multiplying, because converting a double outside the 32-bit range to an
    // integer is undefined. For G the limit is 3, so "4G" returns 4294967295.
    const std::uint64_t limit = 4294967295ULL / multiplier;
    if (value > static_cast<double>(limit))
    {
        return 4294967295U;
    }
    return static_cast<std::uint32_t>(value * static_cast<double>(multiplier));
}

// Writes each item in single quotes, separated by comma and space, without surrounding
// parentheses: the list TABLE, 'VIEW' becomes 'TABLE', 'VIEW'. When there are no items the result
// is a default-constructed string, so the caller has to handle that case before building a clause.
orvex_wstring DSStringUtils::ConvertTableTypesListToInClause(const orvex_wstring& in_list)
{
    std::vector<orvex_wstring> items;
    ParseTableTypeList(in_list, items);
    if (items.empty())
    {
        return orvex_wstring();
    }
    const orvex_wstring quote("'");
    orvex_wstring result("");
    bool first = true;
    for (const orvex_wstring& raw : items)
    {
        orvex_wstring item = TrimWhite(raw);
        if (!item.IsEmpty() && item.CodeUnitAt(0) == u'\'' && item.CodeUnitAt(item.GetLength() - 1) == u'\'')
        {
            // A lone quote is both first and last character; the length test keeps Substr from
            // getting a negative count. The second trim removes white space that stood inside the
            // quotes.
            item = (item.GetLength() <= 2) ? orvex_wstring("") : item.Substr(1, item.GetLength() - 2);
            item = TrimWhite(item);
        }
        result += first ? quote : orvex_wstring(", '");
        result += item;
        result += quote;
        first = false;
    }
    return result;
}

// Doubles each occurrence of in_escape: "it's" with a single quote becomes "it''s". Null or empty
// arguments return the text unchanged; an empty in_escape in particular must not reach the loop,
// where position would not advance.
orvex_wstring DSStringUtils::EscapeWString(const orvex_wstring& in_text, const orvex_wstring& in_escape)
{
    if (in_text.IsNull() || in_text.IsEmpty() || in_escape.IsNull() || in_escape.IsEmpty())
    {
        return in_text;
    }
    orvex_wstring result("");
    const orvex_wstring doubled = in_escape + in_escape;
    int position = 0;
    while (true)
    {
        const int found = in_text.Find(in_escape, position);
        if (found < 0)
        {
            result += in_text.Substr(position);
            break;
        }
        result += in_text.Substr(position, found - position);
        result += doubled;
        // Continues behind the occurrence in the source text, so the doubled copy in result is
        // never searched again.
        position = found + in_escape.GetLength();
    }
    return result;
}

orvex_wstring DSStringUtils::EscapeCatalogQueryParam(const orvex_wstring& in_text, const orvex_wstring& in_escapeChars)
{
    orvex_wstring result = in_text;
    const int count = in_escapeChars.IsNull() ? 0 : in_escapeChars.GetLength();
    for (int i = 0; i < count; ++i)
    {
        // Each pass works on the result of the one before. The characters should therefore be
        // distinct: one listed twice would be doubled twice, giving four in place of one.
        result = EscapeWString(result, in_escapeChars.Substr(i, 1));
    }
    return result;
}

// Covers the single quote and the backslash, so a'b\c becomes a''b\\c.
orvex_wstring DSStringUtils::EscapeCatalogQueryParam(const orvex_wstring& in_text)
{
    return EscapeCatalogQueryParam(in_text, orvex_wstring("'\\"));
}

// Appends to io_tokens without clearing it. "a,,b" cut at ',' gives "a" and "b", with an empty
// token between them if in_keepEmpty is set. A null pointer is read as empty text, which yields
// one empty token or none.
void DSStringUtils::Split(const char* in_text, char in_delimiter, std::vector<std::string>& io_tokens, bool in_keepEmpty)
{
    const char* start = in_text ? in_text : "";
    while (true)
    {
        const char* end = start;
        while ('\0' != *end && in_delimiter != *end)
        {
            ++end;
        }
        if (end != start || in_keepEmpty)
        {
            io_tokens.emplace_back(start, end);
        }
        if ('\0' == *end)
        {
            break;
        }
        start = end + 1;
    }
}

bool DSStringUtils::IsIpAddress(const std::string& in_host)
{
    std::size_t start = 0;
    std::size_t end = in_host.size();
    while (start < end && IsWhite(in_host[start]))
    {
        ++start;
    }
    while (end > start && IsWhite(in_host[end - 1]))
    {
        --end;
    }
    for (std::size_t i = start; i < end; ++i)
    {
        const char c = in_host[i];
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || '.' == c ||
                        ':' == c;
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

// Returns how many bytes the first in_charCount characters occupy, stopping early where the bytes
// run out. For 41 C3 A9 and two characters the result is 3.
std::uint32_t DSStringUtils::GetNumBytesToFetchFromUTF8String(
    const unsigned char* in_bytes,
    std::uint32_t in_byteCount,
    std::uint32_t in_charCount)
{
    if (0 == in_byteCount || 0 == in_charCount || nullptr == in_bytes)
    {
        return 0;
    }
    std::uint32_t position = 0;
    std::uint32_t chars = 0;
    while (chars < in_charCount && position < in_byteCount)
    {
        // Eight ASCII bytes at a time while enough characters are wanted and bytes remain.
        if (in_charCount - chars >= 8 && in_byteCount - position >= 8)
        {
            bool allAscii = true;
            for (std::uint32_t i = 0; i < 8; ++i)
            {
                if (in_bytes[position + i] >= 0x80)
                {
                    allAscii = false;
                    break;
                }
            }
            if (allAscii)
            {
                position += 8;
                chars += 8;
                continue;
            }
        }
        const unsigned char lead = in_bytes[position];
        // Stays 4 for a lead byte that matches none of the ranges below.
        std::uint32_t length = 4;
        if (lead < 0x80)
        {
            length = 1;
        }
        else if (lead >= 0xC0 && lead <= 0xDF)
        {
            length = 2;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
        }
        // A character cut off by the end of the bytes is not counted: 41 C3 with two characters
        // wanted gives 1, so the result never ends inside a character.
        if (length > in_byteCount - position)
        {
            break;
        }
        position += length;
        ++chars;
    }
    return position;
}

const char* DSStringUtils::TrimLeadingWhiteSpace(const char*& io_cursor, const char* in_last)
{
    // in_last points at the last character itself, not behind it. If only white space is left, the
    // cursor ends at in_last + 1, so callers must compare before reading from it.
    while (io_cursor <= in_last && IsWhite(*io_cursor))
    {
        ++io_cursor;
    }
    return io_cursor;
}

bool DSStringUtils::DoesStringEndsWith(const std::string& in_text, const std::string& in_suffix)
{
    // The size test comes first because the subtraction is unsigned: with a longer suffix it would
    // wrap and compare would throw. An empty suffix matches any text.
    return in_suffix.size() <= in_text.size() &&
           0 == in_text.compare(in_text.size() - in_suffix.size(), in_suffix.size(), in_suffix);
}

} // namespace DriverSupport
} // namespace Orvex
